/*
 * Runs the program's plug-in manager against small modules built for these tests and checks what
 * loading, failing, reloading and unloading leave behind. Helpers copy or link the modules into a
 * temporary folder, and the modules log the calls they get to a file that the fixture reads back,
 * so the order of calls is compared as a list. After a load the tests ask the interface factories
 * and the class registry for what the module registered; after an unload they check that it is
 * gone and the file no longer mapped. Manager, factories, registry and settings outlive a single
 * test, so the fixture unloads the modules at the end and a test that moves the program folder
 * puts it back. Further tests cover the folder scan, the list of known files, the stored settings
 * and the folder lookups.
 */
#include "core/object/ClassRegistry.h"
#include "core/object/InterfaceFactoryImp.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/plugins/ExternalPluginProperties.h"
#include "core/settings/ProgramProperties.h"
#include "core/stream/Stream.h"

#include "plugin/TestPluginService.h"
#include "support/FileHelpers.h"
#include "support/SettingsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Each macro has to expand to a string literal, as QStringLiteral takes nothing else. The
// libraries are copied before use; the package is also loaded from where it lies.
const QString RecorderV1 = QStringLiteral(LUMIVOX_TEST_PLUGIN);
const QString RecorderV2 = QStringLiteral(LUMIVOX_TEST_PLUGIN_V2);
const QString FailingPlugin = QStringLiteral(LUMIVOX_FAILING_PLUGIN);
const QString TestPackage = QStringLiteral(LUMIVOX_TEST_PACKAGE);

// The lookups under this id expect to find nothing, so it must equal the id that the failing
// library registers; with a different id they would pass without proving anything.
const Guid FailingService = "{3F0C2A61-8B14-4E7D-9C55-6A1E0B7D2F10}"_guid;

// Puts a copy of source at target through a new file, as an installer
// replaces a module (a file still mapped is never written to).
void install(const QString &source, const QString &target)
{
    // Lets callers name targets in folders that do not exist yet, such as plugins/sub.
    QDir().mkpath(QFileInfo(target).path());
    const QString part = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a file left at this name would make the copy fail.
    QFile::remove(part);
    ASSERT_TRUE(QFile::copy(source, part)) << source.toStdString();
    // rename() swaps the directory entry in one step, also when the target exists, which
    // QFile::rename refuses. A module still mapped from the old file keeps its old contents.
    ASSERT_EQ(::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()), 0);
}

// The target need not exist: the tests for dangling links rely on that. The link itself must be
// new, as QFile::link does not replace one.
void symlinkTo(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

// Whether a file is mapped into this process.
bool isMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    // A plain substring search is enough: for a file that was replaced while mapped, the kernel
    // writes the old path followed by a "(deleted)" mark, and that still matches.
    return maps.readAll().contains(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
}

// Returns 0 for an object without the test interface. The two builds of the recorder library
// answer 1 and 2, so the number tells which code is running.
int versionOf(const Ref<IInterface> &obj)
{
    const Ref<ITestPluginService> service = query<ITestPluginService>(obj);
    return service ? service->Version() : 0;
}

// GoogleTest builds a new fixture for each test, so folder and log start empty, while the manager
// is the one the program uses and carries its list from test to test unless it is emptied.
class ExternalPluginsTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(dir_.isValid());
        log_ = dir_.filePath(QStringLiteral("calls.log"));
        // The modules find the log through this variable, so it is set before a test can load one.
        logScope_ = std::make_unique<EnvScope>(PluginLogVariable, QFile::encodeName(log_));
        manager_ = ExternalPluginManager();
        ASSERT_NE(manager_, nullptr);
    }
    // GoogleTest calls this even if SetUp stopped at a failed assertion, so neither the manager
    // nor the log scope can be taken for granted here.
    void TearDown() override
    {
        // Every module goes before the units end, so that the units' end
        // never runs into a test's module.
        if (ExternalPluginManager()) ExternalPluginManager()->UnloadAll();
        // The unloading above still logs calls, so the variable has to stand until it is done. The
        // base class comes last, in reverse order of SetUp.
        logScope_.reset();
        SettingsFixture::TearDown();
    }

    QString path(const QString &relative) const { return dir_.filePath(relative); }

    // Gives the logged calls in order, one per line. No file means that no call was logged and
    // gives an empty list.
    QStringList calls() const
    {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The newline after the last entry leaves an empty string behind the split: "a\nb\n"
        // becomes "a", "b" and "".
        lines.removeAll(QString());
        return lines;
    }
    void clearCalls() { QFile::remove(log_); }

    // New entries go to the end of the list, so after AddPlugin this is the file just added,
    // whether it loaded or failed. The list owns the entry; the pointer must not be used after
    // UnloadAll.
    TPluginPackageListItem *lastItem() const
    {
        const int n = manager_->Modules()->Count();
        return n > 0 ? manager_->Modules()->Items(n - 1) : nullptr;
    }

    // The registration counts are asked of the implementing class, hence the cast, which gives
    // null for any other implementation. The reference ends with this statement, so the bare
    // pointer relies on the program still holding the factory.
    static TInterfaceFactory *factory() { return dynamic_cast<TInterfaceFactory *>(GetInterfaceFactory().get()); }
    static TPluginInterfaceFactory *pluginFactory()
    {
        return dynamic_cast<TPluginInterfaceFactory *>(GetPluginInterfaceFactory().get());
    }

    // Declared first and so destroyed last: the folder is deleted only after the members below are
    // gone.
    QTemporaryDir dir_;
    QString log_;
    std::unique_ptr<EnvScope> logScope_;
    // Borrowed from the program, never deleted here.
    TExternalPluginManager *manager_ = nullptr;
};

// ---- plug-in libraries ---------------------------------------------------------

TEST_F(ExternalPluginsTest, LibraryExportsAreCalledInOrderAtLoadAndAtUnload)
{
    const QString file = path(QStringLiteral("Recorder.plg"));
    install(RecorderV1, file);
    // Set before AddPlugin, because the language is handed over during the load: it comes back
    // below as "SetLanguage 1031".
    manager_->LanguageId = 1031;

    ASSERT_TRUE(manager_->AddPlugin(file, true));
    TPluginPackageListItem *item = lastItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsLibrary);
    EXPECT_TRUE(item->UnloadOnFree);
    EXPECT_FALSE(item->LoadFailed);
    EXPECT_TRUE(item->ErrorText.isEmpty());
    EXPECT_NE(item->ProcessCommandLine, nullptr);
    // Copied out of the entry, because the handle is needed for the counts after UnloadAll has
    // removed the entry.
    const ModuleHandle module = item->Module;
    ASSERT_NE(module, 0u);
    // A handle equal to the test program's own would make the counts below include registrations
    // that are not the library's.
    ASSERT_NE(module, thisModuleHandle());
    // Both factories arrive before the start-up callback is fetched and run, as the callback
    // registers in them.
    EXPECT_EQ(calls(), QStringList({"SetInterfaceFactory", "SetPluginFactory", "SetLanguage 1031",
                                    "GetAfterInitialization", "AfterInitialization"}));

    // The start-up callback registered the library's service in both factories.
    EXPECT_EQ(versionOf(GetInterfaceFactory()->GetFromModule(ITestPluginService::iid, module)), 1);
    EXPECT_EQ(GetPluginInterfaceFactory()->GetSingletons(ITestPluginService::iid)->Count(), 1);
    EXPECT_EQ(factory()->ModuleRegistrationCount(module), 1);
    EXPECT_EQ(pluginFactory()->ModuleRegistrationCount(module), 1);
    EXPECT_FALSE(manager_->AnyLoadFailed());

    // Empties the log, so that the next comparison sees the calls of the unload alone.
    clearCalls();
    manager_->UnloadAll();
    // DeinitPlugin while the registrations stand; the factories are
    // taken back only once they are gone.
    EXPECT_EQ(calls(), QStringList({"DeinitPlugin, still registered", "SetInterfaceFactory nil", "SetPluginFactory nil"}));
    EXPECT_EQ(manager_->Modules()->Count(), 0);
    EXPECT_EQ(factory()->ModuleRegistrationCount(module), 0);
    EXPECT_EQ(pluginFactory()->ModuleRegistrationCount(module), 0);
    EXPECT_FALSE(GetInterfaceFactory()->TryGet(ITestPluginService::iid));
    EXPECT_FALSE(isMapped(file));
}

TEST_F(ExternalPluginsTest, ReloadAfterTheFileChangedRunsTheNewCode)
{
    const QString file = path(QStringLiteral("Recorder.plg"));
    install(RecorderV1, file);
    ASSERT_TRUE(manager_->AddPlugin(file, true));
    TPluginPackageListItem *item = lastItem();
    EXPECT_EQ(versionOf(GetInterfaceFactory()->Get(ITestPluginService::iid)), 1);

    // Version 1 is still loaded and running at this point. The replacement has the same path but
    // is a new file, so the mapped code is not touched.
    install(RecorderV2, file);
    // For a path it still holds, the system loader hands back the module already mapped. Version 2
    // can therefore answer only if version 1 was really unloaded first.
    ASSERT_TRUE(item->Load(true));
    EXPECT_EQ(versionOf(GetInterfaceFactory()->Get(ITestPluginService::iid)), 2);
    // Only the new code's registrations are left.
    EXPECT_EQ(GetPluginInterfaceFactory()->GetSingletons(ITestPluginService::iid)->Count(), 1);
    EXPECT_EQ(versionOf(GetPluginInterfaceFactory()->GetSingletons(ITestPluginService::iid)->Get(0)), 2);

    // Unlike UnloadAll, this keeps the entry in the list, so the item can still be asked
    // afterwards.
    item->Unload();
    EXPECT_FALSE(item->IsLoaded());
    EXPECT_FALSE(GetInterfaceFactory()->TryGet(ITestPluginService::iid));
    EXPECT_FALSE(isMapped(file));
}

TEST_F(ExternalPluginsTest, LibraryWithoutExportsLoads)
{
    // The package exports nothing a library looks for.
    const QString file = path(QStringLiteral("Plain.plg"));
    // The package is copied under a library's extension: the extension, not the content, decides
    // how a file is treated.
    install(TestPackage, file);
    EXPECT_TRUE(manager_->AddPlugin(file, true));
    EXPECT_TRUE(lastItem()->IsLibrary);
    EXPECT_TRUE(lastItem()->IsLoaded());
    // The handler is optional; null means that the library offers none, and the load still counts
    // as a success.
    EXPECT_EQ(lastItem()->ProcessCommandLine, nullptr);
    EXPECT_FALSE(manager_->AnyLoadFailed());
}

TEST_F(ExternalPluginsTest, FailingLibraryIsUnloadedWithEverythingItRegistered)
{
    // Upper-case extension: still a library.
    const QString file = path(QStringLiteral("Failing.PLG"));
    install(FailingPlugin, file);

    // A failed load returns false but still adds an entry, which carries the error text.
    EXPECT_FALSE(manager_->AddPlugin(file, true));
    TPluginPackageListItem *item = lastItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsLibrary);
    EXPECT_TRUE(item->LoadFailed);
    EXPECT_EQ(item->Module, 0u);
    EXPECT_EQ(item->ErrorText, "Die Testerweiterung startet absichtlich nicht.");
    EXPECT_TRUE(manager_->AnyLoadFailed());
    // It registered before it failed: nothing of it stays in the factory.
    EXPECT_FALSE(GetInterfaceFactory()->TryGet(FailingService));
    // Start-up ended before the plug-in factory was handed over, yet both factories are taken
    // back. The log has no DeinitPlugin line, unlike after a complete load.
    EXPECT_EQ(calls(), QStringList({"SetInterfaceFactory", "SetInterfaceFactory nil", "SetPluginFactory nil"}));
    EXPECT_FALSE(isMapped(file));

    // A failed entry stays in the list with its text; a second attempt fails alike.
    EXPECT_FALSE(item->Load(false));
    EXPECT_EQ(item->ErrorText, "Die Testerweiterung startet absichtlich nicht.");
}

TEST_F(ExternalPluginsTest, FailingStartUpCallbackLeavesNoRegistrationInEitherFactory)
{
    // The same library loads without this variable. With it the failure comes later than in the
    // test before: it is the start-up callback that fails, so both factories have to be cleared.
    EnvScope fail("LUMIVOX_TEST_PLUGIN_FAIL_AFTER_INIT", "1");
    const QString file = path(QStringLiteral("Recorder.plg"));
    install(RecorderV1, file);

    EXPECT_FALSE(manager_->AddPlugin(file, true));
    EXPECT_EQ(lastItem()->ErrorText, "Der Start-Rückruf der Testerweiterung schlägt fehl.");
    EXPECT_FALSE(GetInterfaceFactory()->TryGet(ITestPluginService::iid));
    EXPECT_EQ(GetPluginInterfaceFactory()->GetSingletons(ITestPluginService::iid)->Count(), 0);
    // An instance left here would keep pointing to code that is unmapped with the library, and the
    // next call or release would crash.
    EXPECT_EQ(GetPluginInterfaceFactory()->GetCreatedInstances(ITestPluginService::iid)->Count(), 0);
    EXPECT_FALSE(isMapped(file));
}

TEST_F(ExternalPluginsTest, FileThatIsNoLibraryKeepsTheLoadersMessage)
{
    const QString file = path(QStringLiteral("Broken.plg"));
    writeFile(file, "not a shared object");
    EXPECT_FALSE(manager_->AddPlugin(file, true));
    EXPECT_TRUE(lastItem()->LoadFailed);
    // The wording comes from the system loader and may differ, so only the path is looked for.
    EXPECT_TRUE(lastItem()->ErrorText.contains(file)) << lastItem()->ErrorText.toStdString();
    EXPECT_TRUE(manager_->AnyLoadFailed());
}

TEST_F(ExternalPluginsTest, AddPluginRefusesWhatItCannotOrNeedNotLoad)
{
    // An empty or missing path is refused without a list entry, in contrast to a file that exists
    // but fails to load.
    EXPECT_FALSE(manager_->AddPlugin(QString(), true));
    EXPECT_FALSE(manager_->AddPlugin(path(QStringLiteral("Missing.plg")), true));
    EXPECT_EQ(manager_->Modules()->Count(), 0);

    // Added without loading: listed, not loaded, not failed.
    const QString file = path(QStringLiteral("Recorder.plg"));
    install(RecorderV1, file);
    // With false the result only says that the file was taken into the list. No code of the
    // library runs, as the empty log shows.
    EXPECT_TRUE(manager_->AddPlugin(file, false));
    EXPECT_FALSE(lastItem()->IsLoaded());
    EXPECT_FALSE(manager_->AnyLoadFailed());
    EXPECT_TRUE(calls().isEmpty());
}

// ---- plug-in packages -----------------------------------------------------------

TEST_F(ExternalPluginsTest, PackageRegistersItsClassesInTheProgramsRegistry)
{
    ASSERT_NE(Plugins(), nullptr);
    EXPECT_TRUE(manager_->AddPlugin(TestPackage, true));
    TPluginPackageListItem *item = lastItem();
    EXPECT_FALSE(item->IsLibrary);
    ASSERT_TRUE(item->IsLoaded());
    // The package is initialised before its registrar runs; the registrar then brings in the
    // plug-in classes looked up below.
    EXPECT_EQ(calls(), QStringList({"InitializePackage", "TTestPackageRegistrar"}));

    // The lower-case spelling is deliberate: FindByName ignores letter case.
    const TPluginClass *a = Plugins()->FindByName(QStringLiteral("ttestpackagepluginA"));
    const TPluginClass *b = Plugins()->FindByName(QStringLiteral("TTestPackagePluginB"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The class carries the handle of the module that brought it, which ties it to the package
    // that is unloaded later.
    EXPECT_EQ(a->module(), item->Module);
    EXPECT_EQ(a->Caption(), "Paket-Plug-in A");
    EXPECT_TRUE(b->inheritsFrom(TPlugin::staticClass()));
    EXPECT_EQ(GetClass(QStringLiteral("TTestPackagePluginB")), b);
    // The caller owns the returned list, hence the unique_ptr.
    std::unique_ptr<TPlugins> derived(Plugins()->GetPlugins(*a));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->Count(), 2);
    // Makes sure that an instance running the package's code exists when UnloadAll is called.
    ASSERT_NE(Plugins()->FindItem(QStringLiteral("TTestPackagePluginB"))->GetInstance(), nullptr);

    clearCalls();
    manager_->UnloadAll();
    EXPECT_EQ(calls(), QStringList({"FinalizePackage"}));
    // Looked up by name again: a and b belong to the package and must not be used once it is
    // unloaded.
    EXPECT_EQ(Plugins()->FindByName(QStringLiteral("TTestPackagePluginA")), nullptr);
    EXPECT_EQ(Plugins()->FindByName(QStringLiteral("TTestPackagePluginB")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TTestPackageRegistrar")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TTestPackagePluginA")), nullptr);
    EXPECT_FALSE(isMapped(TestPackage));
}

TEST_F(ExternalPluginsTest, PackageThatFailsLeavesNoClassBehind)
{
    // One way for a package to fail. The registrars are class names separated by CR LF, passed
    // through an environment variable; errorText is compared in full with the entry's text.
    struct Case {
        const char *what;
        const char *registrars;
        bool initFails;
        QString errorText;
    };
    // In the first two cases a good registrar stands before the bad name, so classes may already
    // be registered when the load fails and have to be taken out again. The failing initialisation
    // is paired with a good registrar, so that it is the only reason for the failure.
    const Case cases[] = {
        {"unregistered registrar", "TTestPackageRegistrar\r\nTNoSuchRegistrar", false, {}},
        {"failing registrar", "TTestPackageRegistrar\r\nTFailingPackageRegistrar\r\nTTestPackageRegistrar", false, {}},
        {"class that is no registrar", "TTestPackageNoRegistrar", false, {}},
        {"failing initialisation", "TTestPackageRegistrar", true, QStringLiteral("Das Testpaket startet absichtlich nicht.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EnvScope names("LUMIVOX_TEST_PACKAGE_REGISTRARS", c.registrars);
        // Held by pointer so that the variable is set in just the one case that needs it and still
        // lasts until the end of the pass, beyond the load.
        std::unique_ptr<EnvScope> initFails;
        if (c.initFails) initFails = std::make_unique<EnvScope>("LUMIVOX_TEST_PACKAGE_INIT_FAILS", "1");

        EXPECT_FALSE(manager_->AddPlugin(TestPackage, true));
        EXPECT_TRUE(lastItem()->LoadFailed);
        EXPECT_EQ(lastItem()->Module, 0u);
        EXPECT_EQ(lastItem()->ErrorText, c.errorText);
        EXPECT_TRUE(manager_->AnyLoadFailed());
        for (const char *name : {"TTestPackagePluginA", "TTestPackagePluginB", "TTestPackagePluginC"}) {
            EXPECT_EQ(Plugins()->FindByName(QString::fromLatin1(name)), nullptr) << name;
            EXPECT_EQ(GetClass(QString::fromLatin1(name)), nullptr) << name;
        }
        EXPECT_EQ(GetClass(QStringLiteral("TTestPackageRegistrar")), nullptr);
        EXPECT_FALSE(isMapped(TestPackage));
        // Removes the failed entry; otherwise AnyLoadFailed would already be true in the next
        // pass, whatever its load did.
        manager_->UnloadAll();
    }
}

TEST_F(ExternalPluginsTest, PackageThatCannotBeLoadedSaysSo)
{
    const QString file = path(QStringLiteral("Broken.bpl"));
    writeFile(file, "no package");
    EXPECT_FALSE(manager_->AddPlugin(file, true));
    const QString expectedStart = QStringLiteral("Package %1 kann nicht geladen werden.\r\n").arg(file);
    EXPECT_TRUE(lastItem()->ErrorText.startsWith(expectedStart)) << lastItem()->ErrorText.toStdString();
    // Longer than the program's own sentence means that the loader's reason follows on the next
    // line. Its wording is not fixed, so only its presence is checked.
    EXPECT_GT(lastItem()->ErrorText.size(), expectedStart.size());
}

// ---- the folder scan -------------------------------------------------------------

TEST_F(ExternalPluginsTest, FolderScanFindsLibrariesAndFollowsShortcutsToFiles)
{
    const QString root = path(QStringLiteral("plugins"));
    install(RecorderV1, root + QStringLiteral("/Recorder.plg"));
    // Tests two things at once: a subfolder and an extension in capitals.
    install(RecorderV2, root + QStringLiteral("/sub/Second.PLG"));
    install(RecorderV1, path(QStringLiteral("elsewhere/Linked.plg")));
    symlinkTo(path(QStringLiteral("elsewhere/Linked.plg")), root + QStringLiteral("/Linked.LNK"));
    symlinkTo(TestPackage, root + QStringLiteral("/sub/Package.lnk"));
    // Neither a link to a folder nor the folder behind it is looked at.
    install(FailingPlugin, path(QStringLiteral("hidden/Failing.plg")));
    symlinkTo(path(QStringLiteral("hidden")), root + QStringLiteral("/Hidden.lnk"));
    symlinkTo(path(QStringLiteral("hidden")), root + QStringLiteral("/hiddenfolder"));
    writeFile(root + QStringLiteral("/readme.txt"), "no plug-in");

    // The empty folder name must be passed over without turning the result to false.
    EXPECT_TRUE(LoadPluginsFromFolders({QString(), root}));

    QStringList libraries, packages;
    for (int i = 0; i < manager_->Modules()->Count(); ++i) {
        TPluginPackageListItem *item = manager_->Modules()->Items(i);
        EXPECT_TRUE(item->IsLoaded()) << item->FileName.toStdString();
        (item->IsLibrary ? libraries : packages) << QFileInfo(item->FileName).fileName();
    }
    // The order in which the scan meets files is not part of the contract, so the names are sorted
    // before comparing.
    libraries.sort();
    // The entry holds the file behind the link: Linked.LNK is listed as Linked.plg. Neither
    // readme.txt nor the contents of hidden turn up.
    EXPECT_EQ(libraries, QStringList({"Linked.plg", "Recorder.plg", "Second.PLG"}));
    EXPECT_EQ(packages, QStringList({QFileInfo(TestPackage).fileName()}));
    // Backs up the loop above: had the scan gone into hidden, a failed entry would also stand in
    // the list and its IsLoaded check would not hold.
    EXPECT_FALSE(GetInterfaceFactory()->TryGet(FailingService));
    EXPECT_NE(Plugins()->FindByName(QStringLiteral("TTestPackagePluginA")), nullptr);
}

TEST_F(ExternalPluginsTest, FolderScanReportsAFailureAndGoesOn)
{
    const QString root = path(QStringLiteral("plugins"));
    install(FailingPlugin, root + QStringLiteral("/a/Failing.plg"));
    install(RecorderV1, root + QStringLiteral("/b/Recorder.plg"));
    symlinkTo(path(QStringLiteral("nowhere/Gone.plg")), root + QStringLiteral("/Dangling.lnk"));

    EXPECT_FALSE(LoadPluginsFromFolders({root}));
    // The two entries are the failing library and the recorder; the dangling link adds none.
    ASSERT_EQ(manager_->Modules()->Count(), 2);
    EXPECT_TRUE(manager_->AnyLoadFailed());
    EXPECT_EQ(versionOf(GetInterfaceFactory()->Get(ITestPluginService::iid)), 1);
}

TEST_F(ExternalPluginsTest, UnloadAllRemovesTheModuleOwnedServices)
{
    // Each id is registered under two owners, the test program and a made-up second handle, so
    // TryGet comes back empty only if both registrations went.
    const Guid ids[] = {"{891FCAD2-E524-4ACF-9CF9-70AC1FFE3FF2}"_guid, "{26485AC6-30C3-4A09-A408-8BC9834FBDE6}"_guid};
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    for (const Guid &iid : ids) {
        f->RegisterSingleton(iid, make<TInterfaceImp>(), thisModuleHandle());
        f->RegisterSingleton(iid, make<TInterfaceImp>(), thisModuleHandle() + 1);
    }
    // Has the same owner as one of the registrations above but another id. That it stays shows
    // that UnloadAll goes by these ids and does not clear all that the test program registered.
    const Guid other = "{0D4E9C2B-5A61-4F0E-8B7A-2C3D4E5F6A7B}"_guid;
    f->RegisterSingleton(other, make<TInterfaceImp>(), thisModuleHandle());
    manager_->UnloadAll();
    for (const Guid &iid : ids) EXPECT_FALSE(f->TryGet(iid));
    EXPECT_TRUE(f->TryGet(other));
}

TEST_F(ExternalPluginsTest, ShellLinksResolveToTheirFinalTarget)
{
    const QString target = path(QStringLiteral("target/Module.plg"));
    writeFile(target, "x");
    symlinkTo(target, path(QStringLiteral("first.lnk")));
    symlinkTo(path(QStringLiteral("first.lnk")), path(QStringLiteral("second.lnk")));
    // Follows second.lnk to first.lnk and on to the module. The expected path is canonical too, as
    // the temporary folder may itself lie behind a link.
    EXPECT_EQ(ResolveShellLink(path(QStringLiteral("second.lnk"))), QFileInfo(target).canonicalFilePath());
    // A file that is no link is an error, not its own target.
    EXPECT_THROW(ResolveShellLink(target), Exception);
    symlinkTo(path(QStringLiteral("gone.plg")), path(QStringLiteral("dangling.lnk")));
    EXPECT_THROW(ResolveShellLink(path(QStringLiteral("dangling.lnk"))), Exception);
}

// ---- the skip list -----------------------------------------------------------------

TEST_F(ExternalPluginsTest, SkipListTable)
{
    const QString file = path(QStringLiteral("Listed.plg"));
    // The text is 12 bytes long, so in the table below a size of 12 is right and 13 is wrong. The
    // file is no real library, which is why AddPlugin is called without loading.
    writeFile(file, "twelve bytes");
    const QString current = TExternalPluginManager::KnownFileLine(file);
    ASSERT_FALSE(current.isEmpty());
    // A line is path, age and size, separated by tabs; field 1 is the age. Cases that need a
    // matching age take it from here.
    const QString age = current.section(QLatin1Char('\t'), 1, 1);
    const QString gone = path(QStringLiteral("Gone.plg"));

    // The three results are separate questions: a line can be found by its path (index 0) and
    // still not vouch for the file, because its stamps differ or cannot be read.
    struct Case {
        const char *what;
        QString line;
        bool checkStamps;
        int index;        // of file
        bool newOrChanged; // for file
        bool kept;         // by PurgeKnownFiles
    };
    // In "other size" the path matches, so the index is 0, but 13 is not 12: the file counts as
    // changed and the line is purged. Without stamp checks the line with 1 and 13 is enough to
    // skip the file, yet purging still compares the stamps and drops it. The overlong line is not
    // even found, although its path is right.
    const Case cases[] = {
        {"current stamps", current, true, 0, false, true},
        // Matched without regard to case, but no file of that name exists.
        {"path in other letter case", current.toUpper(), true, 0, false, false},
        {"other size", file + QStringLiteral("\t") + age + QStringLiteral("\t13"), true, 0, true, false},
        {"other age", file + QStringLiteral("\t1\t12"), true, 0, true, false},
        {"other size without stamp checks", file + QStringLiteral("\t1\t13"), false, 0, false, false},
        {"file gone", gone + QStringLiteral("\t1\t12"), true, -1, true, false},
        {"no tab", file, true, -1, true, false},
        {"age no number", file + QStringLiteral("\tgestern\t12"), true, 0, true, false},
        {"size no number", file + QStringLiteral("\t") + age + QStringLiteral("\t12 Bytes"), true, 0, true, false},
        {"too many fields", current + QStringLiteral("\t7"), true, 0, true, false},
        {"empty path", QStringLiteral("\t1\t12"), true, -1, true, false},
        {"empty line", QString(), true, -1, true, false},
        {"overlong line", file + QStringLiteral("\t") + QString(20000, QLatin1Char('1')) + QStringLiteral("\t12"), true, -1,
         true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        manager_->KnownFiles = QStringList({c.line});
        manager_->CheckStamps = c.checkStamps;
        EXPECT_EQ(manager_->IndexOfKnownFile(file), c.index);
        EXPECT_EQ(manager_->IsNewOrChanged(file), c.newOrChanged);
        // AddPlugin has to agree with IsNewOrChanged: a file that is listed and unchanged is
        // refused.
        EXPECT_EQ(manager_->AddPlugin(file, false), c.newOrChanged);
        // Comes after the three questions, because it changes the list they read.
        manager_->PurgeKnownFiles();
        EXPECT_EQ(manager_->KnownFiles.size(), c.kept ? 1 : 0);
        manager_->UnloadAll();
    }
}

TEST_F(ExternalPluginsTest, ListedUnchangedFileIsSkippedUntilItIsReplaced)
{
    const QString root = path(QStringLiteral("plugins"));
    const QString file = root + QStringLiteral("/Recorder.plg");
    install(RecorderV1, file);
    TExternalPluginProperties *settings = ExternalPluginProperties();
    ASSERT_NE(settings, nullptr);
    // Three lines: one that matches the file, one for a file that does not exist and one that is
    // no valid line.
    settings->KnownFiles = QStringList({TExternalPluginManager::KnownFileLine(file),
                                        path(QStringLiteral("Gone.plg")) + QStringLiteral("\t1\t2"), QStringLiteral("damaged")});

    // Skipping a known file is no failure, so the result is true although nothing was loaded.
    EXPECT_TRUE(LoadPluginsFromFolders({root}));
    EXPECT_EQ(manager_->Modules()->Count(), 0);
    // The gone file's line and the damaged line are purged, the file's stays.
    EXPECT_EQ(settings->KnownFiles, QStringList({TExternalPluginManager::KnownFileLine(file)}));

    // The new file no longer matches the stamps in its line. It is therefore loaded, and the
    // outdated line is dropped, which leaves the list empty.
    install(RecorderV2, file);
    EXPECT_TRUE(LoadPluginsFromFolderArray({root}));
    ASSERT_EQ(manager_->Modules()->Count(), 1);
    EXPECT_EQ(versionOf(GetInterfaceFactory()->Get(ITestPluginService::iid)), 2);
    EXPECT_TRUE(settings->KnownFiles.isEmpty());
}

// ---- settings, folders and small services ----------------------------------------

TEST_F(ExternalPluginsTest, SettingsBytesRoundTrip)
{
    TProgramProperties *props = GetProgramProperties();
    ASSERT_NE(props, nullptr);
    TPropertiesListItem *entry = props->FindItemByClass(TExternalPluginProperties::staticClass());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Object, ExternalPluginProperties());
    EXPECT_EQ(entry->Category, "Grundeinstellungen");
    EXPECT_TRUE(entry->OwnsObject);
    QString names;
    ExternalPluginProperties()->EditorFrameClassNames(names);
    // The class appends its own frame after a CR LF instead of replacing the text it is given.
    EXPECT_TRUE(names.endsWith(QStringLiteral("\r\nTExternalPluginPropertiesEditorFrame")));

    // A separate object, so that the program's own settings are not changed by this test.
    OwnedPtr<TExternalPluginProperties> saved(create<TExternalPluginProperties>());
    // Covers a letter outside ASCII and a negative age; both have to come back as they were.
    saved->KnownFiles = QStringList({QStringLiteral("/opt/Ä.plg\t1702400000000000000\t4096"), QStringLiteral("/b.plg\t-1\t0")});
    TMemoryStream stream;
    ASSERT_TRUE(saved->SaveToStream(&stream, 0, 0));
    const QByteArray bytes(static_cast<const char *>(stream.Memory()), int(stream.GetSize()));
    // Compared with a stored file, because a round trip alone would not notice a format change
    // made in both saving and loading, and existing settings could then no longer be read.
    EXPECT_EQ(bytes, testData(QStringLiteral("settings/external-plugin-properties.bin")));
    // The text is stored as it is, each line ending in CR LF.
    EXPECT_TRUE(bytes.contains("/opt/\xC3\x84.plg\t1702400000000000000\t4096\r\n/b.plg\t-1\t0\r\n"));

    OwnedPtr<TExternalPluginProperties> loaded(create<TExternalPluginProperties>());
    // Saving leaves the position at the end, so loading has to start from the beginning again.
    stream.SetPosition(0);
    ASSERT_TRUE(loaded->LoadFromStream(&stream, 0, 0));
    EXPECT_EQ(loaded->KnownFiles, saved->KnownFiles);

    // A stream that ends inside the stored text loads nothing true.
    TMemoryStream cut;
    cut.Write(bytes.constData(), std::int32_t(bytes.size() - 4));
    cut.SetPosition(0);
    OwnedPtr<TExternalPluginProperties> damaged(create<TExternalPluginProperties>());
    EXPECT_FALSE(damaged->LoadFromStream(&cut, 0, 0));
}

TEST_F(ExternalPluginsTest, FoldersFollowTheProgramAndTheUsersDataFolder)
{
    // The program folder is set for the whole process, so the old one is kept and put back at the
    // end.
    const QString oldProgram = ProgramFolder();
    // Points the user's data folder into the temporary one, so the test neither reads nor creates
    // anything in the real one.
    EnvScope data("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    SetPluginFolders(path(QStringLiteral("program")));
    // The folder is set without a closing slash and returned with one; the other folders are built
    // by appending to it.
    const QString program = path(QStringLiteral("program/"));
    const QString user = path(QStringLiteral("data/Velmorin/Lumivox/"));
    EXPECT_EQ(ProgramFolder(), program);
    EXPECT_EQ(AppDataFolder(), user);
    EXPECT_EQ(PresetsFolder(), program + QStringLiteral("Presets/"));
    EXPECT_EQ(UserPresetsFolder(), user + QStringLiteral("Presets/"));
    EXPECT_EQ(StylesFolder(), program + QStringLiteral("Presets/Styles/"));
    EXPECT_EQ(UserStylesFolder(), user + QStringLiteral("Presets/Styles/"));
    // Asking for the folder names so far has created nothing; only GetAppDataFolder(true) makes
    // the folder.
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_EQ(GetAppDataFolder(true), user);
    EXPECT_TRUE(QFileInfo(user).isDir());
    // Reached also after a failed check, since EXPECT, unlike ASSERT, does not leave the test.
    SetPluginFolders(oldProgram);
}

TEST_F(ExternalPluginsTest, FindDataFileLooksNextToTheDocumentThenInTheProgramFolder)
{
    const QString oldProgram = ProgramFolder();
    SetPluginFolders(path(QStringLiteral("program")));
    // This file is never written: only its folder matters for the search.
    const QString document = path(QStringLiteral("show/Show.nvs"));
    // both.wav exists in both folders, so the path returned shows which one was searched first.
    writeFile(path(QStringLiteral("show/both.wav")), "x");
    writeFile(path(QStringLiteral("program/both.wav")), "x");
    writeFile(path(QStringLiteral("program/only.wav")), "x");
    writeFile(path(QStringLiteral("show/sounds/deep.wav")), "x");

    struct Case {
        QString name, related, expected;
    };
    // A relative name keeps its subfolder (sounds/deep.wav), while an absolute path with no file
    // behind it is searched by its bare name: /elsewhere/both.wav is found next to the document. A
    // document name without a folder gives no place to look, so both.wav then comes from the
    // program folder. A name starting with "?" comes back unchanged, and one found nowhere gives
    // an empty string.
    const Case cases[] = {
        {QString(), document, QString()},
        {QStringLiteral("?Kein Name"), document, QStringLiteral("?Kein Name")},
        {QStringLiteral("both.wav"), document, path(QStringLiteral("show/both.wav"))},
        {QStringLiteral("sounds/deep.wav"), document, path(QStringLiteral("show/sounds/deep.wav"))},
        {QStringLiteral("/elsewhere/both.wav"), document, path(QStringLiteral("show/both.wav"))},
        {QStringLiteral("only.wav"), document, path(QStringLiteral("program/only.wav"))},
        {QStringLiteral("both.wav"), QStringLiteral("Show.nvs"), path(QStringLiteral("program/both.wav"))},
        {QStringLiteral("missing.wav"), document, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.related.toStdString());
        EXPECT_EQ(FindDataFile(c.name, c.related), c.expected);
    }
    SetPluginFolders(oldProgram);
}

TEST(ExternalPluginsServices, NewRunningNumberCountsOnFromOne)
{
    // The first number handed out is 2, as the count stands at one and is raised before it is
    // returned. It runs for the whole process, so these values hold only if nothing has asked for
    // a number earlier.
    EXPECT_EQ(NewRunningNumber(), 2);
    EXPECT_EQ(NewRunningNumber(), 3);
    EXPECT_EQ(NewRunningNumber(), 4);
}

} // namespace
