/*
 * Checks that a message box raised inside a TDeferredMessageBoxes scope answers IDOK at once and
 * reaches the hook only when posted events are delivered, in the order raised.
 */
#include "ui/dialogs/MessageBox.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

using namespace lumivox;

TEST(MessageBoxTest, DeferredBoxesAreShownFromTheEventLoopInTheirOrder)
{
    QStringList shown;
    SetMessageBoxHook([&](const MessageBoxRequest &r) {
        shown << r.text + QLatin1Char('/') + r.caption;
        return int(IDNO);
    });
    {
        TDeferredMessageBoxes outer;
        {
            TDeferredMessageBoxes inner;
            // Leaving the inner scope must not show this box, since the outer scope is still open.
            EXPECT_EQ(ShowMessageBox(QStringLiteral("eins"), QStringLiteral("A"), MB_YESNO), IDOK);
        }
        EXPECT_EQ(ShowMessageBox(QStringLiteral("zwei")), IDOK);
        EXPECT_TRUE(shown.isEmpty());
    }
    // Outside every scope a box is shown at once again.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("drei")), IDNO);
    EXPECT_EQ(shown, QStringList{"drei/"});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown, (QStringList{"drei/", "eins/A", "zwei/"}));
    SetMessageBoxHook({});
}
