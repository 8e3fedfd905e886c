// Fuzzes the sound library's file handling: the input is written to a
// temporary file, opened as a stream (both length modes) and as a song,
// and each is mixed for a bounded number of non-realtime blocks. MIDI
// songs one after another share one loaded soundfont (the library keeps a
// finished song's synthesizer), so the inputs reach the other decoders too.
#include "platform/sound/SoundApi.h"

#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_file;

void MixSome(int channel, LvSoundHandle song)
{
    for (int block = 0; block < 64; ++block) {
        if (channel >= 0 && !lvsound_IsPlaying(channel))
            channel = -1;
        if (song && !lvmusic_IsPlaying(song))
            song = 0;
        if (channel < 0 && !song)
            break;
        lvsound_Update();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_file = lumivox::fuzz::scratchFolder("lumivox-sound-fuzz") + "/input";
    // A low mixing rate: more blocks of each input per second of fuzzing.
    lvsound_SetOutput(LVSOUND_OUTPUT_NONREALTIME);
    if (!lvsound_Init(8000, 8, 128))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FILE *file = std::fopen(g_file.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (unsigned mode : {305u, 131377u}) {
        const LvSoundHandle stream = lvsound_Stream_Open(g_file.c_str(), mode, 0, 0);
        if (!stream)
            continue;
        lvsound_Stream_GetLengthMs(stream);
        const int channel = lvsound_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
        MixSome(channel, 0);
        lvsound_Stream_SetTime(stream, 100);
        lvsound_Stream_Close(stream);
    }
    if (const LvSoundHandle song = lvmusic_LoadSong(g_file.c_str())) {
        lvmusic_PlaySong(song);
        MixSome(-1, song);
        lvmusic_FreeSong(song);
    }
    return 0;
}
