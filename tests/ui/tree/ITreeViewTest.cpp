/*
 * Drives TITreeView through its model, keyboard and drop events and checks the result on the item
 * tree behind it. Trees are written as short strings such as a(a1),b: makeTree builds them and
 * dump turns a tree back into text for comparison. The view rebuilds its nodes later, from the
 * event loop, so a test changes the tree, calls settle() and only then looks up nodes. A model
 * index does not outlive such a rebuild, which is why nodes are fetched by name each time.
 */
#include "support/TestSupport.h"
#include "support/TreeFixture.h"
#include "support/WaitUntil.h"
#include "ui/tree/ITreeView.h"
#include "ui/tree/VirtualTreeViewTools.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Holds one tree and one view on it for each test. Both stay empty until show() is called, and
// TearDown checks that no item outlives them.
class TreeViewTest : public ::testing::Test {
protected:
    // Builds a fresh tree and a visible, fully expanded view of it. A test may call it more than
    // once, as DropTable does, after letting go of the previous view and tree.
    void show(const QString &shape)
    {
        tree = makeTree(shape);
        view = std::make_unique<TITreeView>();
        view->resize(300, 400);
        view->SetItems(Ref<ITree>(static_cast<ITree *>(tree.get())));
        view->show();
        view->expandAll();
        settle();
    }
    // Lets queued rebuilds run.
    void settle()
    {
        // Two passes always run, so events that do not count as a pending refresh are handled too.
        // From the third pass on the loop continues only while a refresh is pending, and it gives
        // up after 20.
        for (int i = 0; i < 20 && (view->IsRefreshPending() || i < 2); ++i) QCoreApplication::processEvents();
        ASSERT_FALSE(view->IsRefreshPending());
    }
    // Looks the item up by name in the tree and asks the view for its current index. A name that
    // is no longer in the tree gives an invalid index, which the tests use to prove a removal.
    QModelIndex node(const QString &name) { return view->IndexOf(findItem(tree, name)); }
    QStringList selectedNames()
    {
        QStringList names;
        for (const QModelIndex &i : view->SelectedNodes(false)) names << nameOf(view->ItemOf(i));
        return names;
    }
    // Replaces the selection but leaves the current index alone, because the selection model's
    // select() does not move it. Tests that need a certain current node set it themselves.
    void select(const QStringList &names)
    {
        view->selectionModel()->clearSelection();
        for (const QString &n : names) view->selectionModel()->select(node(n), QItemSelectionModel::Select);
    }

    // The view goes first, then the tree. A count above zero afterwards means that something still
    // holds a reference to an item.
    void TearDown() override
    {
        view.reset();
        tree = nullptr;
        EXPECT_EQ(TNamedItem::alive(), 0);
    }

    Ref<TCustomTree> tree;
    std::unique_ptr<TITreeView> view;
};

} // namespace

TEST_F(TreeViewTest, ModelChangesRebuildOnceAndKeepExpandedSelectedAndCurrent)
{
    show("a(a1(a1a)),b(b1),c");
    view->collapse(node("a1"));
    view->collapse(node("b"));
    // The parent of a1a is a1, so the current node is a collapsed one that is also selected below.
    // All three states of a1 must survive the rebuild.
    view->setCurrentIndex(node("a1a").parent());
    select({"a1", "c"});
    QSignalSpy rebuilds(view->model(), &QAbstractItemModel::modelReset);

    const Ref<ITreeItemList> root = tree->GetItems();
    // Five additions to the three root nodes must end in one model reset and 3 + 5 = 8 rows.
    for (int i = 0; i < 5; ++i) root->Add(itemRef(make<TNamedItem>(QStringLiteral("n%1").arg(i)).get()));
    EXPECT_TRUE(view->IsRefreshPending());
    // While the rebuild is pending no node has an item.
    EXPECT_FALSE(view->ItemOf(view->model()->index(0, 0)));
    settle();
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_EQ(view->model()->rowCount(), 8);
    EXPECT_TRUE(view->isExpanded(node("a")));
    EXPECT_FALSE(view->isExpanded(node("a1")));
    EXPECT_FALSE(view->isExpanded(node("b")));
    EXPECT_EQ(selectedNames(), QStringList({"a1", "c"}));
    EXPECT_EQ(view->currentIndex(), node("a1"));

    // Requests made directly coalesce the same way.
    rebuilds.clear();
    // Only the third call passes true, and the five still merge into one rebuild that keeps the
    // selection.
    for (int i = 0; i < 5; ++i) view->RefreshLater(i == 2);
    settle();
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_EQ(selectedNames(), QStringList({"a1", "c"}));

    // A change on a worker thread arrives the same way.
    rebuilds.clear();
    std::atomic<bool> done{false};
    // The main thread goes on processing events until the worker reports done and joins it only
    // then. Joining at once would stop the event loop while the worker is still changing the tree.
    std::thread worker([&] {
        findItem(tree, "b")->GetChildren()->Add(itemRef(make<TNamedItem>("b2").get()));
        done = true;
    });
    {
        const test::HangGuard guard("the worker's change");
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
    }
    settle();
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_TRUE(node("b2").isValid());
}

TEST_F(TreeViewTest, TextsNumberingAndTrackingTheSameModelAgain)
{
    show("a,b,c(c1)");
    EXPECT_EQ(node("c").data().toString(), "c");
    view->NumerizeItems = true;
    // The number is the position among the siblings, counted from 1: c is the third root node, c1
    // the first child of c. The switch acts on the next data() call, with no rebuild in between.
    EXPECT_EQ(node("c").data().toString(), "3. c");
    EXPECT_EQ(node("c1").data().toString(), "1. c1");
    EXPECT_EQ(node("c1").data(Qt::ToolTipRole).toString(), "1. c1");

    // Setting the same model again keeps the view tracking it.
    view->SetItems(Ref<ITree>(static_cast<ITree *>(tree.get())));
    settle();
    // Removing a through the tree shows whether the view still listens after the second SetItems.
    tree->GetItems()->Delete(0);
    settle();
    EXPECT_FALSE(node("a").isValid());
    EXPECT_EQ(view->model()->rowCount(), 2);

    // Node identities: the index among siblings, then each ancestor's, then the root's 0.
    EXPECT_EQ(TGetUniqueVirtualTreeNodeID::GetNodeID(node("c1")), "010");
    EXPECT_EQ(TGetUniqueVirtualTreeNodeID::GetNodeID(node("b")), "00");
}

TEST_F(TreeViewTest, DeleteKeyRemovesTheSelectionAndFocusesThePreviousVisibleNode)
{
    show("a(a1(a1a),a2),b,c");
    view->setFocus();
    QSignalSpy selectionSignals(view.get(), &TITreeView::itemSelectionChanged);

    // The previous visible node of a2 is a1's last child.
    view->setCurrentIndex(node("a2"));
    QTest::keyClick(view.get(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(dump(tree->GetItems()), "a(a1(a1a)),b,c");
    EXPECT_EQ(view->currentIndex(), node("a1a"));
    EXPECT_GE(selectionSignals.count(), 1);

    // A selected child of a selected node goes with its parent; a collapsed
    // node before the selection takes the focus.
    view->collapse(node("a"));
    // The visible rows are now a, b and c. The row before the selection is a itself, since its
    // children are hidden, so the focus must not land on a1a.
    select({"b", "c"});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(dump(tree->GetItems()), "a(a1(a1a))");
    EXPECT_EQ(view->currentIndex(), node("a"));

    // Deleting the very first node leaves no focus.
    select({"a"});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(tree->GetItems()->Count(), 0);
    EXPECT_FALSE(view->currentIndex().isValid());

    // Without AllowDeleteKey the key does nothing.
    tree->GetItems()->Add(itemRef(make<TNamedItem>("x").get()));
    settle();
    view->AllowDeleteKey = false;
    select({"x"});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(tree->GetItems()->Count(), 1);
}

namespace {
// Where the pointer is on the target's row: one pixel inside its top or bottom edge, at its
// centre, or on the free area below all rows.
enum Where { Above, Onto, Below, Empty };

// One row of DropTable. The field dragged lists names separated by commas, target is empty only
// for Empty, and ctrl asks for a copy instead of a move. In the tree strings a star marks an item
// that can be cloned, and the clone of a appears as a'.
struct DropCase {
    const char *name;
    const char *tree;
    const char *dragged;
    const char *target;
    Where where;
    bool ctrl;
    bool allowChildren;
    bool accepted;
    const char *expected;
};
} // namespace

TEST_F(TreeViewTest, DropTable)
{
    // A move takes the node out of its old place, which shifts the nodes behind it. In a,b,c,d
    // with a dropped below b, the gap after b is index 2 before a is taken out and index 1
    // afterwards, giving b,a,c,d.
    const DropCase cases[] = {
        {"above the first node inserts at index 0", "a,b,c", "c", "a", Above, false, true, true, "c,a,b"},
        {"below the last node appends", "a,b,c", "a", "c", Below, false, true, true, "b,c,a"},
        {"below a middle node inserts after it", "a,b,c,d", "a", "b", Below, false, true, true, "b,a,c,d"},
        {"onto a node adds as its last child", "a,b(b1),c", "c", "b", Onto, false, true, true, "a,b(b1,c)"},
        {"onto nothing appends to the root", "a(a1),b", "a1", "", Empty, false, true, true, "a,b,a1"},
        {"move onto itself is refused", "a,b", "a", "a", Onto, false, true, false, "a,b"},
        {"move onto a descendant is refused", "a(a1(a1a)),b", "a", "a1a", Onto, false, true, false, "a(a1(a1a)),b"},
        {"move above a descendant is refused", "a(a1),b", "a", "a1", Above, false, true, false, "a(a1),b"},
        {"copy of a plain item onto its descendant is refused", "a(a1),b", "a", "a1", Onto, true, true, false,
         "a(a1),b"},
        {"copy of a clonable item onto its descendant is allowed", "a*(a1),b", "a", "a1", Onto, true, true, true,
         "a(a1(a')),b"},
        {"copy of a clonable item leaves the original", "a*,b", "a", "b", Onto, true, true, true, "a,b(a')"},
        {"without children only above or below", "a,b", "a", "b", Onto, false, false, false, "a,b"},
        {"without children above is fine", "a,b", "b", "a", Above, false, false, true, "b,a"},
        {"several nodes keep their order", "a,b,c,d", "a,c", "d", Below, false, true, true, "b,d,a,c"},
    };
    for (const DropCase &c : cases) {
        SCOPED_TRACE(c.name);
        show(QString::fromLatin1(c.tree));
        view->AllowChildren = c.allowChildren;
        select(QString::fromLatin1(c.dragged).split(','));

        QPoint pos;
        if (c.where == Empty) {
            // The view is 400 pixels high and the trees have few rows, so a point just above the
            // bottom edge hits no node.
            pos = QPoint(5, view->viewport()->height() - 5);
        } else {
            const QRect r = view->visualRect(node(QString::fromLatin1(c.target)));
            pos = c.where == Above ? QPoint(r.left() + 5, r.top() + 1)
                  : c.where == Below ? QPoint(r.left() + 5, r.bottom() - 1)
                                     : r.center();
        }
        // No indexes are passed, so the view's selection is what tells which nodes are being
        // dragged.
        std::unique_ptr<QMimeData> data(view->model()->mimeData({}));
        const Qt::KeyboardModifiers mods = c.ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        // Enter, move and drop are sent in the order of a real drag. The events only point to the
        // data, so it has to live until the drop is done.
        QDragEnterEvent enter(pos, actions, data.get(), Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(pos, actions, data.get(), Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(move.dropAction(), c.ctrl ? Qt::CopyAction : Qt::MoveAction);
        }
        // The drop is sent even after a refused move, so a refused case also proves that the tree
        // stays as it was.
        QDropEvent drop(pos, actions, data.get(), Qt::LeftButton, mods);
        QApplication::sendEvent(view->viewport(), &drop);
        settle();
        EXPECT_EQ(dump(tree->GetItems()), QString::fromLatin1(c.expected));
        // show() builds the next pair, so the old view lets go of its tree before the tree itself
        // is released.
        view.reset();
        tree = nullptr;
    }

    // A drag that is not this view's own is not taken.
    show("a,b");
    QMimeData foreign;
    // The text equals the name of a node, which must not be enough for the view to accept it.
    foreign.setText("a");
    QDragMoveEvent move(view->visualRect(node("a")).center(), Qt::MoveAction, &foreign, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_FALSE(move.isAccepted());
}

TEST_F(TreeViewTest, UncheckedItemsGreyTheirSubtreeWithoutChangingChildren)
{
    // A question mark makes an item checkable, and it starts out checked. Here a1a and a2 have no
    // check box of their own and can turn grey only through a node above them.
    show("a?(a1?(a1a),a2),b?");
    QSignalSpy enabledChanged(view.get(), &TITreeView::itemEnabledChanged);
    const QBrush grey = view->palette().brush(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(node("a").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(node("a2").data(Qt::CheckStateRole).isValid()); // not checkable

    ASSERT_TRUE(view->model()->setData(node("a"), Qt::Unchecked, Qt::CheckStateRole));
    // One change of a greys four nodes but is reported once. The check state of a1 stays set, so
    // nothing has to be restored when a is checked again.
    EXPECT_EQ(enabledChanged.count(), 1);
    EXPECT_FALSE(query<ITreeItemCheck>(findItem(tree, "a"))->GetChecked());
    EXPECT_TRUE(query<ITreeItemCheck>(findItem(tree, "a1"))->GetChecked());
    for (const char *n : {"a", "a1", "a1a", "a2"}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(node(n).data(Qt::ForegroundRole).value<QBrush>(), grey);
    }
    // An invalid value leaves the choice of text colour to the view.
    EXPECT_FALSE(node("b").data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(node("a1").data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Setting the state it already has reports nothing.
    view->model()->setData(node("a"), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(enabledChanged.count(), 1);
    view->model()->setData(node("a"), Qt::Checked, Qt::CheckStateRole);
    EXPECT_FALSE(node("a1a").data(Qt::ForegroundRole).isValid());
}
