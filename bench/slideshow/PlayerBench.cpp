// The player's time line on a large show (10 000 playable objects of 1 s
// in 100 sequential collections of 100), next to floors that walk the same
// tree directly. Each comparison runs both sides in turn (A B A B ...) and
// prints the ratios A/B (bench/PairedRatio.h).
//
// Targets: one tick of a play from start to end (Schedule, CatchUp with a
// frame's budget, Schedule again, retiring the objects that ended) costs
// at most 0.05x one full NextInTree walk of the show. Start times for the
// whole show by one AssignStartTimes pass are reported next to
// CalculateStartTime asked for every object of a flat list of 10 000 (the
// latter sums the siblings before each object, quadratic in the list).
#include "../PairedRatio.h"

#include "BenchCoreUnits.h"
#include "core/object/Units.h"
#include "slideshow/PlayableTestCollections.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObjectInt.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/player/PlayerSlideShowObjectItem.h"
#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/player/SlideShowPlayerProperties.h"

#include <benchmark/benchmark.h>

using namespace lumivox;

namespace {

constexpr int Collections = 100;
constexpr int PerCollection = 100;
constexpr std::int32_t ObjectDuration = 1000;
constexpr std::int32_t FrameStep = 40; // 25 frames a second
constexpr std::int32_t FrameBudget = 40;

class TBenchPlayer : public TSlideShowPlayer {
    LV_CLASS(TBenchPlayer, TSlideShowPlayer)
public:
    std::int32_t GetShowClock() override { return Clock; }
    std::int32_t Clock = 0;
};

TPlayableSlideShowObject *playable(std::int32_t duration)
{
    auto *obj = create<TPlayableSlideShowObject>();
    obj->SetDuration(duration);
    return obj;
}

OwnedPtr<TSlideShow> nestedShow()
{
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    for (int c = 0; c < Collections; ++c) {
        auto *collection = create<test::TTestSequentialCollection>();
        collection->SetDuration(PerCollection * ObjectDuration);
        show->Objects->Add(collection);
        collection->CreateCollectionChildren();
        for (int i = 0; i < PerCollection; ++i) collection->GetCollectionChildren()->Add(playable(ObjectDuration));
    }
    return show;
}

// Plays the show from start to end; answers the number of ticks.
int playToTheEnd(TBenchPlayer &player, TSlideShow &show)
{
    TSlideShowObjectList *top = show.Objects;
    player.ResetObjectTree(top);
    player.AssignStartTimes(top, 0, StartTimeMode::Sequential);
    player.Cursors->Clear(false);
    player.PendingList->Clear();
    player.ActiveList->Clear();
    player.Starting = true;
    const std::int32_t end = Collections * PerCollection * ObjectDuration;
    int ticks = 0;
    for (player.Clock = 0; player.Clock <= end; player.Clock += FrameStep, ++ticks) {
        player.Schedule(false);
        player.CatchUp(player.PendingList, FrameBudget);
        player.Schedule(false);
        // What rendering does with objects that ran out.
        TSlideShowObjectList *active = player.ActiveList;
        for (int i = active->Count() - 1; i >= 0; --i) {
            auto *p = static_cast<TPlayableSlideShowObject *>(active->GetObject(i));
            if (player.Clock >= std::int64_t(p->StartTime) + p->GetDuration()) active->Delete(i);
        }
    }
    return ticks;
}

int walkTree(TSlideShow &show)
{
    int n = 0;
    TSlideShowObjectList *top = show.Objects;
    for (TSlideShowObject *obj = top->First(); obj; obj = top->NextInTree(obj, true)) ++n;
    return n;
}

void BM_PlayTick_vs_TreeWalk(benchmark::State &state)
{
    EnsureBenchCoreUnits();
    OwnedPtr<TSlideShow> show = nestedShow();
    OwnedPtr<TBenchPlayer> player(create<TBenchPlayer>());
    player->SetSlideShow(show.get(), false);
    bench::PairedRatio ratio;
    for (auto _ : state) {
        int ticks = 0;
        const double play = bench::PairedRatio::time([&] { ticks = playToTheEnd(*player, *show); });
        int walked = 0;
        const double walk = bench::PairedRatio::time([&] { walked = walkTree(*show); });
        benchmark::DoNotOptimize(walked);
        ratio.add(play / ticks, walk);
        state.counters["ticks"] = ticks;
    }
    ratio.report(state, "tick", "walk");
}
BENCHMARK(BM_PlayTick_vs_TreeWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AssignStartTimes_vs_CalculateStartTime(benchmark::State &state)
{
    EnsureBenchCoreUnits();
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    std::vector<TPlayableSlideShowObject *> objects;
    for (int i = 0; i < Collections * PerCollection; ++i) {
        objects.push_back(playable(ObjectDuration));
        show->Objects->Add(objects.back());
    }
    OwnedPtr<TBenchPlayer> player(create<TBenchPlayer>());
    player->SetSlideShow(show.get(), false);
    bench::PairedRatio ratio;
    for (auto _ : state) {
        std::int64_t sum = 0;
        const double assign = bench::PairedRatio::time(
            [&] { player->AssignStartTimes(show->Objects, 0, StartTimeMode::Sequential); });
        const double calculate = bench::PairedRatio::time([&] {
            for (TPlayableSlideShowObject *obj : objects) sum += obj->CalculateStartTime();
        });
        benchmark::DoNotOptimize(sum);
        ratio.add(assign, calculate);
    }
    ratio.report(state, "assign", "calculate");
}
BENCHMARK(BM_AssignStartTimes_vs_CalculateStartTime)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
