#include "core/MainThreadDispatcher.h"
#include "platform/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef LUMIVOX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

// Every test binary runs with a Qt application object on the main thread,
// so that work handed to the GUI thread has an event loop to run on. Tests
// above the core get a QApplication (offscreen in tests and CI).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never need a display, also when CTest lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TestApplication app(argc, argv);
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    const int rc = RUN_ALL_TESTS();
    lumivox::setMainThreadDispatcher(nullptr);
    return rc;
}
