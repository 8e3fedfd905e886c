#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"
#include "graphics/RowBands.h"

#include "support/TestSupport.h"
#include "support/WaitUntil.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumivox;

namespace {

const char *const ProbeVariable = "LUMIVOX_ROW_BANDS_PROBE";

struct HelpersReset {
    int saved = RowBandHelpers();
    ~HelpersReset() { SetRowBandHelpers(saved); }
};

// Counts how often each row was computed.
struct RowCounts {
    std::vector<std::atomic<int>> rows;
    explicit RowCounts(int n) : rows(std::size_t(n)) {}
    static void work(void *self, int from, int to)
    {
        auto &counts = static_cast<RowCounts *>(self)->rows;
        for (int y = from; y < to; ++y) counts[std::size_t(y)].fetch_add(1, std::memory_order_relaxed);
    }
    bool eachOnce() const
    {
        for (const auto &c : rows)
            if (c.load() != 1) return false;
        return true;
    }
};

// Bands that finish only once a band has run on another thread than the
// first one: it proves that helpers take part. Waits at most a minute.
struct MeetAnotherThread {
    std::mutex mutex;
    std::condition_variable met;
    std::thread::id first;
    bool otherRan = false;
    static void work(void *self, int, int)
    {
        auto &m = *static_cast<MeetAnotherThread *>(self);
        std::unique_lock lock(m.mutex);
        if (m.first == std::thread::id()) m.first = std::this_thread::get_id();
        if (std::this_thread::get_id() != m.first) {
            m.otherRan = true;
            m.met.notify_all();
            return;
        }
        m.met.wait_for(lock, std::chrono::minutes(1), [&] { return m.otherRan; });
    }
};

// The child's wait status, or -1 (the child killed) when it has not ended
// within two minutes.
int waitWithDeadline(pid_t child)
{
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done != 0) return status;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

} // namespace

// Each row is computed exactly once, whatever the number of helpers, band
// size and row count, also while four threads run jobs at once (all but
// one of them then do their bands alone).
TEST(RowBands, EveryRowIsComputedOnceByConcurrentCallers)
{
    HelpersReset reset;
    struct Case {
        int helpers, rows, band;
    };
    const Case cases[] = {{0, 100, 7}, {1, 1, 4}, {3, 1000, 3}, {3, 997, 50}, {2, 64, 64}, {3, 5, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.helpers << " helpers, " << c.rows << " rows in bands of " << c.band);
        SetRowBandHelpers(c.helpers);
        std::vector<std::thread> callers;
        std::atomic<int> failures{0};
        test::SharedRounds rounds({{"caller 1", 25}, {"caller 2", 25}, {"caller 3", 25}, {"caller 4", 25}});
        for (std::size_t t = 0; t < 4; ++t)
            callers.emplace_back([&, t] {
                while (rounds.keepGoing()) {
                    RowCounts counts(c.rows);
                    RunRowBands(c.rows, c.band, &RowCounts::work, &counts);
                    if (!counts.eachOnce()) failures.fetch_add(1);
                    rounds.count(t);
                }
            });
        for (std::thread &t : callers) t.join();
        EXPECT_TRUE(rounds.allDone()) << rounds.report();
        EXPECT_EQ(failures.load(), 0);
    }
}

TEST(RowBands, HelpersTakeBands)
{
    HelpersReset reset;
    SetRowBandHelpers(1);
    MeetAnotherThread meet;
    RunRowBands(2, 1, &MeetAnotherThread::work, &meet);
    EXPECT_TRUE(meet.otherRan);
}

// A child forked after the helpers ran has none of them: it still computes
// every row, with helpers of its own. (It leaves with _exit: the parent's
// helpers' thread-local memory has no thread left in the child, which a
// leak check at exit would report.)
TEST(RowBands, AForkedChildComputesItsRowsWithHelpersOfItsOwn)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer starts no threads in a child forked from a threaded process";
#endif
    HelpersReset reset;
    // One helper, known to have run before the fork: a thread still being
    // started could hold a lock of the address sanitizer's runtime there.
    SetRowBandHelpers(1);
    MeetAnotherThread parent;
    RunRowBands(2, 1, &MeetAnotherThread::work, &parent);
    ASSERT_TRUE(parent.otherRan);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetRowBandHelpers(3);
        RowCounts counts(300);
        RunRowBands(300, 10, &RowCounts::work, &counts);
        MeetAnotherThread meet;
        RunRowBands(2, 1, &MeetAnotherThread::work, &meet);
        _exit(counts.eachOnce() && meet.otherRan ? 0 : 3);
    }
    const int status = waitWithDeadline(child);
    ASSERT_NE(status, -1) << "the child did not finish";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Runs in a child of the test below: the helpers have filtered a picture
// and wait for work when the test program ends.
TEST(RowBandsProbe, Child)
{
    if (qEnvironmentVariableIsEmpty(ProbeVariable)) GTEST_SKIP() << "runs as the child of the exit test";
    SetRowBandHelpers(3);
    MeetAnotherThread meet;
    RunRowBands(2, 1, &MeetAnotherThread::work, &meet);
    ASSERT_TRUE(meet.otherRan);
    TBitmap32 src;
    src.SetSize(1600, 1200);
    src.Clear(0xFF336699);
    SetResamplerKind(&src, 2);
    TBitmap32 dst;
    dst.SetSize(700, 500);
    src.DrawTo(&dst, dst.BoundsRect());
    EXPECT_EQ(dst.GetPixel(350, 250), 0xFF336699u);
}

// A program whose helpers are waiting for work ends when it returns from
// main, with its own exit code, and its leak check finds nothing. (The
// child is spawned, not forked, so that the test's own threads stay
// outside it.)
TEST(RowBands, AProgramEndsWhileItsHelpersWait)
{
    const std::string log = testing::TempDir() + "row-bands-child-" + std::to_string(getpid()) + ".log";
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back(std::string(ProbeVariable) + "=1");
    std::vector<char *> envp;
    for (std::string &e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=RowBandsProbe.Child";
    char *argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    const int status = waitWithDeadline(child);
    std::ifstream in(log);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    ASSERT_NE(status, -1) << "the child did not end\n" << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[       OK ] RowBandsProbe.Child"), std::string::npos) << output;
}
