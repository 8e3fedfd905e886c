#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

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
// The engine's threads copy strings through libstdc++'s out-of-line
// assignment, ordered by the engine's own lock-free hand-overs, which the
// thread sanitizer cannot see. Those copies show no frame but the
// sanitizer's and libstdc++'s (the engine is not instrumented), the same
// frames as a copy of ours, so no suppression can tell the two apart: it is
// made only in the programs that run the engine, and every other test
// program reports its string races.
extern "C" __attribute__((visibility("default"))) const char *__tsan_default_suppressions()
{
    return "race:std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >::_M_assign\n";
}
#endif

#ifdef LUMIVOX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

namespace {

// Each test process (CTest runs one per test) gets folders of its own for
// everything that the user's processes would otherwise share: the settings
// hive, the data and cache of the programs and of the web engine, the
// runtime folder with its locks and the temporary folder with the user's
// "lumivox-<uid>". Suites of two build trees, and the tests of one suite,
// then run side by side without meeting; the programs a test starts
// inherit the test's folders. A test that needs a folder of its own still
// sets it itself.
// A test program that a test starts as its child (a probe) keeps the
// folders its parent test chose for it.
constexpr char IsolatedMark[] = "LUMIVOX_TEST_OWN_FOLDERS";

void isolateUserFolders(QTemporaryDir &root)
{
    if (!root.isValid()) return;
    qputenv(IsolatedMark, QFile::encodeName(root.path()));
    // Tests that run a child as another user reach their files below the
    // temporary folder: it is open to all as the system's is, the others are
    // the user's alone (the runtime folder has to be).
    const struct {
        const char *variable;
        const char *folder;
        mode_t mode;
    } folders[] = {{"XDG_CONFIG_HOME", "config", 0700}, {"XDG_DATA_HOME", "data", 0700},
                   {"XDG_CACHE_HOME", "cache", 0700},   {"XDG_STATE_HOME", "state", 0700},
                   {"XDG_RUNTIME_DIR", "runtime", 0700}, {"TMPDIR", "tmp", 01777}};
    const QByteArray base = QFile::encodeName(root.path());
    if (::chmod(base.constData(), 0755) != 0) return;
    for (const auto &f : folders) {
        const QByteArray path = base + '/' + f.folder;
        if (::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), f.mode) == 0) qputenv(f.variable, path);
    }
}

} // namespace

// Every test binary runs with a Qt application object on the main thread,
// so that work handed to the GUI thread has an event loop to run on. Tests
// above the core get a QApplication (offscreen in tests and CI).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QTemporaryDir> userFolders;
    if (!qEnvironmentVariableIsSet(IsolatedMark)) {
        userFolders = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumivox-test-XXXXXX"));
        isolateUserFolders(*userFolders);
    }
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
