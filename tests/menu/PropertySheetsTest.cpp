/*
 * Saves and loads lists of settings objects through the registry and through a stream, and checks
 * how a list finds, names, deletes and clones its entries. A small settings class with one number
 * stands in for real sheets, and its GUID ties stored data to an object. Some tests use the shared
 * list from GetPropertySheets, others build their own with listOf. The shared list must be
 * released after each test, or its entries would reach the next one.
 */
#include "menu/PropertyList.h"
#include "menu/PropertySheets.h"

#include "core/settings/PropertyImp.h"
#include "support/TestSupport.h"
#include "support/XdgConfigFixture.h"

using namespace lumivox;

namespace {

const QString Key = QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\");
constexpr Guid IdA = "{11111111-2222-3333-4444-555555555555}"_guid;
constexpr Guid IdB = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"_guid;

// A settings object with one number; it has sheets to show when asked to.
class TTestSheet : public TProperty {
    LV_CLASS(TTestSheet, TProperty)
public:
    Guid GetID() override { return Id; }
    void SetID(const Guid &id) override { Id = id; }
    // Adds its own GUID to the base class's list when HasSheet is set; that entry is what makes
    // HasPropertySheets answer true.
    Ref<IGUIDList> GetGUIDList() override
    {
        Ref<IGUIDList> list = TProperty::GetGUIDList();
        if (HasSheet) list->Add(Id);
        return list;
    }

    Guid Id;
    std::int32_t Value = 0;
    bool HasSheet = false;

protected:
    // Writes the one integer that ReadData reads back; the two must stay in step, or a round trip
    // would give wrong values.
    bool WriteData(IVQFStream *s, TPropertyHeader &) override
    {
        s->WriteInteger(Value);
        return true;
    }
    bool ReadData(IVQFStream *s, TPropertyHeader &) override
    {
        s->ReadInteger(Value);
        return true;
    }
};

// The value defaults to 0, so a target made with the GUID alone shows whether loading really
// filled it.
Ref<TTestSheet> sheet(const Guid &id, std::int32_t value = 0)
{
    Ref<TTestSheet> s = make<TTestSheet>();
    s->Id = id;
    s->Value = value;
    return s;
}

// Converts to the same interface pointer each time, so that addresses can be compared with those
// the list returns.
Ref<IProperty> asProperty(const Ref<TTestSheet> &s)
{
    return Ref<IProperty>(static_cast<IProperty *>(s.get()));
}

// Builds a list apart from the shared one; it holds the same objects, so values loaded through it
// can be read from the caller's references.
Ref<IPropertyList> listOf(std::initializer_list<Ref<TTestSheet>> sheets)
{
    Ref<IPropertyList> list(make<TPropertyList>());
    for (const auto &s : sheets) list->Add(asProperty(s));
    return list;
}

// Runs on the core units with a user hive of its own, which lets the first test expect the key to
// be missing.
class PropertySheetsTest : public test::XdgConfigFixture {
protected:
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        units_.append(coreUnits());
        units_.initialize();
        // Comes after the units are initialised.
        test::registerStreamCreators();
    }
    void TearDown() override
    {
        // The shared list is released while the units are still up, before they are finalised.
        FreePropertySheets();
        units_.finalize();
        XdgConfigFixture::TearDown();
    }

    UnitList units_;
};

} // namespace

TEST_F(PropertySheetsTest, EmptyListSavedCreatesTheKeyWithoutValues)
{
    TRegistry probe(HKEY_CURRENT_USER);
    ASSERT_FALSE(probe.KeyExists(Key));
    // A missing key makes loading fail, and the check below shows that the attempt did not create
    // it.
    EXPECT_FALSE(LoadSheetsFromRegistry(GetPropertySheets().get(), Key, HKEY_CURRENT_USER)); // never created by reading
    EXPECT_FALSE(probe.KeyExists(Key));

    EXPECT_TRUE(SaveSheetsToRegistry(GetPropertySheets().get(), Key, HKEY_CURRENT_USER));
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
    EXPECT_TRUE(reg.GetValueNames().isEmpty());
    // Now the key exists and the list has no entry to look for, so the same call succeeds.
    EXPECT_TRUE(LoadSheetsFromRegistry(GetPropertySheets().get(), Key, HKEY_CURRENT_USER));
}

TEST_F(PropertySheetsTest, RegistryRoundTripIgnoresForeignValues)
{
    EXPECT_TRUE(SaveSheetsToRegistry(listOf({sheet(IdA, 7), sheet(IdB, 9)}).get(), Key, HKEY_CURRENT_USER));
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(Key, false));
    // Each entry is one binary value whose name is its GUID, in braces and upper case as the next
    // check spells it.
    EXPECT_EQ(reg.GetDataType(IdA.toString()), REG_BINARY);
    EXPECT_TRUE(reg.ValueExists("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"));
    // Values that name no entry, or are no GUID at all, are left alone.
    reg.WriteBinaryData("NotAGuid", QByteArray("garbage"));
    reg.WriteBinaryData("{99999999-2222-3333-4444-555555555555}", QByteArray("garbage"));
    reg.WriteString("Language", "de");

    const auto a = sheet(IdA), b = sheet(IdB);
    // The list is in the opposite order to the saved one; 7 and 9 still reach the right objects
    // because values are found by name.
    EXPECT_TRUE(LoadSheetsFromRegistry(listOf({b, a}).get(), Key, HKEY_CURRENT_USER));
    EXPECT_EQ(a->Value, 7);
    EXPECT_EQ(b->Value, 9);
}

TEST_F(PropertySheetsTest, StreamRoundTripInEitherOrder)
{
    const Ref<IMemoryStream> stream = getInterface<IMemoryStream>();
    ASSERT_TRUE(SaveStreamableToIStream(listOf({sheet(IdA, 1), sheet(IdB, 2)}).get(), stream.get(), VQFMode::Headerless));

    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const auto a = sheet(IdA), b = sheet(IdB);
        // Each load moves the position, so the stream is rewound before it is read again.
        stream->SetPosition(0);
        EXPECT_TRUE(LoadStreamableFromIStream((reversed ? listOf({b, a}) : listOf({a, b})).get(), stream.get(),
                                              VQFMode::Headerless));
        EXPECT_EQ(a->Value, 1);
        EXPECT_EQ(b->Value, 2);
    }

    // A list that lacks the second GUID: false, the first entry is still read.
    const auto a = sheet(IdA);
    stream->SetPosition(0);
    // The stream holds two entries and the list one: the result is false, yet IdA has already
    // received its 1.
    EXPECT_FALSE(LoadStreamableFromIStream(listOf({a}).get(), stream.get(), VQFMode::Headerless));
    EXPECT_EQ(a->Value, 1);

    // Damaged data gives false, never a crash.
    const Ref<IMemoryStream> junk = getInterface<IMemoryStream>();
    // The length is passed because the data holds zero bytes, at which a plain C string would end.
    junk->WriteBuffer("\x05\x00\x00\x00\xFF", 5);
    junk->SetPosition(0);
    EXPECT_FALSE(LoadStreamableFromIStream(listOf({sheet(IdA)}).get(), junk.get(), VQFMode::Headerless));
}

TEST_F(PropertySheetsTest, HasPropertySheetsOnlyWhenSomeEntryHasSheets)
{
    EXPECT_FALSE(HasPropertySheets());
    const auto quiet = sheet(IdA);
    GetPropertySheets()->Add(asProperty(quiet));
    // An entry alone is not enough: this one has no sheet, so the answer stays false until one
    // with HasSheet joins it.
    EXPECT_FALSE(HasPropertySheets());
    const auto shown = sheet(IdB);
    shown->HasSheet = true;
    GetPropertySheets()->Add(asProperty(shown));
    EXPECT_TRUE(HasPropertySheets());
    EXPECT_EQ(GetPropertySheets()->GetCount(), 2);
}

TEST_F(PropertySheetsTest, EntriesAreFoundByIdentityAndByID)
{
    // The twin has the same GUID and value as a but is never added, which separates lookup by
    // object from lookup by GUID.
    const auto a = sheet(IdA, 3), b = sheet(IdB, 4), twinOfA = sheet(IdA, 3);
    const Ref<IPropertyList> list = listOf({a, b});
    EXPECT_EQ(list->FindByID(IdB).get(), asProperty(b).get());
    EXPECT_FALSE(list->FindByID("{00000000-0000-0000-0000-000000000001}"_guid));

    list->SetName(asProperty(a).get(), "Allgemein");
    list->SetName(asProperty(twinOfA).get(), "Zwilling"); // equal, but not the same object
    EXPECT_EQ(list->GetName(asProperty(a).get()), "Allgemein");
    // Naming an object outside the list has no effect: its name reads back empty and a keeps
    // "Allgemein".
    EXPECT_EQ(list->GetName(asProperty(twinOfA).get()), "");

    // Deleting also goes by object, so the twin removes nothing and the count stays 2; deleting a
    // itself leaves b at index 0.
    list->Delete(asProperty(twinOfA).get());
    EXPECT_EQ(list->GetCount(), 2);
    list->Delete(asProperty(a).get());
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItem(0).get(), asProperty(b).get());
    // With one entry left, index 1 is just past the end and throws.
    EXPECT_THROW(list->GetItem(1), Exception);

    // The clone is a new list of new objects with the same values.
    const Ref<IPropertyList> copy = query<IPropertyList>(query<ISlideShowClone>(list)->CloneAsInterface());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetCount(), 1);
    // A different address with the value 4 shows that the entry was copied, not shared with the
    // first list.
    EXPECT_NE(copy->GetItem(0).get(), asProperty(b).get());
    EXPECT_EQ(dynamic_cast<TTestSheet *>(copy->GetItem(0).get())->Value, 4);
    EXPECT_TRUE(query<IVQFStreamable>(list));
}
