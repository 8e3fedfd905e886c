#include "platform/ThreadTools.h"

#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace lumivox::platform {

void setCurrentThreadName(const char *name)
{
    char cut[16] = {};
    std::strncpy(cut, name, sizeof cut - 1);
    pthread_setname_np(pthread_self(), cut);
}

void setCurrentThreadIdlePriority()
{
    sched_param param{};
    param.sched_priority = 0;
    // Fails only where the scheduler is restricted; the thread then keeps
    // its normal priority, which changes timing but nothing else.
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
}

void setCurrentThreadNormalPriority()
{
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
}

} // namespace lumivox::platform
