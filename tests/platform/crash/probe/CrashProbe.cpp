// A small program with the crash reporter, for the reporter's tests that
// need a process of their own: it crashes or freezes once its window would
// be shown (LUMIVOX_CRASH_TEST="shown-..."), and it is its own crash dialog.
// Its report file lies in the data folder, as the programs' reports do.
#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashTest.h"
#include "platform/crash/FreezeDetector.h"

#include <QApplication>
#include <QTimer>

namespace {

void probeSettings(lumivox::platform::CrashReportSettings &settings)
{
    settings.bugReportFile = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Velmorin/Lumivox/bugreport_probe.txt");
}

} // namespace

int main(int argc, char **argv)
{
    using namespace lumivox::platform;
    if (IsCrashDialogInvocation(argc, argv)) return RunCrashDialogProcess(argc, argv);
    InstallCrashReporter(argc, argv);
    RegisterCrashExceptionHandler(&probeSettings);
    QApplication app(argc, argv);
    StartFreezeDetection();
    QTimer::singleShot(0, &app, [] { CrashOnPurposeIfRequested(CrashTestStage::Shown); });
    // A probe that was asked for nothing ends by itself.
    QTimer::singleShot(60 * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    StopFreezeDetection();
    return code;
}
