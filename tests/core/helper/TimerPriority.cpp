// Reports the scheduling of the timer manager's threads as a user without
// privileges sees it: started as root, it first drops to "nobody". Prints
// "poll <policy> fire <policy> disable <policy>" (policies as numbers: 0
// normal, 5 idle) and exits 0, or exits non-zero when it cannot run.
#include "core/threads/TimerManagerImp.h"
#include "../../support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

int currentPolicy()
{
    int policy = -1;
    sched_param param {};
    pthread_getschedparam(pthread_self(), &policy, &param);
    return policy;
}

} // namespace

int main()
{
    if (geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 || setresuid(Nobody, Nobody, Nobody) != 0)
            return 2;
    }
    using namespace lumivox;
    std::atomic<int> fired {-1}, disabled {-1};
    {
        Ref<TTimerManager> manager = make<TTimerManager>();
        Ref<ITimerItem> item = manager->AddTimer();
        item->SetSynchronized(false);
        item->SetInterval(1);
        item->SetOnTimer([&](const Ref<ITimerItem> &, std::uint64_t, const Ref<ITimerManager> &) { fired = currentPolicy(); });
        item->SetOnDisable([&](const Ref<ITimerItem> &) { disabled = currentPolicy(); });
        item->SetEnabled(true);
        // Within the time the test waits for this program.
        lumivox::test::waitUntil([&] { return fired >= 0 && disabled >= 0; }, lumivox::test::OtherSideDeadline / 2);
        manager->RemoveTimer(item);
    }
    WaitForTimerThreads();
    std::printf("fire %d disable %d\n", fired.load(), disabled.load());
    return fired >= 0 && disabled >= 0 ? 0 : 3;
}
