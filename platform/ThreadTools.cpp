/*
 * Thin wrappers over pthread calls, each acting on the calling thread alone.
 */
#include "platform/ThreadTools.h"

#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>

namespace lumivox::platform {

void setCurrentThreadName(const char *name)
{
    char cut[16] = {};
    // Copies at most 15 characters, so the last byte stays zero; pthread_setname_np rejects longer
    // names.
    std::strncpy(cut, name, sizeof cut - 1);
    pthread_setname_np(pthread_self(), cut);
}

bool setCurrentThreadIdlePriority()
{
    sched_param param{};
    param.sched_priority = 0;
    const int rc = pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    // pthread functions return the error number instead of setting errno.
    if (rc != 0) errno = rc;
    return rc == 0;
}

bool currentThreadHasNormalPriority()
{
    int policy = -1;
    sched_param param{};
    return pthread_getschedparam(pthread_self(), &policy, &param) == 0 && policy == SCHED_OTHER;
}

} // namespace lumivox::platform
