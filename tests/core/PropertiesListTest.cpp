/*
 * Checks that a list of settings objects saves and loads itself through a container file and
 * through the registry, and that one bad entry, file or value does not spoil the rest. The fixture
 * owns one list; add() puts an object into it and hands back a borrowed pointer for changing and
 * checking values. Most tests store a state, change the objects so that the old values are gone,
 * load, and compare. Machine and user values go through the same objects one after the other, so
 * the later load wins. The last test uses the program-wide list, which is filled by the run after
 * initialization.
 */
#include "core/object/AfterInitialization.h"
#include "core/stream/FileStream.h"
#include "core/base/FileTools.h"
#include "core/settings/ProgramProperties.h"
#include "core/settings/TempProperties.h"
#include "platform/Registry.h"

#include "support/SettingsFixture.h"
#include "support/FileHelpers.h"
#include "support/NamedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using lumivox::test::writeFile;

// One key path for both hives; the hive is chosen by the root argument of each load or save.
const QString Key = QStringLiteral("\\Software\\Velmorin\\Test\\Settings");

// A file that cannot be opened gives an empty array, the same as an empty file, so the tests first
// assert that the save succeeded or compare with bytes known not to be empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsList : public SettingsFixture {
protected:
    // The base fixture is set up before the list exists and torn down after it is freed, so the
    // list lives wholly within the base fixture's environment.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        list_ = create<TPropertiesList>();
    }
    void TearDown() override
    {
        freeAndNil(list_);
        SettingsFixture::TearDown();
    }
    // The list creates the object from its class and owns it, so callers must not free the result.
    // The cast holds because the class passed is that of T itself. The address of the class object
    // serves as the entry's key, which the CopyFrom test looks for again.
    template <class T>
    T *add()
    {
        return static_cast<T *>(list_->AddClass(&T::staticClass(), T::staticClass(), true, BasicSettingsCategory()));
    }
    QString file(const char *name) const { return tmp_.filePath(QString::fromLatin1(name)); }

    TPropertiesList *list_ = nullptr;
};

} // namespace

TEST_F(SettingsList, ADefaultTempPropertiesStoresNineBytesAndTheListFileIs76)
{
    TTempProperties *temp = add<TTempProperties>();
    ASSERT_TRUE(list_->SaveToRegistry(Key, 0, HKEY_CURRENT_USER, 0));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
    // Little-endian: a length of 9 that counts its own four bytes, one byte 1 for UseWindowsTemp,
    // then a four-byte string length of 0 for the empty folder. 4 + 1 + 4 = 9.
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("TTempProperties")).toHex(' '),
              QByteArray("09 00 00 00 01 00 00 00 00"));

    ASSERT_TRUE(list_->SaveToFile(file("list.vqf")));
    const QByteArray fixture = testData(QStringLiteral("settings/temp-properties.vqf"));
    ASSERT_EQ(fixture.size(), 76);
    EXPECT_EQ(fileBytes(file("list.vqf")), fixture);

    // Both fields are moved off their defaults, so the checks after the load can pass only if the
    // file put them back.
    temp->SetTempDir(QStringLiteral("/elsewhere"));
    temp->SetUseWindowsTemp(false);
    writeFile(file("fixture.vqf"), fixture);
    EXPECT_TRUE(list_->LoadFromFile(file("fixture.vqf"), 0, 0));
    EXPECT_TRUE(temp->UseWindowsTemp());
    EXPECT_EQ(temp->TempDir(), QString());
    EXPECT_TRUE(list_->FindItemByClassName(QStringLiteral("ttempproperties")) != nullptr);
}

TEST_F(SettingsList, UnknownChunksAreSkippedAndTheChunkCountBoundsTheRead)
{
    // Three chunks: a TTestSettings entry, an unknown chunk 300, a TTempProperties entry.
    {
        OwnedPtr<TVQFFileWinTypes> f(create<TVQFFileWinTypes>(file("three.vqf"), VQFMode::Create));
        f->SetFormatId(VQFFormat::SettingsList);
        TTestSettings settings;
        settings.Value = 1234;
        // An entry is the class name followed by a sub-chunk around the object's data. SaveToVQF
        // writes the object's own sub-chunk inside that one.
        f->BeginWriteChunk(257);
        f->WriteAnsiString(QStringLiteral("TTestSettings"));
        f->BeginWriteSubChunk();
        settings.SaveToVQF(f.get());
        f->EndWriteSubChunk();
        f->EndWriteChunk();
        // The unknown chunk carries a class name that is in the list. A reader that went by the
        // name and ignored the chunk id would try to load TTempProperties from the -1.
        f->BeginWriteChunk(300);
        f->WriteAnsiString(QStringLiteral("TTempProperties"));
        f->WriteInteger(-1);
        f->EndWriteChunk();
        f->BeginWriteChunk(257);
        f->WriteAnsiString(QStringLiteral("TTempProperties"));
        f->BeginWriteSubChunk();
        // Written by hand, the entry needs both levels: the outer sub-chunk belongs to the list,
        // the inner one to the object, as in the nine bytes of the test above.
        f->BeginWriteSubChunk();
        // 0 switches UseWindowsTemp off; the folder follows as the second field.
        f->WriteByte(0);
        f->WriteAnsiString(QStringLiteral("/custom/"));
        f->EndWriteSubChunk();
        f->EndWriteSubChunk();
        f->EndWriteChunk();
        f->Close();
    }
    TTestSettings *settings = add<TTestSettings>();
    TTempProperties *temp = add<TTempProperties>();
    EXPECT_TRUE(list_->LoadFromFile(file("three.vqf"), 0, 0));
    EXPECT_EQ(settings->Value, 1234);
    EXPECT_FALSE(temp->UseWindowsTemp());
    EXPECT_EQ(temp->TempDir(), QStringLiteral("/custom/"));

    // ChunkCount 0 in the header: nothing is read, although chunks follow.
    QByteArray data = fileBytes(file("three.vqf"));
    // The chunk count takes the four bytes from offset 16. Zeroing it leaves the chunks themselves
    // in place.
    data.replace(16, 4, QByteArray(4, '\0'));
    writeFile(file("none.vqf"), data);
    settings->Value = 1;
    EXPECT_TRUE(list_->LoadFromFile(file("none.vqf"), 0, 0));
    EXPECT_EQ(settings->Value, 1);

    // A damaged chunk header ends the load with false; what came before stays loaded.
    data = fileBytes(file("three.vqf"));
    // The last CHNK belongs to the third chunk, so TTestSettings in the first is loaded before the
    // damage is met and TTempProperties is not reached.
    data.replace(data.lastIndexOf("CHNK"), 4, "XXXX");
    writeFile(file("damaged.vqf"), data);
    settings->Value = 1;
    temp->SetTempDir(QStringLiteral("/unchanged"));
    EXPECT_FALSE(list_->LoadFromFile(file("damaged.vqf"), 0, 0));
    EXPECT_EQ(settings->Value, 1234);
    EXPECT_EQ(temp->TempDir(), QStringLiteral("/unchanged"));

    // A file that is missing and one that is no container both give false, not an exception.
    EXPECT_FALSE(list_->LoadFromFile(file("missing.vqf"), 0, 0));
    writeFile(file("garbage.vqf"), QByteArray("not a container"));
    EXPECT_FALSE(list_->LoadFromFile(file("garbage.vqf"), 0, 0));
}

TEST_F(SettingsList, OneFailingObjectMakesTheResultFalseWhileTheOthersLoad)
{
    TTestSettings *first = add<TTestSettings>();
    // Stands between the other two, so that last can get its value only if loading goes on after
    // the failure. Saving it works, as the assertion on SaveToFile shows; just its load fails.
    add<TFailingSettings>();
    TTempProperties *last = add<TTempProperties>();
    first->Value = 55;
    last->SetTempDir(QStringLiteral("/kept"));
    ASSERT_TRUE(list_->SaveToFile(file("all.vqf")));
    first->Value = 0;
    last->SetTempDir(QString());
    EXPECT_FALSE(list_->LoadFromFile(file("all.vqf"), 0, 0));
    EXPECT_EQ(first->Value, 55);
    EXPECT_EQ(last->TempDir(), QStringLiteral("/kept"));
}

TEST_F(SettingsList, AFailedSaveKeepsThePreviousFile)
{
    // Refuses to be saved, which makes the whole save fail after the list already holds a good
    // entry.
    class TUnsavable : public TProperties {
    public:
        bool SaveToVQF(TVQFStream *) override { return false; }
    };
    add<TTestSettings>();
    ASSERT_TRUE(list_->SaveToFile(file("keep.vqf")));
    const QByteArray before = fileBytes(file("keep.vqf"));
    // The list takes ownership of the object here, too; it has no key and an empty category.
    list_->AddObject(nullptr, create<TUnsavable>(), true, QString());
    EXPECT_FALSE(list_->SaveToFile(file("keep.vqf")));
    EXPECT_EQ(fileBytes(file("keep.vqf")), before);
    // A folder where the file should be: refused, nothing raised.
    QDir().mkpath(file("folder.vqf"));
    EXPECT_FALSE(list_->SaveToFile(file("folder.vqf")));
}

// A named pipe where a settings file is expected is refused at once, by
// the list and by the file stream under it (whose message names the file),
// instead of waiting for a writer.
TEST_F(SettingsList, ANamedPipeIsNoSettingsFileAndIsNotWaitedFor)
{
    add<TTestSettings>();
    // Opening a pipe for reading normally blocks until a writer comes. The watchdog of this helper
    // writes after a while, so a regression shows up as a failed check at the end and not as a
    // hung test.
    NamedPipe pipe(file("pipe.vqf"));
    ASSERT_TRUE(pipe.made());
    EXPECT_FALSE(list_->LoadFromFile(file("pipe.vqf"), 0, 0));
    try {
        TFileStream stream(file("pipe.vqf"), TFileOpenMode::fmOpenRead);
        ADD_FAILURE() << "a pipe opened as a file";
    } catch (const EFOpenError &e) {
        EXPECT_TRUE(e.message().contains(file("pipe.vqf"))) << e.message().toStdString();
    }
    EXPECT_FALSE(pipe.freedAReader()) << "a reader waited in the pipe until the watchdog wrote to it";
}

TEST_F(SettingsList, MachineValuesComeFirstAndUserValuesWinWithNamesInAnyCase)
{
    {
        // While this scope lasts, what is written to the user's hive lands in the machine folder.
        // That is how the values read below through HKEY_LOCAL_MACHINE get there without writing
        // to that hive.
        XdgConfigFixture::Scope asMachine(machineFolder(), machineFolder());
        TRegistry seed;
        ASSERT_TRUE(seed.OpenKey(Key, true));
        OwnedPtr<TTestSettings> machine(create<TTestSettings>());
        machine->Value = 100;
        machine->Text = QStringLiteral("machine");
        ASSERT_TRUE(machine->SaveToRegistry(seed, QStringLiteral("TTESTSETTINGS"), 0, 0));
        OwnedPtr<TTempProperties> temp(create<TTempProperties>());
        ASSERT_TRUE(temp->SaveToRegistry(seed, QStringLiteral("ttempproperties"), 0, 0));
        // No object in the list has this class; the load from the machine's hive must pass over
        // the value and still answer true.
        ASSERT_TRUE(seed.WriteBinaryData(QStringLiteral("TUnknownSettings"), QByteArray("\x04\0\0\0", 4)));
    }
    {
        TRegistry user;
        ASSERT_TRUE(user.OpenKey(Key, true));
        OwnedPtr<TTestSettings> mine(create<TTestSettings>());
        mine->Value = 200;
        mine->Text = QStringLiteral("user");
        ASSERT_TRUE(mine->SaveToRegistry(user, QStringLiteral("tTestSettings"), 0, 0));
    }
    TTestSettings *settings = add<TTestSettings>();
    TTempProperties *temp = add<TTempProperties>();
    // A folder other than the default, because the machine's value holds an empty one and the load
    // would otherwise leave no trace.
    temp->SetTempDir(QStringLiteral("/before"));
    // Machine first, then user: both loads write into the same objects, so Value goes from 100 to
    // 200. In the opposite order the machine's values would win.
    EXPECT_TRUE(list_->LoadFromRegistry(Key, 0, HKEY_LOCAL_MACHINE, 0));
    EXPECT_EQ(settings->Value, 100);
    EXPECT_EQ(temp->TempDir(), QString()) << "loaded from the machine's value";
    EXPECT_TRUE(list_->LoadFromRegistry(Key, 0, HKEY_CURRENT_USER, 0));
    EXPECT_EQ(settings->Value, 200);
    EXPECT_EQ(settings->Text, QStringLiteral("user"));
    EXPECT_FALSE(list_->LoadFromRegistry(QStringLiteral("\\Software\\Missing"), 0, HKEY_CURRENT_USER, 0));
    TRegistry probe;
    EXPECT_FALSE(probe.KeyExists(QStringLiteral("\\Software\\Missing"))) << "loading never creates the key";
}

TEST_F(SettingsList, CopyFromAssignsOrAddsAndEmptiesOnlyWhenBothFlagsAgree)
{
    TTestSettings *settings = add<TTestSettings>();
    settings->Value = 11;
    OwnedPtr<TPropertiesList> copy(create<TPropertiesList>());
    // An entry that the source list lacks; it has to be gone after the copy with flags (1, 1).
    copy->AddObject(nullptr, create<TFailingSettings>(), true, QStringLiteral("Alt"));

    // Working copy (1, 1): emptied, then an owned object per source class.
    copy->CopyFrom(list_, 1, 1);
    ASSERT_EQ(copy->Count(), 1);
    TPropertiesListItem *item = copy->Items(0);
    EXPECT_TRUE(item->OwnsObject);
    EXPECT_EQ(item->Category, BasicSettingsCategory());
    EXPECT_EQ(item->Key, &TTestSettings::staticClass());
    auto *edited = dynamic_cast<TTestSettings *>(copy->FindByClass(TTestSettings::staticClass()));
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, settings);
    EXPECT_EQ(edited->Value, 11);

    // Back (0, 0): assigned into the existing object, a new class added.
    edited->Value = 12;
    // Both cases of the copy back are covered: TTestSettings exists in list_ and is assigned in
    // place, TValueOnly does not and is appended, which makes two entries.
    copy->AddClass(nullptr, TValueOnly::staticClass(), true, QStringLiteral("Extra"));
    list_->CopyFrom(copy.get(), 0, 0);
    EXPECT_EQ(settings->Value, 12);
    EXPECT_EQ(list_->Count(), 2);
    EXPECT_EQ(list_->Items(1)->Category, QStringLiteral("Extra"));
    // Flags that do not overlap do not empty the list.
    list_->CopyFrom(copy.get(), 1, 2);
    EXPECT_EQ(list_->GetObject(0), settings);
}

TEST_F(SettingsList, FindRemoveAndInterfaces)
{
    TTempProperties *temp = add<TTempProperties>();
    add<TTestSettings>();
    EXPECT_EQ(list_->FindByClassName(QStringLiteral("ttempproperties")), temp);
    EXPECT_EQ(list_->FindByClass(TProperties::staticClass()), nullptr) << "the exact class only";
    {
        const Ref<IInterfaceList> dirs = list_->GetInterfaces(ITempDir::iid);
        ASSERT_EQ(dirs->Count(), 1);
        // Compares object identity, since pointers to different interfaces of one object need not
        // be equal.
        EXPECT_TRUE(sameObject(dirs->Get(0).get(), static_cast<ITempDir *>(temp)));
    }
    list_->SetCategoryByName(QStringLiteral("TTESTSETTINGS"), QStringLiteral("Neu"));
    EXPECT_EQ(list_->Items(1)->Category, QStringLiteral("Neu"));
    list_->RemoveObject(temp);
    EXPECT_EQ(list_->Count(), 1);
    EXPECT_EQ(list_->FindItemByClass(TTempProperties::staticClass()), nullptr);
}

TEST_F(SettingsList, ProgramSettingsLoadOnceAfterInitializationFromBothHives)
{
    TProgramProperties *props = GetProgramProperties();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(GetProgramProperties(), props) << "one program-wide list";
    EXPECT_TRUE(GetProgPropertiesKey().startsWith(QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\ProgProperties")));
    EXPECT_TRUE(GetProgPropertiesKey().endsWith(QStringLiteral("ProgProperties") + QFileInfo(GetProgramFileName()).fileName()));
    auto *temp = dynamic_cast<TTempProperties *>(props->FindByClass(TTempProperties::staticClass()));
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(props->Items(0)->Category, QStringLiteral("Grundeinstellungen"));
    EXPECT_EQ(temp, GetTempProperties());

    // The stored settings: the user's folder under the program's key.
    {
        // Written through a separate object, so the program's own one keeps its defaults until the
        // run after initialization loads them.
        TRegistry user;
        ASSERT_TRUE(user.OpenKey(GetProgPropertiesKey(), true));
        OwnedPtr<TTempProperties> stored(create<TTempProperties>());
        stored->SetTempDir(tmp_.filePath(QStringLiteral("user-root")));
        stored->SetUseWindowsTemp(false);
        ASSERT_TRUE(stored->SaveToRegistry(user, QStringLiteral("TTempProperties"), 0, 0));
    }
    EXPECT_TRUE(temp->UseWindowsTemp());
    GetAfterInitialization()->RunList(true);
    EXPECT_FALSE(temp->UseWindowsTemp());
    EXPECT_EQ(temp->TempDir(), tmp_.filePath(QStringLiteral("user-root")));

    // The loader has gone and left the notifier: a later run does not load again.
    temp->SetUseWindowsTemp(true);
    GetAfterInitialization()->Add([] {});
    GetAfterInitialization()->RunList(true);
    EXPECT_TRUE(temp->UseWindowsTemp());

    // Saving writes the user's hive under the same key.
    EXPECT_TRUE(SaveProgramProperties());
    TRegistry user;
    ASSERT_TRUE(user.OpenKeyReadOnly(GetProgPropertiesKey()));
    // A fresh object has an empty folder, so finding user-root in it proves that the value came
    // from the registry.
    OwnedPtr<TTempProperties> check(create<TTempProperties>());
    ASSERT_TRUE(check->LoadFromRegistry(user, QStringLiteral("TTempProperties"), 0, 0));
    EXPECT_TRUE(check->UseWindowsTemp());
    EXPECT_EQ(check->TempDir(), tmp_.filePath(QStringLiteral("user-root")));
}
