/*
 * Takes an audio file to its end, either by playing it through a started library or by reading it
 * with libsndfile or mpg123 alone. Both decoder functions open the file by path or over a
 * BufferedFile, size one block from the channel count they find, and refill that block until the
 * data ends. The samples are discarded and only frames are counted.
 */
#include "DecodeFloors.h"

#include "platform/sound/BufferedFile.h"

#include <mpg123.h>
#include <sndfile.h>

#include <memory>
#include <vector>

namespace lumivox::bench {

namespace {

// Keeps the compiler from dropping the decoded samples.
void Keep(const void *data) { asm volatile("" : : "r"(data) : "memory"); }

} // namespace

void PlayThroughLibrary(Library &lib, const std::string &file)
{
    const LvSoundHandle s = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, s);
    // Each update mixes another block, so the loop must keep calling it for the channel to finish.
    while (lib.FSOUND_IsPlaying(channel))
        lib.FSOUND_Update();
    lib.FSOUND_Stream_Close(s);
}

std::int64_t DecodeWithSndfile(const std::string &file, int block, bool floats, bool buffered)
{
    SF_INFO info{};
    std::unique_ptr<sound::BufferedFile> source = buffered ? sound::BufferedFile::open(file) : nullptr;
    // The source is declared before the handle is opened and outlives sf_close, as libsndfile
    // reads through it until then.
    SNDFILE *f = source ? sf_open_virtual(&sound::BufferedFile::sndfileIo(), SFM_READ, &info, source.get())
                        : sf_open(file.c_str(), SFM_READ, &info);
    if (!f)
        return 0;
    std::vector<std::int16_t> shorts(static_cast<size_t>(block) * info.channels);
    std::vector<float> samples(static_cast<size_t>(block) * info.channels);
    std::int64_t frames = 0;
    for (sf_count_t got; (got = floats ? sf_readf_float(f, samples.data(), block)
                                       : sf_readf_short(f, shorts.data(), block)) > 0;) {
        Keep(floats ? static_cast<const void *>(samples.data()) : static_cast<const void *>(shorts.data()));
        frames += got;
    }
    sf_close(f);
    return frames;
}

std::int64_t DecodeWithMpg123(const std::string &file, int block, bool buffered)
{
    mpg123_handle *h = mpg123_new(nullptr, nullptr);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    std::unique_ptr<sound::BufferedFile> source = buffered ? sound::BufferedFile::open(file) : nullptr;
    if (source) {
        // The reader must be replaced before the open. With no cleanup callback, the source stays
        // owned by the unique_ptr.
        mpg123_replace_reader_handle(h, &sound::BufferedFile::mpg123Read, &sound::BufferedFile::mpg123Seek, nullptr);
        mpg123_open_handle(h, source.get());
    } else {
        mpg123_open(h, file.c_str());
    }
    long rate;
    int channels, encoding;
    mpg123_getformat(h, &rate, &channels, &encoding);
    // Clearing all formats and allowing one pins the output to 16 bits at the file's own rate and
    // channels.
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
    std::vector<unsigned char> chunk(static_cast<size_t>(block) * channels * 2);
    std::int64_t frames = 0;
    for (;;) {
        size_t got = 0;
        const int status = mpg123_read(h, chunk.data(), chunk.size(), &got);
        Keep(chunk.data());
        // Counted before the status check, because the final read can still deliver data. In
        // stereo, 4096 bytes are 1024 frames.
        frames += static_cast<std::int64_t>(got / (static_cast<size_t>(channels) * 2));
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return frames;
}

} // namespace lumivox::bench
