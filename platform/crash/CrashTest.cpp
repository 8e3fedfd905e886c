#include "platform/crash/CrashTest.h"

#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace lumivox::platform {

namespace {

char g_request[32];
bool g_handlerFault = false;

// Not instrumented: the sanitizers would stop at the null pointer before
// the fault that is to be reported.
__attribute__((noinline, no_sanitize("undefined", "address"))) void CrashTestNullWrite()
{
    volatile int *volatile target = nullptr;
    *target = 42;
}

__attribute__((noinline)) void CrashTestUncaughtException()
{
    throw std::runtime_error("Absichtlicher Absturz (Test)");
}

} // namespace

void ReadCrashTestRequest()
{
    const char *v = std::getenv("LUMIVOX_CRASH_TEST");
    g_request[0] = 0;
    if (v) {
        std::strncpy(g_request, v, sizeof g_request - 1);
        g_request[sizeof g_request - 1] = 0;
    }
    g_handlerFault = std::strcmp(g_request, "handler-fault") == 0;
}

bool CrashHandlerFaultRequested() { return g_handlerFault; }

void CrashHandlerFaultForTest() { CrashTestNullWrite(); }

void CrashOnPurposeIfRequested(CrashTestStage stage)
{
    const char *kind = g_request;
    const bool early = std::strncmp(kind, "early-", 6) == 0;
    if (early) kind += 6;
    const bool shown = std::strncmp(kind, "shown-", 6) == 0;
    if (shown) kind += 6;
    if (!*kind || early != (stage == CrashTestStage::Early) || shown != (stage == CrashTestStage::Shown)) return;
    if (!std::strcmp(kind, "null") || !std::strcmp(kind, "handler-fault")) CrashTestNullWrite();
    else if (!std::strcmp(kind, "abort")) std::abort();
    else if (!std::strcmp(kind, "exception")) CrashTestUncaughtException();
    else if (!std::strcmp(kind, "qfatal")) qFatal("Absichtlicher Absturz (Test)");
    else if (!std::strcmp(kind, "stop")) std::raise(SIGSTOP);
}

} // namespace lumivox::platform
