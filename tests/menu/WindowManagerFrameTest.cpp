#include "MenuWindowSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <unistd.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

const char *const ProbeVariable = "LUMIVOX_FRAME_PROBE";

// Runs in a child of the test below, on a real X server with a window
// manager: the settings' size is that of the whole window, frame included.
using WindowManagerFrameProbe = MenuWindowFixture;
TEST_F(WindowManagerFrameProbe, Child)
{
    if (qEnvironmentVariableIsEmpty(ProbeVariable)) GTEST_SKIP() << "runs as the child of the window-manager test";
    writeFile(path("prog/AutoRun.inf"), "[Lumivox]\nTitle=Rahmen\nShowBorder=1\nCanResize=1\nWidth=500\nHeight=400\n");
    open(path("prog"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), WebTimeout));
    // The window manager frames the window after it appeared.
    const bool framed = QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }, WebTimeout);
    ASSERT_TRUE(framed) << "the window manager never framed the window";
    const QRect screen = window->screen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().size() == QSize(500, 400); }, WebTimeout));
    EXPECT_EQ(window->frameGeometry().size(), QSize(500, 400));
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
}

// An X server (Xvfb) with a window manager (twm) that frames windows, and
// the window shown there by a child of this test.
TEST(WindowManagerFrameTest, WidthAndHeightAreTheWholeFramedWindow)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString twm = QStandardPaths::findExecutable(QStringLiteral("twm"));
    if (xvfb.isEmpty() || twm.isEmpty()) GTEST_SKIP() << "needs Xvfb and twm (tools/lumivox-setup.sh installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A display number nobody uses.
    int display = 60 + int(getpid() % 200);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    const QString name = QStringLiteral(":%1").arg(display);
    QProcess server;
    server.start(xvfb, {name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    const auto stop = [](QProcess &p) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
    };
    const bool up = QTest::qWaitFor(
        [&] { return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); }, WebTimeout);
    if (!up) stop(server);
    ASSERT_TRUE(up) << "Xvfb did not start";

    // Windows are placed where the program asks, without asking the user.
    const QString rc = dir.filePath(QStringLiteral("twmrc"));
    // Its texts in the one font every X server has.
    writeFile(rc, "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\nTitleFont \"fixed\"\nResizeFont \"fixed\"\n"
                  "MenuFont \"fixed\"\nIconFont \"fixed\"\nIconManagerFont \"fixed\"\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.start(twm, {QStringLiteral("-f"), rc});
    ASSERT_TRUE(manager.waitForStarted());

    QProcess child;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WindowManagerFrameProbe.Child")});
    const bool ended = child.waitForStarted() && child.waitForFinished(3 * WebTimeout);
    if (!ended) child.kill(), child.waitForFinished();
    const QString log = QString::fromLocal8Bit(child.readAll());
    stop(manager);
    stop(server);
    ASSERT_TRUE(ended) << log.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[       OK ] WindowManagerFrameProbe.Child"))) << log.toStdString();
}

} // namespace
