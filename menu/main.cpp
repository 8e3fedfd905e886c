#include "menu/LumivoxProgram.h"
#include "menu/MainForm.h"

#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashTest.h"
#include "platform/crash/FreezeDetector.h"
#include "programshell/CrashReportCustomization.h"

#include <QTimer>

int main(int argc, char **argv)
{
    using namespace lumivox::platform;
    // A crashed instance starts this program again as its crash dialog.
    if (IsCrashDialogInvocation(argc, argv)) return RunCrashDialogProcess(argc, argv, &lumivox::Assistant);
    InstallCrashReporter(argc, argv);
    CrashOnPurposeIfRequested(CrashTestStage::Early);
    const int rc = lumivox::RunLumivox(argc, argv, [](lumivox::Tfrm_Main &window) {
        StartFreezeDetection();
        CrashOnPurposeIfRequested(CrashTestStage::Started);
        // Once the window is shown and its first events are through.
        QTimer::singleShot(0, &window, [] { CrashOnPurposeIfRequested(CrashTestStage::Shown); });
    });
    StopFreezeDetection();
    return rc;
}
