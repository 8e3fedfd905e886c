// The generic tree: a pre-order walk with TITreeEnumerator over a flat list
// of 100 000 items and over a 10 x 10 x 1000 tree, beside a walk over a
// plain vector that holds the same items (each step takes a counted
// reference, as the enumerator's Current does); and the tree view's
// rebuild over 10 000 items, keeping the state.
#include "core/tree/CustomTree.h"
#include "core/tree/TreeImplement.h"
#include "core/tree/TreeItem.h"
#include "ui/tree/ITreeView.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

using namespace lumivox;

namespace {

Ref<ITreeItem> newItem()
{
    Ref<TCustomTreeItem> item = make<TCustomTreeItem>();
    // The interface reference is made while item still holds the object, so the object has an
    // owner throughout the conversion.
    return Ref<ITreeItem>(static_cast<ITreeItem *>(item.get()));
}

Ref<ITree> flatTree(int count)
{
    Ref<TCustomTree> tree = make<TCustomTree>();
    const Ref<ITreeItemList> root = tree->GetItems();
    for (int i = 0; i < count; ++i) root->Add(newItem());
    return Ref<ITree>(static_cast<ITree *>(tree.get()));
}

// Holds a + a*b + a*b*c items, since the inner nodes count too: 10, 10, 1000 gives 100110, and
// 100, 99, 0 gives 10000 on two levels.
Ref<ITree> deepTree(int a, int b, int c)
{
    Ref<TCustomTree> tree = make<TCustomTree>();
    const Ref<ITreeItemList> root = tree->GetItems();
    for (int i = 0; i < a; ++i) {
        const Ref<ITreeItem> x = newItem();
        root->Add(x);
        for (int j = 0; j < b; ++j) {
            const Ref<ITreeItem> y = newItem();
            x->GetChildren()->Add(y);
            const Ref<ITreeItemList> leaves = y->GetChildren();
            for (int k = 0; k < c; ++k) leaves->Add(newItem());
        }
    }
    return Ref<ITree>(static_cast<ITree *>(tree.get()));
}

// Walks the whole tree and returns the number of items visited. MoveNext comes before the first
// Current, so an empty tree yields 0.
int enumerate(const Ref<ITree> &tree)
{
    int n = 0;
    for (TITreeEnumerator e(tree); e.MoveNext();) {
        benchmark::DoNotOptimize(e.Current().get());
        ++n;
    }
    return n;
}

int vectorWalk(const std::vector<Ref<ITreeItem>> &items)
{
    int n = 0;
    // Declared outside the loop so that each assignment takes a reference to the new item and
    // drops the one to the previous item. Using the loop's const reference alone would skip that
    // counting and make the baseline too cheap.
    Ref<ITreeItem> current;
    for (const Ref<ITreeItem> &item : items) {
        current = item;
        benchmark::DoNotOptimize(current.get());
        ++n;
    }
    return n;
}

// Copies the references in the enumerator's order, so a vector walk touches the same objects in
// the same sequence as a tree walk.
std::vector<Ref<ITreeItem>> collect(const Ref<ITree> &tree)
{
    std::vector<Ref<ITreeItem>> items;
    for (TITreeEnumerator e(tree); e.MoveNext();) items.push_back(e.Current());
    return items;
}

void BM_TreeEnumerateFlat100k(benchmark::State &state)
{
    const Ref<ITree> tree = flatTree(100000);
    for (auto _ : state) benchmark::DoNotOptimize(enumerate(tree));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_TreeEnumerateFlat100k)->Unit(benchmark::kMillisecond);

void BM_TreeVectorWalk100k(benchmark::State &state)
{
    // The temporary tree is gone after this statement; the references in the vector keep the items
    // alive for the timed walks.
    const std::vector<Ref<ITreeItem>> items = collect(flatTree(100000));
    for (auto _ : state) benchmark::DoNotOptimize(vectorWalk(items));
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_TreeVectorWalk100k)->Unit(benchmark::kMillisecond);

void BM_TreeEnumerate10x10x1000(benchmark::State &state)
{
    const Ref<ITree> tree = deepTree(10, 10, 1000);
    // Counted in an untimed walk, because the total of 100110 includes the 110 inner nodes as well
    // as the leaves.
    const int count = enumerate(tree);
    for (auto _ : state) benchmark::DoNotOptimize(enumerate(tree));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TreeEnumerate10x10x1000)->Unit(benchmark::kMillisecond);

void BM_TreeVectorWalk10x10x1000(benchmark::State &state)
{
    const std::vector<Ref<ITreeItem>> items = collect(deepTree(10, 10, 1000));
    for (auto _ : state) benchmark::DoNotOptimize(vectorWalk(items));
    state.SetItemsProcessed(state.iterations() * std::int64_t(items.size()));
}
BENCHMARK(BM_TreeVectorWalk10x10x1000)->Unit(benchmark::kMillisecond);

// The enumerator against the vector, alternated in one run; the ratio is printed.
void BM_TreeEnumeratorVsVectorRatio(benchmark::State &state)
{
    const Ref<ITree> tree = flatTree(100000);
    // Both sides share the same item objects, so differences in how items lie in memory do not
    // enter the ratio.
    const std::vector<Ref<ITreeItem>> items = collect(tree);
    double enumTime = 0, vectorTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(enumerate(tree));
        // One reading ends the enumerator's span and starts the vector's, so nothing falls between
        // the two.
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(vectorWalk(items));
        auto t2 = std::chrono::steady_clock::now();
        enumTime += std::chrono::duration<double>(t1 - t0).count();
        vectorTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["enumerator_ms"] = 1000 * enumTime / double(state.iterations());
    state.counters["vector_ms"] = 1000 * vectorTime / double(state.iterations());
    // A ratio of the summed times, not a mean of per-iteration ratios: 30 ms against 20 ms gives
    // 1.5. A zero vector time reports 0 instead of dividing by it.
    state.counters["ratio"] = vectorTime > 0 ? enumTime / vectorTime : 0;
}
BENCHMARK(BM_TreeEnumeratorVsVectorRatio)->Unit(benchmark::kMillisecond);

// Makes sure a QApplication exists, which widgets require. Qt allows one application object per
// process, so if a plain QCoreApplication is already there the answer is false and the caller has
// to skip.
bool ensureWidgets()
{
    if (QCoreApplication::instance()) return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    // Must be set before the QApplication is constructed, as the platform plugin is chosen there.
    // A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv as long as it lives, so they are static rather
    // than locals of this call.
    static int argc = 1;
    static char name[] = "lumivox_bench";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}

// 100 groups of 100 items, every group expanded and every tenth item selected.
void BM_TreeViewRebuild10k(benchmark::State &state)
{
    if (!ensureWidgets()) {
        state.SkipWithError("another benchmark made a GUI application without widgets; run with --benchmark_filter=Tree");
        return;
    }
    // 100 groups with 99 children each make 100 + 9900 = 10000 items, the figure used for the
    // items processed below.
    const Ref<ITree> tree = deepTree(100, 99, 0);
    TITreeView view;
    view.resize(300, 600);
    view.SetItems(tree);
    view.show();
    view.expandAll();
    // Selects the top-level rows 0, 10, up to 90, ten groups in all, so the rebuild has a
    // selection to carry over as well as the expanded groups.
    for (int g = 0; g < 100; g += 10) view.selectionModel()->select(view.model()->index(g, 0), QItemSelectionModel::Select);
    // Handles the events left by showing and expanding the view, so that they are not charged to
    // the first timed rebuild.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.Refresh(true);
        // Inside the timing on purpose: work that the refresh leaves to the event loop belongs to
        // the cost of a rebuild.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TreeViewRebuild10k)->Unit(benchmark::kMillisecond);

} // namespace
