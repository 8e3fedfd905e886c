#pragma once

/* Test hooks of liblumivox_sound_fake.so, a stand-in for the sound library
 * that exports the same entry points, records every call with its
 * arguments and answers scripted results. A call is recorded as its slot
 * name with its arguments in decimal ("FSOUND_Init(44100,32,0)"; pointers
 * as 0 or 1 for null or not, file names as they are). */

#include "platform/sound/SoundApi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the calls and the scripted results. */
LVSOUND_API void lvsound_Fake_Reset(void);
LVSOUND_API int lvsound_Fake_CallCount(void);
/* The call at index into buffer (truncated to size); its length, -1 when
 * there is no such call. */
LVSOUND_API int lvsound_Fake_Call(int index, char *buffer, int size);
/* Every later call of the slot answers value. */
LVSOUND_API void lvsound_Fake_SetResult(const char *slot, int64_t value);
/* The next call of the slot answers value (before any SetResult value). */
LVSOUND_API void lvsound_Fake_PushResult(const char *slot, int64_t value);
/* lvsound_Update hands this block (stereo int16 frames) to every active DSP
 * unit by ascending priority, as the library does. */
LVSOUND_API void lvsound_Fake_SetMixBlock(const int16_t *frames, int count);

#ifdef __cplusplus
}
#endif
