// The exports of liblumivox_sound.so: each entry point forwards to the
// engine of this loaded copy.

#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEngine.h"

using lumivox::sound::Engine;

extern "C" {

// The extern "C" linkage keeps these names unmangled, so they match the exports that
// LVSOUND_ENTRY_POINTS pairs with the binder's slots; renaming one here needs the same change in
// that list. The functions hold no state and do no locking of their own: arguments and results
// pass straight through, and the engine's mutex guards the shared state.
int lvsound_SetOutput(int output) { return Engine::instance().setOutput(output); }
int lvsound_SetMixer(int mixer) { return Engine::instance().setMixer(mixer); }
int lvsound_SetBufferSize(int milliseconds) { return Engine::instance().setBufferSize(milliseconds); }
// There is no window to attach to: focus handling is the desktop's.
int lvsound_SetHWND(void *) { return 1; }
int lvsound_GetNumDrivers(void) { return Engine::instance().getNumDrivers(); }
int lvsound_SetDriver(int driver) { return Engine::instance().setDriver(driver); }
int lvsound_GetMixer(void) { return Engine::instance().getMixer(); }
int lvsound_Init(int mixRate, int channels, unsigned flags) { return Engine::instance().init(mixRate, channels, flags); }
void lvsound_Close(void) { Engine::instance().close(); }
// With the non-realtime output the mix runs inside this call on the caller's thread, so DSP
// callbacks can be entered before it returns.
void lvsound_Update(void) { Engine::instance().update(); }

// The channel number goes on unchecked in this group; resolving it to a channel is left to the
// engine.
int lvsound_StopSound(int channel) { return Engine::instance().stopSound(channel); }
int lvsound_SetVolume(int channel, int volume) { return Engine::instance().setVolume(channel, volume); }
int lvsound_SetPaused(int channel, int paused) { return Engine::instance().setPaused(channel, paused); }
int lvsound_IsPlaying(int channel) { return Engine::instance().isPlaying(channel); }
int lvsound_GetPaused(int channel) { return Engine::instance().getPaused(channel); }

int lvsound_Sample_SetMode(LvSoundHandle sample, unsigned mode) { return Engine::instance().sampleSetMode(sample, mode); }

// The two unnamed ints are accepted to keep the four-argument signature and then dropped: a call
// ending in (5000, 100) opens the stream just as one ending in (0, 0) does.
LvSoundHandle lvsound_Stream_Open(const char *fileName, unsigned mode, int, int)
{
    return Engine::instance().streamOpen(fileName, mode);
}
// The callback may call back into these entry points, because the engine's mutex is re-entrant.
// The user pointer is handed on untyped, and nothing here copies or frees what it points to.
LvSoundHandle lvsound_Stream_Create(LvSoundStreamCallback callback, int lengthBytes, unsigned mode, int sampleRate,
                                    void *user)
{
    return Engine::instance().streamCreate(callback, lengthBytes, mode, sampleRate, user);
}
int lvsound_Stream_Play(int channel, LvSoundHandle stream) { return Engine::instance().streamPlay(channel, stream); }
int lvsound_Stream_Stop(LvSoundHandle stream) { return Engine::instance().streamStop(stream); }
int lvsound_Stream_Close(LvSoundHandle stream) { return Engine::instance().streamClose(stream); }
int lvsound_Stream_SetTime(LvSoundHandle stream, int milliseconds)
{
    return Engine::instance().streamSetTime(stream, milliseconds);
}
int lvsound_Stream_GetTime(LvSoundHandle stream) { return Engine::instance().streamGetTime(stream); }
int lvsound_Stream_GetLengthMs(LvSoundHandle stream) { return Engine::instance().streamGetLengthMs(stream); }

// The callback runs on whichever thread mixes: the caller of lvsound_Update, the pacing thread or
// SDL's audio thread. Data it shares with the caller must allow for that.
LvSoundHandle lvsound_DSP_Create(LvSoundDSPCallback callback, int priority, void *user)
{
    return Engine::instance().dspCreate(callback, priority, user);
}
// Unlike lvsound_Stream_Close and lvmusic_FreeSong, this returns nothing, so the caller gets no
// result to check.
void lvsound_DSP_Free(LvSoundHandle unit) { Engine::instance().dspFree(unit); }
void lvsound_DSP_SetActive(LvSoundHandle unit, int active) { Engine::instance().dspSetActive(unit, active); }
int lvsound_DSP_GetActive(LvSoundHandle unit) { return Engine::instance().dspGetActive(unit); }
int lvsound_DSP_GetBufferLength(void) { return Engine::instance().dspGetBufferLength(); }

// Songs, streams and DSP units live in separate handle tables, so a handle from here belongs only
// with the lvmusic calls.
LvSoundHandle lvmusic_LoadSong(const char *fileName) { return Engine::instance().songLoad(fileName); }
int lvmusic_FreeSong(LvSoundHandle song) { return Engine::instance().songFree(song); }
int lvmusic_PlaySong(LvSoundHandle song) { return Engine::instance().songPlay(song); }
int lvmusic_StopSong(LvSoundHandle song) { return Engine::instance().songStop(song); }
void lvmusic_StopAllSongs(void) { Engine::instance().songStopAll(); }
int lvmusic_SetPaused(LvSoundHandle song, int paused) { return Engine::instance().songSetPaused(song, paused); }
int lvmusic_GetPaused(LvSoundHandle song) { return Engine::instance().songGetPaused(song); }
int lvmusic_IsPlaying(LvSoundHandle song) { return Engine::instance().songIsPlaying(song); }
int lvmusic_SetMasterVolume(LvSoundHandle song, int volume)
{
    return Engine::instance().songSetMasterVolume(song, volume);
}
int lvmusic_GetTime(LvSoundHandle song) { return Engine::instance().songGetTime(song); }

// The test hooks are absent from LVSOUND_ENTRY_POINTS, so expanding that list does not bind them.
// The C signature takes an int, and the comparison makes 1, 2 and -1 alike mean true.
void lvsound_Test_SetManualClock(int manual) { Engine::instance().testSetManualClock(manual != 0); }
void lvsound_Test_AdvanceClock(int milliseconds) { Engine::instance().testAdvanceClock(milliseconds); }
void lvsound_Test_SetCaptureFile(const char *fileName) { Engine::instance().testSetCaptureFile(fileName); }
void lvsound_Test_SetSoundFont(const char *fileName) { Engine::instance().testSetSoundFont(fileName); }

} // extern "C"
