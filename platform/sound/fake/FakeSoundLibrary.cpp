// The recording fake of the sound library. Without a scripted result a
// call answers what a working library would: 1 for success, a fresh
// handle for what it makes, channel 0 for a play, one driver, the block
// length of the real library at 44.1 kHz, -1 for a length, 0 otherwise.

#include "platform/sound/fake/FakeSoundLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A registered callback. It takes part in lvsound_Update only while active, and user is passed
// back to it untouched.
struct DspUnit {
    LvSoundDSPCallback callback;
    int priority;
    void *user;
    bool active;
};

// Everything the fake remembers, guarded by one mutex. The mutex is recursive because
// lvsound_Update holds it while it runs the callbacks, and a callback that calls an entry point
// locks it again on the same thread.
struct FakeState {
    std::recursive_mutex mutex;
    std::vector<std::string> calls;
    // Lasting answers by slot name; those in queued are used up one per call and go first.
    std::map<std::string, int64_t> results;
    std::map<std::string, std::deque<int64_t>> queued;
    std::map<LvSoundHandle, DspUnit> units;
    std::vector<int16_t> block;
    // Starts at 1 because 0 stands for no unit in lvsound_DSP_Create.
    LvSoundHandle nextHandle = 1;
};

// Built at the first call, so an entry point can be used before this library's other statics would
// be ready.
FakeState &State()
{
    static FakeState state;
    return state;
}

// The overloads choose the recorded form by argument type: numbers in decimal, names as text,
// other pointers as 1 or 0, since an address would differ from run to run.
std::string Arg(int v) { return std::to_string(v); }
std::string Arg(unsigned v) { return std::to_string(v); }
std::string Arg(const char *v) { return v ? v : "(null)"; }
std::string Arg(const void *v) { return v ? "1" : "0"; }

// Builds the text with a fold over the arguments, which puts a comma before all but the first:
// slot "FSOUND_SetVolume" with 3 and 128 gives "FSOUND_SetVolume(3,128)", a slot without arguments
// "FSOUND_Close()". Calls are listed in the order in which they get the lock.
template <class... A>
void Record(const char *slot, A... args)
{
    std::string text = slot;
    text += '(';
    bool first = true;
    ((text += (first ? "" : ","), text += Arg(args), first = false), ...);
    text += ')';
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    s.calls.push_back(std::move(text));
}

// Takes the oldest queued value, else the lasting one, else the caller's default. With 0 pushed
// and 5 set for a slot, the first call answers 0 and later ones 5. Looking up with find keeps
// unscripted slots out of the maps.
int64_t Answer(const char *slot, int64_t otherwise)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    auto queued = s.queued.find(slot);
    if (queued != s.queued.end() && !queued->second.empty()) {
        const int64_t v = queued->second.front();
        queued->second.pop_front();
        return v;
    }
    auto fixed = s.results.find(slot);
    return fixed != s.results.end() ? fixed->second : otherwise;
}

// Callers pass the result to Answer as the default, so a number is used up even when a scripted
// value replaces it: after handle 1, an open scripted to answer 0 consumes 2, and the next one
// gets 3.
LvSoundHandle FreshHandle()
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    return s.nextHandle++;
}

int AnswerInt(const char *slot, int64_t otherwise) { return static_cast<int>(Answer(slot, otherwise)); }

} // namespace

extern "C" {

// nextHandle keeps counting, so a handle left over from before the reset is not handed out afresh.
// The DSP units go too: activating an old one then has no effect.
void lvsound_Fake_Reset(void)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
    s.results.clear();
    s.queued.clear();
    s.units.clear();
    s.block.clear();
}

int lvsound_Fake_CallCount(void)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.calls.size());
}

// Returns the full length even when the text is cut, so a null buffer can be used to ask for the
// size. "FSOUND_Close()" with size 8 stores "FSOUND_" and the terminator and returns 14; a buffer
// for the whole text needs one byte more than the result.
int lvsound_Fake_Call(int index, char *buffer, int size)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    if (index < 0 || static_cast<size_t>(index) >= s.calls.size())
        return -1;
    const std::string &call = s.calls[static_cast<size_t>(index)];
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", call.c_str());
    return static_cast<int>(call.size());
}

// slot is the recorded name, such as "FSOUND_Init", not that of the exported function. The value
// stays until it is set again or reset.
void lvsound_Fake_SetResult(const char *slot, int64_t value)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    s.results[slot] = value;
}

// Pushed values are answered in the order of pushing, one for each call of the slot.
void lvsound_Fake_PushResult(const char *slot, int64_t value)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    s.queued[slot].push_back(value);
}

// The frames are copied, two samples each, so the caller's buffer may go afterwards. A count of
// zero or less leaves the block empty, and lvsound_Update then runs no units.
void lvsound_Fake_SetMixBlock(const int16_t *frames, int count)
{
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    s.block.assign(frames, frames + std::max(count, 0) * 2);
}

// The call is recorded before the answer is looked up, so one that is scripted to fail still
// appears in the list.
int lvsound_SetOutput(int output) { Record("FSOUND_SetOutput", output); return AnswerInt("FSOUND_SetOutput", 1); }
int lvsound_SetMixer(int mixer) { Record("FSOUND_SetMixer", mixer); return AnswerInt("FSOUND_SetMixer", 1); }
int lvsound_SetBufferSize(int ms) { Record("FSOUND_SetBufferSize", ms); return AnswerInt("FSOUND_SetBufferSize", 1); }
int lvsound_SetHWND(void *window) { Record("FSOUND_SetHWND", static_cast<const void *>(window)); return AnswerInt("FSOUND_SetHWND", 1); }
int lvsound_GetNumDrivers(void) { Record("FSOUND_GetNumDrivers"); return AnswerInt("FSOUND_GetNumDrivers", 1); }
int lvsound_SetDriver(int driver) { Record("FSOUND_SetDriver", driver); return AnswerInt("FSOUND_SetDriver", 1); }
int lvsound_GetMixer(void) { Record("FSOUND_GetMixer"); return AnswerInt("FSOUND_GetMixer", LVSOUND_MIXER_STEREO16); }
int lvsound_Init(int rate, int channels, unsigned flags) { Record("FSOUND_Init", rate, channels, flags); return AnswerInt("FSOUND_Init", 1); }
void lvsound_Close(void) { Record("FSOUND_Close"); }

// Runs the active DSP units over the scripted block on the caller's thread. The lock is held
// throughout, so calls from other threads wait until the last callback returns.
void lvsound_Update(void)
{
    Record("FSOUND_Update");
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    if (s.block.empty())
        return;
    // The units are copied out first: a callback may create or free units without disturbing the
    // loop, and such changes count from the next update.
    std::vector<DspUnit> chain;
    for (const auto &entry : s.units)
        if (entry.second.active)
            chain.push_back(entry.second);
    // The map yields units by ascending handle and the sort is stable, so units of equal priority
    // run in handle order.
    std::stable_sort(chain.begin(), chain.end(), [](const DspUnit &a, const DspUnit &b) { return a.priority < b.priority; });
    // Callbacks may write into the buffer; working on a copy gives each update the same scripted
    // input.
    std::vector<int16_t> mix = s.block;
    void *current = mix.data();
    // Each unit gets the original buffer and the result of the unit before it. A null return
    // leaves that result in place for the next unit. The length is in frames: 8 samples are passed
    // as 4.
    for (const DspUnit &unit : chain)
        if (void *next = unit.callback(mix.data(), current, static_cast<int>(mix.size() / 2), unit.user))
            current = next;
}

int lvsound_StopSound(int channel) { Record("FSOUND_StopSound", channel); return AnswerInt("FSOUND_StopSound", 1); }
int lvsound_SetVolume(int channel, int volume) { Record("FSOUND_SetVolume", channel, volume); return AnswerInt("FSOUND_SetVolume", 1); }
int lvsound_SetPaused(int channel, int paused) { Record("FSOUND_SetPaused", channel, paused); return AnswerInt("FSOUND_SetPaused", 1); }
// Playback is not simulated: this answers 0 even after a play, unless a result is scripted.
int lvsound_IsPlaying(int channel) { Record("FSOUND_IsPlaying", channel); return AnswerInt("FSOUND_IsPlaying", 0); }
int lvsound_GetPaused(int channel) { Record("FSOUND_GetPaused", channel); return AnswerInt("FSOUND_GetPaused", 0); }

int lvsound_Sample_SetMode(LvSoundHandle sample, unsigned mode)
{
    Record("FSOUND_Sample_SetMode", sample, mode);
    return AnswerInt("FSOUND_Sample_SetMode", 1);
}

LvSoundHandle lvsound_Stream_Open(const char *name, unsigned mode, int offset, int length)
{
    Record("FSOUND_Stream_Open", name, mode, offset, length);
    return static_cast<LvSoundHandle>(Answer("FSOUND_Stream_Open", FreshHandle()));
}

// The callback is only recorded as null or not and isn't kept, so no stream data is ever requested
// from it.
LvSoundHandle lvsound_Stream_Create(LvSoundStreamCallback callback, int length, unsigned mode, int rate, void *user)
{
    Record("FSOUND_Stream_Create", reinterpret_cast<const void *>(callback), length, mode, rate,
           static_cast<const void *>(user));
    return static_cast<LvSoundHandle>(Answer("FSOUND_Stream_Create", FreshHandle()));
}

int lvsound_Stream_Play(int channel, LvSoundHandle stream) { Record("FSOUND_Stream_Play", channel, stream); return AnswerInt("FSOUND_Stream_Play", 0); }
int lvsound_Stream_Stop(LvSoundHandle stream) { Record("FSOUND_Stream_Stop", stream); return AnswerInt("FSOUND_Stream_Stop", 1); }
int lvsound_Stream_Close(LvSoundHandle stream) { Record("FSOUND_Stream_Close", stream); return AnswerInt("FSOUND_Stream_Close", 1); }
int lvsound_Stream_SetTime(LvSoundHandle stream, int ms) { Record("FSOUND_Stream_SetTime", stream, ms); return AnswerInt("FSOUND_Stream_SetTime", 1); }
int lvsound_Stream_GetTime(LvSoundHandle stream) { Record("FSOUND_Stream_GetTime", stream); return AnswerInt("FSOUND_Stream_GetTime", 0); }
int lvsound_Stream_GetLengthMs(LvSoundHandle stream) { Record("FSOUND_Stream_GetLengthMs", stream); return AnswerInt("FSOUND_Stream_GetLengthMs", -1); }

// A new unit is inactive until lvsound_DSP_SetActive turns it on. It is stored under the answered
// handle, so a scripted handle works with the other DSP calls, and one already in use replaces the
// earlier unit. A scripted 0 or a null callback stores nothing.
LvSoundHandle lvsound_DSP_Create(LvSoundDSPCallback callback, int priority, void *user)
{
    Record("FSOUND_DSP_Create", reinterpret_cast<const void *>(callback), priority, static_cast<const void *>(user));
    const auto unit = static_cast<LvSoundHandle>(Answer("FSOUND_DSP_Create", FreshHandle()));
    if (unit && callback) {
        FakeState &s = State();
        std::lock_guard lock(s.mutex);
        s.units[unit] = DspUnit{callback, priority, user, false};
    }
    return unit;
}

// Freeing an unknown handle is recorded and otherwise ignored.
void lvsound_DSP_Free(LvSoundHandle unit)
{
    Record("FSOUND_DSP_Free", unit);
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    s.units.erase(unit);
}

void lvsound_DSP_SetActive(LvSoundHandle unit, int active)
{
    Record("FSOUND_DSP_SetActive", unit, active);
    FakeState &s = State();
    std::lock_guard lock(s.mutex);
    auto found = s.units.find(unit);
    // Any nonzero value activates; an unknown handle changes nothing.
    if (found != s.units.end())
        found->second.active = active != 0;
}

int lvsound_DSP_GetActive(LvSoundHandle unit)
{
    Record("FSOUND_DSP_GetActive", unit);
    FakeState &s = State();
    std::unique_lock lock(s.mutex);
    auto found = s.units.find(unit);
    // The unit's real state is only the default answer, so a scripted result overrides it. An
    // unknown handle counts as inactive.
    const int active = found != s.units.end() && found->second.active ? 1 : 0;
    lock.unlock();
    return AnswerInt("FSOUND_DSP_GetActive", active);
}

int lvsound_DSP_GetBufferLength(void) { Record("FSOUND_DSP_GetBufferLength"); return AnswerInt("FSOUND_DSP_GetBufferLength", 1024); }

LvSoundHandle lvmusic_LoadSong(const char *name)
{
    Record("FMUSIC_LoadSong", name);
    return static_cast<LvSoundHandle>(Answer("FMUSIC_LoadSong", FreshHandle()));
}
int lvmusic_FreeSong(LvSoundHandle song) { Record("FMUSIC_FreeSong", song); return AnswerInt("FMUSIC_FreeSong", 1); }
int lvmusic_PlaySong(LvSoundHandle song) { Record("FMUSIC_PlaySong", song); return AnswerInt("FMUSIC_PlaySong", 1); }
int lvmusic_StopSong(LvSoundHandle song) { Record("FMUSIC_StopSong", song); return AnswerInt("FMUSIC_StopSong", 1); }
void lvmusic_StopAllSongs(void) { Record("FMUSIC_StopAllSongs"); }
int lvmusic_SetPaused(LvSoundHandle song, int paused) { Record("FMUSIC_SetPaused", song, paused); return AnswerInt("FMUSIC_SetPaused", 1); }
int lvmusic_GetPaused(LvSoundHandle song) { Record("FMUSIC_GetPaused", song); return AnswerInt("FMUSIC_GetPaused", 0); }
// As with streams, playing a song does not change this answer; a test has to script it.
int lvmusic_IsPlaying(LvSoundHandle song) { Record("FMUSIC_IsPlaying", song); return AnswerInt("FMUSIC_IsPlaying", 0); }
int lvmusic_SetMasterVolume(LvSoundHandle song, int volume) { Record("FMUSIC_SetMasterVolume", song, volume); return AnswerInt("FMUSIC_SetMasterVolume", 1); }
int lvmusic_GetTime(LvSoundHandle song) { Record("FMUSIC_GetTime", song); return AnswerInt("FMUSIC_GetTime", 0); }

// The test hooks of the real library are accepted and recorded too, so that
// a caller's test can run against either.
void lvsound_Test_SetManualClock(int manual) { Record("Test_SetManualClock", manual); }
// No clock moves here: GetTime answers stay as scripted.
void lvsound_Test_AdvanceClock(int ms) { Record("Test_AdvanceClock", ms); }
void lvsound_Test_SetCaptureFile(const char *name) { Record("Test_SetCaptureFile", name); }
void lvsound_Test_SetSoundFont(const char *name) { Record("Test_SetSoundFont", name); }

} // extern "C"
