/*
 * Checks the tree classes on small trees written as text, where parentheses hold the children of
 * the item before them. The tests build a tree from such a text, walk or change it, and compare
 * names or the dumped text afterwards. The notifier tests compare a log filled by a listener, and
 * the ownership tests count living items. The move test runs a table of cases through MoveItems
 * and then checks that each item's owner lists it. The living-item count is shared by all trees,
 * so a tree left over from one test would disturb a later one.
 */
#include "core/threads/MainThreadDispatcher.h"
#include "support/TestSupport.h"
#include "support/TreeFixture.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <thread>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Seven items, in pre-order a, a1, a1a, a2, b, c, c1; expected names and counts in the tests below
// depend on this shape.
const QString kFixture = QStringLiteral("a(a1(a1a),a2),b,c(c1)");

QString nameOrNone(const Ref<ITreeItem> &item)
{
    return item ? nameOf(item) : QStringLiteral("-");
}

class TreeNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = makeTree(kFixture);
        // b has a child list that is empty.
        findItem(tree, QStringLiteral("b"))->GetChildren();
    }
    Ref<ITreeItem> item(const char *name) { return findItem(tree, QString::fromLatin1(name)); }

    Ref<TCustomTree> tree;
};

} // namespace

TEST_F(TreeNavigation, PreOrderNeighboursSiblingsAndDescendants)
{
    // nextNoDescend skips the item's own subtree, so a leads to b instead of a1. nextNode takes
    // the first child or else the next sibling and does not climb: from a2 it finds nothing, while
    // GetNext goes up and on to b. previous is the last item in the subtree of the preceding
    // sibling, a1a for a2, or the parent when there is no such sibling. A leaf has no last
    // descendant.
    struct Case {
        const char *item, *next, *nextNoDescend, *previous, *nextSibling, *prevSibling, *lastDescendant, *nextNode;
    };
    const Case cases[] = {
        {"a", "a1", "b", "-", "b", "-", "a2", "a1"},
        {"a1", "a1a", "a2", "a", "a2", "-", "a1a", "a1a"},
        {"a1a", "a2", "a2", "a1", "-", "-", "-", "-"},
        {"a2", "b", "b", "a1a", "-", "a1", "-", "-"},
        {"b", "c", "c", "a2", "c", "a", "-", "c"},
        {"c", "c1", "-", "b", "-", "b", "c1", "c1"},
        {"c1", "-", "-", "c", "-", "-", "-", "-"},
    };
    const Ref<ITree> t(static_cast<ITree *>(tree.get()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const Ref<ITreeItem> i = item(c.item);
        ASSERT_TRUE(i);
        EXPECT_EQ(nameOrNone(TTreeImplement::GetNext(t, i)), QString::fromLatin1(c.next));
        EXPECT_EQ(nameOrNone(TTreeImplement::GetNext(t, i, false)), QString::fromLatin1(c.nextNoDescend));
        EXPECT_EQ(nameOrNone(TTreeImplement::GetPrevious(t, i)), QString::fromLatin1(c.previous));
        EXPECT_EQ(nameOrNone(TTreeImplement::GetNextSibling(i)), QString::fromLatin1(c.nextSibling));
        EXPECT_EQ(nameOrNone(TTreeImplement::GetPrevSibling(i)), QString::fromLatin1(c.prevSibling));
        EXPECT_EQ(nameOrNone(TTreeImplement::GetLastDescendant(i)), QString::fromLatin1(c.lastDescendant));
        EXPECT_EQ(nameOrNone(TTreeImplement::GetNextNode(i)), QString::fromLatin1(c.nextNode));
    }
    EXPECT_EQ(nameOrNone(TTreeImplement::GetFirst(t)), "a");
    EXPECT_EQ(nameOrNone(TTreeImplement::GetLast(t)), "c1");
    EXPECT_EQ(nameOrNone(TTreeImplement::GetNext(t, nullptr)), "a");
}

TEST_F(TreeNavigation, EnumeratorVisitsParentsFirstAndEmptyListsCountAsNoChildren)
{
    QStringList seen;
    for (TITreeEnumerator e(tree); e.MoveNext();) seen << nameOf(e.Current());
    EXPECT_EQ(seen.join(','), "a,a1,a1a,a2,b,c,c1");

    // GetChildList only reports an existing list, while GetChildren creates one when needed.
    // HasChildren looks at the entries, so the empty list of b counts as none.
    const Ref<ITreeItem> b = item("b");
    EXPECT_FALSE(b->HasChildren());
    ASSERT_TRUE(b->GetChildList());
    EXPECT_EQ(b->GetChildList()->Count(), 0);
    EXPECT_FALSE(item("c1")->GetChildList()); // never created
    EXPECT_TRUE(item("c1")->GetChildren());
    EXPECT_TRUE(item("c1")->GetChildList());

    // Ownership and owner chain.
    EXPECT_TRUE(IsAncestor(item("a1a"), item("a"), true));
    // The last argument decides whether the whole owner chain counts or just the direct parent: a
    // is two levels above a1a. An item is not its own ancestor.
    EXPECT_FALSE(IsAncestor(item("a1a"), item("a"), false));
    EXPECT_TRUE(IsAncestor(item("a1a"), item("a1"), false));
    EXPECT_FALSE(IsAncestor(item("a"), item("a"), true));
    EXPECT_EQ(nameOrNone(GetParent(item("a1a"))), "a1");
    EXPECT_FALSE(GetParent(item("a")));
    EXPECT_EQ(IndexInOwner(item("c")), 2);
    EXPECT_EQ(FindOwnerObjectOfClass(item("a1a"), TCustomTree::staticClass()), tree.get());
    // The search starts above the item: a1a is itself of this class, yet its parent a1 is the
    // answer.
    EXPECT_EQ(FindOwnerObjectOfClass(item("a1a"), TCustomTreeItem::staticClass()), item("a1")->GetObject());
    EXPECT_TRUE(ImplementsObjectOfClass(item("a").get(), TCustomTreeItem::staticClass()));
    EXPECT_FALSE(ImplementsObjectOfClass(item("a").get(), TCustomTree::staticClass()));

    // An empty tree gives nothing.
    Ref<TCustomTree> empty = make<TCustomTree>();
    TITreeEnumerator e(empty);
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(TTreeImplement::GetLast(empty));
    EXPECT_FALSE(TTreeImplement::GetNext(empty, nullptr));
}

TEST_F(TreeNavigation, InsertBeforePutsTheItemAtTheIndexOfTheOther)
{
    TTreeImplement::InsertBefore(itemRef(make<TNamedItem>("x").get()), item("a2"));
    TTreeImplement::InsertBefore(itemRef(make<TNamedItem>("y").get()), item("a"));
    EXPECT_EQ(dump(tree->GetItems()), "y,a(a1(a1a),x,a2),b,c(c1)");
}

namespace {

// Records every notification of a tree's five notifiers.
struct TreeListener {
    QStringList log;
    bool onMainThread = true;
    Ref<ITree> expectedTree;

    // Turns one notification into a line of kind, owner, item and index, for example "added a a0
    // 0". An owner that is not a tree item becomes root, and a missing item becomes a dash. The
    // suffix for a wrong tree or sender appears in no expected text, so each comparison checks
    // these two as well.
    void record(const char *kind, IInterface *sender, std::intptr_t value)
    {
        const TTreeChangeNotifierInfo &info = TreeChangeInfo(value);
        onMainThread = onMainThread && mainThreadDispatcher().isMainThread();
        const Ref<ITreeItem> owner = query<ITreeItem>(info.List ? info.List->GetOwner() : nullptr);
        log << QStringLiteral("%1 %2 %3 %4%5")
                   .arg(QString::fromLatin1(kind), owner ? nameOf(owner) : QStringLiteral("root"),
                        info.Item ? nameOf(info.Item) : QStringLiteral("-"))
                   .arg(info.Index)
                   .arg(sameObject(info.Tree.get(), expectedTree.get()) && sameObject(sender, expectedTree.get())
                            ? QString()
                            : QStringLiteral(" (wrong tree)"));
    }
    void changed(IInterface *s, std::intptr_t v, std::intptr_t) { record("changed", s, v); }
    void added(IInterface *s, std::intptr_t v, std::intptr_t) { record("added", s, v); }
    void deleting(IInterface *s, std::intptr_t v, std::intptr_t) { record("deleting", s, v); }
    void itemChanged(IInterface *s, std::intptr_t v, std::intptr_t) { record("itemChanged", s, v); }
    void attached(IInterface *s, std::intptr_t v, std::intptr_t) { record("attached", s, v); }

    void listen(const Ref<TCustomTree> &tree)
    {
        // Set before the handlers are added because record compares against it. The reference also
        // keeps the tree alive as long as the listener.
        expectedTree = Ref<ITree>(static_cast<ITree *>(tree.get()));
        tree->GetListChangedNotifier()->Add(TChangeNotifierEvent::of<&TreeListener::changed>(this), 0);
        tree->GetItemAddedNotifier()->Add(TChangeNotifierEvent::of<&TreeListener::added>(this), 0);
        tree->GetItemDeletingNotifier()->Add(TChangeNotifierEvent::of<&TreeListener::deleting>(this), 0);
        tree->GetItemChangedNotifier()->Add(TChangeNotifierEvent::of<&TreeListener::itemChanged>(this), 0);
        tree->GetItemAttachedNotifier()->Add(TChangeNotifierEvent::of<&TreeListener::attached>(this), 0);
    }
};

} // namespace

TEST(TreeNotifiers, EveryChangeReachesItsNotifierWithListItemAndIndex)
{
    Ref<TCustomTree> tree = makeTree(QStringLiteral("a(a1),b"));
    TreeListener l;
    l.listen(tree);
    const Ref<ITreeItemList> root = tree->GetItems();
    const Ref<ITreeItem> a = findItem(tree, "a");

    // The changed entry comes after the others and tells of the list alone, with no item and index
    // -1.
    root->Add(itemRef(make<TNamedItem>("c").get()));
    EXPECT_EQ(l.log, QStringList({"attached root c 2", "added root c 2", "changed root - -1"}));
    l.log.clear();

    a->GetChildList()->Insert(0, itemRef(make<TNamedItem>("a0").get()));
    EXPECT_EQ(l.log, QStringList({"attached a a0 0", "added a a0 0", "changed a - -1"}));
    l.log.clear();

    // b stands at index 1 of a, b, c. The deleting notification gives the index without an item,
    // so a listener cannot read the name from it.
    root->Delete(1);
    EXPECT_EQ(l.log, QStringList({"deleting root - 1", "changed root - -1"}));
    l.log.clear();

    // a1 is at index 1 since a0 was put in front of it. The change is also reported for the list
    // it stands in, but not for the root list above.
    query<ITreeItemChange>(findItem(tree, "a1"))->Changed();
    EXPECT_EQ(l.log, QStringList({"itemChanged a a1 1", "changed a - -1"}));
    l.log.clear();

    // A replaced entry counts as attached and changed.
    root->SetItem(0, itemRef(make<TNamedItem>("z").get()));
    EXPECT_EQ(l.log, QStringList({"attached root z 0", "itemChanged root z 0", "changed root - -1"}));
}

TEST(TreeNotifiers, ChangesFromAWorkerThreadAreReportedOnTheGuiThread)
{
    Ref<TCustomTree> tree = makeTree(QStringLiteral("a"));
    TreeListener l;
    l.listen(tree);
    const Ref<ITreeItemList> children = findItem(tree, "a")->GetChildren();
    std::atomic<bool> done{false};
    QStringList seenByWorker;
    std::thread worker([&] {
        children->Add(itemRef(make<TNamedItem>("w").get()));
        // The worker waited for the listeners.
        seenByWorker = l.log;
        done = true;
    });
    {
        // The worker's Add does not return until the listeners have run here, so this thread has
        // to process events before it joins. A plain join would leave both waiting for each other.
        const test::HangGuard guard("the worker's change");
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
    }
    EXPECT_TRUE(l.onMainThread);
    EXPECT_EQ(seenByWorker, QStringList({"attached a w 0", "added a w 0", "changed a - -1"}));
}

TEST(TreeOwnership, OwningListsFreeSubtreesAndTheTreeFreesEverything)
{
    ASSERT_EQ(TNamedItem::alive(), 0);
    {
        Ref<TCustomTree> tree = makeTree(kFixture);
        EXPECT_EQ(TNamedItem::alive(), 7);
        // Deleting from an owning list releases the whole subtree.
        tree->GetItems()->Delete(0);
        // a, a1, a1a and a2 are gone: 7 - 4 = 3.
        EXPECT_EQ(TNamedItem::alive(), 3);

        // A non-owning list leaves the item alive and its owner unchanged.
        const Ref<ITreeItemList> selection = tree->CreateItemList();
        const Ref<ITreeItem> c = findItem(tree, "c");
        selection->Add(c);
        EXPECT_TRUE(sameObject(c->GetOwner().get(), tree->GetItems().get()));
        selection->Delete(0);
        EXPECT_EQ(TNamedItem::alive(), 3);
        EXPECT_TRUE(sameObject(c->GetOwner().get(), tree->GetItems().get()));
        EXPECT_EQ(dump(tree->GetItems()), "b,c(c1)");
    }
    EXPECT_EQ(TNamedItem::alive(), 0);

    // An item still held when the tree goes survives without owner and subtree.
    Ref<ITreeItem> kept;
    {
        Ref<TCustomTree> tree = makeTree(kFixture);
        kept = findItem(tree, "a");
    }
    EXPECT_EQ(TNamedItem::alive(), 1);
    EXPECT_FALSE(kept->GetOwner());
    EXPECT_FALSE(kept->HasChildren());
    kept = nullptr;

    // An item with children that never was in a list goes with its last holder.
    {
        Ref<TNamedItem> loose = make<TNamedItem>("loose");
        loose->GetChildren()->Add(itemRef(make<TNamedItem>("child").get()));
        // heldList is declared after loose and so is released first; the item then takes its child
        // along.
        const Ref<ITreeItemList> heldList = loose->GetChildList();
        EXPECT_EQ(TNamedItem::alive(), 2);
    }
    EXPECT_EQ(TNamedItem::alive(), 0);

    // An owner-held tree is freed by its owner.
    TCustomTree *owned = create<TCustomTree>();
    int pos = 0;
    buildItems(owned->GetItems(), kFixture, pos);
    owned->free();
    EXPECT_EQ(TNamedItem::alive(), 0);
}

namespace {
// In tree, a * after a name marks the item as clonable; in expected, a ' marks a copy. An index of
// -1 appends. resolveLinks asks for a copy where the item can be cloned, while other items are
// still moved.
struct MoveCase {
    const char *name;
    const char *tree;
    const char *entries;     // names, comma separated; "root" = the root list itself as source
    const char *targetOwner; // "root" or an item whose children are the target
    int index;
    bool resolveLinks;
    const char *expected;
};
} // namespace

TEST(TreeMoveItems, MovesCopiesAndRefusals)
{
    // An index refers to the target before anything is taken out: a and b moved to index 4 of
    // a,b,c,d,e end in front of e, although e is at index 2 once they are removed. Moving an item
    // below itself would close a ring, so it is refused. A copy leaves the original in place, so a
    // clonable item may go onto its own descendant, and the copy arrives without children.
    const MoveCase cases[] = {
        {"entries of target to a later index end in front of that entry", "a,b,c,d,e", "a,b", "root", 4, false,
         "c,d,a,b,e"},
        {"entries of target to an earlier index", "a,b,c,d,e", "d,e", "root", 1, false, "a,d,e,b,c"},
        {"append from another list keeps the subtree", "a(a1(a1a)),b(b1)", "a1", "b", -1, false, "a,b(b1,a1(a1a))"},
        {"insert at index 0 of a child list", "a,b(b1)", "a", "b", 0, false, "b(a,b1)"},
        {"index past the end appends", "a,b(b1)", "a", "b", 7, false, "b(b1,a)"},
        {"source equal to target reorders without doubles", "a,b,c", "root", "root", 0, false, "a,b,c"},
        {"clonable entry with links resolved is copied", "a*,b", "a", "b", -1, true, "a,b(a')"},
        {"clonable entry without resolving is moved", "a*,b", "a", "b", -1, false, "b(a)"},
        {"onto its own child list is refused", "a(a1),b", "a", "a", -1, false, "a(a1),b"},
        {"onto a descendant is refused", "a(a1(a1a)),b", "a", "a1a", -1, false, "a(a1(a1a)),b"},
        {"copy of a plain item onto a descendant is refused", "a(a1),b", "a", "a1", -1, true, "a(a1),b"},
        {"copy of a clonable item onto its descendant is allowed", "a*(a1),b", "a", "a1", -1, true,
         "a(a1(a')),b"},
        {"refused entries leave the others moving", "a(a1),b", "a,b", "a1", -1, false, "a(a1(b))"},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TCustomTree> tree = makeTree(QString::fromLatin1(c.tree));
        const Ref<ITreeItemList> root = tree->GetItems();
        const Ref<ITreeItemList> target = QString::fromLatin1(c.targetOwner) == "root"
                                               ? root
                                               : findItem(tree, QString::fromLatin1(c.targetOwner))->GetChildren();
        Ref<ITreeItemList> source;
        if (QString::fromLatin1(c.entries) == "root") {
            source = root;
        } else {
            // A list from CreateItemList does not own its entries, so adding them leaves them
            // where they are until MoveItems runs.
            source = tree->CreateItemList();
            for (const QString &n : QString::fromLatin1(c.entries).split(','))
                source->Add(findItem(tree, n));
        }
        TTreeImplement::MoveItems(source, target, c.index, c.resolveLinks);
        EXPECT_EQ(dump(root), QString::fromLatin1(c.expected));
        // Every item stands once, in the list that owns it.
        int count = 0;
        for (TITreeEnumerator e(tree); e.MoveNext(); ++count) {
            // The owner recorded in the item has to list it; a move that changed the lists but not
            // the owner would fail here.
            const Ref<ITreeItemList> owner = GetOwnerList(e.Current());
            ASSERT_TRUE(owner);
            EXPECT_GE(owner->IndexOf(e.Current()), 0);
        }
        EXPECT_EQ(count, dump(root).split(QRegularExpression(QStringLiteral("[(),]+")), Qt::SkipEmptyParts).size());
    }
    EXPECT_EQ(TNamedItem::alive(), 0);
}
