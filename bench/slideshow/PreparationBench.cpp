// Preparing objects ahead during play, on the real clock: a show of 100
// still objects of 200 ms, each needing 5 to 20 ms of preparation (in
// items of at most 5 ms, as staged initializations come), played at 50
// frames a second in the player's own window (offscreen). Each round plays
// the show with the earlier budget rule (a frame's idle time capped at
// 40 ms before CatchUp takes its 50 ms margin off: nothing is left, so
// every object is prepared in the frame it must appear in) and with
// today's (the margin first, then the cap), in turn.
//
// Printed per rule: the share of objects prepared in their own first frame
// (goal 0) and the 99th-percentile frame time against the frame period of
// 20 ms (goal at most 1.0x).
#include "BenchCoreUnits.h"
#include "core/object/Units.h"
#include "slideshow/PlayableTestObjects.h"
#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/SlideShowUnit.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/window/DemoSlideShowPlayer.h"
#include "slideshow/player/SlideShowPlayerProperties.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace lumivox;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ObjectCount = 100;
constexpr std::int32_t ObjectDuration = 200;
constexpr auto FramePeriod = std::chrono::milliseconds(20); // 50 frames a second
constexpr std::int32_t PreparationStep = 5;

// A still object: it wants its next frame only at its end, and each of its
// initialization items takes as long as its cost says (busy, as decoding is).
class TPreparedObject : public test::TTestPlayableObject {
    LV_CLASS(TPreparedObject, test::TTestPlayableObject)
public:
    bool PreparedWhenDue = false;

    bool RunInitializationItem(TObject *buffer, TObject *player, std::intptr_t value) override
    {
        if (auto *p = dynamic_cast<TSlideShowPlayer *>(player); p && p->GetShowClock() >= GetStartTime())
            PreparedWhenDue = true;
        const auto until = Clock::now() + std::chrono::milliseconds(value);
        while (Clock::now() < until) {
        }
        return test::TTestPlayableObject::RunInitializationItem(buffer, player, value);
    }
    std::int32_t Start(TObject *player, bool finishing) override
    {
        test::TTestPlayableObject::Start(player, finishing);
        auto *p = dynamic_cast<TSlideShowPlayer *>(player);
        const std::int32_t clock = p ? p->GetShowClock() : 0;
        return std::max(GetStartTime() + ObjectDuration - clock, 0);
    }
};

// The demo player on the real clock, paced to the frame period; measures
// each frame (rendering, preparation, scheduling).
class TPacedPlayer : public TDemoSlideShowPlayer {
    LV_CLASS(TPacedPlayer, TDemoSlideShowPlayer)
public:
    bool EarlierRule = false;
    std::int32_t EndAt = 0;
    std::vector<double> FrameMs;

    std::int32_t FrameBudget(std::int32_t idle) override
    {
        if (!EarlierRule) return TDemoSlideShowPlayer::FrameBudget(idle);
        return Starting ? -1 : std::clamp(idle, 0, 40);
    }
    void Tick() override
    {
        if (next_ == Clock::time_point()) next_ = Clock::now();
        std::this_thread::sleep_until(next_);
        const auto start = Clock::now();
        TDemoSlideShowPlayer::Tick();
        const auto end = Clock::now();
        FrameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        // A late frame moves the next ones on instead of piling them up.
        next_ = std::max(next_ + FramePeriod, end);
        if (GetShowClock() > EndAt) Close();
    }

private:
    Clock::time_point next_{};
};

struct Outcome {
    double firstFrameShare = 0;
    double p99VsPeriod = 0;
};

Outcome playOnce(bool earlierRule)
{
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    show->Properties->EndAction = 1; // close at the end
    std::vector<TPreparedObject *> objects;
    for (int i = 0; i < ObjectCount; ++i) {
        auto *obj = create<TPreparedObject>();
        obj->SetDuration(ObjectDuration);
        std::int32_t total = 5 + (i * 7) % 16; // 5 to 20 ms
        std::vector<test::TTestPlayableObject::Item> items;
        for (std::intptr_t k = 0; total > 0; ++k, total -= PreparationStep) {
            const std::int32_t cost = std::min(total, PreparationStep);
            items.push_back({cost, cost, 0});
        }
        obj->Steps = {items};
        show->Objects->Add(obj);
        objects.push_back(obj);
    }
    OwnedPtr<TPacedPlayer> player(create<TPacedPlayer>());
    player->EarlierRule = earlierRule;
    player->EndAt = ObjectCount * ObjectDuration;
    player->Settings->LookAhead = 1000;
    player->Play(show.get(), false);

    Outcome outcome;
    int inFirstFrame = 0;
    for (const TPreparedObject *obj : objects) inFirstFrame += obj->PreparedWhenDue ? 1 : 0;
    outcome.firstFrameShare = double(inFirstFrame) / ObjectCount;
    std::vector<double> frames = player->FrameMs;
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        const double p99 = frames[std::min(frames.size() - 1, std::size_t(double(frames.size()) * 0.99))];
        outcome.p99VsPeriod = p99 / std::chrono::duration<double, std::milli>(FramePeriod).count();
    }
    return outcome;
}

void BM_PreparationAhead_Earlier_vs_Today(benchmark::State &state)
{
    std::vector<Outcome> earlier, today;
    for (auto _ : state) {
        earlier.push_back(playOnce(true));
        today.push_back(playOnce(false));
    }
    auto median = [](std::vector<Outcome> v, double Outcome::*field) {
        std::vector<double> x;
        for (const Outcome &o : v) x.push_back(o.*field);
        std::sort(x.begin(), x.end());
        return x.empty() ? 0.0 : x[x.size() / 2];
    };
    const double eShare = median(earlier, &Outcome::firstFrameShare), tShare = median(today, &Outcome::firstFrameShare);
    const double eP99 = median(earlier, &Outcome::p99VsPeriod), tP99 = median(today, &Outcome::p99VsPeriod);
    state.counters["earlier_first_frame_share"] = eShare;
    state.counters["today_first_frame_share"] = tShare;
    state.counters["earlier_p99_vs_period"] = eP99;
    state.counters["today_p99_vs_period"] = tP99;
    std::printf("\n%-34s %10s %10s\n", "", "earlier", "today");
    std::printf("%-34s %10.2f %10.2f   (goal 0)\n", "prepared in their own first frame", eShare, tShare);
    std::printf("%-34s %9.2fx %9.2fx   (goal <= 1.0x)\n\n", "99th-percentile frame / 20 ms", eP99, tP99);
}
BENCHMARK(BM_PreparationAhead_Earlier_vs_Today)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EnsureBenchCoreUnits();
    // The engine's classes, finalized before the program's statics go.
    UnitList engine;
    engine.append({&SlideShowUnit(), 1});
    engine.initialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine.finalize();
    return 0;
}
