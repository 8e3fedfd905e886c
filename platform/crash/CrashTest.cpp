#include "platform/crash/CrashTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <time.h>
#include <unistd.h>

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

// The GUI thread stops answering for good, in a call that a stack names.
__attribute__((noinline)) void CrashTestFreeze()
{
    // The frozen detector counts silence only once the event loop beat.
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (;;) {
        const timespec pause{1, 0};
        nanosleep(&pause, nullptr);
    }
}

// The request split into its stage prefixes and the kind of crash.
struct Request {
    bool early = false;
    bool shown = false;
    const char *kind = g_request;
};

Request parsedRequest()
{
    Request r;
    r.early = std::strncmp(r.kind, "early-", 6) == 0;
    if (r.early) r.kind += 6;
    r.shown = std::strncmp(r.kind, "shown-", 6) == 0;
    if (r.shown) r.kind += 6;
    return r;
}

// Waits until n processes arrived at phase (at most two minutes).
void waitAtBarrier(const char *phase)
{
    const QString spec = qEnvironmentVariable("LUMIVOX_CRASH_TEST_BARRIER");
    const qsizetype colon = spec.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return;
    const QDir dir(spec.left(colon));
    const int n = spec.mid(colon + 1).toInt();
    const QString name = QString::fromLatin1(phase) + QLatin1Char('.');
    const QString me = name + QString::number(getpid());
    QFile(dir.filePath(me)).open(QIODevice::WriteOnly);
    QElapsedTimer waiting;
    waiting.start();
    while (dir.entryList({name + QLatin1Char('*')}, QDir::Files).size() < n) {
        if (waiting.elapsed() > 120 * 1000) {
            QFile(dir.filePath(QStringLiteral("late.") + me)).open(QIODevice::WriteOnly);
            return;
        }
        const timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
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

void CrashTestDialogBarrier() { waitAtBarrier("dialog"); }

int CrashTestFrozenSeconds() { return std::strcmp(parsedRequest().kind, "freeze") == 0 ? 2 : 0; }

bool CrashHandlerFaultRequested() { return g_handlerFault; }

void CrashHandlerFaultForTest() { CrashTestNullWrite(); }

void CrashOnPurposeIfRequested(CrashTestStage stage)
{
    const auto [early, shown, kind] = parsedRequest();
    if (!*kind || early != (stage == CrashTestStage::Early) || shown != (stage == CrashTestStage::Shown)) return;
    waitAtBarrier("crash");
    if (!std::strcmp(kind, "null") || !std::strcmp(kind, "handler-fault")) CrashTestNullWrite();
    else if (!std::strcmp(kind, "abort")) std::abort();
    else if (!std::strcmp(kind, "exception")) CrashTestUncaughtException();
    else if (!std::strcmp(kind, "qfatal")) qFatal("Absichtlicher Absturz (Test)");
    else if (!std::strcmp(kind, "stop")) std::raise(SIGSTOP);
    else if (!std::strcmp(kind, "freeze")) CrashTestFreeze();
}

} // namespace lumivox::platform
