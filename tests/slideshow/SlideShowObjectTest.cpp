// Show objects: place in the tree, enabled state, identity, copies, names,
// class images and the stored base data.

#include "slideshow/SlideShowTestObjects.h"
#include "support/TestSupport.h"

#include "core/object/ClassRegistry.h"
#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Int.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/objects/DurationScalingInfo.h"
#include "ui/images/PluginGlyphs.h"

#include <gtest/gtest.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Fixed so that a saved object can be compared byte for byte with a stored file. New objects get
// an id of their own, which would differ on each run. The stored 778 data holds this same id, so
// the two must stay equal.
constexpr Guid GoldenId = "{6B1E2F30-4A5B-4C6D-8E9F-A0B1C2D3E4F5}"_guid;

// Builds a small tree for each test: three collections at the top, with two duration objects under
// the third. In path text that is 1, 2, 3, 3.1 and 3.2, while the helpers below take zero-based
// indexes, so child(1) is 3.2.
class ObjectFixture : public StreamFixture {
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        show = make<TFakeShow>();
        top.reset(create<TSlideShowObjectList>(show.get()));
        // Three collections; the third has two children.
        for (int i = 0; i < 3; ++i) top->Add(create<TTestCollection>());
        third()->Children()->Add(create<TTestDurationObject>());
        third()->Children()->Add(create<TTestDurationObject>());
    }
    void TearDown() override
    {
        // The list was created with a plain pointer to the show, so it and its objects go first
        // while the show still exists.
        top.reset();
        show.reset();
        StreamFixture::TearDown();
    }
    // The cast is unchecked and relies on SetUp having put a TTestCollection at index 2. A test
    // that shifts the top list must not call this afterwards.
    TTestCollection *third() { return static_cast<TTestCollection *>(top->GetObject(2)); }
    TSlideShowObject *child(int i) { return third()->Children()->GetObject(i); }

    Ref<TFakeShow> show;
    OwnedPtr<TSlideShowObjectList> top;
};

QString pathText(TSlideShowObject *obj)
{
    QString text;
    obj->GetPathText(text);
    return text;
}

} // namespace

// Path text counts from one and TPath from zero: the second child of the third collection is "3.2"
// as text but 2 and 1 as path entries. A top object has level 0 and no parent, although it does
// sit in a list.
TEST_F(ObjectFixture, PathTextLevelAndAncestry)
{
    EXPECT_EQ(pathText(top->GetObject(0)), QStringLiteral("1"));
    EXPECT_EQ(top->GetObject(0)->GetLevel(), 0);
    EXPECT_EQ(pathText(child(1)), QStringLiteral("3.2"));
    EXPECT_EQ(child(1)->GetLevel(), 1);
    const std::unique_ptr<TPath> path = child(1)->GetPath();
    ASSERT_EQ(path->Count(), 2);
    EXPECT_EQ(path->Get(0), 2);
    EXPECT_EQ(path->Get(1), 1);
    EXPECT_TRUE(child(1)->IsChildOf(third()));
    EXPECT_FALSE(child(1)->IsChildOf(top->GetObject(0)));
    // Ancestry goes one way only; a collection is not a child of its own child.
    EXPECT_FALSE(third()->IsChildOf(child(1)));
    EXPECT_EQ(child(0)->GetParent(), third());
    EXPECT_EQ(third()->GetParent(), nullptr);
    EXPECT_EQ(child(0)->GetSlideShow(), show.get());
}

TEST_F(ObjectFixture, NeighboursOfFirstLastAndDetachedObjects)
{
    EXPECT_EQ(top->GetObject(0)->GetPrevious(), nullptr);
    EXPECT_EQ(top->GetObject(0)->GetNext(), top->GetObject(1));
    EXPECT_EQ(top->GetObject(2)->GetPrevious(), top->GetObject(1));
    EXPECT_EQ(top->GetObject(2)->GetNext(), nullptr);
    EXPECT_EQ(child(1)->GetNext(), nullptr);
    // An object in no list has no neighbours and no show, yet its path text is "1", the same as
    // that of the first top object. Path text alone therefore cannot show whether an object is in
    // a tree.
    OwnedPtr<TSlideShowObject> detached(create<TTestDurationObject>());
    EXPECT_EQ(detached->GetPrevious(), nullptr);
    EXPECT_EQ(detached->GetNext(), nullptr);
    EXPECT_EQ(detached->GetSlideShow(), nullptr);
    EXPECT_EQ(pathText(detached.get()), QStringLiteral("1"));
}

TEST_F(ObjectFixture, SetEnabledRaisesOneChangeOnlyWhenTheValueChanges)
{
    TSlideShowObject *obj = child(0);
    obj->SetEnabled(true);
    // The record is still empty here, so neither the adds in SetUp nor setting the value the
    // object already has may report a change. This also shows that new objects start out enabled.
    EXPECT_TRUE(show->Changes.empty());
    obj->SetEnabled(false);
    ASSERT_EQ(show->Changes.size(), 1u);
    // The sender is the nested object itself, not the collection that holds it, although the
    // report reaches the show at the top of the tree.
    EXPECT_EQ(show->Changes[0].Sender, obj);
    EXPECT_EQ(show->Changes[0].Kind, ChangeKind::Enabled);
    obj->SetEnabled(false);
    EXPECT_EQ(show->Changes.size(), 1u);
    // The check box of a tree view is the same switch.
    const Ref<ITreeItemCheck> check = query<ITreeItemCheck>(obj->identity());
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->GetChecked());
    check->SetChecked(true);
    EXPECT_TRUE(obj->Enabled);
    // The second record proves that the check box raises a change as SetEnabled does, rather than
    // just writing the field.
    EXPECT_EQ(show->Changes.size(), 2u);
}

TEST_F(ObjectFixture, InterfacesAnswerTheOwnerListTheIdentityAndTheChildren)
{
    TSlideShowObject *obj = child(0);
    {
        const Ref<IHasOwner> owner = query<IHasOwner>(obj->identity());
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->GetOwner().get(), third()->Children()->identity());
        // Setting the owner only redirects the back pointer. The object stays in its old list,
        // which still counts two children further down. An owner that is not a list, such as the
        // show, leaves the pointer null.
        owner->SetOwner(Ref<IInterface>(top->identity()));
        EXPECT_EQ(obj->OwnerList, top.get());
        owner->SetOwner(Ref<IInterface>(show.get()));
        EXPECT_EQ(obj->OwnerList, nullptr);
        // Puts the back pointer right again, so that the object and the list that holds it agree
        // before that list is used and freed.
        obj->OwnerList = third()->Children();

        const Ref<IPropertyID> id = query<IPropertyID>(obj->identity());
        ASSERT_TRUE(id);
        id->SetID(GoldenId);
        EXPECT_EQ(obj->ObjectID, GoldenId);
        EXPECT_EQ(id->GetID(), GoldenId);

        const Ref<ITreeItem> item = query<ITreeItem>(third()->identity());
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->HasChildren());
        EXPECT_EQ(item->GetChildList()->Count(), 2);
        EXPECT_EQ(item->GetObject(), third());
        const Ref<ITreeItem> leaf = query<ITreeItem>(obj->identity());
        EXPECT_FALSE(leaf->GetChildren());
        EXPECT_FALSE(leaf->HasChildren());
        // GetChildren makes the list of a collection on demand.
        TSlideShowObject *first = top->GetObject(0);
        const Ref<ITreeItem> empty = query<ITreeItem>(first->identity());
        // The order matters: GetChildList only reports what exists, so it has to be asked before
        // GetChildren creates the list. A list that exists but is empty still counts as having no
        // children.
        EXPECT_FALSE(empty->GetChildList());
        EXPECT_TRUE(empty->GetChildren());
        EXPECT_FALSE(empty->HasChildren());
    }
    // Interfaces handed out are released before the list frees the objects.
    query<ITreeItem>(third()->identity())->FreeChildren();
    EXPECT_TRUE(third()->ChildList());
    EXPECT_EQ(third()->ChildList()->Count(), 0);
    // Objects are fresh identities.
    EXPECT_NE(top->GetObject(0)->ObjectID, top->GetObject(1)->ObjectID);
}

TEST_F(ObjectFixture, AnObjectStillReferencedRefusesToBeFreed)
{
    Ref<ITreeItem> held = top->GetItem(1);
    try {
        top->Delete(1);
        FAIL() << "no veto";
    } catch (const Exception &e) {
        // Only the start of the message is compared, so whatever follows the fixed text may vary.
        EXPECT_TRUE(e.message().startsWith(CoreStrings::InterfaceStillReferenced)) << e.message().toStdString();
    }
    // The object is alive; once released, it can go.
    TSlideShowObject *obj = SlideShowObjectOf(held.get());
    ASSERT_NE(obj, nullptr);
    held.reset();
    obj->free();
}

TEST_F(ObjectFixture, CloneCopiesSettingsAndMetadataButNotChildrenCloneWithChildrenOneLevel)
{
    auto *grandChild = create<TTestDurationObject>();
    // The new collection becomes child(2), which makes the cast on the next line valid. Its own
    // child gives the tree a second level, needed to show where CloneWithChildren stops.
    third()->Children()->Add(create<TTestCollection>());
    static_cast<TTestCollection *>(child(2))->Children()->Add(grandChild);
    third()->SetEnabled(false);
    third()->CreateDurationScalingInfo()->MinDuration = 4000;
    static_cast<TTestDurationObject *>(child(0))->Duration = 1234;

    OwnedPtr<TSlideShowObject> flat(third()->Clone());
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->className(), QStringLiteral("TTestCollection"));
    EXPECT_FALSE(flat->Enabled);
    ASSERT_NE(flat->DurationScalingInfo, nullptr);
    // The scaling data must be a separate object whose Owner is the copy. Sharing it would let a
    // change to the copy alter the source, and would leave two objects holding the same data.
    EXPECT_NE(flat->DurationScalingInfo, third()->DurationScalingInfo);
    EXPECT_EQ(flat->DurationScalingInfo->MinDuration, 4000);
    EXPECT_EQ(flat->DurationScalingInfo->Owner, flat.get());
    EXPECT_NE(flat->MetaData, third()->MetaData);
    EXPECT_EQ(flat->ChildList(), nullptr);
    // The copy takes the source's list reference, not its place.
    EXPECT_EQ(flat->OwnerList, top.get());
    EXPECT_EQ(top->Count(), 3);

    OwnedPtr<TSlideShowObject> deep(third()->CloneWithChildren());
    TSlideShowObjectList *children = deep->ChildList();
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->Count(), 3);
    EXPECT_EQ(static_cast<TTestDurationObject *>(children->GetObject(0))->Duration, 1234);
    EXPECT_NE(children->GetObject(0), child(0));
    // Copied children must point to the new list and be numbered in order from 0. A back pointer
    // left on the source's list would make parent and path lookups run through the wrong tree.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children->GetObject(i)->OwnerList, children);
        EXPECT_EQ(children->GetObject(i)->Index, i);
    }
    // One level: the grandchild is not copied.
    EXPECT_EQ(children->GetObject(2)->ChildList(), nullptr);

    // Assigning a collection without children clears the target's.
    deep->AssignWithChildren(top->GetObject(0));
    EXPECT_EQ(deep->ChildList()->Count(), 0);
}

TEST_F(ObjectFixture, NamesCategoryAndExtensions)
{
    QString name;
    third()->GetDisplayNameEx(name);
    // The literal pins the German text itself, while the next check ties it to the constant.
    // Changing the constant alone makes this line fail.
    EXPECT_EQ(name, QStringLiteral("ohne Namen"));
    EXPECT_EQ(name, SlideShowStrings::NoName);
    child(0)->GetDisplayName(name);
    // This text comes from the static Caption of the test class, whereas the collection above has
    // none and shows the fallback.
    EXPECT_EQ(name, QStringLiteral("Testobjekt"));
    QString category;
    child(0)->GetCategory(category);
    EXPECT_EQ(category, QStringLiteral("Standard"));
    EXPECT_TRUE(child(0)->GetExtensions().isEmpty());
    EXPECT_FALSE(child(0)->SupportsExtension(QStringLiteral("jpg")));
    // Starts out filled to prove that GetInfoText clears the string instead of leaving it alone.
    QString info = QStringLiteral("x");
    child(0)->GetInfoText(info);
    EXPECT_TRUE(info.isEmpty());
}

TEST_F(ObjectFixture, ClassImagesComeFromResourcesAndMissingOnesAreNotRemembered)
{
    OwnedPtr<TSlideShowObject> base(create<TSlideShowObject>());
    const std::unique_ptr<TBitmap32> small(base->GetSmallBitmap());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Width(), 16);
    const std::unique_ptr<TBitmap32> big(base->GetBigBitmap());
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Width(), 100);
    Ref<IBitmap32> image;
    base->LoadBigImage(image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 100);

    // The image list may already hold this image from earlier use in the same process. With 5
    // images, a first request gives index 5 and the count becomes 6; an image added earlier gives,
    // say, index 2 and the count stays 5. The repeated call must not add another.
    const int count16 = GetPluginImageList16()->Count();
    const int small16 = base->GetSmallImageIndex();
    EXPECT_GE(small16, 0);
    EXPECT_EQ(base->GetSmallImageIndex(), small16);
    EXPECT_EQ(GetPluginImageList16()->Count(), count16 + (count16 == small16 ? 1 : 0));
    EXPECT_GE(base->GetBigImageIndex(), 0);

    // A class without images: no bitmap, no fallback, index -1, nothing kept.
    EXPECT_EQ(std::unique_ptr<TBitmap32>(child(0)->GetSmallBitmap()), nullptr);
    EXPECT_EQ(std::unique_ptr<TBitmap32>(child(0)->GetBigBitmap()), nullptr);
    // The variable still holds the big image loaded above, so this also proves that a failed load
    // empties it.
    child(0)->LoadSmallImage(image);
    EXPECT_FALSE(image);
    EXPECT_EQ(child(0)->GetSmallImageIndex(), -1);
    EXPECT_EQ(child(0)->GetBigImageIndex(), -1);
    EXPECT_EQ(GetPluginImageIndexList16()->Find(&TTestDurationObject::staticClass()), -1);
}

// --- stored base data --------------------------------------------------------

namespace {

// One stored file, the format version to read it as, and whether the id is expected to come from
// the data.
struct VersionCase {
    const char *file;
    std::int32_t version;
    bool identityRead;
};

} // namespace

TEST_F(ObjectFixture, WritesVersion778ByteForByteAndReadsEveryVersion)
{
    OwnedPtr<TSlideShowObject> obj(create<TSlideShowObject>());
    obj->ObjectID = GoldenId;
    obj->Enabled = false;
    TMemoryStream m;
    ASSERT_TRUE(obj->SaveToStream(&m));
    EXPECT_EQ(bytesOf(m).toHex(' '), testData(QStringLiteral("slideshow/object-778.bin")).toHex(' '));

    const VersionCase cases[] = {
        {"slideshow/object-778.bin", 778, true},
        {"slideshow/object-778.bin", 777, true},
        {"slideshow/object-776.bin", 776, false},
        {"slideshow/object-775.bin", 775, false},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.version);
        OwnedPtr<TSlideShowObject> loaded(create<TSlideShowObject>());
        // Taken before the load, since loading may overwrite it.
        const Guid fresh = loaded->ObjectID;
        std::vector<TChangeKinds> kinds;
        loaded->OnChange = [&](TObject *, TChangeKinds kind, std::intptr_t) { kinds.push_back(kind); };
        TMemoryStream in;
        fill(in, testData(QString::fromLatin1(c.file)));
        ASSERT_GT(in.GetSize(), 0);
        auto s = showStream(in, c.version);
        EXPECT_TRUE(loaded->LoadFromVQFStream(s.get()));
        EXPECT_FALSE(loaded->Enabled);
        EXPECT_EQ(loaded->ObjectID, c.identityRead ? GoldenId : fresh);
        // Exactly one report is expected. Loading turns Enabled from true to false, and that must
        // not raise an Enabled change of its own.
        EXPECT_EQ(kinds, std::vector<TChangeKinds>{ChangeKind::Loaded});
        // Leftover bytes would shift whatever a subclass reads after the base data.
        EXPECT_TRUE(s->EndOfStream());
    }
}

TEST_F(ObjectFixture, EveryPrefixOfTheStoredDataLoadsAsFalseAndStillReportsTheLoad)
{
    const QByteArray golden = testData(QStringLiteral("slideshow/object-778.bin"));
    ASSERT_EQ(golden.size(), 30);
    // Runs from 0 bytes, an empty stream, to 29. The full 30 are left out because they load
    // successfully.
    for (qsizetype n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        OwnedPtr<TSlideShowObject> obj(create<TTestFileObject>());
        int loads = 0;
        obj->OnChange = [&](TObject *, TChangeKinds kind, std::intptr_t) { loads += kind == ChangeKind::Loaded; };
        TMemoryStream m;
        fill(m, golden.left(n));
        EXPECT_FALSE(obj->LoadFromStream(&m));
        // A Loaded report arrives even when the load fails, so a listener must not take it as a
        // sign of success.
        EXPECT_EQ(loads, 1);
    }
}

TEST_F(ObjectFixture, SubclassDataFollowsTheBaseDataAndRoundTrips)
{
    auto *obj = static_cast<TTestDurationObject *>(child(1));
    obj->Duration = 2500;
    obj->Enabled = false;
    TMemoryStream m;
    ASSERT_TRUE(obj->SaveToStream(&m));
    // The base data takes 30 bytes and the 32-bit duration adds 4.
    EXPECT_EQ(m.GetSize(), 30 + 4);
    OwnedPtr<TTestDurationObject> copy(create<TTestDurationObject>());
    // Saving leaves the position at the end, so without this the load would find nothing to read.
    m.SetPosition(0);
    ASSERT_TRUE(copy->LoadFromStream(&m));
    EXPECT_EQ(copy->Duration, 2500);
    EXPECT_FALSE(copy->Enabled);
    // Loading takes over the stored id, so afterwards both objects carry the same one, unlike two
    // newly created objects.
    EXPECT_EQ(copy->ObjectID, obj->ObjectID);
}
