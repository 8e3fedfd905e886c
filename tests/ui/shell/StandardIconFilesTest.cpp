/*
 * Compares the icons built by StandardIconFromFiles with those of Qt's Fusion style, size by size
 * and pixel by pixel, then checks which plug-ins a shown main window pulls into the process. The
 * second test reads the memory map of the whole process, so its result depends on what ran before
 * it, and it skips itself when a plug-in is already there.
 */
#include "ui/shell/StandardIconFiles.h"
#include "ui/controls/TranslateableShortcuts.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

#include <memory>

using namespace lumivox;

namespace {

bool imageFormatPluginMapped()
{
    // Linux lists the path of each mapped library here, and Qt keeps these plug-ins in a directory
    // called imageformats. A map that cannot be opened gives false, the same as no plug-in.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

// The icons have the sizes and the pixels of Qt's common style, in both
// layout directions.
TEST(StandardIconFromFiles, SameIconsAsQtsStyle)
{
    const std::unique_ptr<QStyle> qtStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(qtStyle);
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOpenButton};
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QStyleOption option;
        option.direction = direction;
        for (const QStyle::StandardPixmap pixmap : pixmaps) {
            SCOPED_TRACE(testing::Message() << int(pixmap) << " direction " << int(direction));
            const QIcon want = qtStyle->standardIcon(pixmap, &option);
            const QIcon got = StandardIconFromFiles(pixmap, &option);
            ASSERT_FALSE(got.isNull());
            // The loop below walks only the sizes of want, so a surplus size in got would show up
            // nowhere else.
            ASSERT_EQ(got.availableSizes(), want.availableSizes());
            for (const QSize size : want.availableSizes()) {
                // QImage treats images of different formats as unequal, so both sides are brought
                // to one format first.
                const QImage a = got.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
                const QImage b = want.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
                EXPECT_EQ(a, b) << size.width() << "x" << size.height();
            }
        }
    }
    EXPECT_TRUE(StandardIconFromFiles(QStyle::SP_MessageBoxWarning, nullptr).isNull());
}

// A window with a menu bar and a tool bar under the program's style loads
// none of Qt's image-format plug-ins (each with its libraries).
TEST(StandardIconFromFiles, MenuAndToolBarsLoadNoImagePlugin)
{
    // A mapped plug-in would make the last check fail whatever this window does.
    if (imageFormatPluginMapped()) GTEST_SKIP() << "an earlier test of this process loaded them";
    InstallTranslatedShortcuts();
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datei"));
    QToolBar *bar = window.addToolBar(QStringLiteral("Werkzeuge"));
    bar->addAction(QStringLiteral("Öffnen"));
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
    window.resize(120, 80); // narrow enough for the extension buttons
    window.show();
    // Renders the window into a pixmap, so the bars are laid out and painted before the map is
    // read again.
    window.grab();
    EXPECT_FALSE(open.isNull());
    EXPECT_FALSE(imageFormatPluginMapped());
}
