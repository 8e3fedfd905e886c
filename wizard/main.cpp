#include "core/Units.h"
#include "core/AfterInitialization.h"
#include "core/MainThreadDispatcher.h"
#include "core/ProgramProperties.h"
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
    units.append({&lumivox::BaseInterfacesUnit(), 1});
    units.initialize();
    lumivox::GetAfterInitialization()->RunList(true);
    // Settings changed while the program ran reach the user's hive at its end.
    lumivox::SaveProgramProperties();
    units.finalize();
    lumivox::WaitForTimerThreads();
    lumivox::setMainThreadDispatcher(nullptr);
    return 0;
}
