/*
 * Builds, starts, shares and tears down sound systems. A system has its own binder, its settings
 * and a tree whose two items supply the music and the effect list. CreateSoundSystem fills in the
 * settings and then calls Init, which reads them while it loads the library, chooses an output and
 * starts it. AcquireSoundSystem hands out either the one shared, counted system or a private one
 * with its own library copy, and ReleaseSoundSystem tells the two apart.
 */
#include "slideshow/sound/SoundSystem.h"

#include "core/base/FileTools.h"
#include "core/base/Guarded.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/ApplicationInfoInt.h"
#include "platform/Registry.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/FmodLibraryCopy.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundListTree.h"
#include "slideshow/sound/SoundSystemProperties.h"

#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <vector>

namespace lumivox {

namespace {

// Two mutexes are needed: the shared system is created with mutex held, and its Init calls
// SoundProgramFolder, which takes folderMutex. With a single std::mutex that thread would lock it
// twice. users is atomic so that it can be read without the lock.
struct SharedState {
    std::mutex mutex; // acquire and release of the shared instance
    TSoundSystem *system = nullptr;
    std::atomic<std::int32_t> users{0};
    std::mutex folderMutex;
    QString programFolder;
};

SharedState &Shared()
{
    // Made on first use, so it is ready whichever function is called first.
    static SharedState state;
    return state;
}

// Outputs of the library in the order they are tried.
std::vector<int> OutputsToTry(bool nonRealtime, bool autoOutput, std::int32_t outputKind)
{
    // Non-realtime output has no fallback. The other lists end with the null output, and
    // selectOutput takes the first entry that has a usable driver.
    if (nonRealtime) return {LVSOUND_OUTPUT_NONREALTIME};
    if (autoOutput) return {LVSOUND_OUTPUT_AUTO, LVSOUND_OUTPUT_PULSE, LVSOUND_OUTPUT_ALSA, LVSOUND_OUTPUT_NULL};
    switch (outputKind) {
    case LVSOUND_OUTPUT_ALSA:
        return {LVSOUND_OUTPUT_ALSA, LVSOUND_OUTPUT_PULSE, LVSOUND_OUTPUT_NULL};
    case LVSOUND_OUTPUT_PULSE:
        return {LVSOUND_OUTPUT_PULSE, LVSOUND_OUTPUT_ALSA, LVSOUND_OUTPUT_NULL};
    default:
        return {LVSOUND_OUTPUT_NULL};
    }
}

// The mixing buffer the user set in the hive, else the current value.
std::int32_t MixBufferSizeFromHive(std::int32_t current)
{
    const Ref<IApplicationInfo> info = tryGetInterface<IApplicationInfo>();
    if (!info) return current;
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(info->GetRegistryKey())) return current;
    // A missing value falls back to current, just as a missing key or service does above.
    return registry.ReadInteger(QStringLiteral("SoundMixBufferSize"), current);
}

void initSoundSystemUnit()
{
    SetSoundProgramFolder(GetProgramFolder());
}

void finalizeSoundSystemUnit()
{
    // Forced, so the shared system goes even if someone still counts as a user.
    ReleaseSharedSoundSystem(true);
}

} // namespace

QString SoundProgramFolder()
{
    SharedState &s = Shared();
    std::lock_guard lock(s.folderMutex);
    // Filled on demand for callers that come before the unit's initialisation.
    if (s.programFolder.isEmpty()) s.programFolder = GetProgramFolder();
    return s.programFolder;
}

void SetSoundProgramFolder(const QString &folder)
{
    SharedState &s = Shared();
    std::lock_guard lock(s.folderMutex);
    s.programFolder = IncludeTrailingPathDelimiterEx(folder);
}

TSoundSystem::TSoundSystem()
{
    Properties = create<TSoundSystemProperties>();
    Tree = create<TSoundListTree>();
    const Ref<TSoundListTreeItem> music = make<TSoundListTreeItem>();
    const Ref<TSoundListTreeItem> effects = make<TSoundListTreeItem>();
    Tree->GetItems()->Add(music);
    Tree->GetItems()->Add(effects);
    // Borrowed pointers: the tree's items own the lists, so both are valid only as long as the
    // tree is.
    MusicList = music->List;
    EffectList = effects->List;
    FMOD = new TFMOD(this);
}

TSoundSystem::~TSoundSystem()
{
    // Cleared first, because freeing the tree frees both lists.
    MusicList = nullptr;
    EffectList = nullptr;
    freeQuietlyAndNil(Tree);
    // IsLoaded also catches an Init that loaded the library but did not start it. FSOUND_Close
    // must run before Unload empties its slot, and Properties must still exist here because
    // IsSilent reads it.
    if ((IsActive() || FMOD->IsLoaded()) && !IsSilent()) {
        if (FMOD->FSOUND_Close) FMOD->FSOUND_Close();
        FMOD->Unload();
    }
    freeQuietlyAndNil(Properties);
    delete FMOD;
    FMOD = nullptr;
}

bool TSoundSystem::IsSilent() const
{
    return Properties && Properties->Silent;
}

bool TSoundSystem::IsActive() const
{
    // A silent system counts as active without any library, so code that calls slots directly must
    // test IsSilent too.
    return (FMOD && FMOD->IsLoaded() && Initialized) || IsSilent();
}

bool TSoundSystem::selectOutput(bool nonRealtime, bool autoOutput, std::int32_t outputKind)
{
    for (const int output : OutputsToTry(nonRealtime, autoOutput, outputKind)) {
        if (!FMOD->FSOUND_SetOutput) return false;
        FMOD->FSOUND_SetOutput(output);
        // Non-realtime output is accepted without asking for a driver.
        if (nonRealtime) return true;
        if (FMOD->FSOUND_GetNumDrivers && FMOD->FSOUND_GetNumDrivers() > 0 && FMOD->FSOUND_SetDriver
            && FMOD->FSOUND_SetDriver(0))
            return true;
    }
    // Reached when no output in the list had a usable driver; the answer to this last call
    // decides.
    return FMOD->FSOUND_SetDriver && FMOD->FSOUND_SetDriver(-1);
}

bool TSoundSystem::Init(bool nonRealtime, bool autoOutput, std::int32_t outputKind, const QString &libraryPath)
{
    if (IsSilent()) {
        Initialized = true;
        return IsActive();
    }
    // A running system keeps its library and output; the new arguments are ignored.
    if (IsActive()) return true;
    QString path = libraryPath;
    // An empty path and a bare name such as "x.so" are both placed in the program folder, while a
    // path with a slash is used as given.
    if (path.isEmpty())
        path = SoundProgramFolder() + QLatin1String(DefaultSoundLibraryName);
    else if (!path.contains(QLatin1Char('/')))
        path = SoundProgramFolder() + path;
    // Load must succeed first, as it fills the slots selectOutput calls. On failure Initialized is
    // still false, and so is the result.
    if (!FMOD->Load(path) || !selectOutput(nonRealtime, autoOutput, outputKind)) return IsActive();

    std::uint32_t flags;
    if (nonRealtime) {
        if (FMOD->FSOUND_SetBufferSize) FMOD->FSOUND_SetBufferSize(1);
        flags = NonRealtimeInitFlags;
    } else {
        // The value read is kept in Properties; 0 leaves the library's own buffer size in place.
        Properties->BufferSize = MixBufferSizeFromHive(Properties->BufferSize);
        if (Properties->BufferSize != 0 && FMOD->FSOUND_SetBufferSize)
            FMOD->FSOUND_SetBufferSize(Properties->BufferSize);
        flags = Properties->InitFlags();
    }
    if (FMOD->FSOUND_SetMixer) FMOD->FSOUND_SetMixer(nonRealtime ? NonRealtimeMixer : RealtimeMixer);
    // The library has no use for a window; the call stays for its order.
    if (FMOD->FSOUND_SetHWND) FMOD->FSOUND_SetHWND(nullptr);
    if (FMOD->FSOUND_Init && FMOD->FSOUND_Init(Properties->MixRate, Properties->Channels, flags))
        Initialized = true;
    // Buffer length in milliseconds: 1024 samples at a MixRate of 44100 give 23.2, stored as 23.
    // The MixRate test prevents a division by zero.
    if (FMOD->FSOUND_DSP_GetBufferLength && Properties->MixRate > 0)
        Latency = static_cast<std::int32_t>(
            std::nearbyint(double(FMOD->FSOUND_DSP_GetBufferLength()) / Properties->MixRate * 1000.0));
    return IsActive();
}

void TSoundSystem::StopAll()
{
    MusicList->StopAll();
    EffectList->StopAll();
    // The two calls below also reach songs and channels whose sounds are in neither list.
    if (!IsActive() || IsSilent()) return;
    if (FMOD->FMUSIC_StopAllSongs) FMOD->FMUSIC_StopAllSongs();
    if (FMOD->FSOUND_StopSound) FMOD->FSOUND_StopSound(LVSOUND_ALL_CHANNELS);
}

void TSoundSystem::PauseAll()
{
    // Unlike StopAll, this reaches only sounds in the two lists.
    MusicList->PauseAll(true);
    EffectList->PauseAll(true);
}

void TSoundSystem::ResumeAll()
{
    MusicList->PauseAll(false);
    EffectList->PauseAll(false);
}

void TSoundSystem::LockLists(Ref<ISoundListLock> &lock)
{
    // The caller holds ListsLock from here until Unlock or until the last reference is gone.
    lock = make<TSoundListLock>(this);
}

TSoundSystem *CreateSoundSystem(bool silent, bool autoOutput, std::int32_t outputKind, bool nonRealtime,
                                bool /*reserved*/, std::int32_t mixRate, const QString &libraryPath,
                                std::int32_t channels)
{
    auto *system = new TSoundSystem;
    system->Properties->Silent = silent;
    system->Properties->Channels = channels;
    // A mixRate of 0 keeps the default of the settings.
    if (mixRate != 0) system->Properties->MixRate = mixRate;
    system->Init(nonRealtime, autoOutput, outputKind, libraryPath);
    // Returned even when Init fails; the caller has to ask IsActive.
    return system;
}

namespace {

// With the shared mutex held.
void releaseSharedLocked(SharedState &s, bool force)
{
    // The first acquisition comes here with no users: the count drops to -1, deleting the null
    // system does nothing, and the count is set back to 0.
    const std::int32_t left = --s.users;
    if (force || left <= 0) {
        delete std::exchange(s.system, nullptr);
        s.users = 0;
    }
}

} // namespace

void AcquireSharedSoundSystem(bool silent, bool autoOutput, std::int32_t outputKind, bool nonRealtime,
                              bool recreate, std::int32_t mixRate, const QString &libraryPath,
                              std::int32_t channels)
{
    SharedState &s = Shared();
    std::lock_guard lock(s.mutex);
    // With recreate the present system is destroyed whatever its count, so pointers handed out
    // before are no longer valid.
    if (s.users.load() <= 0 || recreate) {
        releaseSharedLocked(s, recreate);
        s.system =
            CreateSoundSystem(silent, autoOutput, outputKind, nonRealtime, recreate, mixRate, libraryPath, channels);
    }
    ++s.users;
}

TSoundSystem *AcquireSoundSystem(bool silent, bool autoOutput, std::int32_t outputKind, bool isPrivate,
                                 bool nonRealtime, bool reserved, std::int32_t mixRate,
                                 const QString &libraryPath, std::int32_t channels)
{
    if (!isPrivate) {
        // reserved is passed on as recreate, so true replaces the shared system.
        AcquireSharedSoundSystem(silent, autoOutput, outputKind, nonRealtime, reserved, mixRate, libraryPath,
                                 channels);
        return SharedSoundSystem();
    }
    const QString copy = CopyFmodLibraryForInstance(libraryPath);
    // Without a copy of its own there is no private system, and the caller gets null.
    if (copy.isEmpty()) return nullptr;
    TSoundSystem *system =
        CreateSoundSystem(silent, autoOutput, outputKind, nonRealtime, reserved, mixRate, copy, channels);
    system->PrivateLibraryCopy = copy;
    return system;
}

void ReleaseSharedSoundSystem(bool force)
{
    SharedState &s = Shared();
    std::lock_guard lock(s.mutex);
    releaseSharedLocked(s, force);
}

void ReleaseSoundSystem(TSoundSystem *system, bool force)
{
    if (!system) return;
    // SharedSoundSystem has let go of the mutex again before ReleaseSharedSoundSystem takes it.
    if (system == SharedSoundSystem()) {
        ReleaseSharedSoundSystem(force);
        return;
    }
    // Only a copy made for the system is deleted, never a library it was
    // merely loaded from.
    const QString copy = system->PrivateLibraryCopy;
    // The path was read out beforehand because it is a member of system; the file is deleted only
    // after the destructor has finished with the library.
    delete system;
    if (!copy.isEmpty()) DeleteFmodLibraryCopy(copy);
}

TSoundSystem *SharedSoundSystem()
{
    SharedState &s = Shared();
    std::lock_guard lock(s.mutex);
    return s.system;
}

std::int32_t SharedSoundSystemUsers()
{
    // Read without the mutex, so the number may be out of date by the time the caller uses it.
    return Shared().users.load();
}

const UnitEntry &SoundSystemUnit()
{
    static const UnitEntry unit{"SoundSystem", &initSoundSystemUnit, &finalizeSoundSystemUnit};
    return unit;
}

} // namespace lumivox
