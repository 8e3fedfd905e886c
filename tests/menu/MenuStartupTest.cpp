/*
 * Checks the state that the menu program's start leaves behind: which services answer, what the
 * deferred start-up list does and which URL handlers the plugin factory creates. The fixture has
 * initialised the units before each test body, while RunMenuStartup is called by the one test that
 * needs it.
 */
#include "MenuFixture.h"

#include "menu/LumivoxURLPlugins.h"

#include "core/object/AfterInitialization.h"
#include "core/services/DirManagerInt.h"
#include "core/services/FolderManagerInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/threads/TimerManagerInt.h"
#include "ui/dialogs/DontShowAgainDialogInt.h"
#include "ui/images/ImageListInt.h"

#include <QDir>

using namespace lumivox;

namespace {

using MenuStartupTest = test::MenuProgramFixture;

// Shared with countRun, which is registered as a plain function and so cannot carry state of its
// own; the test sets it to zero first.
int runs = 0;
void countRun()
{
    ++runs;
}

} // namespace

TEST_F(MenuStartupTest, RegistersTheReducedServicesOnly)
{
    EXPECT_TRUE(tryGetInterface<ITimerManager>());
    EXPECT_TRUE(tryGetInterface<IGlobalImageList>());
    // Two requests giving one pointer show a singleton; the change notifier below gives a new
    // object per request.
    EXPECT_EQ(getInterface<ITimerManager>().get(), getInterface<ITimerManager>().get());
    EXPECT_NE(getInterface<IChangeNotifier>().get(), getInterface<IChangeNotifier>().get());
    // No folder history and no don't-show-again dialog in the menu program.
    EXPECT_THROW(getInterface<IFolderManager>(), Exception);
    // getInterface throws for a service that is not registered, whereas tryGetInterface returns an
    // empty reference.
    EXPECT_FALSE(tryGetInterface<IDontShowAgainDialog>());

    // Of the named folders only "BaseDir": the folder the program started in.
    const Ref<IDirManager> dirs = GetDirManager();
    // The name is matched without regard to letter case, and the folder comes back with a closing
    // slash.
    EXPECT_EQ(dirs->Dir("basedir", 0), QDir::currentPath() + "/");
    for (const char *name : {"HomeDir", "IconDir", "ProjectDir", "MenuDir", "DataDir"}) {
        SCOPED_TRACE(name);
        // A name without a folder gives an empty string, not an exception.
        EXPECT_EQ(dirs->Dir(name, 0), "");
    }
}

TEST_F(MenuStartupTest, StartupRunsTheAfterInitializationListOnce)
{
    runs = 0;
    GetAfterInitialization()->Add(&countRun);
    RunMenuStartup();
    EXPECT_EQ(runs, 1);
    // The icon-set loader ran: the toolbar's icons are in the store.
    const Ref<IImageList> store = as<IImageList>(getInterface<IGlobalImageList>());
    for (const char *name : {"ARROWLEFT", "ARROWRIGHT", "ARROWTOPRIGHT", "TOOLS", "INFOBLUE", "PRINT", "ABORT"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(store->IndexOf(name), 0);
    }
    // RunMenuStartup has already emptied the list, so this second run finds no entry and the count
    // stays at 1.
    GetAfterInitialization()->RunList(true);
    EXPECT_EQ(runs, 1) << "the entries were discarded";
}

TEST_F(MenuStartupTest, FactoryHandsOutFourNewHandlersInReverseRegistrationOrder)
{
    // The last handler registered comes first, so a change in the order of registration changes
    // this list.
    const char *expected[] = {"TExecuteURLPlugin", "TCommandPlugin", "TLumivoxURLPlugin", "TNVSURLPlugin"};
    const Ref<IInterfaceList> first = GetPluginInterfaceFactory()->GetCreatedInstances(IURLPlugin::iid);
    const Ref<IInterfaceList> second = GetPluginInterfaceFactory()->GetCreatedInstances(IURLPlugin::iid);
    ASSERT_EQ(first->Count(), 4);
    ASSERT_EQ(second->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Ref<IURLPlugin> a = query<IURLPlugin>(first->Get(i));
        const Ref<IURLPlugin> b = query<IURLPlugin>(second->Get(i));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(dynamic_cast<TObject *>(a.get())->className(), expected[i]);
        // Both lists are still held here, so differing addresses prove separate objects, not
        // memory used again.
        EXPECT_NE(a.get(), b.get());
    }
}

