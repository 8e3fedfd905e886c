#pragma once

#include "core/object/Interface.h"
#include "core/object/Units.h"

#include <QString>
#include <cstdint>
#include <mutex>

namespace lumivox {

class TFMOD;
class TSoundSystemProperties;
class TSoundList;
class TSoundListTree;
struct ISoundListLock;

// One loaded copy of the sound library: binds it, picks an output, sizes
// the mixing buffer, initialises it and keeps the show's sounds in a music
// list and an effect list under a small tree of volumes. The player and
// the music play list share one counted instance; the waveform overview
// takes a private one with its own copy of the library.
class TSoundSystem {
public:
    // Init flag of the non-realtime mode.
    static constexpr std::uint32_t NonRealtimeInitFlags = 128;
    // Mixer kinds asked for in non-realtime and realtime mode.
    static constexpr int NonRealtimeMixer = 6;
    static constexpr int RealtimeMixer = 4;

    TSoundSystem();
    virtual ~TSoundSystem();
    TSoundSystem(const TSoundSystem &) = delete;
    TSoundSystem &operator=(const TSoundSystem &) = delete;

    // Loads the library (empty path: the program folder's library; a bare
    // name: that name in the program folder), selects the output and
    // initialises it. A silent system only counts as initialised. Answers
    // IsActive.
    virtual bool Init(bool nonRealtime, bool autoOutput, std::int32_t outputKind, const QString &libraryPath);
    virtual void StopAll();
    virtual void PauseAll();
    virtual void ResumeAll();

    // The library is loaded and initialised, or the system is silent.
    bool IsActive() const;
    bool IsSilent() const;
    // Takes the lists lock until the lock object is unlocked or released.
    void LockLists(Ref<ISoundListLock> &lock);

    TFMOD *FMOD = nullptr;                        // owned
    TSoundSystemProperties *Properties = nullptr; // owned
    TSoundList *EffectList = nullptr;             // held by the tree's second item
    TSoundList *MusicList = nullptr;              // held by the tree's first item
    std::int32_t Reserved = 0;
    std::int32_t Latency = -1; // milliseconds of one mixing block
    std::uint8_t ReservedByte = 1;
    bool Initialized = false;
    TSoundListTree *Tree = nullptr; // owned
    // Serialises access to the lists and the tree between the threads that
    // hold a list lock; re-entrant (events re-enter it on the player's thread).
    std::recursive_mutex ListsLock;
    // The private copy of the library that this system was made on; deleted
    // when the system is released.
    QString PrivateLibraryCopy;

private:
    bool selectOutput(bool nonRealtime, bool autoOutput, std::int32_t outputKind);
};

// The running program's folder with a trailing "/" (set when the unit
// starts); where the library is looked for.
QString SoundProgramFolder();
void SetSoundProgramFolder(const QString &folder);

// A new system with the given settings (mixRate 0 keeps 44100), initialised;
// returned whether or not Init succeeded.
TSoundSystem *CreateSoundSystem(bool silent, bool autoOutput, std::int32_t outputKind, bool nonRealtime,
                                bool reserved, std::int32_t mixRate, const QString &libraryPath,
                                std::int32_t channels);
// Counts one more user of the shared system, making it when nobody holds it
// (or when recreate asks for a new one; only when no other user holds it).
void AcquireSharedSoundSystem(bool silent, bool autoOutput, std::int32_t outputKind, bool nonRealtime,
                              bool recreate, std::int32_t mixRate, const QString &libraryPath,
                              std::int32_t channels);
// The shared system, or with isPrivate a system of its own on a private
// copy of the library (none when no library file can be found or copied).
TSoundSystem *AcquireSoundSystem(bool silent, bool autoOutput, std::int32_t outputKind, bool isPrivate,
                                 bool nonRealtime, bool reserved, std::int32_t mixRate,
                                 const QString &libraryPath, std::int32_t channels);
// One user less; the shared system goes with the last user, or at once
// with force.
void ReleaseSharedSoundSystem(bool force);
// The shared system goes to ReleaseSharedSoundSystem; any other is freed
// and its library copy deleted.
void ReleaseSoundSystem(TSoundSystem *system, bool force);
// The shared system and its users (for tests and diagnostics).
TSoundSystem *SharedSoundSystem();
std::int32_t SharedSoundSystemUsers();

// Sets the program folder when it starts; releases the shared system at
// the program's end, with force, so that no mixer thread of the library
// outlives the program.
const UnitEntry &SoundSystemUnit();

} // namespace lumivox
