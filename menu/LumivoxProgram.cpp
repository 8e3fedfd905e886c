#include "menu/LumivoxProgram.h"

#include "menu/MainForm.h"
#include "menu/MenuUnits.h"

#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/TimerManagerImp.h"
#include "core/object/Units.h"
#include "core/threads/QtMainThreadDispatcher.h"
#include "platform/BrowserEngine.h"
#include "platform/browser/WebBrowser.h"

#include <QApplication>
#include <memory>

namespace lumivox {

int RunLumivox(int argc, char **argv, const std::function<void(Tfrm_Main &)> &onWindow)
{
    // The browser's "command" links, its language and its sandbox exist
    // only when said before the application object.
    PrepareBrowserEngine();
    RegisterBrowserSchemes();
    QApplication app(argc, argv);
    InstallGermanTranslations();
    // The engine starts first: its helper processes come up while the
    // program registers its units and builds its window, which then shows
    // the browser started here.
    StartBrowserEngine();
    setMainThreadDispatcher(&platform::qtMainThreadDispatcher());

    int rc = 0;
    {
        UnitList units;
        AppendMenuProgramUnits(units);
        units.initialize();
        RunMenuStartup();
        {
            auto window = std::make_unique<Tfrm_Main>();
            if (onWindow) onWindow(*window);
            window->show();
            rc = app.exec();
        }
        units.finalize();
    }
    DiscardStartedBrowser();
    WaitForTimerThreads();
    setMainThreadDispatcher(nullptr);
    return rc;
}

} // namespace lumivox
