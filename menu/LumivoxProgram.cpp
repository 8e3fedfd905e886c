#include "LumivoxProgram.h"

#include "LumivoxURLPlugins.h"
#include "MainForm.h"
#include "MenuIcons.h"

#include "core/AfterInitialization.h"
#include "core/MainThreadDispatcher.h"
#include "core/TimerManagerImp.h"
#include "core/Units.h"
#include "platform/QtMainThreadDispatcher.h"
#include "platform/browser/WebBrowser.h"
#include "ui/RegisterBaseInterfaces.h"
#include "ui/UiUnits.h"

#include <QApplication>
#include <memory>

namespace lumivox {

namespace {

void initURLPlugins() { RegisterLumivoxURLPlugins(); }
void finalizeURLPlugins() {}

const UnitEntry urlPluginsUnit{"LumivoxURLPlugins", &initURLPlugins, &finalizeURLPlugins};

} // namespace

int RunLumivox(int argc, char **argv, const std::function<void(Tfrm_Main &)> &onWindow)
{
    // The browser's "command" links exist only when said before the
    // application object.
    RegisterBrowserSchemes();
    QApplication app(argc, argv);
    setMainThreadDispatcher(&platform::qtMainThreadDispatcher());

    int rc = 0;
    {
        UnitList units;
        units.append(coreUnits());
        units.append(uiUnits());
        units.append({&MenuIconsUnit(), 1});
        units.append({&urlPluginsUnit, 1});
        units.append({&MenuBaseInterfacesUnit(), 1});
        units.initialize();

        GetAfterInitialization()->Add(&LoadMenuIcons);
        GetAfterInitialization()->RunList(true);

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
