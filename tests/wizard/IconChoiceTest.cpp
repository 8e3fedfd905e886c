// The icon the user chooses on the project page: previewed at its size
// through the picture budget, and a picture the budget refuses is told to
// the user in German and left in the log.
#include "WizardFormFixture.h"

#include "support/FileHelpers.h"
#include "support/PictureFixtures.h"
#include "support/WarningRecorder.h"
#include "ui/controls/FileNameEdit.h"
#include "wizard/LumivoxWizardProjectFrame.h"

#include <QLabel>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using IconChoiceTest = WizardFormFixture;

TEST_F(IconChoiceTest, ARefusedPictureIsToldToTheUserAndLogged)
{
    struct Case {
        const char *name;
        QByteArray data;
        std::int64_t width, height;
    };
    const Case cases[] = {
        {"riesig.png", onePalettePng(60000, 60000, qRgb(0, 0, 0), false), 60000, 60000},
        {"winzig.gif", budgetBreakingGif(), 65288, 2048},
    };
    open();
    auto *p = page<TLumivoxWizardProjectFrame>(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("art/") + QLatin1String(c.name));
        writeFile(file, c.data);
        messages.clear();
        WarningRecorder log;
        files.push_back(file);
        p->jvfIcon->ButtonClick();
        ASSERT_EQ(menu()->Icon, file);
        EXPECT_EQ(messages, QStringList{file + "\r\n\r\n"
                                        + QString::fromUtf8("Das Bild ist zu groß (%1 x %2 Pixel).").arg(c.width).arg(c.height)});
        const QString size = QStringLiteral("%1 x %2").arg(c.width).arg(c.height);
        EXPECT_EQ(log.containing({file, size}).size(), 1) << log.warnings().join('\n').toStdString();
        EXPECT_TRUE(p->imgIcon->pixmap().isNull());
    }

    // A picture of large dimensions within the limit is previewed at the
    // preview's size.
    const QString large = path("art/gross.png");
    writeFile(large, onePalettePng(6000, 6000, qRgb(0, 0, 200)));
    messages.clear();
    files.push_back(large);
    p->jvfIcon->ButtonClick();
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_FALSE(p->imgIcon->pixmap().isNull());
    EXPECT_EQ(p->imgIcon->pixmap().size(), p->imgIcon->size());
    EXPECT_EQ(p->imgIcon->pixmap().toImage().pixel(16, 16), qRgb(0, 0, 200));
}

} // namespace
