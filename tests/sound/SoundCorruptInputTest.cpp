// Damaged and misnamed files: no crash, no endless play.

#include "SoundTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace lumivox::test;

// Writes a sound file in each of three formats, then derives cut, misnamed, oversized and garbage
// files from their bytes. Each case is opened as a stream, where the table says whether that must
// succeed, and a stream that opens must stop playing within a fixed number of updates. The same
// file is then offered as a song, where either answer is accepted. One library instance serves all
// cases, so damage left behind by one would also hit the next.
TEST(SoundCorruptInput, OpensAsNothingOrPlaysToAnEnd)
{
    SoundLibrary lib;
    ASSERT_TRUE(lib.loaded());
    ASSERT_TRUE(lib.initNonRealtime());
    QTemporaryDir dir;
    auto path = [&](const char *name) { return (dir.path() + QLatin1Char('/')).toStdString() + name; };

    SineSpec spec;
    spec.seconds = 2.0;
    const std::string wav = path("good.wav");
    const std::string flac = path("good.flac");
    const std::string mp3 = path("good.mp3");
    ASSERT_TRUE(WriteSine(wav, spec, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    ASSERT_TRUE(WriteSine(flac, spec, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    ASSERT_TRUE(WriteSine(mp3, spec, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    const std::string wavBytes = ReadBytes(wav);
    const std::string flacBytes = ReadBytes(flac);
    const std::string mp3Bytes = ReadBytes(mp3);
    // A WAV header that declares far more data than there is.
    std::string huge = wavBytes.substr(0, 44 + 4000);
    // Bytes 40 to 43 hold the length of the data chunk, low byte first: 0x7FF0F0F0, over two
    // billion bytes where 4000 follow.
    huge[40] = huge[41] = huge[42] = '\xF0';
    huge[43] = '\x7F';
    // Bytes 4 to 7 are the RIFF length, raised as well so that it agrees with a huge data chunk.
    huge[4] = huge[5] = huge[6] = '\xFF';
    huge[7] = '\x7F';

    struct Case {
        const char *name;
        std::string bytes;
        bool opens; // as a stream
    };
    // The MIDI bytes are given with their count, 23, because the literal holds zero bytes at which
    // a plain C string would end.
    const Case cases[] = {
        {"empty.wav", "", false},
        {"header-only.wav", wavBytes.substr(0, 44), true},
        {"half.wav", wavBytes.substr(0, wavBytes.size() / 2), true},
        {"half.flac", flacBytes.substr(0, flacBytes.size() / 2), true},
        {"first-bytes.flac", flacBytes.substr(0, 100), true}, // a header without frames
        {"half.mp3", mp3Bytes.substr(0, mp3Bytes.size() / 2), true},
        {"wav-named.mp3", wavBytes, true},
        {"mp3-named.wav", mp3Bytes, true},
        {"huge-length.wav", huge, true},
        {"garbage.ogg", std::string(5000, '\x33'), false},
        {"garbage.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\xFF\xFF\xFF\xFF\x90", 23), false},
        {"sync-noise.mp3", std::string(3000, '\xFF'), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        ASSERT_TRUE(WriteBytes(file, c.bytes));
        const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 131377, 0, 0);
        EXPECT_EQ(stream != 0, c.opens);
        if (stream) {
            const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
            // Reaching the limit of 2000 would mean that the channel was still playing.
            EXPECT_LT(UpdateWhilePlaying(lib, channel, 2000), 2000);
            lib.FSOUND_Stream_Close(stream);
        }
        // Bounded to 50 updates, since a song need not end by itself here; it is freed even while
        // it still plays.
        if (const LvSoundHandle song = lib.FMUSIC_LoadSong(file.c_str())) {
            lib.FMUSIC_PlaySong(song);
            for (int i = 0; i < 50 && lib.FMUSIC_IsPlaying(song); ++i)
                lib.FSOUND_Update();
            lib.FMUSIC_FreeSong(song);
        }
    }
}
