/*
 * Drives a sound system against the recording fake library and compares the text of its call log
 * with the expected calls. The tests cover start-up, the fallback between outputs, the lookup of
 * the library file, shared and private systems, the lock on the sound lists, the tree above them,
 * and stopping or pausing everything together. The fixture's fake library sets the sound system's
 * program folder, so an empty library name leads to the copy whose log is read. Most checks depend
 * on resetting that log just before the step under test, since creating and releasing a loaded
 * system leave entries too.
 */
#include "SoundFakeLibrary.h"

#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/TempDirInt.h"
#include "platform/Registry.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/FMODSound.h"
#include "slideshow/sound/FmodLibraryCopy.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundListTree.h"
#include "slideshow/sound/SoundSystemProperties.h"

#include "support/XdgConfigFixture.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <thread>

using namespace lumivox;
using test::FakeSoundLibrary;

namespace {

using Calls = std::vector<std::string>;

// Releases through ReleaseSoundSystem without force, the same way out that shared and private
// systems take, rather than through a plain delete.
struct SystemDeleter {
    void operator()(TSoundSystem *s) const { ReleaseSoundSystem(s, false); }
};
using SystemPtr = std::unique_ptr<TSoundSystem, SystemDeleter>;

// The core units (application information, temporary folders) and hives
// in a folder of the test's own.
class SoundSystemFixture : public test::XdgConfigFixture {
protected:
    // Brings up the base fixture before the core units, and TearDown undoes this in reverse, so
    // the units start and end inside the base fixture's environment. A fake library that failed to
    // load stops the test here, before its null function pointers could be called.
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        units_.append(coreUnits());
        units_.initialize();
        ASSERT_TRUE(fake_.ok());
    }
    void TearDown() override
    {
        // A test that stops halfway may leave users on the shared system. Force frees it whatever
        // the count, and it happens while the units and the fake library still exist, so no system
        // leaks into the next test.
        ReleaseSharedSoundSystem(true);
        units_.finalize();
        XdgConfigFixture::TearDown();
    }
    // Writes the mixing buffer size into the user's hive.
    void setHiveBufferSize(std::int32_t value)
    {
        // The value goes under the key that the application information names, so the core units
        // must be running. The helper returns void because the ASSERT macros need that.
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(getInterface<IApplicationInfo>()->GetRegistryKey(), true));
        ASSERT_TRUE(registry.WriteInteger(QStringLiteral("SoundMixBufferSize"), value));
    }
    // Builds a system that is not the shared one. Mind the argument order: nonRealtime comes first
    // here but fourth in CreateSoundSystem. The closing 32 shows up again as the second argument
    // of the expected FSOUND_Init calls.
    SystemPtr makeSystem(bool nonRealtime, bool autoOutput, std::int32_t outputKind, const QString &library = {},
                     bool silent = false)
    {
        return SystemPtr(CreateSoundSystem(silent, autoOutput, outputKind, nonRealtime, false, 0, library, 32));
    }

    // Declared first, so it is constructed before SetUp runs and destroyed after units_. The
    // program folder therefore points at the fake during the whole test, TearDown included.
    FakeSoundLibrary fake_;
    UnitList units_;
};

// Compares the complete call log, so an added, missing or swapped library call fails the case.
// Realtime start-up looks for a driver and uses buffer size 200 unless the hive has a value;
// non-realtime start-up takes output 13 and buffer size 1 and sets no driver, although automatic
// output is asked for.
TEST_F(SoundSystemFixture, InitCallsTheLibraryInOrder)
{
    struct Case {
        const char *name;
        bool nonRealtime;
        int hiveBufferSize; // -1: no value in the hive
        Calls expected;
        std::int32_t latency;
    };
    // The order of the cases matters: a hive value written by one case is still there for the
    // next, so the case without a value has to come first.
    const Case cases[] = {
        {"realtime without a hive value", false, -1,
         {"FSOUND_SetOutput(-1)", "FSOUND_GetNumDrivers()", "FSOUND_SetDriver(0)", "FSOUND_SetBufferSize(200)",
          "FSOUND_SetMixer(4)", "FSOUND_SetHWND(0)", "FSOUND_Init(44100,32,2)", "FSOUND_DSP_GetBufferLength()"},
         23},
        {"non-realtime ignores the hive", true, 500,
         {"FSOUND_SetOutput(13)", "FSOUND_SetBufferSize(1)", "FSOUND_SetMixer(6)", "FSOUND_SetHWND(0)",
          "FSOUND_Init(44100,32,128)", "FSOUND_DSP_GetBufferLength()"},
         23},
        {"realtime with the hive's buffer size", false, 500,
         {"FSOUND_SetOutput(-1)", "FSOUND_GetNumDrivers()", "FSOUND_SetDriver(0)", "FSOUND_SetBufferSize(500)",
          "FSOUND_SetMixer(4)", "FSOUND_SetHWND(0)", "FSOUND_Init(44100,32,2)", "FSOUND_DSP_GetBufferLength()"},
         23},
        {"a hive value 0 sets no buffer size", false, 0,
         {"FSOUND_SetOutput(-1)", "FSOUND_GetNumDrivers()", "FSOUND_SetDriver(0)", "FSOUND_SetMixer(4)",
          "FSOUND_SetHWND(0)", "FSOUND_Init(44100,32,2)", "FSOUND_DSP_GetBufferLength()"},
         23},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hiveBufferSize >= 0) setHiveBufferSize(c.hiveBufferSize);
        // Clears the FSOUND_Close of the case before, so the log holds just this system's
        // start-up.
        fake_.reset();
        SystemPtr system = makeSystem(c.nonRealtime, true, 0);
        EXPECT_TRUE(system->Initialized);
        EXPECT_TRUE(system->IsActive());
        EXPECT_EQ(system->Latency, c.latency);
        EXPECT_EQ(fake_.calls(), c.expected);
        // The property is compared only where the hive value is really used: not in non-realtime
        // mode and not for 0, which skips the FSOUND_SetBufferSize call.
        if (!c.nonRealtime && c.hiveBufferSize > 0) {
            EXPECT_EQ(system->Properties->BufferSize, c.hiveBufferSize);
        }
        // The log is not reset after start-up, so the last entry shows that the release closed the
        // library.
        system.reset();
        EXPECT_EQ(fake_.calls().back(), "FSOUND_Close()");
    }
}

// An output counts as started when FSOUND_SetDriver(0) succeeds on it; otherwise the next one is
// tried. With kind 1 and the results 0, 0, 1, outputs 1 and 2 fail and output 0 is kept. Kind 7 is
// none of the known ones and goes straight to output 0.
TEST_F(SoundSystemFixture, OutputFallsBackWhenNoDriverStarts)
{
    struct Case {
        const char *name;
        bool autoOutput;
        std::int32_t outputKind;
        std::vector<int> setDriver0Results; // one per output tried, in order
        int numDrivers;
        Calls expectedOutputs;
        bool active;
    };
    const Case cases[] = {
        {"automatic, first fails", true, 0, {0, 1}, 1, {"FSOUND_SetOutput(-1)", "FSOUND_SetOutput(2)"}, true},
        {"automatic, all fail", true, 0, {0, 0, 0, 0}, 1,
         {"FSOUND_SetOutput(-1)", "FSOUND_SetOutput(2)", "FSOUND_SetOutput(1)", "FSOUND_SetOutput(0)"}, false},
        {"kind 1", false, 1, {0, 0, 1}, 1,
         {"FSOUND_SetOutput(1)", "FSOUND_SetOutput(2)", "FSOUND_SetOutput(0)"}, true},
        {"kind 2", false, 2, {0, 1}, 1, {"FSOUND_SetOutput(2)", "FSOUND_SetOutput(1)"}, true},
        {"other kind", false, 7, {1}, 1, {"FSOUND_SetOutput(0)"}, true},
        {"no drivers: the driver is not set", false, 1, {}, 0,
         {"FSOUND_SetOutput(1)", "FSOUND_SetOutput(2)", "FSOUND_SetOutput(0)"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake_.reset();
        fake_.setResult("FSOUND_GetNumDrivers", c.numDrivers);
        // Queued answers are used up in call order, one for each output tried. In the case where
        // all fail, four zeros answer outputs -1, 2, 1 and 0, and the fifth zero, pushed below,
        // answers SetDriver(-1). Where an output starts, that fifth answer is left over, so the
        // reset at the top of the loop has to come before the next case queues its own.
        for (int r : c.setDriver0Results) fake_.pushResult("FSOUND_SetDriver", r);
        // The last resort, SetDriver(-1), fails.
        fake_.pushResult("FSOUND_SetDriver", 0);
        // Realtime on purpose: the non-realtime start-up sets no driver and would leave nothing to
        // fall back from.
        SystemPtr system = makeSystem(false, c.autoOutput, c.outputKind);
        EXPECT_EQ(fake_.callsOf("FSOUND_SetOutput"), c.expectedOutputs);
        EXPECT_EQ(system->IsActive(), c.active);
        EXPECT_EQ(system->Initialized, c.active);
        if (!c.active) {
            // Without a working output the system must stop before FSOUND_Init and report itself
            // as inactive.
            EXPECT_TRUE(fake_.callsOf("FSOUND_Init").empty());
            // Without drivers no FSOUND_SetDriver call is expected, and back() on an empty list
            // would be undefined.
            if (c.numDrivers > 0) {
                EXPECT_EQ(fake_.callsOf("FSOUND_SetDriver").back(), "FSOUND_SetDriver(-1)");
            }
        }
    }
}

// An empty name means the standard library of the program folder, a bare name is looked up in that
// folder, and a full path is taken as given. The resolved path can be read even when loading
// failed.
TEST_F(SoundSystemFixture, LibraryNamesResolveAgainstTheProgramFolder)
{
    // A second copy under another name, lying only in the program folder, so the bare name can be
    // found nowhere else.
    const QString other = fake_.dir.path() + QStringLiteral("/other.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVOX_SOUND_FAKE_LIBRARY), other));
    struct Case {
        const char *name;
        QString given;
        QString loaded;
        bool active;
    };
    const Case cases[] = {
        {"empty", QString(), fake_.path, true},
        {"bare name", QStringLiteral("other.so"), other, true},
        {"full path", other, other, true},
        {"missing", QStringLiteral("missing.so"), fake_.dir.path() + QStringLiteral("/missing.so"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SystemPtr system = makeSystem(true, false, 0, c.given);
        // Both sides are normalised, so a doubled or redundant separator in the joined path does
        // not count as a difference.
        EXPECT_EQ(QDir::cleanPath(system->FMOD->LibraryPath), QDir::cleanPath(c.loaded));
        EXPECT_EQ(system->IsActive(), c.active);
        EXPECT_EQ(system->FMOD->IsLoaded(), c.active);
    }
}

// A silent system reports itself active although no library is loaded, so callers need no special
// case for it.
TEST_F(SoundSystemFixture, SilentSystemIsActiveWithoutLibrary)
{
    fake_.reset();
    SystemPtr system = makeSystem(false, true, 0, QString(), true);
    EXPECT_TRUE(system->IsActive());
    EXPECT_TRUE(system->Initialized);
    EXPECT_FALSE(system->FMOD->IsLoaded());
    EXPECT_TRUE(system->FMOD->IsSilent());
    system->StopAll();
    system->PauseAll();
    system->ResumeAll();
    system.reset();
    // This covers the release as well: a silent system sends no FSOUND_Close, unlike a loaded one.
    EXPECT_EQ(fake_.callCount(), 0);
}

// Follows the user count from 1 to 2 and back to 0. Only the step to 0 may reach the library, with
// a single FSOUND_Close.
TEST_F(SoundSystemFixture, SharedSystemLivesWhileItHasUsers)
{
    AcquireSharedSoundSystem(false, false, 0, true, false, 0, QString(), 32);
    TSoundSystem *first = SharedSoundSystem();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsActive());
    // The fourth argument, false, asks for the shared system; the private case further down passes
    // true there. The existing system is handed out again and the count rises to 2.
    TSoundSystem *second = AcquireSoundSystem(false, false, 0, false, true, false, 0, QString(), 32);
    EXPECT_EQ(second, first);
    EXPECT_EQ(SharedSoundSystemUsers(), 2);

    fake_.reset();
    // Drops the count from 2 to 1 through the general release function, which has to recognise the
    // shared system and leave it running.
    ReleaseSoundSystem(second, false);
    EXPECT_EQ(SharedSoundSystem(), first);
    EXPECT_EQ(fake_.callCount(), 0);
    ReleaseSharedSoundSystem(false);
    EXPECT_EQ(SharedSoundSystem(), nullptr);
    EXPECT_EQ(SharedSoundSystemUsers(), 0);
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_Close()"});

    // A release too many leaves the count at 0; force frees at once.
    ReleaseSharedSoundSystem(false);
    EXPECT_EQ(SharedSoundSystemUsers(), 0);
    // Two users and one forced release: force does not count down to 1 but frees the system and
    // sets the count to 0.
    AcquireSharedSoundSystem(true, false, 0, true, false, 0, QString(), 32);
    AcquireSharedSoundSystem(true, false, 0, true, false, 0, QString(), 32);
    ReleaseSharedSoundSystem(true);
    EXPECT_EQ(SharedSoundSystem(), nullptr);
    EXPECT_EQ(SharedSoundSystemUsers(), 0);
}

// The end of the unit must free the shared system even while users are registered, here two, and
// must close the library exactly once.
TEST_F(SoundSystemFixture, UnitEndReleasesTheSharedSystemWithForce)
{
    UnitList units;
    units.append(std::span<const UnitEntry>(&SoundSystemUnit(), 1));
    units.initialize();
    EXPECT_EQ(SoundProgramFolder(), GetProgramFolder());
    // Starting the unit has just set the sound program folder back to the real one, so it has to
    // point at the fake again before a system is created.
    SetSoundProgramFolder(fake_.dir.path());
    AcquireSharedSoundSystem(false, false, 0, true, false, 0, QString(), 32);
    AcquireSharedSoundSystem(false, false, 0, true, false, 0, QString(), 32);
    fake_.reset();
    units.finalize();
    EXPECT_EQ(SharedSoundSystem(), nullptr);
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_Close()"});
}

// A private system loads its own copy of the library file, named with a GUID and lying in its own
// folder. A library loaded from a different file has its own global data, so several systems can
// run side by side without sharing library state.
TEST_F(SoundSystemFixture, PrivateSystemRunsOnACopyThatGoesWithIt)
{
    fake_.reset();
    TSoundSystem *system = AcquireSoundSystem(false, false, 13, true, true, false, 4000, fake_.path, 32);
    ASSERT_TRUE(system);
    EXPECT_NE(system, SharedSoundSystem());
    // Copied out now, because the system is gone by the time the path is checked for deletion.
    const QString copy = system->PrivateLibraryCopy;
    const QFileInfo info(copy);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(system->FMOD->LibraryPath, copy);
    Guid guid;
    EXPECT_TRUE(Guid::tryParse(info.completeBaseName(), guid)) << copy.toStdString();
    EXPECT_EQ(info.suffix(), QStringLiteral("so"));
    // In a unique folder of the temporary root, not beside the original.
    const QString root = getInterface<ITempDir>()->GetTempDir(QString(), false);
    EXPECT_TRUE(copy.startsWith(root)) << copy.toStdString();
    EXPECT_NE(QDir::cleanPath(info.absolutePath()), QDir::cleanPath(root));
    // The copy keeps a state of its own: the original saw nothing.
    EXPECT_TRUE(system->IsActive());
    // The test's handle belongs to the original file. An empty log there, with an active system,
    // shows that start-up ran in the copy.
    EXPECT_EQ(fake_.callCount(), 0);

    ReleaseSoundSystem(system, false);
    // Asks the disk through the static function, because a QFileInfo object may answer from its
    // cache. The copy and its folder must be gone, while the temporary root and the original stay.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(info.absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(fake_.path));
}

// Walks through the search order by taking one place away after another: the given path, the
// program folder, its "Data" folder, and finally no place at all.
TEST_F(SoundSystemFixture, LibraryCopyLooksInTheProgramFolderAndItsDataFolder)
{
    // Not found at the given path: the program folder's library.
    QString copy = CopyFmodLibraryForInstance(QStringLiteral("/nonexistent/lib.so"));
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(fake_.path).size());
    DeleteFmodLibraryCopy(copy);
    EXPECT_FALSE(QFileInfo::exists(copy));

    // Then its "Data/" folder; then nowhere.
    ASSERT_TRUE(QDir(fake_.dir.path()).mkdir(QStringLiteral("Data")));
    // Moves the file, so the program folder itself has nothing to offer any more. The handle that
    // the fixture opened earlier stays valid, because the file is already mapped.
    ASSERT_TRUE(QFile::rename(fake_.path, fake_.dir.path() + QStringLiteral("/Data/liblumivox_sound.so")));
    copy = CopyFmodLibraryForInstance(QString());
    EXPECT_FALSE(copy.isEmpty());
    DeleteFmodLibraryCopy(copy);
    ASSERT_TRUE(QFile::remove(fake_.dir.path() + QStringLiteral("/Data/liblumivox_sound.so")));
    EXPECT_TRUE(CopyFmodLibraryForInstance(QString()).isEmpty());
    // Without a copy there is no private system at all: the result is null, whereas
    // CreateSoundSystem with a missing library gives an inactive system.
    EXPECT_EQ(AcquireSoundSystem(false, false, 13, true, true, false, 4000, QString(), 32), nullptr);
}

// When no service provides temporary folders, the copy goes directly into the system's temporary
// folder. Deleting it must then remove only the file and not the folder around it.
TEST_F(SoundSystemFixture, CopyWithoutTemporaryFolderServiceLeavesTheSystemFolder)
{
    GetInterfaceFactory()->Unregister(ITempDir::iid);
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Points the system's temporary folder at one of the test's own, so a wrong deletion could not
    // hit the real one. The old value was read before.
    qputenv("TMPDIR", tmp.path().toUtf8());
    const QString copy = CopyFmodLibraryForInstance(fake_.path);
    EXPECT_EQ(QDir::cleanPath(QFileInfo(copy).absolutePath()), QDir::cleanPath(GetTempPathEx()));
    DeleteFmodLibraryCopy(copy);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo(GetTempPathEx()).isDir());
    // qgetenv gives an empty result for an unset variable as well as for an empty one; both end up
    // unset.
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

// This system runs directly on the given file and has no private copy, so its release has no file
// to delete.
TEST_F(SoundSystemFixture, ReleasingASystemNeverDeletesTheLibraryItWasLoadedFrom)
{
    TSoundSystem *system = CreateSoundSystem(false, false, 0, true, false, 0, fake_.path, 32);
    ReleaseSoundSystem(system, false);
    EXPECT_TRUE(QFileInfo::exists(fake_.path));
}

// The lock object gives access to the lists only while it holds the lock. It ends through Unlock
// or when its last reference goes, whichever comes first.
TEST_F(SoundSystemFixture, ListLockGuardsTheListsUntilUnlocked)
{
    SystemPtr system = makeSystem(true, false, 0);
    Ref<ISoundListLock> lock;
    system->LockLists(lock);
    EXPECT_EQ(lock->GetMusicList(), system->MusicList);
    EXPECT_EQ(lock->GetEffectList(), system->EffectList);
    EXPECT_EQ(lock->GetTree(), system->Tree);
    EXPECT_NE(system->MusicList, system->EffectList);

    // Re-entrant on the holding thread, closed to others.
    Ref<ISoundListLock> again;
    system->LockLists(again);
    // Gives back the inner lock only. The outer one must still keep other threads out.
    again = nullptr;
    bool otherGotIt = true;
    // The attempt needs another thread: on this one the re-entrant lock would be granted again. If
    // it succeeds, the thread unlocks at once, because a mutex must not stay owned by a thread
    // that has ended.
    std::thread([&] {
        otherGotIt = system->ListsLock.try_lock();
        if (otherGotIt) system->ListsLock.unlock();
    }).join();
    EXPECT_FALSE(otherGotIt);

    lock->Unlock();
    // The second call must not reach the mutex, which this thread no longer holds.
    lock->Unlock(); // once only
    try {
        lock->GetMusicList();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("nicht mehr gelockt"));
    }
    EXPECT_THROW(lock->GetTree(), Exception);
    EXPECT_THROW(lock->GetEffectList(), Exception);
    std::thread([&] {
        otherGotIt = system->ListsLock.try_lock();
        if (otherGotIt) system->ListsLock.unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);

    // The last reference unlocks.
    system->LockLists(lock);
    // No Unlock this time: dropping the only reference has to free the lists.
    lock = nullptr;
    std::thread([&] {
        otherGotIt = system->ListsLock.try_lock();
        if (otherGotIt) system->ListsLock.unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

// The order of the roots is fixed, with music at 0 and effects at 1, and list and item refer to
// each other. The music list does not own its sounds, so whoever created them must free them.
TEST_F(SoundSystemFixture, TreeHoldsTheMusicAndEffectLists)
{
    SystemPtr system = makeSystem(true, false, 0);
    const Ref<ITreeItemList> roots = system->Tree->GetItems();
    ASSERT_EQ(roots->Count(), 2);
    auto itemAt = [&](int i) {
        // The tree hands out interfaces; the concrete item is reached through IGetObject.
        return dynamic_cast<TSoundListTreeItem *>(as<IGetObject>(roots->GetItem(i))->GetObject());
    };
    EXPECT_EQ(itemAt(0)->List, system->MusicList);
    EXPECT_EQ(itemAt(1)->List, system->EffectList);
    EXPECT_EQ(system->MusicList->GetOwnerItem(), itemAt(0));
    EXPECT_FALSE(system->MusicList->OwnsObjects);
}

// The lists are stopped first, music before effects, and then the library stops whatever else is
// playing.
TEST_F(SoundSystemFixture, StopAllStopsTheListsAndTheLibrary)
{
    SystemPtr system = makeSystem(true, false, 0);
    OwnedPtr<TFMODSound> music(lumivox::create<TFMODSound>());
    OwnedPtr<TFMODSound> effect(lumivox::create<TFMODSound>());
    music->FMOD = effect->FMOD = system->FMOD;
    // The extension decides the kind: the .wav becomes a stream and the .mid a song, so both ways
    // of stopping appear in the log.
    ASSERT_TRUE(music->Open(QStringLiteral("a.wav"), true, false));
    ASSERT_TRUE(effect->Open(QStringLiteral("b.mid"), true, false));
    system->MusicList->Add(music.get());
    system->EffectList->Add(effect.get());
    fake_.reset();
    system->StopAll();
    const Calls expected{"FSOUND_Stream_Stop(" + std::to_string(music->Stream) + ")",
                         "FMUSIC_StopSong(" + std::to_string(effect->Song) + ")", "FMUSIC_StopAllSongs()",
                         "FSOUND_StopSound(-3)"};
    Calls got;
    // Stopping a stream also asks for its paused state. Those calls are left out here, as only the
    // order of the stops counts.
    for (const std::string &c : fake_.calls())
        if (c.find("Paused") == std::string::npos) got.push_back(c);
    EXPECT_EQ(got, expected);

    fake_.reset();
    // Gives the stream a channel, 0 in the calls below. The song is not started, yet PauseAll and
    // ResumeAll reach it through its handle.
    music->Play();
    fake_.reset();
    system->PauseAll();
    EXPECT_EQ(fake_.calls(), (Calls{"FSOUND_SetPaused(0,1)", "FMUSIC_SetPaused(" + std::to_string(effect->Song) + ",1)"}));
    fake_.reset();
    system->ResumeAll();
    EXPECT_EQ(fake_.calls(), (Calls{"FSOUND_SetPaused(0,0)", "FMUSIC_SetPaused(" + std::to_string(effect->Song) + ",0)"}));
    // The sounds go while the system and the library object they point to still exist.
    music.reset();
    effect.reset();
}

} // namespace
