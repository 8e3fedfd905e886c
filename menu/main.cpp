#include "core/Units.h"
#include "core/AfterInitialization.h"
#include "core/MainThreadDispatcher.h"
#include "platform/QtMainThreadDispatcher.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    lumivox::UnitList units;
    units.append(lumivox::coreUnits());
    units.initialize();
    lumivox::GetAfterInitialization()->RunList(true);
    units.finalize();
    lumivox::setMainThreadDispatcher(nullptr);
    return 0;
}
