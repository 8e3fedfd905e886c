/*
 * Checks the store of named folders and the second after-initialisation list. A folder is kept
 * under a name and a module handle, with handle 0 as the global entry that every module falls back
 * to. The tests read results through Dir and use Count to tell a replaced entry from an added one.
 * The last test shows that the two lists run separately.
 */
#include "core/object/AfterInitialization.h"
#include "core/services/DirManagerImp.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {
// Two distinct handles; these tests use them only as keys.
constexpr ModuleHandle M = 0x1000;
constexpr ModuleHandle Other = 0x2000;
} // namespace

TEST(DirManager, NamesIgnoreCaseAndFoldersEndWithASlash)
{
    const Ref<TDirManager> dirs = make<TDirManager>();
    dirs->SetDir(QStringLiteral("ProjectDir"), QStringLiteral("/data/projects"), 0);
    // One global entry answers for handle 0 and for both modules. The missing end slash was added;
    // the path set next already has one and keeps it.
    for (ModuleHandle m : {ModuleHandle(0), M, Other})
        EXPECT_EQ(dirs->Dir(QStringLiteral("projectdir"), m), QStringLiteral("/data/projects/"));
    dirs->SetDir(QStringLiteral("PROJECTDIR"), QStringLiteral("/elsewhere/"), 0);
    // A name in different case replaced the entry instead of adding a second.
    EXPECT_EQ(dirs->Count(), 1);
    EXPECT_EQ(dirs->Dir(QStringLiteral("ProjectDir"), 0), QStringLiteral("/elsewhere/"));
    // Only ASCII letters are folded: "ä" and "Ä" stay two names.
    dirs->SetDir(QString::fromUtf8("Bilderä"), QStringLiteral("/a"), 0);
    EXPECT_EQ(dirs->Dir(QString::fromUtf8("BILDERä"), 0), QStringLiteral("/a/"));
    EXPECT_EQ(dirs->Dir(QString::fromUtf8("BILDERÄ"), 0), QString());
    EXPECT_EQ(dirs->Dir(QStringLiteral("Missing"), 0), QString());
}

TEST(DirManager, AModuleSeesItsOwnFolderThenTheGlobalOneNeverAnothers)
{
    const Ref<TDirManager> dirs = make<TDirManager>();
    dirs->SetDir(QStringLiteral("BaseDir"), QStringLiteral("/module"), M);
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), Other), QString()) << "another module's entry";
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), 0), QString());
    dirs->SetDir(QStringLiteral("BaseDir"), QStringLiteral("/global"), 0);
    EXPECT_EQ(dirs->Dir(QStringLiteral("BASEDIR"), M), QStringLiteral("/module/"));
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), Other), QStringLiteral("/global/"));
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), 0), QStringLiteral("/global/"));

    // An empty path deletes only the exact pair; deleting a missing one does nothing.
    dirs->SetDir(QStringLiteral("basedir"), QString(), M);
    // With the module's own entry gone, the lookup falls through to the global one.
    EXPECT_EQ(dirs->Dir(QStringLiteral("BaseDir"), M), QStringLiteral("/global/"));
    dirs->SetDir(QStringLiteral("basedir"), QString(), Other);
    // Deleting for a module without an entry of its own must not remove the global entry it would
    // read.
    EXPECT_EQ(dirs->Count(), 1);
    dirs->SetDir(QStringLiteral("basedir"), QString(), 0);
    EXPECT_EQ(dirs->Count(), 0);
}

TEST(DirManager, SubclassesReplaceTheOperationsBehindTheInterface)
{
    class TFixedDirs : public TDirManager {
    public:
        void DoGetDir(const QString &, ModuleHandle, QString &path) override { path = QStringLiteral("/fixed/"); }
    };
    const Ref<TFixedDirs> fixed = make<TFixedDirs>();
    const Ref<IDirManager> dirs(static_cast<IDirManager *>(fixed.get()));
    // Called through the interface, Dir still reaches the overridden DoGetDir, although no folder
    // was ever set.
    EXPECT_EQ(dirs->Dir(QStringLiteral("Any"), 0), QStringLiteral("/fixed/"));
}

TEST(SecondAfterInitialization, IsOneListCreatedOnFirstUseAndKeptApart)
{
    static int runs = 0;
    // Static, so the lambda needs no capture; reset here because a repeated test run would find
    // the old count.
    runs = 0;
    const Ref<IAfterInitialization> second = GetSecondAfterInitialization();
    EXPECT_EQ(second, GetSecondAfterInitialization());
    EXPECT_NE(second, GetAfterInitialization());
    second->Add([] { ++runs; });
    GetAfterInitialization()->RunList(false);
    EXPECT_EQ(runs, 0);
    second->RunList(true);
    EXPECT_EQ(runs, 1);
    ClearSecondAfterInitialization();
    // The reference in second keeps the old list alive, so the new one cannot get the same address
    // and pass for it.
    EXPECT_NE(GetSecondAfterInitialization(), second);
    ClearSecondAfterInitialization();
}
