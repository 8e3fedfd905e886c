#include "menu/MenuUnits.h"

#include "core/MainThreadDispatcher.h"
#include "core/TimerManagerImp.h"
#include "platform/QtMainThreadDispatcher.h"

#include <QApplication>

// The menu program: registrations in link order, the icon set after
// initialization, then the main window and the message loop until the
// window closes, and the units unwound in reverse.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    lumivox::UnitList units;
    lumivox::AppendMenuProgramUnits(units);
    units.initialize();
    lumivox::RunMenuStartup();
    units.finalize();
    lumivox::WaitForTimerThreads();
    lumivox::setMainThreadDispatcher(nullptr);
    return 0;
}
