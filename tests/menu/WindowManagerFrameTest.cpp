#include "MenuWindowSupport.h"

#include <QMoveEvent>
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

// The frame as a window manager reports it: none until it has framed the
// window, then a title bar and borders, and none while the window is
// maximised (the manager draws a maximised window without borders).
class ManagedWindow : public Tfrm_Main {
public:
    using Tfrm_Main::Tfrm_Main;
    static constexpr QMargins Frame{6, 24, 6, 6};
    bool Framed = false;

protected:
    QMargins FrameMargins() const override
    {
        if (!Framed || (windowState() & Qt::WindowMaximized)) return {};
        return Frame;
    }
};

// Lets the window system's queued changes and what they set off run out.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

using WindowPlacementTest = MenuWindowFixture;

// Maximising changes the frame; the window must not answer that by placing
// itself again at the settings' size: a maximise, a restore and a second
// maximise each hold, and the restored window has the settings' size.
TEST_F(WindowPlacementTest, MaximiseRestoreAndMaximiseAgainEachHold)
{
    writeFile(path("prog/AutoRun.inf"), "[Lumivox]\nShowBorder=1\nCanResize=1\nWidth=500\nHeight=400\n");
    TParameterParser parameters(true);
    parameters.Parse();
    auto *managed = new ManagedWindow(path("prog"), parameters);
    window.reset(managed);
    managed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(managed, WebTimeout));

    // The window manager frames the window after it appeared and moves it.
    managed->Framed = true;
    QMoveEvent moved(managed->pos(), managed->pos());
    QCoreApplication::sendEvent(managed, &moved);
    settle();
    const QSize configured(500, 400);
    const QSize framing(ManagedWindow::Frame.left() + ManagedWindow::Frame.right(),
                        ManagedWindow::Frame.top() + ManagedWindow::Frame.bottom());
    ASSERT_EQ(managed->size() + framing, configured);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        managed->showMaximized();
        settle();
        EXPECT_TRUE(managed->isMaximized());
        const QSize maximised = managed->windowHandle()->geometry().size();
        EXPECT_GT(maximised.width(), configured.width());
        EXPECT_EQ(managed->size(), maximised) << "the window placed itself while maximised";

        managed->showNormal();
        settle();
        EXPECT_FALSE(managed->isMaximized());
        EXPECT_EQ(managed->size() + framing, configured);
    }
    managed->showMaximized();
    settle();
    EXPECT_TRUE(managed->isMaximized());
    EXPECT_GT(managed->size().width(), configured.width());
}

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

// Runs in a child of the second test below: maximised by the window
// manager, restored and maximised again, the window keeps each state, and
// restored it has the settings' size again.
TEST_F(WindowManagerFrameProbe, MaximiseChild)
{
    if (qEnvironmentVariableIsEmpty(ProbeVariable)) GTEST_SKIP() << "runs as the child of the window-manager test";
    writeFile(path("prog/AutoRun.inf"), "[Lumivox]\nTitle=Rahmen\nShowBorder=1\nCanResize=1\nWidth=500\nHeight=400\n");
    open(path("prog"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), WebTimeout));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().size() == QSize(500, 400); }, WebTimeout));
    const QSize available = window->screen()->availableGeometry().size();
    // Held means: the state reached and still there after the window
    // system's answers to it have all come in (a round trip to the server).
    const auto holds = [&](bool maximised) {
        const bool reached = QTest::qWaitFor(
            [&] {
                return window->isMaximized() == maximised
                       && (maximised ? window->frameGeometry().width() > 500
                                     : window->frameGeometry().size() == QSize(500, 400));
            },
            maximised ? 10000 : WebTimeout);
        QTest::qWait(1000);
        return reached && window->isMaximized() == maximised
               && (maximised ? window->frameGeometry().width() > 500 : window->frameGeometry().size() == QSize(500, 400));
    };
    window->showMaximized();
    if (!QTest::qWaitFor([&] { return window->frameGeometry().width() > 500; }, 10000))
        GTEST_SKIP() << "the window manager does not maximise windows";
    EXPECT_TRUE(holds(true)) << "first maximise";
    EXPECT_LE(window->frameGeometry().width(), available.width());
    window->showNormal();
    EXPECT_TRUE(holds(false)) << "restore";
    window->showMaximized();
    EXPECT_TRUE(holds(true)) << "second maximise";
}

// Starts an X server (Xvfb) with a window manager (twm) that frames
// windows, and runs the probe there in a child of the test. Answers the
// child's output; false when it could not be run.
bool runUnderWindowManager(const char *probe, QString &log)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString twm = QStandardPaths::findExecutable(QStringLiteral("twm"));
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());

    // A display number nobody uses.
    int display = 60 + int(getpid() % 200);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
        ++display;
    const QString name = QStringLiteral(":%1").arg(display);
    QProcess server;
    server.start(xvfb, {name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted()) return false;
    const auto stop = [](QProcess &p) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
    };
    const bool up = QTest::qWaitFor(
        [&] { return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); }, WebTimeout);
    if (!up) {
        stop(server);
        ADD_FAILURE() << "Xvfb did not start";
        return false;
    }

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
    if (!manager.waitForStarted()) {
        stop(server);
        return false;
    }

    QProcess child;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(probe)});
    const bool ended = child.waitForStarted() && child.waitForFinished(3 * WebTimeout);
    if (!ended) child.kill(), child.waitForFinished();
    log = QString::fromLocal8Bit(child.readAll());
    stop(manager);
    stop(server);
    EXPECT_TRUE(ended) << log.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << log.toStdString();
    return ended;
}

bool windowManagerAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("twm")).isEmpty();
}

TEST(WindowManagerFrameTest, WidthAndHeightAreTheWholeFramedWindow)
{
    if (!windowManagerAvailable()) GTEST_SKIP() << "needs Xvfb and twm (tools/lumivox-setup.sh installs them)";
    QString log;
    ASSERT_TRUE(runUnderWindowManager("WindowManagerFrameProbe.Child", log));
    EXPECT_TRUE(log.contains(QStringLiteral("[       OK ] WindowManagerFrameProbe.Child"))) << log.toStdString();
}

TEST(WindowManagerFrameTest, MaximiseRestoreAndMaximiseAgainHoldUnderAWindowManager)
{
    if (!windowManagerAvailable()) GTEST_SKIP() << "needs Xvfb and twm (tools/lumivox-setup.sh installs them)";
    QString log;
    ASSERT_TRUE(runUnderWindowManager("WindowManagerFrameProbe.MaximiseChild", log));
    if (log.contains(QStringLiteral("[  SKIPPED ] WindowManagerFrameProbe.MaximiseChild")))
        GTEST_SKIP() << "the window manager does not maximise windows";
    EXPECT_TRUE(log.contains(QStringLiteral("[       OK ] WindowManagerFrameProbe.MaximiseChild"))) << log.toStdString();
}

} // namespace
