#include "menu/LumivoxProgram.h"

#include "menu/MainForm.h"
#include "menu/MenuUnits.h"

#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/TimerManagerImp.h"
#include "core/object/Units.h"
#include "core/threads/QtMainThreadDispatcher.h"
#include "platform/browser/WebBrowser.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <memory>

namespace lumivox {

int RunLumivox(int argc, char **argv, const std::function<void(Tfrm_Main &)> &onWindow)
{
    // The browser's "command" links exist only when said before the
    // application object.
    RegisterBrowserSchemes();
    QApplication app(argc, argv);
    // Qt's own texts (standard buttons) in the programs' language.
    InstallQtTranslations();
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
    WaitForTimerThreads();
    setMainThreadDispatcher(nullptr);
    return rc;
}

} // namespace lumivox
