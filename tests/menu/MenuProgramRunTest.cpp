#include "BrowserTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// The sample disc of the build tree started as the README says, with a
// start page that closes the menu once the engine shows it: the program
// ends by itself only when its browser works.
TEST(MenuProgramRunTest, TheSampleDiscStartsForRootWithoutAnySwitchOfTheEngine)
{
    if (geteuid() != 0) GTEST_SKIP() << "the engine's refusal concerns root only";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("schliessen.html"));
    lumivox::test::writeFile(page, "<html><body><script>location.href = 'command:CLOSE';</script></body></html>");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The engine's libraries keep caches until the process ends.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:new_delete_type_mismatch=0"));
    QProcess menu;
    menu.setProcessEnvironment(env);
    menu.setProcessChannelMode(QProcess::SeparateChannels);
    menu.start(QStringLiteral(LUMIVOX_SAMPLE_DISC "/Start"), {page});
    ASSERT_TRUE(menu.waitForStarted());
    const bool ended = menu.waitForFinished(lumivox::test::WebTimeout);
    if (!ended) {
        menu.kill();
        menu.waitForFinished();
    }
    const QString log = QString::fromLocal8Bit(menu.readAllStandardError());
    ASSERT_TRUE(ended) << "the menu never closed itself:\n" << log.toStdString();
    EXPECT_EQ(menu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(menu.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("sandbox"))) << "a warning names what was switched off:\n"
                                                         << log.toStdString();
}

} // namespace
