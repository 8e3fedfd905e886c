// Owning object lists: attaching and renumbering after every operation,
// paths, pre-order navigation, copies and the stored list.

#include "slideshow/SlideShowTestObjects.h"
#include "support/TestSupport.h"

#include "core/object/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The number is stored as the duration, which lets durations() show the order of a list as plain
// numbers. The caller owns the object until an owning list takes it.
TTestDurationObject *numbered(std::int32_t n)
{
    auto *obj = create<TTestDurationObject>();
    obj->Duration = n;
    return obj;
}

std::vector<int> durations(TSlideShowObjectList *list)
{
    std::vector<int> out;
    // Reads the top level only. A TTestCollection without children shows up as 0, and children are
    // never listed here.
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetObject(i)->GetDuration());
    return out;
}

class ListFixture : public StreamFixture {
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        show = make<TFakeShow>();
        list.reset(create<TSlideShowObjectList>(show.get()));
        list->OnChange = [this](TObject *) { ++listChanges; };
    }
    void TearDown() override
    {
        // The list was given a plain pointer to the show, so it has to go first.
        list.reset();
        show.reset();
        StreamFixture::TearDown();
    }

    // Every object sits at its index, names the list as its owner and
    // reports its changes to the show.
    void expectAttached(TSlideShowObjectList *l)
    {
        for (int i = 0; i < l->Count(); ++i) {
            SCOPED_TRACE(i);
            TSlideShowObject *obj = l->GetObject(i);
            EXPECT_EQ(obj->Index, i);
            EXPECT_EQ(obj->OwnerList, l);
            // Emptied before each provoked change, so that the single entry found afterwards must
            // come from this object. Changed() is called directly, which raises a report without
            // altering the object's state.
            show->Changes.clear();
            obj->Changed(ChangeKind::Enabled, 0);
            ASSERT_EQ(show->Changes.size(), 1u);
            EXPECT_EQ(show->Changes[0].Sender, obj);
        }
        show->Changes.clear();
    }

    Ref<TFakeShow> show;
    OwnedPtr<TSlideShowObjectList> list;
    int listChanges = 0;
};

// One list operation, run on a list with durations 1, 2, 3, 4. The run function puts objects that
// end up outside the list, but alive, into detached; expected holds the durations left in the
// list.
struct OperationCase {
    const char *name;
    std::function<void(TSlideShowObjectList *, std::vector<TSlideShowObject *> &detached)> run;
    std::vector<int> expected;
};

} // namespace

TEST_F(ListFixture, EveryOperationKeepsIndexesOwnersAndChangeEventsCurrent)
{
    const OperationCase cases[] = {
        {"Add", [](auto *l, auto &) { l->Add(numbered(5)); }, {1, 2, 3, 4, 5}},
        {"Insert at 0", [](auto *l, auto &) { l->Insert(0, numbered(5)); }, {5, 1, 2, 3, 4}},
        {"Insert in the middle", [](auto *l, auto &) { l->Insert(2, numbered(5)); }, {1, 2, 5, 3, 4}},
        {"Insert at the end", [](auto *l, auto &) { l->Insert(4, numbered(5)); }, {1, 2, 3, 4, 5}},
        {"Remove", [](auto *l, auto &) { EXPECT_EQ(l->Remove(l->GetObject(1)), 1); }, {1, 3, 4}},
        {"RemoveObject freeing", [](auto *l, auto &) { EXPECT_EQ(l->RemoveObject(l->GetObject(0), true), 0); },
         {2, 3, 4}},
        {"RemoveObject keeping",
         [](auto *l, auto &d) {
             // The pointer has to be taken before the removal, because afterwards index 1 belongs
             // to the object with duration 3 and the removed one could no longer be reached
             // through the list.
             d.push_back(l->GetObject(1));
             EXPECT_EQ(l->RemoveObject(d.back(), false), 1);
         },
         {1, 3, 4}},
        {"Delete", [](auto *l, auto &) { l->Delete(0); }, {2, 3, 4}},
        {"DeleteObject keeping",
         [](auto *l, auto &d) {
             d.push_back(l->GetObject(2));
             l->DeleteObject(2, false);
         },
         {1, 2, 4}},
        {"DeleteObject freeing", [](auto *l, auto &) { l->DeleteObject(3, true); }, {1, 2, 3}},
        {"Move forward", [](auto *l, auto &) { l->Move(0, 3); }, {2, 3, 4, 1}},
        {"Move back", [](auto *l, auto &) { l->Move(3, 1); }, {1, 4, 2, 3}},
        {"SetObject", [](auto *l, auto &) { l->SetObject(1, numbered(5)); }, {1, 5, 3, 4}},
        {"SetObject past the end", [](auto *l, auto &d) {
             // Index 4 equals the count, one past the last object. Nothing is replaced or
             // appended, so the new object still belongs to the test and is freed through
             // detached.
             d.push_back(numbered(5));
             l->SetObject(4, d.back());
         }, {1, 2, 3, 4}},
        {"Replace", [](auto *l, auto &) { l->Replace(l->GetObject(2), numbered(5)); }, {1, 2, 5, 4}},
        {"Sort", [](auto *l, auto &) {
             // A positive result places a after b, so subtracting in this direction sorts
             // downwards: for 1 and 4 it gives 3, and 4 comes first.
             l->Sort([](TSlideShowObject *a, TSlideShowObject *b) { return b->GetDuration() - a->GetDuration(); });
         }, {4, 3, 2, 1}},
        {"Clear", [](auto *l, auto &) { l->Clear(); }, {}},
        {"SetOwner", [this](auto *l, auto &) { l->SetOwner(show.get()); }, {1, 2, 3, 4}},
    };
    for (const OperationCase &c : cases) {
        SCOPED_TRACE(c.name);
        list->Clear();
        for (int n = 1; n <= 4; ++n) list->Add(numbered(n));
        // Indexes made stale on purpose: the operation must renumber.
        for (int i = 0; i < list->Count(); ++i) list->GetObject(i)->Index = 99;
        list->Reindex(0);
        // Filling the list has already raised the counter. Resetting it here means that only the
        // operation under test can make it positive.
        listChanges = 0;
        std::vector<TSlideShowObject *> detached;
        c.run(list.get(), detached);
        EXPECT_EQ(durations(list.get()), c.expected);
        expectAttached(list.get());
        const std::string name = c.name;
        // These two cases are exempt from the notification check: one leaves the list as it was,
        // the other sets the owner it already has. Whether they notify is left open, not
        // forbidden.
        if (name != "SetObject past the end" && name != "SetOwner") {
            EXPECT_GT(listChanges, 0);
        }
        // These objects are no longer in the list, so the Clear at the start of the next case
        // would not free them.
        for (TSlideShowObject *obj : detached) obj->free();
    }
}

TEST_F(ListFixture, AnObjectRemovedWithoutFreeingStaysAliveButStopsReportingToTheShow)
{
    for (int n = 1; n <= 3; ++n) list->Add(numbered(n));
    TSlideShowObject *obj = list->GetObject(1);
    EXPECT_EQ(list->RemoveObject(obj, false), 1);
    // OwnerList still names the list after the removal, so it does not prove membership. IndexOf
    // does, and gives -1 here.
    EXPECT_EQ(obj->OwnerList, list.get());
    EXPECT_EQ(list->IndexOf(obj), -1);
    show->Changes.clear();
    obj->SetEnabled(false);
    EXPECT_TRUE(show->Changes.empty());
    // Attached again, it reports again.
    list->Insert(0, obj);
    obj->SetEnabled(true);
    EXPECT_EQ(show->Changes.size(), 1u);
    OwnedPtr<TSlideShowObject> stranger(numbered(9));
    // An object that is not in the list gives -1 and is left alone; its holder still frees it.
    EXPECT_EQ(list->RemoveObject(stranger.get(), false), -1);
}

TEST_F(ListFixture, IndexEdgesFirstLastAndCounts)
{
    EXPECT_EQ(list->First(), nullptr);
    EXPECT_EQ(list->Last(), nullptr);
    EXPECT_EQ(list->LastInTree(), nullptr);
    for (int n = 1; n <= 3; ++n) list->Add(numbered(n * 1000));
    // The two ends differ: an index past the end gives null, while a negative one throws.
    EXPECT_EQ(list->GetObject(3), nullptr);
    EXPECT_THROW(list->GetObject(-1), Exception);
    EXPECT_TRUE(list->IsValidIndex(2));
    EXPECT_FALSE(list->IsValidIndex(3));
    EXPECT_FALSE(list->IsValidIndex(-1));
    list->GetObject(1)->Enabled = false;
    // The durations are 1000, 2000 and 3000; with the second object disabled, 1000 + 3000 = 4000
    // remains.
    EXPECT_EQ(list->EnabledDurationSum(), 4000);
    auto *c = create<TTestCollection>();
    list->Add(c);
    c->Children()->Add(numbered(7));
    // Three plain objects, the collection and its child make 5. The child's duration of 7 does not
    // enter the sum below, which stays at 4000.
    EXPECT_EQ(list->CountAll(), 5);
    EXPECT_EQ(list->EnabledDurationSum(), 4000);
    EXPECT_EQ(list->LastInTree(), c->Children()->GetObject(0));
    // An emptied child list still exists but has nothing to descend into, so the collection itself
    // becomes the last object of the tree.
    c->Children()->Clear();
    EXPECT_EQ(list->LastInTree(), c);
    EXPECT_EQ(list->NextSibling(list->GetObject(0)), list->GetObject(1));
    EXPECT_EQ(list->NextSibling(c), nullptr);
}

TEST_F(ListFixture, AssignCopiesObjectsWithoutChildrenAndCloneListStandsFree)
{
    auto *c = create<TTestCollection>();
    list->Add(numbered(1));
    list->Add(c);
    c->Children()->Add(numbered(2));
    list->GetObject(0)->Enabled = false;

    OwnedPtr<TSlideShowObjectList> copy(list->CloneList());
    // The clone has no show behind it. It owns its copies, numbers them from 0 and names itself as
    // their owner list, but they have no change handler because there is nothing to report to.
    EXPECT_EQ(copy->Owner, nullptr);
    EXPECT_TRUE(copy->OwnsObjects);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_NE(copy->GetObject(0), list->GetObject(0));
    EXPECT_EQ(copy->GetObject(0)->GetDuration(), 1);
    EXPECT_FALSE(copy->GetObject(0)->Enabled);
    EXPECT_EQ(copy->GetObject(1)->className(), QStringLiteral("TTestCollection"));
    // The original collection has a child list with one object. The copy has no list at all, which
    // is different from having an empty one.
    EXPECT_EQ(copy->GetObject(1)->ChildList(), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copy->GetObject(i)->Index, i);
        EXPECT_EQ(copy->GetObject(i)->OwnerList, copy.get());
        EXPECT_FALSE(copy->GetObject(i)->OnChange);
    }

    // A non-owning list takes the objects themselves and leaves them alone.
    OwnedPtr<TSlideShowObjectList> selection(create<TSlideShowObjectList>(nullptr, false));
    // The selection holds the two objects in reverse order. Their Index and OwnerList must go on
    // describing the place in the owning list, so the object at position 0 here keeps Index 1.
    selection->Add(list->GetObject(1));
    selection->Add(list->GetObject(0));
    EXPECT_EQ(list->GetObject(1)->Index, 1);
    EXPECT_EQ(list->GetObject(1)->OwnerList, list.get());
    OwnedPtr<TSlideShowObjectList> same(create<TSlideShowObjectList>());
    // Assign takes over the ownership mode of its source too. From a non-owning list it takes the
    // pointers themselves instead of making copies, so freeing them along with this list would
    // free them twice.
    same->Assign(selection.get());
    EXPECT_FALSE(same->OwnsObjects);
    EXPECT_EQ(same->GetObject(0), list->GetObject(1));

    OwnedPtr<TSlideShowObjectList> flat(create<TSlideShowObjectList>(nullptr, false));
    flat->AddFlat(list.get());
    // The flat list follows pre-order: the plain object, the collection, then the collection's
    // child at index 2.
    ASSERT_EQ(flat->Count(), 3);
    EXPECT_EQ(flat->GetObject(2), c->Children()->GetObject(0));
}

TEST_F(ListFixture, SortTreeSortsChildListsWhenRecursive)
{
    const auto ascending = [](TSlideShowObject *a, TSlideShowObject *b) { return a->GetDuration() - b->GetDuration(); };
    auto *c = create<TTestCollection>();
    list->Add(numbered(5));
    list->Add(c);
    for (int n : {3, 1, 2}) c->Children()->Add(numbered(n));
    list->SortTree(ascending, false);
    // The collection counts as duration 0 and therefore moves ahead of 5. Its children keep the
    // order 3, 1, 2 until the recursive call.
    EXPECT_EQ(durations(list.get()), (std::vector<int>{0, 5}));
    EXPECT_EQ(durations(c->Children()), (std::vector<int>{3, 1, 2}));
    list->SortTree(ascending, true);
    EXPECT_EQ(durations(c->Children()), (std::vector<int>{1, 2, 3}));
    expectAttached(c->Children());
}

// --- paths -------------------------------------------------------------------

namespace {

// [C0 (D00, D01), D1, C2 (no child list)]
void buildPathTree(TSlideShowObjectList *l)
{
    auto *c0 = create<TTestCollection>();
    l->Add(c0);
    c0->Children()->Add(numbered(100));
    c0->Children()->Add(numbered(101));
    l->Add(numbered(1));
    // Children() is never called on this collection, so it has no child list. The cases with paths
    // starting at index 2 depend on that.
    l->Add(create<TTestCollection>());
}

// Each number is a zero-based index, one per level: {0, 1} means the second child of the first
// object. The text from GetPathText counts from one, so the same place reads "1.2".
std::unique_ptr<TPath> pathOf(std::initializer_list<int> indexes)
{
    auto p = std::make_unique<TPath>();
    for (int i : indexes) p->Add(i);
    return p;
}

} // namespace

TEST_F(ListFixture, FindByPathFollowsCollectionsAndRejectsEverythingElse)
{
    buildPathTree(list.get());
    struct Case {
        std::initializer_list<int> path;
        int expectedDuration; // -1: none found
    };
    // None is marked by -1 and not by 0, because path {0} finds a collection whose duration is 0.
    // The rejected paths are the empty one, indexes out of range on either side, and those leading
    // through a plain object or a collection without a child list.
    const Case cases[] = {
        {{}, -1}, {{0}, 0}, {{1}, 1}, {{0, 1}, 101}, {{0, 0}, 100}, {{0, 2}, -1}, {{3}, -1},
        {{-1}, -1}, {{1, 0}, -1}, {{2, 0}, -1}, {{0, 1, 0}, -1},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<TPath> path = pathOf(c.path);
        SCOPED_TRACE(path->Count());
        TSlideShowObject *found = list->FindByPath(*path);
        if (c.expectedDuration < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Must stop the test here, since the next line uses the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetDuration(), c.expectedDuration);
        }
    }
    // Every object is found again through its own path.
    for (TSlideShowObject *obj = list->NextInTree(nullptr, true); obj; obj = list->NextInTree(obj, true))
        EXPECT_EQ(list->FindByPath(*obj->GetPath()), obj);
}

TEST_F(ListFixture, InsertAtPathPlacesTheObjectOrRefusesWithoutInserting)
{
    struct Case {
        const char *name;
        std::initializer_list<int> path;
        bool inserted;
        QString pathText; // where the object ends up
    };
    // The tree has three top-level objects, so index 9 is brought down to 3, which reads "4". In
    // the same way {0, 9} ends behind the two children of the first collection, at "1.3". Only the
    // last index of a path is adjusted like this: {5, 0} is refused because there is no object to
    // pass through.
    const Case cases[] = {
        {"empty path", {}, false, {}},
        {"top level", {0}, true, QStringLiteral("1")},
        {"past the end appends", {9}, true, QStringLiteral("4")},
        {"into a child list", {0, 1}, true, QStringLiteral("1.2")},
        {"past the children's end", {0, 9}, true, QStringLiteral("1.3")},
        {"a child list is made", {2, 0}, true, QStringLiteral("3.1")},
        {"through a plain object", {1, 0}, false, {}},
        {"through a missing object", {5, 0}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, because an insertion shifts the paths and may give the third
        // collection a child list.
        list->Clear();
        buildPathTree(list.get());
        const int before = list->CountAll();
        TTestDurationObject *obj = numbered(42);
        const bool ok = list->InsertAtPath(obj, *pathOf(c.path));
        EXPECT_EQ(ok, c.inserted);
        if (!ok) {
            EXPECT_EQ(list->CountAll(), before);
            // After a refusal the object still belongs to the caller. After a success the list
            // owns it, and freeing it here would be wrong.
            obj->free();
            continue;
        }
        EXPECT_EQ(list->CountAll(), before + 1);
        QString text;
        obj->GetPathText(text);
        EXPECT_EQ(text, c.pathText);
        EXPECT_EQ(list->FindByPath(*obj->GetPath()), obj);
        expectAttached(obj->OwnerList);
    }
}

// --- navigation --------------------------------------------------------------

namespace {

// A random tree of collections and plain objects, up to depth levels deep;
// some collections have an empty child list, some none.
void randomTree(TSlideShowObjectList *l, std::mt19937 &rng, int depth)
{
    // The outermost call has depth 3 and places at least one object, so the whole tree is never
    // empty. Deeper lists may get none, which is how empty child lists come about.
    const int n = std::uniform_int_distribution<int>(depth == 3 ? 1 : 0, 4)(rng);
    for (int i = 0; i < n; ++i) {
        // About one object in three becomes a collection. At depth 0 only plain objects are made,
        // which ends the recursion.
        if (depth > 0 && std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
            auto *c = create<TTestCollection>();
            l->Add(c);
            // Calling Children() is what gives the collection its list. About one in four skips
            // the call and stays without one.
            if (std::uniform_int_distribution<int>(0, 3)(rng) > 0) randomTree(c->Children(), rng, depth - 1);
        } else {
            l->Add(numbered(i));
        }
    }
}

// Gives the reference order by plain recursion, each parent before its children, without the
// navigation methods that are checked against it. ChildList() returns null for a collection
// without a list, whereas Children() would create one and change the tree under test.
void preOrder(TSlideShowObjectList *l, std::vector<TSlideShowObject *> &out)
{
    for (int i = 0; i < l->Count(); ++i) {
        out.push_back(l->GetObject(i));
        if (TSlideShowObjectList *children = l->GetObject(i)->ChildList()) preOrder(children, out);
    }
}

} // namespace

TEST_F(ListFixture, NextAndPreviousInTreeFollowThePreOrderOfRandomTrees)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        list->Clear();
        // The seed makes a failing tree repeatable with the same standard library. Distributions
        // may give other numbers with another library, so a seed does not name the same tree
        // everywhere.
        std::mt19937 rng(seed);
        randomTree(list.get(), rng, 3);
        std::vector<TSlideShowObject *> order;
        preOrder(list.get(), order);
        ASSERT_FALSE(order.empty());

        std::vector<TSlideShowObject *> forward;
        for (TSlideShowObject *obj = list->NextInTree(nullptr, true); obj; obj = list->NextInTree(obj, true)) {
            forward.push_back(obj);
            // A faulty walk that returns to an earlier object would never end; this stops it as
            // soon as it yields more objects than the tree has.
            ASSERT_LE(forward.size(), order.size());
        }
        EXPECT_EQ(forward, order);

        // Null stands for the last object as the starting point, so the result is the one before
        // it: with five objects it is order[3]. With a single object there is none.
        EXPECT_EQ(list->PreviousInTree(nullptr), order.size() > 1 ? order[order.size() - 2] : nullptr);
        EXPECT_EQ(list->LastInTree(), order.back());
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(list->PreviousInTree(order[i]), i > 0 ? order[i - 1] : nullptr) << i;

        // Without ascending the walk stops at the end of a child list.
        for (TSlideShowObject *obj : order) {
            // Children come first even without ascending. The flag matters only for an object
            // without children that is last in its list, where the walk gives null instead of
            // climbing to the parent's next sibling.
            TSlideShowObject *next = list->NextInTree(obj, false);
            TSlideShowObjectList *children = obj->ChildList();
            if (children && children->Count() > 0)
                EXPECT_EQ(next, children->First());
            else
                EXPECT_EQ(next, obj->GetNext());
        }
    }
}

TEST_F(ListFixture, NavigationEdges)
{
    EXPECT_EQ(list->NextInTree(nullptr, true), nullptr);
    EXPECT_EQ(list->PreviousInTree(nullptr), nullptr);
    for (int n = 1; n <= 3; ++n) list->Add(numbered(n));
    // Starting from null means starting from the third object, so the second one is returned.
    EXPECT_EQ(list->PreviousInTree(nullptr), list->GetObject(1));
    EXPECT_EQ(list->PreviousInTree(list->GetObject(0)), nullptr);
    auto *c = create<TTestCollection>();
    list->Add(c);
    c->Children()->Add(numbered(4));
    TSlideShowObject *last = c->Children()->GetObject(0);
    // Null for two different reasons. Without ascending the walk ends with the child list; with
    // ascending it climbs to the collection, which is itself the last object at the top level.
    EXPECT_EQ(list->NextInTree(last, false), nullptr);
    EXPECT_EQ(list->NextInTree(last, true), nullptr);
    EXPECT_EQ(list->NextInTree(c, false), last);
    EXPECT_EQ(list->PreviousInTree(last), c);
    OwnedPtr<TSlideShowObject> detached(numbered(9));
    // An object that belongs to no list has neither a sibling nor a parent to go on from.
    EXPECT_EQ(list->NextInTree(detached.get(), true), nullptr);
}

// --- tree model view of a list -------------------------------------------------

TEST_F(ListFixture, TreeItemListAdapter)
{
    const Ref<ITreeItemList> items = query<ITreeItemList>(list->identity());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->GetOwner().get(), show->identity());
    EXPECT_EQ(items->GetObject(), list.get());
    Ref<ITreeItem> item(static_cast<ITreeItem *>(numbered(1)));
    // An item handed in is taken over by the owning list.
    TSlideShowObject *obj = SlideShowObjectOf(item.get());
    EXPECT_EQ(items->Add(item), 0);
    EXPECT_EQ(items->Count(), 1);
    EXPECT_EQ(items->IndexOf(item), 0);
    EXPECT_EQ(obj->OwnerList, list.get());
    // An index past the end gives an empty reference, matching the null of GetObject.
    EXPECT_FALSE(items->GetItem(1));
    EXPECT_EQ(SlideShowObjectOf(items->GetItem(0).get()), obj);
    // Something that is no show object is left out.
    EXPECT_EQ(items->Add(Ref<ITreeItem>()), -1);
    EXPECT_EQ(items->Count(), 1);
    EXPECT_TRUE(items->GetOwnsObjects());
    // Removing frees the object, so no reference may be out then.
    OwnedPtr<TSlideShowObject> stranger(numbered(3));
    EXPECT_EQ(items->Remove(Ref<ITreeItem>(static_cast<ITreeItem *>(stranger.get()))), -1);
    item.reset();
    items->Delete(0);
    EXPECT_EQ(items->Count(), 0);

    // A list whose owner is set through the interface re-attaches its objects.
    list->Add(numbered(2));
    Ref<TFakeShow> other = make<TFakeShow>();
    items->SetOwner(Ref<IInterface>(other.get()));
    EXPECT_EQ(list->Owner, other.get());
    list->GetObject(0)->SetEnabled(false);
    EXPECT_EQ(other->Changes.size(), 1u);
    // The new owner is a local that is released when the test body ends, before TearDown destroys
    // the list. The object reporting to it is therefore freed while the owner is still alive.
    list->Clear();
}

// --- storage -------------------------------------------------------------------

namespace {

// What one stored object must look like. A duration of -1 marks a collection: makeGolden then
// creates one, and the loading test skips the duration check.
struct GoldenObject {
    const char *className;
    Guid id;
    bool enabled;
    int duration;
};

const GoldenObject goldenA{"TTestCollection", "{11111111-2222-4333-8444-555555555501}"_guid, true, -1};
const GoldenObject goldenA1{"TTestDurationObject", "{11111111-2222-4333-8444-555555555502}"_guid, true, 1500};
const GoldenObject goldenA2{"TTestDurationObject", "{11111111-2222-4333-8444-555555555503}"_guid, false, 2500};
const GoldenObject goldenB{"TTestCollection", "{11111111-2222-4333-8444-555555555504}"_guid, true, -1};

TSlideShowObject *makeGolden(const GoldenObject &g)
{
    // Both branches of the conditional need a common pointer type, hence the cast to the base
    // class.
    TSlideShowObject *obj = g.duration < 0 ? static_cast<TSlideShowObject *>(create<TTestCollection>())
                                           : numbered(g.duration);
    // The ID is fixed so that the saved bytes are the same in each run and can be compared with a
    // stored file.
    query<IPropertyID>(obj->identity())->SetID(g.id);
    obj->Enabled = g.enabled;
    return obj;
}

class StoredListFixture : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Reading an object starts from its stored class, which can only be resolved to a class
        // object while that class is registered.
        RegisterClass(TTestCollection::staticClass());
        RegisterClass(TTestDurationObject::staticClass());
        // The cast holds because goldenA has duration -1, for which makeGolden creates a
        // TTestCollection.
        auto *a = static_cast<TTestCollection *>(makeGolden(goldenA));
        list->Add(a);
        a->Children()->Add(makeGolden(goldenA1));
        a->Children()->Add(makeGolden(goldenA2));
        // The second collection is stored without a child list, so the golden data covers both
        // forms.
        list->Add(makeGolden(goldenB));
    }
    void TearDown() override
    {
        UnRegisterClass(TTestDurationObject::staticClass());
        UnRegisterClass(TTestCollection::staticClass());
        ListFixture::TearDown();
    }
};

} // namespace

TEST_F(StoredListFixture, WritesTheGoldenListAndItsFileByteForByte)
{
    TMemoryStream m;
    ASSERT_TRUE(list->SaveToStream(&m));
    // Compared as hex text, so that a mismatch is printed as readable bytes.
    EXPECT_EQ(bytesOf(m).toHex(' '), testData(QStringLiteral("slideshow/list.bin")).toHex(' '));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.vqf"));
    ASSERT_TRUE(list->SaveToFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(' '), testData(QStringLiteral("slideshow/list.vqf")).toHex(' '));
}

TEST_F(StoredListFixture, EveryObjectOfTheGoldenListLoadsAgain)
{
    TMemoryStream m;
    fill(m, testData(QStringLiteral("slideshow/list.bin")));
    auto s = showStream(m);
    // The chunk ids in reading order. The four chunks with id 1025 each hold one object and match
    // the four golden objects in pre-order; the two with id 1026 are opened and closed without
    // reading their contents as an object.
    const std::vector<std::int32_t> expectedIds = {1026, 1025, 1026, 1025, 1025, 1025};
    const GoldenObject *expectedObjects[] = {&goldenA, &goldenA1, &goldenA2, &goldenB};
    std::vector<std::int32_t> ids;
    int objectIndex = 0;
    while (!s->EndOfStream()) {
        TVQFChunkHeader header;
        s->BeginReadChunk(header);
        ids.push_back(header.Id);
        if (header.Id == 1025) {
            const GoldenObject &g = *expectedObjects[objectIndex++];
            // The class comes first in the chunk and decides which object to create; the object
            // then reads the rest itself. Swapping the two steps would misread the data.
            const MetaClass *cls = s->ReadClassValue();
            ASSERT_NE(cls, nullptr);
            EXPECT_EQ(cls->className(), QString::fromLatin1(g.className));
            OwnedPtr<TSlideShowObject> obj(newInstanceOf<TSlideShowObject>(*cls));
            ASSERT_TRUE(obj);
            EXPECT_TRUE(obj->LoadFromVQFStream(s.get()));
            EXPECT_EQ(obj->ObjectID, g.id);
            EXPECT_EQ(obj->Enabled, g.enabled);
            if (g.duration >= 0) {
                EXPECT_EQ(obj->GetDuration(), g.duration);
            }
            // Shows that loading consumed the whole chunk. A field left unread would otherwise go
            // unnoticed, because EndReadChunk follows in any case.
            EXPECT_TRUE(s->EndOfChunk());
        }
        s->EndReadChunk();
    }
    // Compared after the loop, so that missing or additional chunks are caught as well as wrong
    // ones.
    EXPECT_EQ(ids, expectedIds);
}

TEST_F(StoredListFixture, AFailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.vqf"));
    ASSERT_TRUE(list->SaveToFile(file));
    const QByteArray before = testData(QStringLiteral("slideshow/list.vqf"));
    // The failing object sits inside the first collection, so its failure has to travel up from a
    // child list before SaveToFile can return false.
    static_cast<TTestCollection *>(list->GetObject(0))->Children()->Add(create<TFailingObject>());
    EXPECT_FALSE(list->SaveToFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The folder must hold nothing but the earlier file. Hidden files are included so that a
    // leftover temporary file would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.vqf")});
    // A folder where the file should be: false, nothing raised.
    EXPECT_FALSE(list->SaveToFile(dir.path()));
    TMemoryStream m;
    EXPECT_FALSE(list->SaveToStream(&m));
}
