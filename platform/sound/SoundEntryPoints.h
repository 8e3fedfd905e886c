#pragma once

/* The entry points of the sound library in one list: the name by which the
 * sound system's binder keeps each slot, and the library's export for it.
 * LVSOUND_ENTRY_POINTS(X) expands X(slot, export) once per entry point. */

#define LVSOUND_ENTRY_POINTS(X)                                   \
    X(FSOUND_SetOutput, lvsound_SetOutput)                         \
    X(FSOUND_SetMixer, lvsound_SetMixer)                           \
    X(FSOUND_SetBufferSize, lvsound_SetBufferSize)                 \
    X(FSOUND_SetHWND, lvsound_SetHWND)                             \
    X(FSOUND_GetNumDrivers, lvsound_GetNumDrivers)                 \
    X(FSOUND_SetDriver, lvsound_SetDriver)                         \
    X(FSOUND_GetMixer, lvsound_GetMixer)                           \
    X(FSOUND_Init, lvsound_Init)                                   \
    X(FSOUND_Close, lvsound_Close)                                 \
    X(FSOUND_Update, lvsound_Update)                               \
    X(FSOUND_StopSound, lvsound_StopSound)                         \
    X(FSOUND_SetVolume, lvsound_SetVolume)                         \
    X(FSOUND_SetPaused, lvsound_SetPaused)                         \
    X(FSOUND_IsPlaying, lvsound_IsPlaying)                         \
    X(FSOUND_GetPaused, lvsound_GetPaused)                         \
    X(FSOUND_Sample_SetMode, lvsound_Sample_SetMode)               \
    X(FSOUND_Stream_Open, lvsound_Stream_Open)                     \
    X(FSOUND_Stream_Create, lvsound_Stream_Create)                 \
    X(FSOUND_Stream_Play, lvsound_Stream_Play)                     \
    X(FSOUND_Stream_Stop, lvsound_Stream_Stop)                     \
    X(FSOUND_Stream_Close, lvsound_Stream_Close)                   \
    X(FSOUND_Stream_SetTime, lvsound_Stream_SetTime)               \
    X(FSOUND_Stream_GetTime, lvsound_Stream_GetTime)               \
    X(FSOUND_Stream_GetLengthMs, lvsound_Stream_GetLengthMs)       \
    X(FSOUND_DSP_Create, lvsound_DSP_Create)                       \
    X(FSOUND_DSP_Free, lvsound_DSP_Free)                           \
    X(FSOUND_DSP_SetActive, lvsound_DSP_SetActive)                 \
    X(FSOUND_DSP_GetActive, lvsound_DSP_GetActive)                 \
    X(FSOUND_DSP_GetBufferLength, lvsound_DSP_GetBufferLength)     \
    X(FMUSIC_LoadSong, lvmusic_LoadSong)                           \
    X(FMUSIC_FreeSong, lvmusic_FreeSong)                           \
    X(FMUSIC_PlaySong, lvmusic_PlaySong)                           \
    X(FMUSIC_StopSong, lvmusic_StopSong)                           \
    X(FMUSIC_StopAllSongs, lvmusic_StopAllSongs)                   \
    X(FMUSIC_SetPaused, lvmusic_SetPaused)                         \
    X(FMUSIC_GetPaused, lvmusic_GetPaused)                         \
    X(FMUSIC_IsPlaying, lvmusic_IsPlaying)                         \
    X(FMUSIC_SetMasterVolume, lvmusic_SetMasterVolume)             \
    X(FMUSIC_GetTime, lvmusic_GetTime)
