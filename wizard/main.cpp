#include "core/object/Units.h"
#include "core/object/AfterInitialization.h"
#include "core/threads/MainThreadDispatcher.h"
#include "core/settings/ProgramProperties.h"
#include "core/threads/TimerManagerImp.h"
#include "core/threads/QtMainThreadDispatcher.h"
#include "ui/MainFormSkin.h"
#include "ui/PluginGlyphs.h"
#include "ui/QtTranslations.h"
#include "ui/RegisterBaseInterfaces.h"
#include "ui/TavoGlassIcons.h"
#include "ui/UiUnits.h"
#include "ui/web/LumivoxRegistrationUpdate.h"
#include "platform/browser/WebBrowser.h"
#include "project/CrashReportCustomization.h"
#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashTest.h"
#include "platform/crash/FreezeDetector.h"
#include "slideshow/SlideShowUnit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    using namespace lumivox::platform;
    // A crashed instance starts this program again as its crash dialog.
    if (IsCrashDialogInvocation(argc, argv)) return RunCrashDialogProcess(argc, argv, &lumivox::Assistant);
    InstallCrashReporter(argc, argv);
    CrashOnPurposeIfRequested(CrashTestStage::Early);

    // The browser engine of the HTML dialogs starts with their first page.
    lumivox::PrepareBrowserEngine();
    QApplication app(argc, argv);
    // Qt's own texts (standard buttons) in the programs' language.
    lumivox::InstallQtTranslations();
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    lumivox::UnitList units;
    units.append(lumivox::coreUnits());
    units.append(lumivox::uiUnits());
    units.append(lumivox::updateUnits());
    units.append({&lumivox::TavoGlassIconsUnit(), 1});
    units.append({&lumivox::PluginGlyphsUnit(), 1});
    units.append({&lumivox::SlideShowUnit(), 1});
    units.append({&lumivox::MainFormSkinUnit(), 1});
    units.append({&lumivox::BaseInterfacesUnit(), 1});
    units.append({&lumivox::CrashReportCustomizationUnit(), 1});
    units.initialize();
    StartFreezeDetection();
    CrashOnPurposeIfRequested(CrashTestStage::Started);
    lumivox::GetAfterInitialization()->RunList(true);
    // Settings changed while the program ran reach the user's hive at its end.
    lumivox::SaveProgramProperties();
    StopFreezeDetection();
    units.finalize();
    lumivox::WaitForTimerThreads();
    lumivox::setMainThreadDispatcher(nullptr);
    return 0;
}
