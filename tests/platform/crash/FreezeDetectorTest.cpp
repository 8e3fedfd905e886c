#include "platform/crash/FreezeDetector.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace lumivox::platform {
namespace {

using namespace std::chrono_literals;

// Processes events until cond holds (or a generous deadline passes).
template <class F>
bool pumpUntil(F &&cond)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!cond() && std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(1ms);
    }
    return cond();
}

// Blocks the GUI thread (no events) until cond holds or the deadline passes.
template <class F>
bool blockUntil(F &&cond, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    return cond();
}

TEST(FreezeDetector, ReportsAGuiThreadBlockedPastTheThresholdOnce)
{
    std::atomic<int> fired{0};
    FreezeDetector detector(300ms, [&] { ++fired; }, 20ms);
    ASSERT_TRUE(pumpUntil([&] { return detector.beats() > 3; }));
    EXPECT_TRUE(blockUntil([&] { return fired.load() > 0; }, 30s));
    // Still the same freeze: no second report.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(fired.load(), 1);
    // Events flow again, so a later freeze is a new one.
    const long beats = detector.beats();
    ASSERT_TRUE(pumpUntil([&] { return detector.beats() > beats + 3; }));
    EXPECT_TRUE(blockUntil([&] { return fired.load() > 1; }, 30s));
}

TEST(FreezeDetector, AGuiThreadThatProcessesEventsIsNotFrozen)
{
    std::atomic<int> fired{0};
    FreezeDetector detector(300ms, [&] { ++fired; }, 20ms);
    const auto until = std::chrono::steady_clock::now() + 1200ms;
    pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(fired.load(), 0);
}

TEST(FreezeDetector, StaysQuietWhileTheGuiThreadWaitsInAModalDialog)
{
    std::atomic<int> fired{0};
    FreezeDetector detector(300ms, [&] { ++fired; }, 20ms);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(pumpUntil([&] { return detector.modalAtLastBeat(); }));
    EXPECT_FALSE(blockUntil([&] { return fired.load() > 0; }, 1500ms));
    dialog.close();
}

} // namespace
} // namespace lumivox::platform
