#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef LUMIVOX_TEST_WEB
#include "platform/BrowserEngine.h"
#include "platform/browser/WebBrowser.h"

// The web engine's own code (not built with the sanitizers) frees some
// objects through a base without a virtual destructor and keeps caches
// until the process ends; neither is a fault of ours, so the sanitizers
// of the web tests leave those to the engine.
extern "C" __attribute__((visibility("default"))) const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" __attribute__((visibility("default"))) const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n";
}
#endif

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
#ifdef LUMIVOX_TEST_WEB
    // The browser's URL schemes and language exist only when set before the
    // application object, as the menu program does.
    lumivox::PrepareBrowserEngine();
    lumivox::RegisterBrowserSchemes();
#endif
    TestApplication app(argc, argv);
#ifdef LUMIVOX_TEST_WEB
    lumivox::InstallGermanTranslations();
#endif
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    const int rc = RUN_ALL_TESTS();
    lumivox::setMainThreadDispatcher(nullptr);
    return rc;
}
