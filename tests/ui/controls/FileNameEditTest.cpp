/*
 * Checks a file name edit from both ends: how its filter string turns into the dialog's name
 * filters, and how its button carries a chosen file back into the text. A hook set with
 * SetFileDialogHook gets the prepared dialog and returns the result code in place of a user. The
 * hook must therefore be set before the button is triggered.
 */
#include "ui/controls/FileNameEdit.h"
#include "ui/dialogs/WrappedFileDialog.h"

#include <QAction>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivox;

TEST(FileNameEdit, FiltersBecomeTheDialogsNameFilters)
{
    struct Case {
        const char *filter;
        QStringList expected;
    };
    // Bars split the filter into pairs of description and masks. Masks the description already
    // shows are not added a second time, and a description without masks yields nothing.
    const Case cases[] = {
        {"Icons (*.ico)|*.ico", {"Icons (*.ico)"}},
        {"Bilder|*.png;*.jpg|Alle (*.*)|*.*", {"Bilder (*.png *.jpg)", "Alle (*.*)"}},
        {"", {}},
        {"ohne Maske", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(TFileNameEdit::NameFilters(QString::fromUtf8(c.filter)), c.expected);
    }
}

TEST(FileNameEdit, TheButtonTakesTheChosenFileAndACancelledDialogChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFileNameEdit edit;
    edit.Filter = QStringLiteral("Icons (*.ico)|*.ico");
    edit.InitialDir = dir.path();
    QStringList changes;
    QObject::connect(&edit, &QLineEdit::textChanged, [&](const QString &t) { changes << t; });

    QString openedIn;
    QStringList filters;
    SetFileDialogHook([&](QFileDialog &d) {
        openedIn = d.directory().absolutePath();
        filters = d.nameFilters();
        d.selectFile(dir.path() + QStringLiteral("/menu.ico"));
        return int(QDialog::Accepted);
    });
    edit.Button()->trigger();
    EXPECT_EQ(openedIn, dir.path());
    EXPECT_EQ(filters, QStringList{"Icons (*.ico)"});
    EXPECT_EQ(edit.FileName(), dir.path() + QStringLiteral("/menu.ico"));
    EXPECT_EQ(changes.size(), 1);

    // The new hook also drops the first one, which holds references to this test's locals.
    SetFileDialogHook([](QFileDialog &) { return int(QDialog::Rejected); });
    edit.Button()->trigger();
    EXPECT_EQ(edit.FileName(), dir.path() + QStringLiteral("/menu.ico"));
    EXPECT_EQ(changes.size(), 1);
    SetFileDialogHook({});
}
