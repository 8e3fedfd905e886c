#include "core/MainThreadDispatcher.h"
#include "platform/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test binary runs with a Qt application object on the main thread,
// so that work handed to the GUI thread has an event loop to run on.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    const int rc = RUN_ALL_TESTS();
    lumivox::setMainThreadDispatcher(nullptr);
    return rc;
}
