#include "core/threads/Prefetch.h"

#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <thread>

using namespace lumivox;

// A result started for a key is taken once, for that key only, after its
// thread has finished it; a result nobody takes is waited for at Drop.
TEST(Prefetch, AResultIsTakenOnceForItsKeyAndDropWaitsForTheRest)
{
    TPrefetch<QString, int> prefetch;
    std::atomic<bool> slowDone{false};
    ASSERT_TRUE(prefetch.Start(QStringLiteral("a"), [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 1;
    }));
    ASSERT_TRUE(prefetch.Start(QStringLiteral("b"), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        slowDone = true;
        return 2;
    }));
    EXPECT_FALSE(prefetch.Take(QStringLiteral("c")).has_value());
    EXPECT_EQ(prefetch.Take(QStringLiteral("a")), 1);
    EXPECT_FALSE(prefetch.Take(QStringLiteral("a")).has_value()) << "taken already";
    prefetch.Drop();
    EXPECT_TRUE(slowDone);
    EXPECT_FALSE(prefetch.Take(QStringLiteral("b")).has_value()) << "dropped";
}

// A key started again while its result waits is not made a second time;
// once taken, it can be started anew.
TEST(Prefetch, AKeyStillPendingIsNotStartedAgain)
{
    TPrefetch<QString, int> prefetch;
    std::atomic<int> made{0};
    const auto make = [&] { return ++made; };
    ASSERT_TRUE(prefetch.Start(QStringLiteral("a"), make));
    ASSERT_TRUE(prefetch.Start(QStringLiteral("a"), make));
    EXPECT_EQ(prefetch.Take(QStringLiteral("a")), 1);
    EXPECT_FALSE(prefetch.Take(QStringLiteral("a")).has_value());
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(prefetch.Start(QStringLiteral("a"), make));
    EXPECT_EQ(prefetch.Take(QStringLiteral("a")), 2);
}
