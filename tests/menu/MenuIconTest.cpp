// The menu program's own icon from the settings: read at the sizes the
// window system shows it at, within the picture budget; one the budget
// refuses leaves the program's icon and a line in the log.
#include "MenuWindowSupport.h"

#include "support/PictureFixtures.h"
#include "support/WarningRecorder.h"

#include <QApplication>
#include <QIcon>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The window icon belongs to the application and outlives the window, so the fixture saves it and
// puts it back; otherwise one test's icon would be seen by the next.
class MenuIconTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        previous_ = QApplication::windowIcon();
        // Starting from a null icon gives both tests a known state: whatever is found later was
        // set by the window, and a null icon means that nothing was set.
        QApplication::setWindowIcon(QIcon());
    }
    void TearDown() override
    {
        QApplication::setWindowIcon(previous_);
        MenuWindowFixture::TearDown();
    }

    QIcon previous_;
};

TEST_F(MenuIconTest, AnIconOfLargeDimensionsIsReadAtTheWindowsSizesOnly)
{
    writeFile(path("prog/AutoRun.inf"), "[AutoRun]\nicon=gross.png\n");
    writeFile(path("prog/gross.png"), onePalettePng(8000, 8000, qRgb(0, 0, 200)));
    open(path("prog"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), WebTimeout));
    EXPECT_EQ(window->IconFile(), path("prog/gross.png"));

    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // The picture is 8000 pixels wide, so a held size above 128 would mean that the large picture
    // itself was kept.
    for (const QSize &s : sizes) EXPECT_LE(s.width(), 128) << "held at " << s.width() << " x " << s.height();
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().pixel(16, 16), qRgb(0, 0, 200));
}

TEST_F(MenuIconTest, AnIconTheBudgetRefusesIsLoggedAndLeavesTheProgramsIcon)
{
    writeFile(path("prog/AutoRun.inf"), "[AutoRun]\nicon=riesig.png\n");
    writeFile(path("prog/riesig.png"), onePalettePng(60000, 60000, qRgb(0, 0, 0), false));
    // Must exist before the window is opened, so that a warning raised while the settings are read
    // is recorded too.
    WarningRecorder log;
    open(path("prog"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), WebTimeout));
    EXPECT_TRUE(window->IconFile().isEmpty());
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    // One warning has to hold both the path and the dimensions; a second one for the same file
    // would fail as well.
    EXPECT_EQ(log.containing({path("prog/riesig.png"), QStringLiteral("60000 x 60000")}).size(), 1)
        << log.warnings().join('\n').toStdString();
}

} // namespace
