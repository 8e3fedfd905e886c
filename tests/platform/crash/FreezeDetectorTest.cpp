#include "platform/crash/FreezeDetector.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// The file dialog has just closed and the chosen file is opened at once: a
// FIFO without a writer blocks the open() until one comes. The last beat
// saw the modal dialog, yet the thread is blocked in a call, not waiting in it.
TEST(FreezeDetector, ReportsAGuiThreadBlockedInOpenRightAfterAModalDialog)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe.lvm")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::atomic<int> fired{0};
    FreezeDetector detector(300ms, [&] { ++fired; }, 20ms);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(pumpUntil([&] { return detector.modalAtLastBeat(); }));
    dialog.accept();
    // The writer comes once the freeze was reported, or after a deadline
    // that fails the test instead of hanging it.
    std::thread writer([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (fired.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
        const int w = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
        if (w >= 0) ::close(w);
    });
    const int r = ::open(fifo.constData(), O_RDONLY | O_CLOEXEC);
    writer.join();
    EXPECT_GE(r, 0);
    if (r >= 0) ::close(r);
    EXPECT_EQ(fired.load(), 1);
}

} // namespace
} // namespace lumivox::platform
