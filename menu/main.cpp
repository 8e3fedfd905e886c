#include "core/Units.h"
#include "core/AfterInitialization.h"
#include "core/MainThreadDispatcher.h"
#include "core/TimerManagerImp.h"
#include "platform/QtMainThreadDispatcher.h"
#include "ui/RegisterBaseInterfaces.h"
#include "ui/UiUnits.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    lumivox::UnitList units;
    units.append(lumivox::coreUnits());
    units.append(lumivox::uiUnits());
    units.append({&lumivox::MenuBaseInterfacesUnit(), 1});
    units.initialize();
    lumivox::GetAfterInitialization()->RunList(true);
    units.finalize();
    lumivox::WaitForTimerThreads();
    lumivox::setMainThreadDispatcher(nullptr);
    return 0;
}
