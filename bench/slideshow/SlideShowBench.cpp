// The slide-show engine's building blocks next to floors that do the same
// work directly. Each benchmark runs both sides in turn on the same data
// and reports the ratio engine / floor as the counter "ratio".
//
// Targets: ValueAt of a spline curve of 100 keys at most 3x the floor;
// DrawBitmap 1920x1080 -> 800x600 with the linear resampler at most 1.1x a
// direct pixman composite with the same transform (bilinear), also shown
// on the calling thread alone and next to pixman's separable linear
// convolution, the same filtering. The start of the random transition with
// 100 registered classes is reported.
#include "core/base/RandomGenerator.h"
#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "graphics/Bitmap32.h"
#include "graphics/Resamplers.h"
#include "graphics/RowBands.h"
#include "slideshow/curves/MathBase.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/transitions/TransitionPlugin.h"

#include "../PairedRatio.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

using namespace lumivox;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// --- ValueAt against Hermite segments from a precomputed array ----------------------

// The floor: the same monotone slopes computed once, then per call a
// bisection and the cubic of the segment, nothing else.
struct HermiteFloor {
    TArrayOfBasicValues p;
    std::int32_t valueAt(std::int32_t time) const
    {
        const std::size_t n = p.size();
        if (time < p[0].PointTime) time = p[0].PointTime;
        if (time > p[n - 1].PointTime) time = p[n - 1].PointTime;
        std::size_t lo = 0, hi = n - 1;
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            if (time >= p[mid].PointTime)
                lo = mid;
            else
                hi = mid;
        }
        const TBasicValue &a = p[lo];
        const long double s = time - a.PointTime;
        const long double h = a.SegmentLength, d = a.Secant, m1 = a.Slope, m2 = p[lo + 1].Slope;
        const long double c2 = (3 * d - 2 * m1 - m2) / h;
        const long double c3 = (m1 - 2 * d + m2) / (h * h);
        return std::int32_t(std::nearbyint(a.PointValue + s * (m1 + s * (c2 + s * c3))));
    }
};

void BM_SplineValueAt(benchmark::State &state)
{
    const int keys = int(state.range(0));
    RegisterClass(TTimeIntegerValue::staticClass());
    OwnedPtr<TTimeToIntegerValue> curve(create<TTimeToIntegerValue>());
    HermiteFloor floor;
    for (int i = 0; i < keys; ++i) {
        const std::int32_t value = (i * 37) % 256;
        curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(i * 1000, value, TTimeValue::KindSpline)));
        TBasicValue v;
        v.PointTime = i * 1000;
        v.PointValue = value;
        floor.p.push_back(v);
    }
    ComputeMonotoneSlopes(floor.p);
    const std::int32_t span = (keys - 1) * 1000;
    constexpr int Calls = 4096;
    Clock::duration engine{}, direct{};
    std::int64_t sum = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int c = 0; c < Calls; ++c) sum += curve->ValueAt(std::int32_t((std::int64_t(c) * 7919) % span));
        auto t1 = Clock::now();
        for (int c = 0; c < Calls; ++c) sum -= floor.valueAt(std::int32_t((std::int64_t(c) * 7919) % span));
        auto t2 = Clock::now();
        engine += t1 - t0;
        direct += t2 - t1;
    }
    // Both sides give the same values.
    if (sum != 0) state.SkipWithError("the engine and the floor disagree");
    state.counters["engine_ns"] = seconds(engine) * 1e9 / (double(state.iterations()) * Calls);
    state.counters["floor_ns"] = seconds(direct) * 1e9 / (double(state.iterations()) * Calls);
    state.counters["ratio"] = seconds(engine) / seconds(direct);
    UnRegisterClass(TTimeIntegerValue::staticClass());
}
BENCHMARK(BM_SplineValueAt)->Arg(10)->Arg(100)->Arg(1000);

// --- DrawBitmap against a direct pixman composite ------------------------------------

void photo(TBitmap32 &b, int w, int h)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        TColor32 *row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) row[x] = Color32(x * 255 / w, y * 255 / h, ((x ^ y) * 7) & 0xFF);
    }
}

class TBenchTransition : public TTransitionPlugin {
    LV_CLASS(TBenchTransition, TTransitionPlugin)
};

// The floor scales with the same transform and filter through pixman
// straight into the target's pixels. Argument 0: pixman's bilinear filter
// (point-sampled when shrinking); 1: a separable linear convolution, which
// filters every source pixel when shrinking as the linear resampler does;
// 2: the bilinear filter again, with the engine's rows all computed on the
// calling thread (no helper threads; pixman uses one thread either way).
// The two sides alternate, pair by pair (min/median/max of the ratios).
void BM_DrawBitmap_1920x1080_to_800x600(benchmark::State &state)
{
    TBitmap32 source;
    photo(source, 1920, 1080);
    source.SetResampler(CreateResampler(QStringLiteral("TLinearResampler")));
    TBitmap32 dest;
    dest.SetSize(800, 600);
    TBitmap32 floorDest;
    floorDest.SetSize(800, 600);
    OwnedPtr<TTransitionPlugin> transition(create<TBenchTransition>());
    transition->StartTransition({0, 0, 800, 600}, &source, 0);

    pixman_image_t *src = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, 1920, 1080, source.Bits(), 1920 * 4);
    pixman_image_t *dst = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, 800, 600, floorDest.Bits(), 800 * 4);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1920.0 / 800), pixman_double_to_fixed(1080.0 / 600));
    pixman_image_set_transform(src, &t);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    int nParams = 0;
    pixman_fixed_t *params = nullptr;
    const bool convolution = state.range(0) == 1;
    const int helpers = RowBandHelpers();
    if (state.range(0) == 2) SetRowBandHelpers(0);
    if (!convolution) {
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    } else {
        params = pixman_filter_create_separable_convolution(
            &nParams, pixman_double_to_fixed(1920.0 / 800), pixman_double_to_fixed(1080.0 / 600), PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_LINEAR, PIXMAN_KERNEL_LINEAR, 1, 1);
        pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, nParams);
    }

    const int pairsPerIteration = convolution ? 9 : 25;
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(pairsPerIteration, [&] { transition->DrawBitmap(&dest, {0, 0, 800, 600}, source.BoundsRect()); },
                  [&] { pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, 800, 600); });
    benchmark::DoNotOptimize(dest.Bits());
    benchmark::DoNotOptimize(floorDest.Bits());
    pixman_image_unref(dst);
    pixman_image_unref(src);
    free(params);
    SetRowBandHelpers(helpers);
    pairs.report(state, "engine", "pixman");
    state.counters["threads"] = state.range(0) == 2 ? 1 : helpers + 1;
}
BENCHMARK(BM_DrawBitmap_1920x1080_to_800x600)->Arg(0)->Arg(2)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- a random start among 100 registered transition classes -------------------------

template <int N>
class TNumberedTransition : public TTransitionPlugin {
public:
    static const TTransitionPlugin::Meta<TNumberedTransition> &staticClass()
    {
        static const std::string name = "TNumberedTransition" + std::to_string(N);
        static const TTransitionPlugin::Meta<TNumberedTransition> meta(name.c_str(), &TTransitionPlugin::staticClass());
        return meta;
    }
    const MetaClass &classType() const override { return staticClass(); }
};

template <int... N>
void registerNumbered(std::integer_sequence<int, N...>)
{
    (Plugins()->Register(TNumberedTransition<N>::staticClass()), ...);
}

void BM_RandomStart_100Classes(benchmark::State &state)
{
    CreatePlugins();
    Plugins()->Register(TRandomTransitionPlugin::staticClass());
    registerNumbered(std::make_integer_sequence<int, 99>{});
    SeedRandomGenerator(1);
    TBitmap32 bitmap;
    OwnedPtr<TTransitionPlugin> random(create<TRandomTransitionPlugin>());
    for (auto _ : state) benchmark::DoNotOptimize(random->StartTransition({0, 0, 8, 8}, &bitmap, 0));
    random.reset();
    FreePlugins();
}
BENCHMARK(BM_RandomStart_100Classes)->Unit(benchmark::kMicrosecond);

} // namespace
