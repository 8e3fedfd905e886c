/*
 * Tests the automatic update from its stored settings through the check itself to the menu
 * commands and the settings page. CheckForUpdates decides from the settings whether to ask the
 * test server, records the day and fires the notice. RunUpdateCheck and the menu command ask
 * regardless and leave the recorded day alone. The tests read the outcome from the live settings,
 * the server's request list and the recorded messages and opened targets. Those counts build up
 * within a test unless it clears them.
 */
#include "UpdateFixture.h"

#include "core/object/ClassRegistry.h"
#include "core/object/ModuleResources.h"
#include "core/object/Plugin.h"
#include "core/settings/ProgramProperties.h"
#include "core/stream/Stream.h"
#include "ui/controls/TavoSpinEdit.h"
#include "ui/web/AutoUpdatePropertiesEditorFrame.h"
#include "ui/web/UpdateMenuItemPlugins.h"
#include "ui/web/VelmorinRegistrationUpdate.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTranslator>
#include <cstring>

using namespace lumivox;
using namespace lumivox::test;

namespace {

TEST(AutoUpdateSettings, StoredBytesAndRoundTrip)
{
    // A LastCheck of -1 means that no check has been made yet.
    OwnedPtr<TAutoUpdateProperties> settings(create<TAutoUpdateProperties>());
    EXPECT_EQ(settings->LastCheck, -1);
    EXPECT_EQ(settings->IntervalDays, 1);
    EXPECT_TRUE(settings->AutoCheck);
    EXPECT_FALSE(settings->UpdateAvailable);
    settings->IntervalDays = 7;
    settings->AutoCheck = false;
    settings->LastCheck = 45999;
    settings->UpdateAvailable = true;

    TMemoryStream stream;
    ASSERT_TRUE(settings->SaveToStream(&stream, 0, 0));
    // Three sub-chunks, each after its 4-byte length: IntervalDays and
    // AutoCheck; LastCheck as a double; UpdateAvailable. TProperties itself
    // stores nothing.
    QByteArray expected;
    // Each length counts its own four bytes: 4 + 4 for the days + 1 for the flag = 9. The next two
    // chunks are 4 + 8 = 12 and 4 + 1 = 5, which makes 26 bytes in all. A change here would make
    // settings already stored unreadable or misread.
    expected += QByteArray::fromHex("09000000" "07000000" "00");
    double day = 45999;
    char dayBytes[8];
    std::memcpy(dayBytes, &day, 8);
    expected += QByteArray::fromHex("0C000000") + QByteArray(dayBytes, 8);
    expected += QByteArray::fromHex("05000000" "01");
    // The size has to match before the memory is compared, and the hex text makes a difference
    // readable in the failure message.
    ASSERT_EQ(stream.GetSize(), expected.size());
    EXPECT_EQ(QByteArray(static_cast<const char *>(stream.Memory()), int(stream.GetSize())).toHex(), expected.toHex());

    // The bytes written by TAutoUpdateProperties are read back into TVelmorinAutoUpdateProperties,
    // so both classes must agree on the layout.
    OwnedPtr<TVelmorinAutoUpdateProperties> loaded(create<TVelmorinAutoUpdateProperties>());
    // After saving, the stream stands behind the last byte, and loading from there would find
    // nothing.
    stream.SetPosition(0);
    ASSERT_TRUE(loaded->LoadFromStream(&stream, 0, 0));
    EXPECT_EQ(loaded->IntervalDays, 7);
    EXPECT_FALSE(loaded->AutoCheck);
    EXPECT_EQ(loaded->LastCheck, 45999);
    EXPECT_TRUE(loaded->UpdateAvailable);
}

TEST(AutoUpdateSettings, DueTestWithTheClock)
{
    // Fixes today at 46000 for the table. The hook stays in force until it is replaced, so the
    // empty one after the loop has to bring back the real clock before TodayAsDays is tested.
    SetTodayHook([] { return 46000.0; });
    // A check is due when at least interval days have passed: 46000 - 45994 = 6 is too few for 7,
    // while 46000 - 45993 = 7 is enough. A last check of -1 is due with either interval.
    struct Case {
        double lastCheck;
        int interval;
        bool due;
    } cases[] = {
        {-1, 1, true}, {46000, 1, false}, {45999, 1, true}, {45994, 7, false},
        {45993, 7, true}, {-1, 7, true},  {46000, 7, false},
        // A last check after today (a clock set wrong once) never blocks the checks.
        {46005, 1, true}, {46000.5, 7, true}, {46001, 99, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastCheck << " / " << c.interval);
        OwnedPtr<TAutoUpdateProperties> s(create<TAutoUpdateProperties>());
        s->LastCheck = c.lastCheck;
        s->IntervalDays = c.interval;
        EXPECT_EQ(IsDue(*s), c.due);
    }
    SetTodayHook({});
    // The real clock counts days since 1899-12-30.
    EXPECT_EQ(TodayAsDays(), double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
}

// settings() gives the program's own object, not a copy, so a test that writes to it changes what
// the service reads on its next call. It requires the settings to be registered already.
class AutoUpdateTest : public UpdateFixture {
protected:
    TAutoUpdateProperties &settings() { return *GetAutoUpdateSettings(); }
    Ref<IRegistrationUpdate> service() { return GetRegistrationUpdate(); }
    int requestCount() { return int(server.requests().size()); }
};

TEST_F(AutoUpdateTest, UnitsRegisterTheSettingsTheServiceAndThePage)
{
    ASSERT_NE(GetAutoUpdateSettings(), nullptr);
    // The list must hold the object under the derived class, and own it.
    TPropertiesListItem *item = GetProgramProperties()->FindItemByClass(TVelmorinAutoUpdateProperties::staticClass());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Category, BasicSettingsCategory());
    EXPECT_TRUE(item->OwnsObject);
    ASSERT_TRUE(service());
    EXPECT_EQ(query<IRegistrationUpdate>(service())->GetUpdateAvailable(), false);

    const TPropertyEditorFrameClass *page = GetAutoUpdateSettings()->FirstEditorFrameClass();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), "Autom. Update");
    // The page class found by its name in the class registry must be the very one the settings
    // hand out.
    EXPECT_EQ(GetClass("TAutoUpdatePropertiesEditorFrame"), page);

    // Adds both commands to the program's plug-in list. They are taken out again at the end, so
    // that later tests do not find them there.
    service()->RegisterMenuItems();
    const TPluginClass *update = Plugins()->FindByName("TVelmorinUpdateOnlineMenuItemPlugin");
    const TPluginClass *buy = Plugins()->FindByName("TBuyPluginsMenuItemPlugin");
    ASSERT_NE(update, nullptr);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(update->Caption(), "Produkt aktualisieren");
    EXPECT_EQ(buy->Caption(), "Zusätzliche Plug-ins ...");
    EXPECT_EQ(static_cast<const TMenuItemPluginClass *>(update)->AnchorItemName(), "HelpUpdateAnchor");
    // The small glyph is a bitmap resource of the library.
    TModuleResource glyph;
    EXPECT_TRUE(FindModuleResource(update->module(), "BITMAP", "UpdateIcon", glyph));
    Plugins()->Unregister(*update);
    Plugins()->Unregister(*buy);
}

// The request count runs on through the whole test, so a step that leaves it unchanged proves that
// nothing was asked.
TEST_F(AutoUpdateTest, AutomaticCheckRecordsTheDayWhateverTheOutcome)
{
    int notices = 0;
    service()->SetOnUpdateAvailable([&](TObject *) { ++notices; });

    // Never checked: the first start asks, finds nothing, records today.
    server.setAnswer(R"({"UpdateAvailable":false})");
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 1);
    EXPECT_EQ(settings().LastCheck, Today);
    EXPECT_FALSE(settings().UpdateAvailable);

    // Checked today: not again.
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 1);

    // A service that fails still counts as a check.
    settings().LastCheck = -1;
    setService(QStringLiteral("/status/500/x"));
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 2);
    EXPECT_EQ(settings().LastCheck, Today);
    EXPECT_FALSE(settings().UpdateAvailable);
    EXPECT_EQ(notices, 0);
    // An automatic check that fails must not bother the user, so there is neither a notice nor a
    // message.
    EXPECT_TRUE(messages.empty());

    // Seven days: six days ago is not due, seven days ago is.
    setService(QStringLiteral("/WebServices/UpdateService.aspx"));
    server.setAnswer(R"({"UpdateAvailable":true,"DownloadUrl":"http://dl.example/s"})");
    settings().IntervalDays = 7;
    settings().LastCheck = Today - 6;
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 2);
    settings().LastCheck = Today - 7;
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 3);
    EXPECT_TRUE(settings().UpdateAvailable);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(service()->GetUpdateAvailable());
    // Lumivox only announces the update: nothing is opened.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.empty());

    // A known update is announced at every start without a request.
    settings().LastCheck = -1;
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 3);
    EXPECT_EQ(notices, 2);
}

TEST_F(AutoUpdateTest, AutoCheckOffAsksOnlyWhenForced)
{
    settings().AutoCheck = false;
    server.setAnswer(R"({"UpdateAvailable":false})");
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(requestCount(), 0);
    // A check that did not take place must not leave a date behind.
    EXPECT_EQ(settings().LastCheck, -1);
    service()->CheckForUpdates(true, false);
    EXPECT_EQ(requestCount(), 1);
    // Forced also when not due.
    service()->CheckForUpdates(true, false);
    EXPECT_EQ(requestCount(), 2);

    // A stored update still fires the notice.
    int notices = 0;
    service()->SetOnUpdateAvailable([&](TObject *) { ++notices; });
    // UpdateAvailable alone is enough here: AutoCheck stops the request but not the announcement
    // of what is already known.
    settings().UpdateAvailable = true;
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(requestCount(), 2);
}

TEST_F(AutoUpdateTest, TheButtonLeavesLastCheckAndTakesTheOutcome)
{
    settings().LastCheck = Today - 3;
    // The stored update is out of date, and the answer false has to replace it.
    settings().UpdateAvailable = true;
    server.setAnswer(R"({"UpdateAvailable":false})");
    // The argument reaches the server as manualCheck. Unlike the automatic check, this one shows a
    // message when there is no update.
    service()->RunUpdateCheck(1);
    EXPECT_EQ(settings().LastCheck, Today - 3);
    EXPECT_FALSE(settings().UpdateAvailable);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(server.requests().size(), 1);
    // The blank after the value is the one before the protocol version in the request line, so the
    // parameter is the last one and its value exactly 1.
    EXPECT_TRUE(server.requests()[0].contains("&manualCheck=1 "));

    // The menu command asks with manualCheck=0 and opens the download.
    server.setAnswer(R"({"UpdateAvailable":true,"DownloadUrl":"https://dl.example/s"})");
    messages.clear();
    TVelmorinUpdateOnlineMenuItemPlugin command;
    // When an update exists, the command opens the DownloadUrl of the answer unchanged and shows
    // no message.
    EXPECT_TRUE(command.Execute());
    EXPECT_TRUE(server.requests().last().contains("&manualCheck=0 "));
    EXPECT_TRUE(settings().UpdateAvailable);
    EXPECT_EQ(settings().LastCheck, Today - 3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, "https://dl.example/s");
    EXPECT_TRUE(messages.empty());
}

// A check found an update; the settings, shared by every 2.x version, go
// with it to the next start.
TEST_F(AutoUpdateTest, AnUpdateInstalledMeanwhileIsNoLongerAnnounced)
{
    server.setAnswer(R"({"UpdateAvailable":true,"DownloadUrl":"https://dl.example/s"})");
    // The forced check stores the running version next to the flag. Assign has to copy both,
    // because the flag alone cannot tell whether the update has been installed since.
    service()->CheckForUpdates(true, false);
    ASSERT_TRUE(settings().UpdateAvailable);
    EXPECT_EQ(settings().UpdateFoundBy, GetApplicationInfo()->GetFullVersion());
    // The finder travels with the settings.
    OwnedPtr<TVelmorinAutoUpdateProperties> copy(create<TVelmorinAutoUpdateProperties>());
    copy->Assign(&settings());
    EXPECT_TRUE(copy->UpdateAvailable);
    EXPECT_EQ(copy->UpdateFoundBy, QStringLiteral("2.1.03"));

    // The running version is 2.1.03. An update found by an older version is taken as installed and
    // the flag is cleared, while in the other cases, including an unknown finder, the flag stays
    // and the notice fires.
    struct Case {
        const char *foundBy; // "" = a writer that did not record it
        bool announced;
    } cases[] = {
        {"2.1.02", false}, // found by an older version: this one is the update
        {"2.0.99", false},
        {"2.1.03", true},  // found by this very version
        {"2.2.01", true},  // found by a newer one: this one is older than the update
        {"", true},
    };
    int notices = 0;
    service()->SetOnUpdateAvailable([&](TObject *) { ++notices; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.foundBy);
        notices = 0;
        server.clearRequests();
        settings().UpdateAvailable = true;
        settings().UpdateFoundBy = QString::fromLatin1(c.foundBy);
        // Recording today rules out a request, so each outcome follows from the stored flag and
        // version alone.
        settings().LastCheck = Today;
        service()->CheckForUpdates(false, false);
        EXPECT_EQ(notices, c.announced ? 1 : 0);
        EXPECT_EQ(settings().UpdateAvailable, c.announced);
        EXPECT_EQ(query<IRegistrationUpdate>(service())->GetUpdateAvailable(), c.announced);
        EXPECT_TRUE(server.requests().isEmpty()) << "checked today already";
    }

    // Once the check is due, the new version asks again; no update is known.
    server.setAnswer(R"({"UpdateAvailable":false})");
    settings().UpdateAvailable = true;
    settings().UpdateFoundBy = QStringLiteral("2.1.02");
    // One day is the default interval, so the check is due. The older finder clears the flag
    // first, otherwise the known update would be announced without asking.
    settings().LastCheck = Today - 1;
    notices = 0;
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(settings().UpdateAvailable);
    // The finder is emptied together with the flag, as it has no meaning without an update.
    EXPECT_TRUE(settings().UpdateFoundBy.isEmpty());
}

TEST_F(AutoUpdateTest, ALastCheckInTheFutureDoesNotStopTheAutomaticCheck)
{
    server.setAnswer(R"({"UpdateAvailable":false})");
    // The date in the future is replaced by today. From then on the normal interval counts again,
    // so the second call sends nothing.
    settings().LastCheck = Today + 400;
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(settings().LastCheck, Today);
    service()->CheckForUpdates(false, false);
    EXPECT_EQ(server.requests().size(), 1) << "checked today";
}

TEST_F(AutoUpdateTest, PluginsPageCarriesProductVersionAndLanguage)
{
    TBuyPluginsMenuItemPlugin buy;
    EXPECT_TRUE(buy.Execute());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, "http://www.velmorin.de/plugins.aspx?app=Lumivox&version=2.1.03&lang=1031");
    // The language the program runs in.
    RunningEnglish english;
    // Without the language switch the second address would still carry 1031, so a failed switch
    // ends the test here.
    ASSERT_TRUE(english.switched);
    EXPECT_TRUE(buy.Execute());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].target, "http://www.velmorin.de/plugins.aspx?app=Lumivox&version=2.1.03&lang=1033");
}

TEST_F(AutoUpdateTest, SettingsPageEditsTheTwoFields)
{
    OwnedPtr<TVelmorinAutoUpdateProperties> copy(create<TVelmorinAutoUpdateProperties>());
    copy->AutoCheck = false;
    copy->IntervalDays = 5;
    TAutoUpdatePropertiesEditorFrame page;
    int changes = 0;
    // The handler is set before the properties, so a change reported while the page is being
    // filled would be counted.
    page.OnChange = [&](TPropertyEditorFrame *) { ++changes; };
    page.SetProperties(copy.get());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(page.AutoCheckUpdatesCheck->isChecked());
    EXPECT_EQ(page.CheckIntervalEdit->GetValue(), 5);
    EXPECT_FALSE(page.AutoUpdatePanel->isEnabled());
    // The edit field is disabled through its panel, since Qt counts a child of a disabled widget
    // as disabled.
    EXPECT_FALSE(page.CheckIntervalEdit->isEnabled());
    EXPECT_EQ(page.CheckIntervalEdit->GetMinValue(), 1);
    EXPECT_EQ(page.CheckIntervalEdit->GetMaxValue(), 99);
    // The three controls of the panel stand in one row, left to right.
    EXPECT_LT(page.lbl_CheckEvery->geometry().right(), page.CheckIntervalEdit->x());
    EXPECT_LT(page.CheckIntervalEdit->geometry().right(), page.lbl_Days->x());

    page.show();
    // A click, unlike setting the properties, is a change by the user: it writes to the copy at
    // once and is reported once.
    page.AutoCheckUpdatesCheck->click();
    EXPECT_TRUE(copy->AutoCheck);
    EXPECT_TRUE(page.AutoUpdatePanel->isEnabled());
    EXPECT_TRUE(page.CheckIntervalEdit->isEnabled());
    EXPECT_EQ(changes, 1);

    page.CheckIntervalEdit->setFocus();
    // With the old 5 selected, the typed digits replace it instead of being added to it.
    page.CheckIntervalEdit->selectAll();
    QTest::keyClicks(page.CheckIntervalEdit, "14");
    QTest::keyClick(page.CheckIntervalEdit, Qt::Key_Return);
    EXPECT_EQ(copy->IntervalDays, 14);
    // Two digits and Return add just one change, so the value 1 on the way to 14 is not reported
    // separately.
    EXPECT_EQ(changes, 2);
}

TEST_F(AutoUpdateTest, SettingsPageSpeaksTheLanguageSwitchedTo)
{
    TAutoUpdatePropertiesEditorFrame page;
    page.show();
    EXPECT_EQ(page.lbl_CheckEvery->text(), QStringLiteral("Updateprüfung alle:"));

    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/LumivoxWizard.ENU.lng")));
    QCoreApplication::installTranslator(&english);
    // Qt posts the language change to the top-level widgets, so the labels get their new texts
    // only when events are processed. GetCaption is static and looks its text up when it is
    // called.
    QCoreApplication::processEvents();
    EXPECT_EQ(TAutoUpdatePropertiesEditorFrame::GetCaption(), QStringLiteral("Autom. update"));
    EXPECT_EQ(page.AutoCheckUpdatesCheck->text(), QStringLiteral("Enable automatic update check"));
    EXPECT_EQ(page.lbl_CheckEvery->text(), QStringLiteral("Check for updates every:"));
    EXPECT_EQ(page.lbl_Days->text(), QStringLiteral("days"));
    // The row follows the new lengths of its labels.
    EXPECT_LT(page.lbl_CheckEvery->geometry().right(), page.CheckIntervalEdit->x());
    EXPECT_LT(page.CheckIntervalEdit->geometry().right(), page.lbl_Days->x());

    // The page must go back to German as well, which again takes a pass of the event loop.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.lbl_Days->text(), QStringLiteral("Tage"));
}

} // namespace
