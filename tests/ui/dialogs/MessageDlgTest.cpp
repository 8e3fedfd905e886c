/*
 * Exercises the dialogs built by CreateMessageDialog on a real, active parent window. The fixture
 * shows and activates that window first, each test then creates a dialog without naming a parent,
 * and the checks cover placement, button texts, the help button and the result code. The help test
 * puts a recording IHelpFile into the interface factory, so a click on the button can be followed
 * to the context number it delivers.
 */
#include "core/object/InterfaceFactoryInt.h"
#include "support/TestSupport.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/dialogs/MessageDlg.h"
#include "ui/shell/QtTranslations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace lumivox;

namespace {

class TRecordingHelp : public Implements<TInterfaceImp, IHelpFile> {
public:
    void ShowHelpContext(QWidget *, int contextId, const QString &) override { contexts << contextId; }
    void ShowHelpTopic(QWidget *, const QString &, const QString &) override {}
    QList<int> contexts;
};

class MessageDlgTest : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        window.setWindowTitle(QStringLiteral("Hauptfenster"));
        window.setGeometry(200, 150, 500, 400);
        window.show();
        window.activateWindow();
        // No test passes a parent to CreateMessageDialog, yet the dialog is expected to belong to
        // this window. It must therefore be active before a test body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
};

} // namespace

// A message dialog belongs to the window the user works in: it is modal to
// it and opens centred on it.
TEST_F(MessageDlgTest, TheDialogIsCentredOnAndModalToTheActiveWindow)
{
    const std::unique_ptr<QMessageBox> dialog = CreateMessageDialog(QStringLiteral("Frage?"), mtConfirmation, mbYes | mbNo);
    EXPECT_EQ(dialog->parentWidget(), &window);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QPoint offset = dialog->frameGeometry().center() - window.frameGeometry().center();
    // The distance is the sum of both offsets: 2 across and 2 down still passes, 3 across and 2
    // down does not. The small slack allows for rounding of the centres.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    dialog->done(mrNo);
}

// The standard buttons speak German, through Qt's own translations.
TEST_F(MessageDlgTest, StandardButtonsAreGerman)
{
    ASSERT_TRUE(InstallQtTranslations());
    const std::unique_ptr<QMessageBox> dialog =
        CreateMessageDialog(QStringLiteral("Speichern?"), mtConfirmation, mbYes | mbNo | mbCancel);
    // Qt marks a button's shortcut letter with an ampersand, so "&Ja" is compared as "Ja".
    auto text = [&](QMessageBox::StandardButton b) { return dialog->button(b)->text().remove(QLatin1Char('&')); };
    EXPECT_EQ(text(QMessageBox::Yes), QStringLiteral("Ja"));
    EXPECT_EQ(text(QMessageBox::No), QStringLiteral("Nein"));
    EXPECT_EQ(text(QMessageBox::Cancel), QStringLiteral("Abbrechen"));
}

// The help button opens the help at the dialog's context and leaves the
// dialog open for the answer.
TEST_F(MessageDlgTest, HelpOpensTheHelpAndKeepsTheDialogOpen)
{
    const Ref<TRecordingHelp> help = make<TRecordingHelp>();
    GetInterfaceFactory()->RegisterSingleton(IHelpFile::iid, Ref<IInterface>(static_cast<IHelpFile *>(help.get())),
                                             thisModuleHandle());
    const std::unique_ptr<QMessageBox> dialog = CreateMessageDialog(QStringLiteral("Hinweis"), mtInformation, mbOK | mbHelp);
    // The context is set on the finished dialog as a dynamic property, so it has to be looked up
    // later than creation for 4711 to arrive.
    dialog->setProperty("helpContext", 4711);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::mouseClick(dialog->button(QMessageBox::Help), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(help->contexts, QList<int>{4711});
    QTest::mouseClick(dialog->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(MessageDialogResult(*dialog), mrOk);
    GetInterfaceFactory()->Unregister(IHelpFile::iid);
}
