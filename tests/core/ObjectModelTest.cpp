/*
 * Pins down the object model: GUID parsing and order, interface queries, and above all who may end
 * an object's life. Counted objects start at count 0 and die with their last reference, while
 * owner-held ones start at 1, the owner's share, and end through free(). The tests move objects
 * between the two modes and check that free() refuses while others hold a reference. Both probe
 * classes add to one live-object counter, which shows when a destructor has run.
 */
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/InterfacedPlugin.h"
#include "core/object/SwitchableReference.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {

struct IProbe : IInterface {
    static constexpr Guid iid = "{11111111-2222-3333-4444-555555555555}"_guid;
    virtual int value() = 0;
};
struct IOther : IInterface {
    static constexpr Guid iid = "{11111111-2222-3333-4444-666666666666}"_guid;
};

// Shared by both probe classes and not reset between tests, so every test has to leave it at 0. An
// object leaked by one test would upset the counts expected in later ones.
int alive = 0;

class TProbe : public Implements<TInterfaceImp, IProbe> {
    LV_CLASS(TProbe, TInterfaceImp)
public:
    TProbe() { ++alive; }
    ~TProbe() override { --alive; }
    int value() override { return 42; }
};

class TOwnedProbe : public Implements<TSwitchableReference, IProbe> {
    LV_CLASS(TOwnedProbe, TSwitchableReference)
public:
    TOwnedProbe() { ++alive; }
    // Picks the mode at creation instead of asking DefaultCounted; true gives a counted object
    // that starts without an owner's share.
    explicit TOwnedProbe(bool counted) : Implements(counted) { ++alive; }
    ~TOwnedProbe() override { --alive; }
    int value() override { return 7; }
};

class TCountedByDefault : public TSwitchableReference {
    LV_CLASS(TCountedByDefault, TSwitchableReference)
public:
    bool DefaultCounted() override { return true; }
};

// A class without a virtual constructor.
class TAbstractProbe : public TInterfaceImp {
    LV_CLASS(TAbstractProbe, TInterfaceImp)
public:
    virtual void pure() = 0;
};

} // namespace

TEST(Guid, ParsesFormatsAndOrders)
{
    constexpr Guid g = "{4228F958-D4F2-4CFF-8768-4BA35D2CB8E4}"_guid;
    EXPECT_EQ(g.toString(), QStringLiteral("{4228F958-D4F2-4CFF-8768-4BA35D2CB8E4}"));
    Guid lower;
    ASSERT_TRUE(Guid::tryParse(std::string_view("4228f958-d4f2-4cff-8768-4ba35d2cb8e4"), lower));
    EXPECT_EQ(lower, g);
    Guid bad;
    // The last group is one digit short, 11 instead of 12; the next text has an underscore where
    // the first hyphen belongs.
    EXPECT_FALSE(Guid::tryParse(std::string_view("{4228F958-D4F2-4CFF-8768-4BA35D2CB8E}"), bad));
    EXPECT_FALSE(Guid::tryParse(std::string_view("{4228F958_D4F2-4CFF-8768-4BA35D2CB8E4}"), bad));
    // Unsigned order: a high first field sorts last.
    EXPECT_LT("{00000001-0000-0000-0000-000000000000}"_guid, "{F0000000-0000-0000-0000-000000000000}"_guid);
    EXPECT_LT("{00000000-0000-0000-0000-000000000001}"_guid, "{00000000-0000-0000-0000-0000000000FF}"_guid);
    // Windows byte layout: Data1..3 little-endian.
    const auto bytes = g.toBytes();
    // The first field 4228F958 is stored as 58 F9 28 42 and the second, D4F2, as F2 D4. From byte
    // 8 on the bytes keep their written order, so 87 comes first.
    EXPECT_EQ(bytes[0], 0x58);
    EXPECT_EQ(bytes[3], 0x42);
    EXPECT_EQ(bytes[4], 0xF2);
    EXPECT_EQ(bytes[8], 0x87);
    EXPECT_EQ(Guid::fromBytes(bytes.data()), g);
}

TEST(ObjectModel, CountedObjectDiesWithLastReference)
{
    {
        Ref<TProbe> p = make<TProbe>();
        EXPECT_EQ(p->refCount(), 1);
        Ref<IProbe> i = p;
        EXPECT_EQ(p->refCount(), 2);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ObjectModel, QueryAndAs)
{
    Ref<TProbe> p = make<TProbe>();
    Ref<IInterface> unknown = p;
    EXPECT_EQ(query<IProbe>(unknown)->value(), 42);
    EXPECT_FALSE(query<IOther>(unknown));
    EXPECT_THROW(as<IOther>(unknown), EIntfCastError);
    // The identity is the same through every interface.
    EXPECT_TRUE(sameObject(query<IProbe>(unknown).get(), unknown.get()));
    // Starts out non-null to show that a failed query overwrites the pointer with null instead of
    // leaving it alone.
    void *out = reinterpret_cast<void *>(1);
    EXPECT_EQ(unknown->queryInterface(IOther::iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(TProbe::staticClass().declaresInterface(IProbe::iid));
    EXPECT_FALSE(TProbe::staticClass().declaresInterface(IOther::iid));
    EXPECT_EQ(p->className(), QStringLiteral("TProbe"));
}

TEST(ObjectModel, FreeVetoLeavesObjectUsable)
{
    // Counted, freed directly while one reference is out: count 1.
    TProbe *counted = create<TProbe>();
    Ref<IProbe> hold(counted);
    try {
        counted->free();
        FAIL() << "free() must refuse";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface wird noch referenziert! 1 TProbe"));
    }
    EXPECT_EQ(hold->value(), 42);
    hold.reset();
    EXPECT_EQ(alive, 0);

    // Owner-held with one extra reference: count 2.
    TOwnedProbe *owned = create<TOwnedProbe>();
    // The owner's share and this reference make the 2 in the message; the counted object above had
    // no owner's share and reported 1.
    Ref<IProbe> extra(owned);
    try {
        owned->free();
        FAIL() << "free() must refuse";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface wird noch referenziert! 2 TOwnedProbe"));
    }
    // The refused free() must leave the object intact, so it still answers through the interface.
    EXPECT_EQ(extra->value(), 7);
    extra.reset();
    EXPECT_EQ(alive, 1); // the owner still holds it
    owned->free();
    EXPECT_EQ(alive, 0);
}

TEST(ObjectModel, SwitchingLives)
{
    TOwnedProbe *owned = create<TOwnedProbe>();
    EXPECT_FALSE(owned->IsCounted());
    EXPECT_EQ(owned->GetRefCount(), 1);
    // The owner's share turns into the returned reference, so the count stays 1 instead of rising
    // to 2. From here on the raw pointer owns nothing and must not be freed; the reset below
    // destroys the object.
    Ref<IInterface> counted = owned->GetCountedInterface();
    EXPECT_TRUE(owned->IsCounted());
    EXPECT_EQ(owned->GetRefCount(), 1);
    counted.reset();
    EXPECT_EQ(alive, 0);

    TOwnedProbe *back = create<TOwnedProbe>(true);
    Ref<IProbe> r(back);
    // Adds the owner's share to the one held by r, which gives 2. The repeated call must not add a
    // third, or the free() below would be refused.
    back->ReleaseToOwner();
    back->ReleaseToOwner(); // already owner-held: no change
    EXPECT_EQ(back->GetRefCount(), 2);
    r.reset();
    EXPECT_EQ(alive, 1);
    back->free();
    EXPECT_EQ(alive, 0);

    Ref<TCountedByDefault> byDefault = make<TCountedByDefault>();
    EXPECT_TRUE(byDefault->IsCounted());
    EXPECT_EQ(byDefault->GetModuleHandle(), thisModuleHandle());
}

TEST(ObjectModel, InterfacedPluginIsOwnerHeld)
{
    TInterfacedPlugin *p = create<TInterfacedPlugin>();
    EXPECT_EQ(p->GetRefCount(), 1);
    Ref<IInterfacedPlugin> i(p);
    // A null list makes the plug-in supply an empty one; a list that is passed in comes back as
    // the same object.
    Ref<IInterfaceList> list = i->GetInterfaceList(0, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(i->GetInterfaceList(0, list), list);
    EXPECT_THROW(p->free(), Exception);
    i.reset();
    // Gives up the owner's share without destroying the object, though nobody holds it at this
    // moment. The reference taken from p on the next line is then the only one.
    p->SetReferenceCounted(true);
    Ref<IInterfacedPlugin> last(p);
    last.reset(); // destroyed by the last release
}

TEST(ObjectModel, ReferenceCountRoutines)
{
    TProbe *p = create<TProbe>(); // count 0, nobody holds it
    ReleaseIfUnreferenced(p->identity());
    EXPECT_EQ(alive, 0);

    Ref<TProbe> held = make<TProbe>();
    // With one reference out the call changes nothing, unlike above, where the count of 0 made it
    // destroy the object.
    ReleaseIfUnreferenced(held->identity());
    EXPECT_EQ(held->refCount(), 1);
    TProbe *raw = held.get();
    // Adds a count that no Ref stands for, so it needs a matching DropReference. The count goes
    // from 1 to 2, falls to 1 with the reset and to 0 with the drop, which destroys the object.
    // The raw pointer is needed because held is empty by then.
    KeepReference(raw->identity());
    held.reset();
    EXPECT_EQ(alive, 1); // outlives its last ordinary reference
    DropReference(raw->identity());
    EXPECT_EQ(alive, 0);
}

// An owner pointer that goes while another reference is out cannot raise
// from its destructor; the object is handed over to that reference instead
// of ending the process.
TEST(ObjectModel, OwnedPtrLeavingScopeWhileReferencedKeepsProcessAlive)
{
    Ref<IProbe> survivor;
    {
        OwnedPtr<TOwnedProbe> owner(create<TOwnedProbe>());
        // Raises the count to 2. When the scope ends the owner's share goes and leaves 1, which
        // belongs to survivor.
        survivor = Ref<IProbe>(owner.get());
    }
    ASSERT_EQ(alive, 1);
    EXPECT_EQ(survivor->value(), 7);
    survivor.reset(); // the last reference destroys it
    EXPECT_EQ(alive, 0);

    // Unreferenced: the pointer frees it at once.
    { OwnedPtr<TOwnedProbe> owner(create<TOwnedProbe>()); }
    EXPECT_EQ(alive, 0);
}

// The typed creation helper answers null for a class of another kind and
// frees what it made.
TEST(ObjectModel, NewInstanceOfChecksTheClass)
{
    TOwnedProbe *probe = newInstanceOf<TOwnedProbe>(TOwnedProbe::staticClass());
    ASSERT_TRUE(probe);
    EXPECT_EQ(alive, 1);
    probe->free();
    // The instance made here is a TOwnedProbe, which does not descend from the class asked for.
    // The count of 0 on the next line shows that it was freed again.
    EXPECT_EQ(newInstanceOf<TCountedByDefault>(TOwnedProbe::staticClass()), nullptr);
    EXPECT_EQ(alive, 0);
    // The class has a pure virtual method, so no instance can be made, and the answer is null
    // rather than an exception.
    EXPECT_EQ(newInstanceOf<TObject>(TAbstractProbe::staticClass()), nullptr);
}
