// Moving and inserting groups of objects: where they go, the change
// records they leave, and the undo steps that take them back.

#include "slideshow/UndoTestSupport.h"

using namespace lumivox;
using namespace lumivox::test;

namespace {

// A show with top-level objects named by letter (durations 1 to n) and a
// collection "K" (duration 0) holding x (100) and y (101).
struct EditShow {
    OwnedPtr<TSlideShow> show{create<TSlideShow>()};
    // Points into the show, which owns the collection, so it must not be deleted here. It is added
    // last: with n objects before it, its top-level index is n.
    TTestCollection *collection = nullptr;

    explicit EditShow(int objects)
    {
        for (int i = 0; i < objects; ++i) show->Objects->Add(durationObject(i + 1));
        collection = create<TTestCollection>();
        show->Objects->Add(collection);
        collection->Children()->Add(durationObject(100));
        collection->Children()->Add(durationObject(101));
    }
    TSlideShowObject *at(int i) { return show->Objects->GetObject(i); }
};

// Writes a list as one string, with the duration as identity: 1 gives a, 6 gives f, 101 gives y. A
// clone shows the same letter as its original.
QString letters(TSlideShowObjectList *list)
{
    QString out;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        const int d = obj->GetDuration();
        out += d == 0 ? QStringLiteral("K") : d >= 100 ? QString(QChar(u'x' + (d - 100))) : QString(QChar(u'a' + d - 1));
    }
    return out;
}

} // namespace

TEST_F(UndoFixture, MoveObjectsPlacesGroupsInOrderAndUndoes)
{
    struct Case {
        const char *name;
        std::vector<int> picks; // top-level indexes; 100 + i: child i of the collection
        int target;             // -1: the top list; 1: the collection's list
        // Counted before anything is removed: moving a and b to 4 puts them in front of e, the
        // object that was at 4. Both -1 and an index past the count mean the end.
        int index;
        QString top;
        QString children;
        // A leading 3 is a removal, a 2 an insertion, and 4.1 is child 1 of top-level object 4.
        // The last pick moves first, which keeps the group in order. In "down", b leaves 1 and
        // goes in at 3 (acdbeK), then a leaves 0 and goes in at 2 (cdabeK). Positions count at the
        // moment of each record, so in "across lists" K is at 4 after the first removal and at 3
        // after the second.
        QStringList records;    // removed/inserted records in order
    };
    // Start: a b c d e K(x y)
    const Case cases[] = {
        {"up", {3, 4}, -1, 1, "adebcK", "xy", {"3 4", "2 1", "3 4", "2 1"}},
        {"down", {0, 1}, -1, 4, "cdabeK", "xy", {"3 1", "2 3", "3 0", "2 2"}},
        {"to the end keeps order", {1, 3}, -1, -1, "aceKbd", "xy", {"3 3", "2 5", "3 1", "2 4"}},
        {"past the count is the end", {0, 2}, -1, 99, "bdeKac", "xy", {"3 2", "2 5", "3 0", "2 4"}},
        {"across lists", {0, 1}, 1, 1, "cdeK", "xaby", {"3 1", "2 4.1", "3 0", "2 3.1"}},
        {"across lists to the end", {0, 1}, 1, -1, "cdeK", "xyab", {"3 1", "2 4.2", "3 0", "2 3.2"}},
        {"out of the collection", {100}, -1, 0, "xabcdeK", "y", {"3 5.0", "2 0"}},
        {"into its own descendant", {5}, 1, 0, "abcdeK", "xy", {}},
        {"where it is", {2}, -1, 2, "abcdeK", "xy", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditShow s(5);
        const QString original = treeDump(s.show->Objects);
        // This list only refers to the picked objects, which still belong to the show.
        OwnedPtr<TSlideShowObjectList> group(create<TSlideShowObjectList>(nullptr, false));
        for (int p : c.picks) group->Add(p >= 100 ? s.collection->Children()->GetObject(p - 100) : s.at(p));
        TSlideShowObjectList *target = c.target < 0 ? s.show->Objects : s.collection->Children();
        // The result is true even when nothing moves, so it cannot be used to tell whether
        // something did.
        EXPECT_TRUE(target->MoveObjects(group.get(), c.index, true, true));
        EXPECT_EQ(letters(s.show->Objects), c.top);
        EXPECT_EQ(letters(s.collection->Children()), c.children);
        EXPECT_EQ(recordsOf(s.show.get()), c.records);
        if (c.records.isEmpty()) {
            // A move without effect leaves no records, but an undo step may still be on the list.
            EXPECT_TRUE(s.show->UndoList->Count() <= 1);
        } else {
            // A single undo has to take back the whole group, not just the object moved last.
            EXPECT_TRUE(s.show->UndoList->Undo());
            EXPECT_EQ(treeDump(s.show->Objects), original);
        }
    }
}

TEST_F(UndoFixture, MoveObjectsWithTheOnlyObjectOfAListChangesNothing)
{
    EditShow s(0);
    TSlideShowObjectList *children = s.collection->Children();
    children->Remove(children->GetObject(1));
    TSlideShowObject *only = children->GetObject(0);
    EXPECT_TRUE(children->MoveObjects(selection({only}).get(), -1, true, true));
    EXPECT_EQ(children->GetObject(0), only);
    EXPECT_EQ(recordsOf(s.show.get()), QStringList());
    // Without undo the "removed" record of an object that did not move stays.
    EXPECT_TRUE(children->MoveObjects(selection({only}).get(), -1, true, false));
    EXPECT_EQ(recordsOf(s.show.get()), QStringList{"3 0.0"});
}

TEST_F(UndoFixture, InsertObjectsPlacesOwnsAndUndoes)
{
    struct Case {
        const char *name;
        // Unlike in MoveObjects, an index at or past the count does not mean the end: it goes in
        // front of the last object, so 4 and 40 both turn abcK into abcfgK. To append, pass -1.
        int index;
        bool clone;
        QString top;
        QStringList records;
    };
    // Start: a b c K(x y); inserted: f g (from a free-standing owning list).
    const Case cases[] = {
        {"at the front", 0, false, "fgabcK", {"2 0", "2 1"}},
        {"in the middle", 2, false, "abfgcK", {"2 2", "2 3"}},
        {"at the count: before the last", 4, false, "abcfgK", {"2 3", "2 4"}},
        {"far past the count", 40, false, "abcfgK", {"2 3", "2 4"}},
        {"appended", -1, false, "abcKfg", {"2 4", "2 5"}},
        {"clones", 1, true, "afgbcK", {"2 1", "2 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditShow s(3);
        const QString original = treeDump(s.show->Objects);
        OwnedPtr<TSlideShowObjectList> source(create<TSlideShowObjectList>());
        source->Add(durationObject(6));
        source->Add(durationObject(7));
        // Kept from before the insert, because an original and its clone both show as f and only
        // the pointer tells them apart.
        TSlideShowObject *f = source->GetObject(0);
        EXPECT_TRUE(s.show->Objects->InsertObjects(source.get(), c.index, c.clone, true, true, true));
        EXPECT_EQ(letters(s.show->Objects), c.top);
        EXPECT_EQ(recordsOf(s.show.get()), c.records);
        // One owner: without cloning the objects left the source list.
        EXPECT_EQ(source->Count(), c.clone ? 2 : 0);
        EXPECT_EQ(s.show->Objects->IndexOf(f) >= 0, !c.clone);
        EXPECT_TRUE(s.show->UndoList->Undo());
        EXPECT_EQ(treeDump(s.show->Objects), original);
    }
}

TEST_F(UndoFixture, InsertObjectsFromAnotherListOfTheShowMovesThem)
{
    EditShow s(3);
    TSlideShowObject *x = s.collection->Children()->GetObject(0);
    // x has to leave the collection as it enters the top list, or two lists would hold it;
    // OwnerList must name the new one.
    EXPECT_TRUE(s.show->Objects->InsertObjects(selection({x}).get(), 0, false, false, false, false));
    EXPECT_EQ(letters(s.show->Objects), QStringLiteral("xabcK"));
    EXPECT_EQ(letters(s.collection->Children()), QStringLiteral("y"));
    EXPECT_EQ(x->OwnerList, s.show->Objects);
}

TEST_F(UndoFixture, ListsOutsideAShowRecordNothing)
{
    OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
    list->Add(durationObject(1));
    list->Add(durationObject(2));
    EXPECT_TRUE(list->MoveObjects(selection({list->GetObject(0)}).get(), -1, true, true));
    EXPECT_EQ(letters(list.get()), QStringLiteral("ba"));
    EXPECT_TRUE(list->InsertObjects(selection({durationObject(3)}).get(), 0, false, true, true, true));
    EXPECT_EQ(letters(list.get()), QStringLiteral("cba"));
    // Undo was requested in both calls, but a list without a show has nowhere to record, so no
    // step file may appear.
    EXPECT_TRUE(stepFiles().isEmpty());
}
