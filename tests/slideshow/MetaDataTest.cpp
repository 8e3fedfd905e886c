// Metadata of show objects (readers, the stored block, copies), extra data
// blocks, update records and object links.

#include "slideshow/SlideShowTestObjects.h"
#include "support/TestSupport.h"

#include "slideshow/objects/ExtraData.h"
#include "slideshow/objects/SlideShowObjectLink.h"
#include "slideshow/objects/UpdateList.h"

#include <gtest/gtest.h>

#include <climits>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Counts the fake metadata items alive. The count starts at 0 for each test and has to be back at
// 0 at its end, so an item that some object or list fails to let go of fails the test that made
// it.
class MetaDataFixture : public StreamFixture {
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        registerFakeItems();
        TFakeMetaItem::Live = 0;
    }
    void TearDown() override
    {
        StreamFixture::TearDown();
        // By now the test body has returned and its local objects are gone, so an item still
        // counted here is held by something that outlived them.
        EXPECT_EQ(TFakeMetaItem::Live, 0);
    }

    // The caller owns the object; the tests put it into an OwnedPtr at once.
    static TTestFileObject *fileObject(const QString &name)
    {
        auto *obj = create<TTestFileObject>();
        obj->FileName = name;
        return obj;
    }
    static int itemCount(TSlideShowObject *obj) { return obj->MetaData->Items()->Count(); }
    // Asks through the interface found from the object's identity, not through the MetaData
    // member, so it also covers the way from the object to its metadata.
    static QString title(TSlideShowObject *obj)
    {
        QString text;
        query<IMetaDataAccess>(obj->identity())->GetValueText(QStringLiteral("Titel"), {}, text);
        return text;
    }
    // Puts the item straight into the list without a reader, so a test can have items while no
    // reader is registered.
    static void addItem(TSlideShowObject *obj, const Ref<TFakeMetaItem> &item)
    {
        obj->MetaData->Items()->Add(Ref<IInterface>(item.get()));
    }
};

} // namespace

TEST_F(MetaDataFixture, AnObjectWithoutFileStoresAnEmptyBlockAndIgnoresStoredItems)
{
    OwnedPtr<TSlideShowObject> plain(create<TSlideShowObject>());
    TMemoryStream m;
    ASSERT_TRUE(plain->SaveToStream(&m));
    // Only the head of the stream is compared. The byte at offset 4 is 0 here, and 1 in the next
    // test, where the items are to be kept.
    EXPECT_EQ(bytesOf(m).left(9).toHex(' '), QByteArray("09 00 00 00 00 00 00 00 00"));

    // A block that holds an item, read by an object that names no file: no
    // items, and the fields after the block still load.
    OwnedPtr<TTestFileObject> source(fileObject(QStringLiteral("bild.jpg")));
    addItem(source.get(), make<TFakeMetaItem>(QStringLiteral("Sommer")));
    // Enabled comes after the block in the stream. If the loading object left the bytes of the
    // ignored item unread, this field would be read from the wrong place.
    source->Enabled = false;
    TMemoryStream stored;
    ASSERT_TRUE(source->SaveToStream(&stored));
    stored.SetPosition(0);
    ASSERT_TRUE(plain->LoadFromStream(&stored));
    EXPECT_EQ(itemCount(plain.get()), 0);
    EXPECT_EQ(plain->ObjectID, source->ObjectID);
    EXPECT_FALSE(plain->Enabled);
    EXPECT_TRUE(title(plain.get()).isEmpty());
}

TEST_F(MetaDataFixture, SavingReadsTheItemsFirstAndLoadingRecreatesThem)
{
    Ref<TFakeReader> reader = make<TFakeReader>();
    registerReader(reader);
    OwnedPtr<TTestFileObject> obj(fileObject(QStringLiteral("/bilder/bild.jpg")));
    TMemoryStream m;
    // The object has no items yet, so saving asks the reader first: one read, one item, and that
    // item goes into the stream.
    ASSERT_TRUE(obj->SaveToStream(&m));
    EXPECT_EQ(reader->ReadCalls, 1);
    EXPECT_EQ(itemCount(obj.get()), 1);
    EXPECT_EQ(bytesOf(m).at(4), '\x01'); // the block says: keep the items

    OwnedPtr<TTestFileObject> loaded(fileObject(QStringLiteral("/bilder/bild.jpg")));
    m.SetPosition(0);
    ASSERT_TRUE(loaded->LoadFromStream(&m));
    ASSERT_EQ(itemCount(loaded.get()), 1);
    // The fake item's text is the file name it was read for, so the title shows that its content
    // came through the stream and not just an empty item.
    EXPECT_EQ(title(loaded.get()), QStringLiteral("/bilder/bild.jpg"));
    Ref<IInterface> item;
    EXPECT_TRUE(query<IMetaDataQuery>(loaded->identity())->FindItem(IMetaDataItem::iid, item));
    EXPECT_TRUE(item);
    // item still holds the hit of the call before. That it is empty afterwards shows that a failed
    // search clears the result instead of leaving the old one.
    EXPECT_FALSE(query<IMetaDataQuery>(loaded->identity())->FindItem(IMetaDataReader::iid, item));
    EXPECT_FALSE(item);
    // Loaded items are not read again.
    EXPECT_EQ(reader->ReadCalls, 1);
}

TEST_F(MetaDataFixture, RefreshRunsOnlyWhenForcedOrEmptyAndSkipsFailingReaders)
{
    Ref<TFakeReader> failing = make<TFakeReader>();
    // This reader throws while reading. Refresh has to catch that and go on with the other
    // readers, or the good one would not deliver its item.
    failing->Throws = true;
    Ref<TFakeReader> good = make<TFakeReader>();
    Ref<TFakeReader> other = make<TFakeReader>();
    // Accepts other files than bild.jpg, so it must not be asked to read at all.
    other->Accepts = QStringLiteral(".mp3");
    registerReader(failing);
    registerReader(good);
    registerReader(other);
    OwnedPtr<TTestFileObject> obj(fileObject(QStringLiteral("bild.jpg")));
    const Ref<IMetaDataAccess> access = query<IMetaDataAccess>(obj->identity());

    access->Refresh(false);
    EXPECT_EQ(itemCount(obj.get()), 1);
    EXPECT_EQ(failing->ReadCalls, 1);
    EXPECT_EQ(good->ReadCalls, 1);
    EXPECT_EQ(other->ReadCalls, 0);
    // One item is there by now, so a refresh that is not forced reads nothing and the count of
    // reads stays at 1.
    access->Refresh(false);
    EXPECT_EQ(good->ReadCalls, 1);
    access->Refresh(true);
    EXPECT_EQ(good->ReadCalls, 2);
    // The forced refresh read a second time, yet there is still one item: the new items replace
    // the old ones instead of joining them.
    EXPECT_EQ(itemCount(obj.get()), 1);
    EXPECT_TRUE(access->HasPersistentItems());

    // No file name: nothing is read, the items stay.
    obj->FileName.clear();
    access->Refresh(true);
    EXPECT_EQ(good->ReadCalls, 2);
    EXPECT_EQ(itemCount(obj.get()), 1);
}

TEST_F(MetaDataFixture, EntriesAndValueTextsComeFromTheItemsInOrder)
{
    OwnedPtr<TTestFileObject> obj(fileObject(QStringLiteral("x.png")));
    // Starts with a text so that the empty result below proves that the variable is cleared when
    // no item answers.
    QString text = QStringLiteral("alt");
    obj->GetValueText(QStringLiteral("Titel"), {}, text);
    EXPECT_TRUE(text.isEmpty());

    Ref<TFakeMetaItem> first = make<TFakeMetaItem>(QString());
    first->Entries = make<TInterfaceList>();
    first->Entries->Add(Ref<IInterface>(make<TInterfaceList>()));
    Ref<TFakeMetaItem> hidden = make<TFakeMetaItem>(QStringLiteral("B"));
    hidden->Entries = make<TInterfaceList>();
    hidden->Entries->Add(Ref<IInterface>(make<TInterfaceList>()));
    hidden->ListEntries = false;
    Ref<TFakeMetaItem> third = make<TFakeMetaItem>(QStringLiteral("C"));
    addItem(obj.get(), first);
    addItem(obj.get(), hidden);
    addItem(obj.get(), third);

    Ref<IInterfaceList> entries;
    query<IMetaDataAccess>(obj->identity())->GetEntries(entries);
    ASSERT_TRUE(entries);
    // The first item gives its one entry, the hidden one has an entry but is told not to list it,
    // and the third has none: 1 + 0 + 0.
    EXPECT_EQ(entries->Count(), 1);
    // The first item's text is empty, so the second one answers.
    EXPECT_EQ(title(obj.get()), QStringLiteral("B"));
    query<IMetaDataAccess>(obj->identity())->GetValueText2(QStringLiteral("Titel"), {}, text);
    EXPECT_EQ(text, QStringLiteral("/2"));
    // text still holds "/2" from the call before, so this checks again that a key nobody answers
    // clears it.
    obj->GetValueText(QStringLiteral("Jahr"), {}, text);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(MetaDataFixture, SaveFailsWhenAnyItemFailsNotOnlyTheLast)
{
    struct Case {
        const char *name;
        bool firstFails;
        bool lastFails;
        bool result;
    };
    // The middle row is the one that matters: a save that returned only the last item's result
    // would give true there, since the last item is good.
    const Case cases[] = {
        {"all good", false, false, true},
        {"first fails", true, false, false},
        {"last fails", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedPtr<TTestFileObject> obj(fileObject(QStringLiteral("a.jpg")));
        Ref<TFakeMetaItem> a = make<TFakeMetaItem>(QStringLiteral("A"));
        Ref<TFakeMetaItem> b = make<TFakeMetaItem>(QStringLiteral("B"));
        a->FailSave = c.firstFails;
        b->FailSave = c.lastFails;
        addItem(obj.get(), a);
        addItem(obj.get(), b);
        TMemoryStream m;
        EXPECT_EQ(obj->SaveToStream(&m), c.result);
        // Every item is written all the same, and the object reads back.
        OwnedPtr<TTestFileObject> loaded(fileObject(QStringLiteral("a.jpg")));
        m.SetPosition(0);
        EXPECT_TRUE(loaded->LoadFromStream(&m));
        // Two items even in the rows with a failure: the failed result is remembered while the
        // writing goes on, so the stream stays readable to its end.
        EXPECT_EQ(itemCount(loaded.get()), 2);
        EXPECT_EQ(loaded->ObjectID, obj->ObjectID);
    }
    // An item that cannot describe itself fails the save without raising.
    OwnedPtr<TTestFileObject> obj(fileObject(QStringLiteral("a.jpg")));
    obj->MetaData->Items()->Add(Ref<IInterface>(make<TPlainMetaItem>()));
    TMemoryStream m;
    EXPECT_FALSE(obj->SaveToStream(&m));
}

TEST_F(MetaDataFixture, CopiesTakeTheStoredItemsAsNewInstances)
{
    OwnedPtr<TTestFileObject> obj(fileObject(QStringLiteral("a.jpg")));
    addItem(obj.get(), make<TFakeMetaItem>(QStringLiteral("Herbst")));
    OwnedPtr<TSlideShowObject> copy(obj->Clone());
    ASSERT_TRUE(copy);
    // One item in the original and one in the copy. A count of 1 would mean that both objects
    // share the same item.
    EXPECT_EQ(TFakeMetaItem::Live, 2);
    EXPECT_EQ(title(copy.get()), QStringLiteral("Herbst"));
    // The copied metadata has to belong to the copy; with the source as its owner it would point
    // to an object that may be freed first.
    EXPECT_EQ(copy->MetaData->Owner(), copy->identity());

    // Items that are not to be stored do not travel.
    OwnedPtr<TTestFileObject> transient(fileObject(QStringLiteral("b.jpg")));
    Ref<TFakeMetaItem> item = make<TFakeMetaItem>(QStringLiteral("Winter"));
    item->Persistent = false;
    addItem(transient.get(), item);
    OwnedPtr<TSlideShowObject> copy2(transient->Clone());
    EXPECT_EQ(itemCount(copy2.get()), 0);
}

TEST_F(MetaDataFixture, ExtraDataBlocksAreChunksOfTheirIdAndBytes)
{
    TExtraData extra;
    auto *data = create<TMemoryStream>();
    data->WriteBuffer("abc", 3);
    extra.Add(data, 7);
    extra.Add(create<TMemoryStream>(), 9);
    ASSERT_EQ(extra.Count(), 2);
    EXPECT_EQ(extra.Items(0)->BlockId, 7);
    TMemoryStream m;
    auto s = showStream(m);
    extra.SaveTo(s.get());
    s.reset();
    // A chunk is the mark, the id and the size, four bytes each, then the data. The size counts
    // the 12 bytes of the head as well: 12 + 3 = 15 (0f) for "abc" and 12 (0c) for the empty
    // block. Numbers are little-endian.
    const QByteArray expected = QByteArray("CHNK") + QByteArray::fromHex("07000000 0f000000") + "abc"
                                + QByteArray("CHNK") + QByteArray::fromHex("09000000 0c000000");
    EXPECT_EQ(bytesOf(m).toHex(' '), expected.toHex(' '));
}

TEST_F(MetaDataFixture, UpdateRecordsKeepTheIdentityOfObjectsFreedAfterwards)
{
    TUpdateList updates;
    TSlideShowObject *obj = create<TTestDurationObject>();
    const Guid id = obj->ObjectID;
    // Kept for comparing addresses only; after free() below it must not be followed.
    const TSlideShowObject *identity = obj;
    auto *path = new TPath;
    path->Add(3);
    // Add returns the index of the new record. The record has to take the ObjectID now, because
    // the object is gone when it is read.
    EXPECT_EQ(updates.Add(0, obj, path, ChangeKind::Loaded, UpdateFlag::Removed), 0);
    obj->free();
    EXPECT_EQ(updates.Add(5, nullptr, nullptr, ChangeKind::Enabled, UpdateFlag::Changed), 1);
    ASSERT_EQ(updates.Count(), 2);
    const TUpdateRecord &removed = updates.Items(0);
    EXPECT_EQ(removed.Object, identity);
    EXPECT_EQ(removed.ObjectID, id);
    EXPECT_EQ(removed.Flag, UpdateFlag::Removed);
    EXPECT_EQ(removed.Path->Get(0), 3);
    // The second record moves up to index 0, which leaves index 1 out of range. The reference
    // removed must not be used from here on.
    updates.Delete(0);
    EXPECT_EQ(updates.Items(0).Data, 5);
    EXPECT_THROW(updates.Items(1), Exception);
    updates.Clear();
    EXPECT_EQ(updates.Count(), 0);
}

TEST_F(MetaDataFixture, LinksSortByKeyAndCopyTheirFields)
{
    TSlideShowObjectLinkList links;
    // The limits of the range are in the list because a comparison by subtraction would overflow
    // on them: INT_MIN - 5 does not fit into 32 bits and could sort the smallest key last.
    for (std::int32_t key : {5, INT_MIN, INT_MAX, -1}) {
        auto *link = create<TSlideShowObjectLink>();
        link->SortKey = key;
        // Marks the link with key 5, so that its data can be found again at index 2 after sorting
        // and copying.
        link->LinkData = key == 5 ? 77 : 0;
        links.Add(link);
    }
    EXPECT_EQ(TSlideShowObjectLink().SortKey, -1);
    links.Sort();
    std::vector<std::int32_t> keys;
    for (int i = 0; i < links.Count(); ++i) keys.push_back(links.Items(i)->SortKey);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{INT_MIN, -1, 5, INT_MAX}));
    TSlideShowObjectLinkList copy;
    copy.Assign(&links);
    ASSERT_EQ(copy.Count(), 4);
    // Different addresses: Assign makes links of its own instead of sharing those of the source.
    EXPECT_NE(copy.First(), links.First());
    EXPECT_EQ(copy.Items(2)->LinkData, 77);
    EXPECT_EQ(copy.Last()->SortKey, INT_MAX);
}
