#include "wizard/LumivoxWizardProgram.h"

#include "slideshow/EngineUnits.h"
#include "slideshow/editors/TransitionPropertyFrameUnit.h"
#include "slideshow/SlideShowUnit.h"

#include "wizard/AppStart.h"
#include "wizard/LogoForm.h"
#include "wizard/LumivoxWizardForm.h"

#include "core/base/ParameterParser.h"
#include "core/object/Units.h"
#include "core/settings/ProgramProperties.h"
#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/QtMainThreadDispatcher.h"
#include "core/threads/TimerManagerImp.h"
#include "platform/BrowserEngine.h"
#include "platform/Registry.h"
#include "platform/WarmUp.h"
#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashTest.h"
#include "platform/crash/FreezeDetector.h"
#include "programshell/CrashReportCustomization.h"
#include "ui/shell/BaseOutlookAppMainForm.h"
#include "ui/images/ImageListLoader.h"
#include "ui/shell/MainFormSkin.h"
#include "ui/images/PluginGlyphs.h"
#include "ui/shell/QtTranslations.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "ui/images/TavoGlassIcons.h"
#include "ui/UiUnits.h"
#include "ui/web/LumivoxRegistrationUpdate.h"

#include <QApplication>
#include <QTimer>
#include <QDir>
#include <memory>

namespace lumivox {

void AppendWizardUnits(UnitList &units)
{
    units.append(coreUnits());
    units.append(uiUnits());
    units.append(updateUnits());
    units.append({&TavoGlassIconsUnit(), 1});
    units.append({&PluginGlyphsUnit(), 1});
    units.append({&SlideShowUnit(), 1});
    units.append({&MainFormSkinUnit(), 1});
    units.append({&BaseInterfacesUnit(), 1});
    // The logo's picture, once its folder and name are known.
    units.append({&LogoPictureUnit(), 1});
    units.append(animationUnits());
    units.append({&TransitionPropertyFrameUnit(), 1});
    units.append({&CrashReportCustomizationUnit(), 1});
}

namespace {

std::unique_ptr<QWidget> createMainWindow()
{
    return std::make_unique<TLumivoxWizardForm>();
}

} // namespace

// A plain argument names a project to open (a double-click on a ".lvm").
void OpenProjectOfCommandLine(QWidget &window, const TParameterParser &commandLine)
{
    const QString file = commandLine.GetPlainParam(1);
    if (file.isEmpty()) return;
    if (auto *form = qobject_cast<TBaseOutlookAppMainForm *>(&window))
        form->OpenDocument(QDir::current().absoluteFilePath(file));
}

int RunLumivoxWizard(int argc, char **argv, const std::function<void(QWidget &)> &onWindow)
{
    using namespace platform;
    // A crashed instance starts this program again as its crash dialog.
    if (IsCrashDialogInvocation(argc, argv)) return RunCrashDialogProcess(argc, argv, &Assistant);
    InstallCrashReporter(argc, argv);
    CrashOnPurposeIfRequested(CrashTestStage::Early);

    // The browser engine of the HTML dialogs starts with their first page;
    // its library is loaded with them (ui/web/HTMLDialogs.h), not at start.
    PrepareBrowserEngine();
    // The connection to the user's settings and the font configuration
    // (until the main window first measures text) open while the program
    // sets itself up. The hive's thread starts first: the font
    // configuration's thread maps many files at once, which slows the
    // creation of another thread.
    const WarmUp userHive(&OpenUserHive);
    WarmUp fontConfig(&LoadFontConfiguration);
    QApplication app(argc, argv);
    // Qt's own texts (standard buttons) in the programs' language.
    InstallQtTranslations();
    setMainThreadDispatcher(&qtMainThreadDispatcher());

    int rc = 0;
    {
        UnitList units;
        AppendWizardUnits(units);
        // The window's icons are decoded with the icon set's scan (started by
        // its unit); later lists decode nothing ahead.
        DecodeAheadOfFirstWindow(TLumivoxWizardForm::StartImageNames());
        units.initialize();
        DecodeAheadOfFirstWindow({});
        StartFreezeDetection();
        CrashOnPurposeIfRequested(CrashTestStage::Started);
        StartApplication(false, true, true, true);
        {
            fontConfig.Wait();
            const std::unique_ptr<QWidget> window = createMainWindow();
            if (onWindow) onWindow(*window);
            window->show();
            // Once the window's first events (its showing and painting) are through.
            QTimer::singleShot(0, window.get(), [] { CrashOnPurposeIfRequested(CrashTestStage::Shown); });
            OpenProjectOfCommandLine(*window, Parameters());
            rc = app.exec();
        }
        // A logo still up when the main window closed goes with the program.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *logo = qobject_cast<TLogoForm *>(w)) delete logo;
        // Settings changed while the program ran reach the user's hive at
        // its end, under both keys the start reads.
        SaveProgramProperties();
        SaveStartSettings();
        StopFreezeDetection();
        units.finalize();
    }
    WaitForTimerThreads();
    setMainThreadDispatcher(nullptr);
    return rc;
}

} // namespace lumivox
