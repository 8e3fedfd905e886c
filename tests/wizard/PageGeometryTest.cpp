// Every control of every page of the main window is fully visible at the
// window's size and overlaps no other, in German and in English.
#include "WizardFormFixture.h"

#include "support/WidgetGeometry.h"
#include "wizard/LumivoxWizardExportFrame.h"
#include "wizard/LumivoxWizardProjectFrame.h"
#include "wizard/LumivoxWizardVisualizationFrame.h"

#include <QTranslator>

using namespace lumivox;
using namespace lumivox::test;

namespace {

class PageGeometry : public WizardFormFixture {};

} // namespace

TEST_F(PageGeometry, EveryControlOfEveryPageIsVisibleAndAloneInGermanAndEnglish)
{
    open();
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/LumivoxWizard.ENU.lng")));
    struct Uninstall {
        QTranslator *t;
        ~Uninstall() { QCoreApplication::removeTranslator(t); }
    } uninstall{&english};

    for (const char *language : {"Deutsch", "English"}) {
        SCOPED_TRACE(language);
        if (QByteArray(language) == "English") {
            QCoreApplication::installTranslator(&english);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(form->width(), 793);
        for (int index = 0; index < 3; ++index) {
            switch (index) {
            case 0: this->page<TLumivoxWizardProjectFrame>(0); break;
            case 1: this->page<TLumivoxWizardVisualizationFrame>(1); break;
            default: this->page<TLumivoxWizardExportFrame>(2); break;
            }
            // Queued alignments (the resolution frame's edits) and a page
            // made anew for the language settle first.
            QTest::qWait(100);
            QWidget *page = form->CurrentPage();
            ASSERT_TRUE(page);
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_TRUE(page->parentWidget()->rect().contains(page->geometry()));
            const QStringList faults = GeometryFaults(page);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}
