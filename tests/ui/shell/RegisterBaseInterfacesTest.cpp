/*
 * Starts a program's units with one of two registration units, then asks the interface factory, on
 * behalf of this module, which services it hands out. The authoring registration must supply every
 * interface listed here, while the menu registration must leave two of them out. Both are also
 * judged by the named folders they put into the directory manager. A test has to call start before
 * its first lookup, since the registration unit takes effect when the units are initialized.
 */
#include "core/object/ChangeNotifier.h"
#include "core/services/DirManagerInt.h"
#include "core/services/ErrorCounterInt.h"
#include "core/base/FileTools.h"
#include "core/services/FolderManagerInt.h"
#include "core/base/GUIDListInt.h"
#include "core/threads/ProgressInt.h"
#include "core/stream/StreamInt.h"
#include "core/threads/TimerManagerImp.h"
#include "core/stream/VQFStreamInt.h"
#include "graphics/Bitmap32Int.h"
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/images/ImageListInt.h"
#include "ui/controls/NotifyHintInt.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "ui/UiUnits.h"

#include "support/SettingsFixture.h"

#include <QDir>
#include <QStandardPaths>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Expected from both programs. These nine, the three shared singletons and the two authoring
// interfaces make up the fourteen services.
const Guid Creators[] = {IMemoryStream::iid, IResourceStream::iid, IVQFStream::iid,  IChangeNotifier::iid,
                         IGUIDList::iid,     IErrorCounter::iid,   IProgress::iid,   IBitmap32::iid,
                         INotifyHint::iid};
const Guid CommonSingletons[] = {IDirManager::iid, ITimerManager::iid, IGlobalImageList::iid};
// The menu program must answer null for these two, so moving an entry into another list changes
// what both programs are expected to offer.
const Guid AuthoringOnly[] = {IFolderManager::iid, IDontShowAgainDialog::iid};

// A program's start-up: core units, GUI units and one registration unit.
class Registration : public SettingsFixture {
protected:
    void start(const UnitEntry &registration)
    {
        // The GUI units go in ahead of the registration unit, matching the start-up order of a
        // program.
        units_.append(uiUnits());
        units_.append({&registration, 1});
        units_.initialize();
    }
    void TearDown() override
    {
        // The fixture is torn down first; the wait for timer threads then holds the test back
        // until they are done.
        SettingsFixture::TearDown();
        WaitForTimerThreads();
    }
    static Ref<IInterface> get(const Guid &iid)
    {
        // An interface without a provider comes back as null, which the checks for absent services
        // rely on.
        return GetInterfaceFactory()->TryGetFromModule(iid, thisModuleHandle());
    }
};

} // namespace

TEST_F(Registration, TheAuthoringProgramHasAllFourteenServices)
{
    start(BaseInterfacesUnit());
    for (const Guid &iid : Creators) EXPECT_TRUE(get(iid)) << iid.toString().toStdString();
    for (const Guid &iid : CommonSingletons) EXPECT_TRUE(get(iid)) << iid.toString().toStdString();
    for (const Guid &iid : AuthoringOnly) EXPECT_TRUE(get(iid)) << iid.toString().toStdString();

    // Both references live until the comparison ends, so the second object cannot reuse the
    // address of a freed first one.
    EXPECT_NE(get(IChangeNotifier::iid), get(IChangeNotifier::iid)) << "a new notifier per request";
    EXPECT_EQ(get(ITimerManager::iid), get(ITimerManager::iid)) << "one timer manager";
    // The two pointers come by different interface types, so object identity is compared instead
    // of raw addresses.
    EXPECT_TRUE(sameObject(get(IDontShowAgainDialog::iid).get(),
                           static_cast<IDontShowAgainDialog *>(GetDontShowAgainDialog())));

    const Ref<IDirManager> dirs = GetDirManager();
    const QString home = GetProgramDataFolder();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(dirs->Dir(QStringLiteral("HomeDir")), home);
    // The subfolder is appended directly, so home must already end in a slash.
    EXPECT_EQ(dirs->Dir(QStringLiteral("IconDir")), home + QStringLiteral("Icons/"));
    // Projects are the user's: the documents folder, not the program's.
    EXPECT_EQ(dirs->Dir(QStringLiteral("ProjectDir")),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/'));
    // Written in lower case on purpose: folder names are found regardless of case.
    EXPECT_EQ(dirs->Dir(QStringLiteral("menudir")), home + QStringLiteral("Menu/"));
    EXPECT_EQ(dirs->Dir(QStringLiteral("DataDir")), home + QStringLiteral("DataDir/"));
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir")), QDir::currentPath() + QLatin1Char('/'));
    // Entries without owner: every module sees them.
    EXPECT_EQ(dirs->Dir(QStringLiteral("HomeDir"), 0x1234), home);
}

TEST_F(Registration, TheMenuProgramHasNoFolderHistoryNoDontShowAgainAndOnlyBaseDir)
{
    start(MenuBaseInterfacesUnit());
    for (const Guid &iid : Creators) EXPECT_TRUE(get(iid)) << iid.toString().toStdString();
    for (const Guid &iid : CommonSingletons) EXPECT_TRUE(get(iid)) << iid.toString().toStdString();
    for (const Guid &iid : AuthoringOnly) EXPECT_FALSE(get(iid)) << iid.toString().toStdString();
    EXPECT_NE(GetDontShowAgainDialog(), nullptr) << "the settings object exists all the same";

    const Ref<IDirManager> dirs = GetDirManager();
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), 0), QDir::currentPath() + QLatin1Char('/'));
    // An unregistered name yields an empty string.
    for (const char *name : {"HomeDir", "IconDir", "ProjectDir", "MenuDir", "DataDir"})
        EXPECT_EQ(dirs->Dir(QString::fromLatin1(name)), QString()) << name;
    // The main window later sets the page folder for its own module.
    dirs->SetDir(QStringLiteral("BASEDIR"), QStringLiteral("/pages"), thisModuleHandle());
    // This module's entry now wins over the ownerless one and has gained a trailing slash,
    // "/pages" becoming "/pages/". Asking with owner 0 still gives the current directory.
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir")), QStringLiteral("/pages/"));
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), 0), QDir::currentPath() + QLatin1Char('/'));
}

TEST_F(Registration, ARepeatedRegistrationKeepsTheFirstProviders)
{
    start(BaseInterfacesUnit());
    // Keeping these references alive means an equal pointer later proves the same provider, not a
    // new one at a recycled address.
    const Ref<IInterface> timers = get(ITimerManager::iid);
    const Ref<IInterface> dirs = get(IDirManager::iid);
    RegisterBaseInterfaces();
    EXPECT_EQ(get(ITimerManager::iid), timers);
    EXPECT_EQ(get(IDirManager::iid), dirs);
}
