#pragma once

/* The C interface of the sound library (liblumivox_sound.so): decoding,
 * mixing and output behind one export per entry point. The sound system
 * loads the library at run time and binds these names; nothing else is
 * exported but the test hooks at the end.
 *
 * Handles are 32-bit ids with a generation: 0 is none, and a stale id (an
 * object freed since) or an id of another kind fails harmlessly. Channels
 * are non-negative ints with a generation too; -1 is none. Booleans are
 * ints (0 or 1). File names are UTF-8. Everything may be called from any
 * thread; callbacks run on the mixing thread (inside lvsound_Update for the
 * non-realtime output). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LVSOUND_API __attribute__((visibility("default")))

typedef uint32_t LvSoundHandle;

/* Fills lengthBytes bytes of a user stream in the stream's format; a
 * result of 0 ends the stream after this block. */
typedef int (*LvSoundStreamCallback)(LvSoundHandle stream, void *buffer, int lengthBytes, void *user);
/* A DSP unit: gets the mixed block (interleaved stereo int16, frames long)
 * as source and the buffer handed on by the previous unit as destination;
 * returns the buffer to hand on (null keeps the destination). */
typedef void *(*LvSoundDSPCallback)(void *source, void *destination, int frames, void *user);

enum {
    LVSOUND_OUTPUT_AUTO = -1,        /* SDL2's default driver */
    LVSOUND_OUTPUT_NULL = 0,         /* mixes in real time and discards */
    LVSOUND_OUTPUT_ALSA = 1,         /* SDL2 with ALSA */
    LVSOUND_OUTPUT_PULSE = 2,        /* SDL2 with PulseAudio (PipeWire too) */
    LVSOUND_OUTPUT_NONREALTIME = 13  /* mixes one block per lvsound_Update */
};

enum { LVSOUND_FREE_CHANNEL = -1, LVSOUND_ALL_CHANNELS = -3 };

/* Mode bits of lvsound_Stream_Open and lvsound_Stream_Create. Streams never
 * loop, whatever the mode. */
enum {
    LVSOUND_MODE_LOOP_OFF = 0x1,
    LVSOUND_MODE_8BITS = 0x8,
    LVSOUND_MODE_16BITS = 0x10,
    LVSOUND_MODE_MONO = 0x20,
    LVSOUND_MODE_STEREO = 0x40,
    LVSOUND_MODE_SIGNED = 0x100,
    LVSOUND_MODE_ACCURATE = 0x20000  /* MP3: scan the file for an exact length and seeking */
};

/* The mixer kind lvsound_GetMixer reports when the one asked for does not
 * have 4-byte frames: every mix is interleaved stereo int16. */
enum { LVSOUND_MIXER_STEREO16 = 1 };

/* System */
LVSOUND_API int lvsound_SetOutput(int output);
LVSOUND_API int lvsound_SetMixer(int mixer);
LVSOUND_API int lvsound_SetBufferSize(int milliseconds);
LVSOUND_API int lvsound_SetHWND(void *window);
LVSOUND_API int lvsound_GetNumDrivers(void);
LVSOUND_API int lvsound_SetDriver(int driver);
LVSOUND_API int lvsound_GetMixer(void);
LVSOUND_API int lvsound_Init(int mixRate, int channels, unsigned flags);
LVSOUND_API void lvsound_Close(void);
LVSOUND_API void lvsound_Update(void);

/* Channels */
LVSOUND_API int lvsound_StopSound(int channel);
LVSOUND_API int lvsound_SetVolume(int channel, int volume);
LVSOUND_API int lvsound_SetPaused(int channel, int paused);
LVSOUND_API int lvsound_IsPlaying(int channel);
LVSOUND_API int lvsound_GetPaused(int channel);

/* Samples (a stream stands for its sample) */
LVSOUND_API int lvsound_Sample_SetMode(LvSoundHandle sample, unsigned mode);

/* Streams */
LVSOUND_API LvSoundHandle lvsound_Stream_Open(const char *fileName, unsigned mode, int offset, int length);
LVSOUND_API LvSoundHandle lvsound_Stream_Create(LvSoundStreamCallback callback, int lengthBytes, unsigned mode,
                                                int sampleRate, void *user);
LVSOUND_API int lvsound_Stream_Play(int channel, LvSoundHandle stream);
LVSOUND_API int lvsound_Stream_Stop(LvSoundHandle stream);
LVSOUND_API int lvsound_Stream_Close(LvSoundHandle stream);
LVSOUND_API int lvsound_Stream_SetTime(LvSoundHandle stream, int milliseconds);
LVSOUND_API int lvsound_Stream_GetTime(LvSoundHandle stream);
LVSOUND_API int lvsound_Stream_GetLengthMs(LvSoundHandle stream);

/* DSP units */
LVSOUND_API LvSoundHandle lvsound_DSP_Create(LvSoundDSPCallback callback, int priority, void *user);
LVSOUND_API void lvsound_DSP_Free(LvSoundHandle unit);
LVSOUND_API void lvsound_DSP_SetActive(LvSoundHandle unit, int active);
LVSOUND_API int lvsound_DSP_GetActive(LvSoundHandle unit);
LVSOUND_API int lvsound_DSP_GetBufferLength(void);

/* Songs: tracker modules and MIDI files */
LVSOUND_API LvSoundHandle lvmusic_LoadSong(const char *fileName);
LVSOUND_API int lvmusic_FreeSong(LvSoundHandle song);
LVSOUND_API int lvmusic_PlaySong(LvSoundHandle song);
LVSOUND_API int lvmusic_StopSong(LvSoundHandle song);
LVSOUND_API void lvmusic_StopAllSongs(void);
LVSOUND_API int lvmusic_SetPaused(LvSoundHandle song, int paused);
LVSOUND_API int lvmusic_GetPaused(LvSoundHandle song);
LVSOUND_API int lvmusic_IsPlaying(LvSoundHandle song);
LVSOUND_API int lvmusic_SetMasterVolume(LvSoundHandle song, int volume);
LVSOUND_API int lvmusic_GetTime(LvSoundHandle song);

/* Test hooks (not entry points of the sound system). Set before
 * lvsound_Init, they take effect from it on. */
/* The null output paces itself on a clock that only lvsound_Test_AdvanceClock moves. */
LVSOUND_API void lvsound_Test_SetManualClock(int manual);
/* Moves the manual clock and returns once the null output has mixed every
 * block due by then. */
LVSOUND_API void lvsound_Test_AdvanceClock(int milliseconds);
/* The null and non-realtime outputs write their mix to this WAV file (null: none). */
LVSOUND_API void lvsound_Test_SetCaptureFile(const char *fileName);
/* The General MIDI soundfont for MIDI songs (null: the system's). */
LVSOUND_API void lvsound_Test_SetSoundFont(const char *fileName);

#ifdef __cplusplus
}
#endif
