/*
 * Tests message dialogs with a check box that silences them, and how their answers are remembered
 * per key. A hook stands in for the real dialog in most tests: it counts the calls, keeps the
 * request and replies with the tick and button the test has set. The remembered states live in one
 * global property object, which is checked through its stream bytes, its dialog interface and the
 * saved program settings. The last test removes the hook and operates a real message box.
 */
#include "core/object/AfterInitialization.h"
#include "core/settings/ProgramProperties.h"
#include "core/stream/Stream.h"
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/UiUnits.h"

#include "support/SettingsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The core and GUI units with the check-box dialog answered by a script.
class DontShowAgain : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        units_.append(uiUnits());
        units_.initialize();
        // The hook captures the fixture, so TearDown has to remove it before the fixture goes
        // away.
        SetDontShowAgainHook([this](const DontShowAgainRequest &request, bool &checked) {
            ++shown;
            last = request;
            // Read at the time of the call, so a test can change tick and answer between two
            // dialogs.
            checked = tick;
            return answer;
        });
    }
    void TearDown() override
    {
        SetDontShowAgainHook({});
        SettingsFixture::TearDown();
    }

    int shown = 0;
    DontShowAgainRequest last;
    bool tick = false;
    int answer = mrYes;
};

QByteArray bytesOf(TProperties &props)
{
    TMemoryStream stream;
    EXPECT_TRUE(props.SaveToStream(&stream, 0, 0));
    // Copies the bytes, since the stream's memory ends with this function.
    return QByteArray(static_cast<const char *>(stream.Memory()), qsizetype(stream.GetSize()));
}

} // namespace

TEST_F(DontShowAgain, TheStreamLayoutRoundTrips)
{
    TDontShowAgainDialogProperties *global = GetDontShowAgainDialog();
    ASSERT_NE(global, nullptr);
    global->SetSuppressed(QStringLiteral("Key"), true, QStringLiteral("ab"), mrNo);
    // Numbers are 32 bits wide with the low byte first. Chunk sizes include their own four bytes,
    // string lengths do not: the status has 4 + 1 + 4 + 4 + 2 = 15 bytes, its part 4 + 15 = 19,
    // and the list 4 + 4 + 7 + 19 = 34.
    const QByteArray expected = QByteArray::fromHex("22000000"   // the list's sub-chunk (34 bytes)
                                                    "01000000"   // Count
                                                    "03000000" "4b6579" // "Key"
                                                    "13000000"   // the status's part (19 bytes)
                                                    "0f000000"   // the status's sub-chunk (15 bytes)
                                                    "01"         // Suppressed
                                                    "07000000"   // ModalResult (mrNo)
                                                    "02000000" "6162"); // Message "ab"
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(bytesOf(*global).toHex(), expected.toHex());

    OwnedPtr<TDontShowAgainDialogProperties> copy(create<TDontShowAgainDialogProperties>());
    copy->GetStatus(QStringLiteral("Stale"), {}, false, 0); // (goes to the global list)
    TMemoryStream stream;
    stream.WriteBuffer(expected.constData(), std::int32_t(expected.size()));
    // Writing leaves the position at the end; loading has to start at the first byte.
    stream.SetPosition(0);
    ASSERT_TRUE(copy->LoadFromStream(&stream, 0, 0));
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_EQ(copy->Key(0), QStringLiteral("Key"));
    EXPECT_TRUE(copy->Status(0)->Suppressed);
    EXPECT_EQ(copy->Status(0)->ModalResult, int(mrNo));
    EXPECT_EQ(copy->Status(0)->Message, QStringLiteral("ab"));
    EXPECT_EQ(bytesOf(*copy), expected);

    // A count larger than the data ends with the data.
    QByteArray damaged = expected;
    // Byte 4 is the low byte of Count, right behind the list's size, so 127 entries are announced
    // while the data holds one.
    damaged[4] = char(0x7f);
    TMemoryStream bad;
    bad.WriteBuffer(damaged.constData(), std::int32_t(damaged.size()));
    bad.SetPosition(0);
    EXPECT_TRUE(copy->LoadFromStream(&bad, 0, 0));
    EXPECT_EQ(copy->Count(), 1);
}

TEST_F(DontShowAgain, ASilencedKeyAnswersItsRememberedResultWithoutShowing)
{
    const Ref<IDontShowAgainDialog> dlg(static_cast<IDontShowAgainDialog *>(GetDontShowAgainDialog()));
    tick = true;
    answer = mrYes;
    EXPECT_EQ(dlg->MessageDlg(QStringLiteral("Ask"), QStringLiteral("Weiter?"), mtConfirmation, mbYes | mbNo, 0, {},
                              false),
              int(mrYes));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(last.message, QStringLiteral("Weiter?"));
    EXPECT_EQ(last.checkCaption, QStringLiteral("&Diesen Dialog nicht mehr anzeigen"));

    // The scripted answer now differs from the remembered one, so mrYes can only come from memory.
    answer = mrNo;
    EXPECT_EQ(dlg->MessageDlg(QStringLiteral("ASK"), QStringLiteral("Weiter?"), mtConfirmation, mbYes | mbNo, 0, {},
                              false),
              int(mrYes)) << "keys differing in case share one status";
    EXPECT_EQ(shown, 1);

    // Reset shows again; an unticked box un-silences the key.
    tick = false;
    // The last argument, true, resets the silenced key. The message and the caption of the box are
    // new as well, to show that both are taken from this call.
    EXPECT_EQ(dlg->MessageDlg(QStringLiteral("Ask"), QStringLiteral("Nochmal?"), mtWarning, mbYes | mbNo, 0,
                              QStringLiteral("Nie wieder"), true),
              int(mrNo));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(last.checkCaption, QStringLiteral("Nie wieder"));
    // Asking with true as the initial state does not change a key that already exists.
    EXPECT_FALSE(dlg->IsSuppressed(QStringLiteral("ask"), {}, true, 0));
    EXPECT_EQ(GetDontShowAgainDialog()->GetStatus(QStringLiteral("Ask"), {}, false, 0)->Message,
              QStringLiteral("Nochmal?"));

    // The first IsSuppressed of a new key decides its initial state.
    EXPECT_TRUE(dlg->IsSuppressed(QStringLiteral("New"), QStringLiteral("Titel"), true, mrOk));
    // The script would answer mrNo, so mrOk comes from the state created one line above.
    EXPECT_EQ(dlg->MessageDlg(QStringLiteral("New"), QStringLiteral("x"), mtInformation, mbOK, 0, {}, false), int(mrOk));
    EXPECT_EQ(shown, 2);
}

TEST_F(DontShowAgain, TheAnswersAreSavedWithTheProgramSettings)
{
    GetAfterInitialization()->RunList(true);
    TProgramProperties *props = GetProgramProperties();
    TPropertiesListItem *item = props->FindItemByClass(TDontShowAgainDialogProperties::staticClass());
    ASSERT_NE(item, nullptr);
    // The settings list refers to the global object and must not delete it.
    EXPECT_FALSE(item->OwnsObject);
    EXPECT_EQ(item->Category, QStringLiteral("Grundeinstellungen"));
    GetDontShowAgainDialog()->SetSuppressed(QStringLiteral("Saved"), true, {}, mrCancel);
    ASSERT_TRUE(SaveProgramProperties());

    // Emptied so that the entry found afterwards can only have come from the saved settings. The
    // query passes false as initial state, which a lost entry would return.
    GetDontShowAgainDialog()->Clear();
    LoadProgramProperties();
    EXPECT_TRUE(GetDontShowAgainDialog()->IsSuppressed(QStringLiteral("saved"), {}, false, 0));
    QString names;
    GetDontShowAgainDialog()->EditorFrameClassNames(names);
    // The name is appended behind a line break, so even an empty string gains one at its start.
    EXPECT_EQ(names, QStringLiteral("\r\nTDontShowAgainDialogPropertyEditorFrame"));
}

TEST_F(DontShowAgain, TheRealDialogCarriesTheCheckBox)
{
    SetDontShowAgainHook({});
    bool sawBox = false;
    // Queued before MessageDlg blocks; it runs in the event loop of the modal dialog.
    QTimer::singleShot(0, [&sawBox] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QCheckBox *check = box->findChild<QCheckBox *>(QStringLiteral("DontShowAgainCheckbox"));
        ASSERT_NE(check, nullptr);
        sawBox = check->text() == QStringLiteral("&Diesen Dialog nicht mehr anzeigen");
        check->setChecked(true);
        box->button(QMessageBox::No)->click();
    });
    const int result = GetDontShowAgainDialog()->MessageDlg(QStringLiteral("Real"), QStringLiteral("Text"),
                                                            mtConfirmation, mbYes | mbNo, 0, {}, false);
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(result, int(mrNo));
    // Ticking the real box has to silence the key just as the scripted tick does.
    EXPECT_TRUE(GetDontShowAgainDialog()->IsSuppressed(QStringLiteral("Real"), {}, false, 0));
}
