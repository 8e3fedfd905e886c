/*
 * Checks the reference-counted property: its header and fields in a stream, copying, change
 * notification and the interfaces it answers. TSampleProperty adds two fields that the base class
 * stores and loads through WriteData and ReadData. The tests save into a headerless stream over
 * memory, rewind or copy the bytes, and load them into another object. Listener records what a
 * notifier sends, which also shows when nothing is sent.
 */
#include "core/settings/PropertyImp.h"
#include "core/stream/VQFStream.h"

#include "support/TestSupport.h"

using namespace lumivox;
using lumivox::test::StreamFixture;
using lumivox::test::testData;

namespace {

// A property with two fields, stored after the header in a sub-chunk.
class TSampleProperty : public TProperty {
    LV_CLASS(TSampleProperty, TProperty)
public:
    TSampleProperty() : Name(QStringLiteral("Standard")) {}
    QString Name;
    std::int32_t Count = 3;
    // -1 until ReadData has run; afterwards the version found in the stored header, so a test can
    // see that Version() made the round trip.
    std::int32_t SeenVersion = -1;

protected:
    std::int32_t Version() const override { return 2; }
    bool WriteData(IVQFStream *s, TPropertyHeader &) override
    {
        s->BeginWriteSubChunk();
        s->WriteAnsiString(Name);
        s->WriteInteger(Count);
        s->EndWriteSubChunk();
        return true;
    }
    bool ReadData(IVQFStream *s, TPropertyHeader &h) override
    {
        SeenVersion = h.Version;
        s->BeginReadSubChunk();
        Name = s->ReadAnsiStringValue();
        // Data that ends after the name is accepted, and Count then keeps the value it had.
        if (!s->EndOfSubChunk()) Count = s->ReadIntegerValue();
        s->EndReadSubChunk();
        return true;
    }
};

// Stores the senders as plain pointers without a reference, so they are valid only as long as the
// notifier lives.
struct Listener {
    void onChange(IInterface *sender, std::intptr_t value, std::intptr_t)
    {
        senders.push_back(sender);
        values.push_back(value);
    }
    std::vector<IInterface *> senders;
    std::vector<std::intptr_t> values;
};

// Hands the result of the save back through the parameter, so that a caller can check it apart
// from the bytes. The container stream is freed first; the memory stream under it lives on the
// stack and is still readable afterwards.
QByteArray savedBytes(IVQFStreamable *obj, bool &result)
{
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    result = obj->SaveToStream(s);
    s->free();
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

} // namespace

TEST_F(StreamFixture, EmptyPropertyStoresItsHeaderOnly)
{
    Ref<TProperty> p = make<TProperty>();
    bool ok = false;
    EXPECT_EQ(savedBytes(p.get(), ok), testData(QStringLiteral("containers/empty-property.bin")));
    EXPECT_TRUE(ok);
    // An object from make is counted and goes with its last Ref. One from create belongs to its
    // caller, who has to free it.
    EXPECT_TRUE(p->IsCounted());
    TObjectProperty *owned = create<TObjectProperty>();
    EXPECT_FALSE(owned->IsCounted());
    owned->free();
}

TEST_F(StreamFixture, EveryPrefixOfTheStoredEmptyPropertyLoadsAsFalse)
{
    const QByteArray golden = testData(QStringLiteral("containers/empty-property.bin"));
    ASSERT_EQ(golden.size(), 8);
    // Runs up to and including the full size: 0 to 7 bytes must fail, and the complete 8 must
    // load. The last round shows that the failures come from the missing bytes.
    for (qsizetype n = 0; n <= golden.size(); ++n) {
        SCOPED_TRACE(n);
        TMemoryStream m;
        m.WriteBuffer(golden.constData(), std::int32_t(n));
        m.SetPosition(0);
        TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
        Ref<TProperty> p = make<TProperty>();
        EXPECT_EQ(p->LoadFromStream(s), n == golden.size());
        s->free();
    }
}

TEST_F(StreamFixture, PropertyLoadsWhatItSavedAndFailsOnDamage)
{
    Ref<TSampleProperty> a = make<TSampleProperty>();
    a->Name = QStringLiteral("Menü");
    a->Count = 9;
    bool ok = false;
    const QByteArray bytes = savedBytes(a.get(), ok);

    // Starts with "Standard" and 3, so the values checked below can come only from the stream.
    Ref<TSampleProperty> b = make<TSampleProperty>();
    TMemoryStream m;
    m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m.SetPosition(0);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    EXPECT_TRUE(b->LoadFromStream(s));
    EXPECT_EQ(b->Name, QStringLiteral("Menü"));
    EXPECT_EQ(b->Count, 9);
    EXPECT_EQ(b->SeenVersion, 2);
    // Nothing left: the header cannot be read, which is a False result.
    EXPECT_FALSE(b->LoadFromStream(s));
    s->free();
}

TEST_F(StreamFixture, CloneAssignAndResetCopyStoredState)
{
    Ref<TSampleProperty> a = make<TSampleProperty>();
    a->Name = QStringLiteral("geändert");
    a->Count = 42;
    Listener listener;
    a->GetChangeNotifier()->Add(TChangeNotifierEvent::of<&Listener::onChange>(&listener), 0);

    Ref<IProperty> copy = a->Clone();
    auto *c = dynamic_cast<TSampleProperty *>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name, QStringLiteral("geändert"));
    EXPECT_EQ(c->Count, 42);
    // The copy gets a notifier of its own, so listeners of the original do not hear about changes
    // to the copy.
    EXPECT_NE(copy->GetChangeNotifier().get(), a->GetChangeNotifier().get());

    // Assign works between any two objects whose layouts agree.
    TSampleProperty *owner = create<TSampleProperty>();
    owner->Assign(a.get());
    EXPECT_EQ(owner->Count, 42);
    owner->free();

    a->ResetToDefaults();
    EXPECT_EQ(a->Name, QStringLiteral("Standard"));
    EXPECT_EQ(a->Count, 3);
    EXPECT_TRUE(listener.values.empty()); // Assign, Clone and reset announce nothing

    // Changed sends the value 0, ChangedWith the value it is given, hence {0, 5}.
    a->Changed();
    a->ChangedWith(5, nullptr);
    ASSERT_EQ(listener.values, (std::vector<std::intptr_t>{0, 5}));
    // The sender is the notifier, not the property that changed.
    EXPECT_TRUE(sameObject(listener.senders[0], a->GetChangeNotifier().get()));
}

TEST_F(StreamFixture, PropertyAnswersItsInterfaces)
{
    Ref<TProperty> p = make<TProperty>();
    EXPECT_TRUE(query<IVQFStreamable>(p->identity()));
    Ref<IPropertyID> id = query<IPropertyID>(p->identity());
    ASSERT_TRUE(id);
    // The base property has no ID: setting one is accepted without effect, and asking for it
    // raises an exception even after that.
    id->SetID("{00000000-0000-0000-0000-000000000001}"_guid); // ignored
    EXPECT_THROW(id->GetID(), Exception);
    EXPECT_EQ(p->GetGUIDList()->GetCount(), 0);
    EXPECT_TRUE(query<IPropertyNotify>(p->identity()));
}
