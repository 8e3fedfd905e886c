/*
 * Checks the stop watch against a fake clock, and the benchmark's estimates, its handling of
 * repeated keys and the lifetime of its global instance. The fixture installs the fake tick source
 * before each stop watch test and removes it afterwards; time moves only when a test sets or
 * advances it, so exact values can be expected. The benchmark tests use no clock and work on key
 * and measurement pairs given by hand.
 */
#include "slideshow/timing/Benchmark.h"
#include "slideshow/timing/StopWatch.h"
#include "support/FakeTickSource.h"

#include <gtest/gtest.h>
#include <memory>

using namespace lumivox;
using namespace lumivox::test;

namespace {

class StopWatchFixture : public ::testing::Test {
protected:
    void SetUp() override { SetStopWatchTickSource(clock); }
    // Takes the fake clock out again, so that it does not stay installed for later tests in the
    // same process.
    void TearDown() override { SetStopWatchTickSource(nullptr); }
    std::shared_ptr<FakeTickSource> clock = std::make_shared<FakeTickSource>(5000);
};

} // namespace

TEST_F(StopWatchFixture, StopResumeResetAndSetTime)
{
    struct Case {
        const char *what;
        std::uint64_t start;
    };
    // The same steps far from and right across the wrap of the 32-bit clock.
    for (const Case c : {Case{"plain", 5000}, Case{"across 2^32", (std::uint64_t(1) << 32) - 120}}) {
        SCOPED_TRACE(c.what);
        // The clock is set before the watch is made, because a watch starts running on
        // construction. In the second case it starts 120 ticks before the wrap, stops 20 before it
        // and resumes 480 after it.
        clock->set(c.start);
        TStopWatch watch;
        clock->advance(100);
        EXPECT_EQ(watch.Stop(), 100);
        clock->advance(500);
        // The 500 ticks passed while stopped do not count.
        EXPECT_EQ(watch.GetTime(), 100);
        watch.Resume();
        clock->advance(50);
        // Resuming continues from the 100 already measured: 100 + 50.
        EXPECT_EQ(watch.GetTime(), 150);
        // Reset drops the 150 measured so far and goes on running from the given time.
        watch.Reset(1000);
        clock->advance(10);
        EXPECT_EQ(watch.GetTime(), 1010);
        watch.Stop();
        watch.SetTime(40);
        clock->advance(25);
        // SetTime leaves a stopped watch stopped: Elapsed 0 plus Offset.
        EXPECT_TRUE(watch.Stopped);
        EXPECT_EQ(watch.GetTime(), 40);
        watch.Resume();
        clock->advance(5);
        // The time set while stopped is the base for resuming: 40 + 5.
        EXPECT_EQ(watch.GetTime(), 45);
    }
}

TEST_F(StopWatchFixture, TheClockIsTheLow32BitsOfTheTickSource)
{
    clock->set((std::uint64_t(7) << 32) + 12);
    EXPECT_EQ(StopWatchTime(), 12u);
    const std::uint32_t before = StopWatchTime();
    // The low half is now 0xFFFFFFFD. Ten ticks later it is 7, and the unsigned difference still
    // gives 10, which is why intervals have to be computed in 32 bits.
    clock->set((std::uint64_t(8) << 32) - 3);
    const std::uint32_t mid = StopWatchTime();
    clock->advance(10);
    EXPECT_EQ(std::uint32_t(StopWatchTime() - mid), 10u);
    // 0xFFFFFFFD - 12 is 0xFFFFFFF1: the change in the upper half is not visible.
    EXPECT_EQ(std::uint32_t(mid - before), 0xFFFFFFFFu - 14u);
}

TEST(Benchmark, EstimatesFromTheNearestKeys)
{
    TBenchmark bench;
    // Values are given as key, then measurement. The larger key goes in first, and the two
    // spellings of the name lead to one series, hence the count of 2.
    bench.AddValue(QStringLiteral("CPU"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(200, 150)));
    bench.AddValue(QStringLiteral("cpu"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(100, 50)));
    bench.AddValue(QStringLiteral("Single"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(100, 50)));
    ASSERT_EQ(bench.Count(), 2);
    struct Case {
        const char *series;
        std::int32_t key;
        bool found;
        std::int32_t measurement;
    };
    // The line through (100, 50) and (200, 150) rises by 1 per key: 125 gives 75, and 300 beyond
    // the last key gives 250. Key 0 would give -50 and is held at 0. A series with one value
    // answers for exactly that key.
    const Case cases[] = {
        {"CPU", 150, true, 100},  {"cpu", 300, true, 250}, {"Cpu", 0, true, 0},
        {"CPU", 100, true, 50},   {"CPU", 125, true, 75},  {"CPU", 101, true, 51},
        {"single", 100, true, 50}, {"single", 99, false, 0}, {"single", 101, false, 0},
        {"none", 100, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.series);
        SCOPED_TRACE(c.key);
        // Only the key of the probe matters; its measurement of -1 must not appear in the result.
        const TIntegerBenchmarkValue probe(c.key, -1);
        const TBenchmarkValuePtr estimate = bench.Estimate(QString::fromLatin1(c.series), &probe);
        ASSERT_EQ(bool(estimate), c.found);
        if (!estimate) continue;
        EXPECT_EQ(estimate->Measurement, c.measurement);
        EXPECT_EQ(estimate->GetKey(), c.key);
        EXPECT_EQ(estimate->className(), QStringLiteral("TIntegerBenchmarkValue"));
        EXPECT_EQ(bench.EstimateMeasurement(QString::fromLatin1(c.series),
                                            TBenchmarkValuePtr(new TIntegerBenchmarkValue(c.key, 0)), -7),
                  c.measurement);
    }
    // Without an estimate the caller's default comes back, here for an unknown series.
    EXPECT_EQ(bench.EstimateMeasurement(QStringLiteral("none"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(1, 0)), -7),
              -7);
    // Estimates round halves to even: 2.5 gives 2, 7.5 gives 8.
    TBenchmark halves;
    // The slope is 10 / 4 = 2.5 per key, so keys 1 and 3 land exactly on a half.
    halves.AddValue(QStringLiteral("h"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(0, 0)));
    halves.AddValue(QStringLiteral("h"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(4, 10)));
    EXPECT_EQ(halves.EstimateMeasurement(QStringLiteral("h"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(1, 0)), -1), 2);
    EXPECT_EQ(halves.EstimateMeasurement(QStringLiteral("h"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(3, 0)), -1), 8);
}

TEST(Benchmark, ASecondValueForAKeyReplacesTheMeasurement)
{
    TBenchmarkValueList series(QStringLiteral("cpu"));
    EXPECT_EQ(series.Name(), QStringLiteral("CPU"));
    EXPECT_TRUE(series.AddValue(TBenchmarkValuePtr(new TIntegerBenchmarkValue(300, 1))));
    EXPECT_TRUE(series.AddValue(TBenchmarkValuePtr(new TIntegerBenchmarkValue(100, 2))));
    // False means that the key was already there: the measurement 1 becomes 9 and the count stays
    // at 2.
    EXPECT_FALSE(series.AddValue(TBenchmarkValuePtr(new TIntegerBenchmarkValue(300, 9))));
    ASSERT_EQ(series.Count(), 2);
    // Items are ordered by key and not by insertion, so 100 comes before 300.
    EXPECT_EQ(series.Items(0)->GetKey(), 100);
    EXPECT_EQ(series.Items(1)->Measurement, 9);
    // Contains compares keys; the measurement 0 differs from the stored 9.
    const TIntegerBenchmarkValue probe(300, 0);
    EXPECT_TRUE(series.Contains(&probe));
}

TEST(Benchmark, TheProcessWideInstanceLivesWithItsUnit)
{
    UnitList units;
    units.append({&BenchmarkUnit(), 1});
    // The instance exists only between initialize and finalize of its unit, so code running
    // outside that span gets a null pointer.
    EXPECT_EQ(GlobalBenchmark(), nullptr);
    units.initialize();
    ASSERT_NE(GlobalBenchmark(), nullptr);
    GlobalBenchmark()->AddValue(QStringLiteral("CPU"), TBenchmarkValuePtr(new TIntegerBenchmarkValue(1, 1)));
    units.finalize();
    EXPECT_EQ(GlobalBenchmark(), nullptr);
}
