#include "platform/sound/SoundDecoder.h"

#include "platform/sound/BufferedFile.h"
#include "platform/sound/DownMix.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace lumivox::sound {
namespace {

// Sample rates a source may have.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;

// How a libsndfile source becomes int16 frames of one or two channels.
// Integer formats of one or two channels are read as shorts (libsndfile's
// own conversion, bit-exact for 16-bit). Float formats (float, double,
// Vorbis, Opus) are read as floats at their real level and saturated, and
// layouts beyond stereo are read as floats and down-mixed.
class SndFileDecoder final : public Decoder {
public:
    SndFileDecoder(SNDFILE *file, const SF_INFO &info, std::unique_ptr<BufferedFile> source)
        : m_source(std::move(source)), m_file(file), m_info(info)
    {
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        const bool floating = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE ||
                              subtype == SF_FORMAT_VORBIS || subtype == SF_FORMAT_OPUS;
        m_readFloats = floating || info.channels > 2;
        if (info.channels > 2) {
            std::vector<int> positions(static_cast<size_t>(info.channels));
            if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions.data(),
                           static_cast<int>(positions.size() * sizeof(int))) != SF_TRUE)
                positions.clear();
            const bool ogg = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
            m_weights = DownMixFor(info.channels, positions, ogg);
        }
    }
    ~SndFileDecoder() override { sf_close(m_file); }
    int rate() const override { return m_info.samplerate; }
    int channels() const override { return m_info.channels == 1 ? 1 : 2; }
    std::int64_t frames() const override
    {
        return m_info.frames > 0 && m_info.frames < SF_COUNT_MAX ? m_info.frames : -1;
    }
    long read(std::int16_t *buffer, long count) override
    {
        if (!m_readFloats)
            return static_cast<long>(sf_readf_short(m_file, buffer, count));
        const int channels = m_info.channels;
        m_floats.resize(static_cast<size_t>(count) * channels);
        const long got = static_cast<long>(sf_readf_float(m_file, m_floats.data(), count));
        if (got <= 0)
            return 0;
        if (channels <= 2) {
            SaturateToInt16(m_floats.data(), got * channels, buffer);
        } else {
            DownMixToStereo(m_floats.data(), got, channels, m_weights.data(), buffer);
        }
        return got;
    }
    bool seek(std::int64_t frame) override { return sf_seek(m_file, frame, SEEK_SET) >= 0; }

private:
    std::unique_ptr<BufferedFile> m_source; // outlives m_file, which reads it
    SNDFILE *m_file;
    SF_INFO m_info;
    bool m_readFloats = false;
    std::vector<float> m_floats;
    std::vector<DownMixWeights> m_weights;
};

void InitMpg123Once()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Deprecated but required before mpg123 1.27 and harmless after.
        mpg123_init();
    });
}

class Mpg123Decoder final : public Decoder {
public:
    explicit Mpg123Decoder(mpg123_handle *handle) : m_handle(handle) {}
    ~Mpg123Decoder() override
    {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
    bool start(std::unique_ptr<BufferedFile> source, bool accurate)
    {
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Garbage is not music: give up when no frame turns up soon.
        mpg123_param(m_handle, MPG123_RESYNC_LIMIT, 4096, 0);
        m_source = std::move(source);
        if (mpg123_replace_reader_handle(m_handle, &BufferedFile::mpg123Read, &BufferedFile::mpg123Seek, nullptr) !=
                MPG123_OK ||
            mpg123_open_handle(m_handle, m_source.get()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
            return false;
        // One fixed output format: 16-bit at the stream's own rate.
        mpg123_format_none(m_handle);
        if (mpg123_format(m_handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
        m_rate = static_cast<int>(rate);
        m_channels = channels == 2 ? 2 : 1;
        if (accurate && mpg123_scan(m_handle) != MPG123_OK)
            return false;
        const off_t length = mpg123_length(m_handle);
        m_frames = length > 0 ? static_cast<std::int64_t>(length) : -1;
        return true;
    }
    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    std::int64_t frames() const override { return m_frames; }
    long read(std::int16_t *buffer, long count) override
    {
        size_t done = 0;
        const size_t wanted = static_cast<size_t>(count) * m_channels * sizeof(std::int16_t);
        while (done < wanted) {
            size_t got = 0;
            const int status = mpg123_read(m_handle, reinterpret_cast<unsigned char *>(buffer) + done,
                                           wanted - done, &got);
            done += got;
            if (status == MPG123_NEW_FORMAT)
                continue;
            if (status != MPG123_OK || got == 0)
                break;
        }
        return static_cast<long>(done / (m_channels * sizeof(std::int16_t)));
    }
    bool seek(std::int64_t frame) override { return mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    std::unique_ptr<BufferedFile> m_source; // read by m_handle, closed after it
    mpg123_handle *m_handle;
    int m_rate = 0;
    int m_channels = 1;
    std::int64_t m_frames = -1;
};

// MPEG audio starts with an ID3 tag or a frame header (11 sync bits, a
// valid layer, bit rate and sample rate); libsndfile is not asked about it.
// Reads the first bytes of file and puts it back at its start.
bool LooksLikeMpegAudio(BufferedFile &file)
{
    unsigned char head[4] = {};
    const sf_count_t got = file.read(head, sizeof head);
    file.seek(0, SEEK_SET);
    if (got < 4)
        return false;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        return true;
    const bool sync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    const int version = (head[1] >> 3) & 3;
    const int layer = (head[1] >> 1) & 3;
    const int bitrate = head[2] >> 4;
    const int sampleRate = (head[2] >> 2) & 3;
    return sync && version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && sampleRate != 3;
}

std::unique_ptr<Decoder> OpenMpg123(std::unique_ptr<BufferedFile> source, bool accurate)
{
    InitMpg123Once();
    mpg123_handle *handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return nullptr;
    auto decoder = std::make_unique<Mpg123Decoder>(handle);
    if (!decoder->start(std::move(source), accurate))
        return nullptr;
    return decoder;
}

// The headerless formats libsndfile's open by name knows by the name's
// extension alone (case aside). Its open through reader hooks sees no
// name, so the same rule is applied here: the file is read through the one
// descriptor already opened, never opened again by name (which could by
// then be a pipe that stops the caller).
struct HeaderlessFormat {
    const char *extension;
    int format;
    int rate;
};
constexpr HeaderlessFormat kHeaderless[] = {
    {"au", SF_FORMAT_RAW | SF_FORMAT_ULAW, 8000},       {"snd", SF_FORMAT_RAW | SF_FORMAT_ULAW, 8000},
    {"vox", SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM, 8000}, {"vox8", SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM, 8000},
    {"vox6", SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM, 6000}, {"gsm", SF_FORMAT_RAW | SF_FORMAT_GSM610, 8000},
};

const HeaderlessFormat *HeaderlessFormatOf(const std::string &fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos)
        return nullptr;
    std::string extension = fileName.substr(dot + 1);
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const HeaderlessFormat &format : kHeaderless)
        if (extension == format.extension)
            return &format;
    return nullptr;
}

std::unique_ptr<Decoder> OpenSndFile(const std::string &fileName, std::unique_ptr<BufferedFile> source)
{
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&BufferedFile::sndfileIo(), SFM_READ, &info, source.get());
    if (!file) {
        if (const HeaderlessFormat *headerless = HeaderlessFormatOf(fileName)) {
            source->seek(0, SEEK_SET);
            info = SF_INFO{};
            info.format = headerless->format;
            info.samplerate = headerless->rate;
            info.channels = 1;
            file = sf_open_virtual(&BufferedFile::sndfileIo(), SFM_READ, &info, source.get());
        }
    }
    if (!file)
        return nullptr;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (info.channels <= 0 || major == SF_FORMAT_MPEG) {
        sf_close(file);
        return nullptr;
    }
    if (info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        // A rate this far off is a damaged header: playing it would take
        // hours (or no time at all).
        std::fprintf(stderr, "liblumivox_sound: %s: sample rate %d Hz is outside %d-%d Hz; the file is refused\n",
                     fileName.c_str(), info.samplerate, kMinRate, kMaxRate);
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndFileDecoder>(file, info, std::move(source));
}

class UserDecoder final : public Decoder {
public:
    UserDecoder(LvSoundStreamCallback callback, int lengthBytes, unsigned mode, int rate, void *user)
        : m_callback(callback), m_user(user), m_rate(rate),
          m_channels((mode & LVSOUND_MODE_STEREO) ? 2 : 1), m_eightBits((mode & LVSOUND_MODE_8BITS) != 0),
          m_signed((mode & LVSOUND_MODE_SIGNED) != 0)
    {
        const int frameBytes = m_channels * (m_eightBits ? 1 : 2);
        m_block.resize(static_cast<size_t>(std::max(lengthBytes / frameBytes, 1)) * frameBytes);
    }
    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    std::int64_t frames() const override { return -1; }
    long read(std::int16_t *buffer, long count) override
    {
        long done = 0;
        while (done < count) {
            if (m_offset == m_filled) {
                if (m_ended)
                    break;
                m_ended = m_callback(m_handle, m_block.data(), static_cast<int>(m_block.size()), m_user) == 0;
                m_offset = 0;
                m_filled = m_block.size();
            }
            const int frameBytes = m_channels * (m_eightBits ? 1 : 2);
            const long take = std::min<long>(count - done, static_cast<long>((m_filled - m_offset) / frameBytes));
            const unsigned char *p = m_block.data() + m_offset;
            std::int16_t *to = buffer + done * m_channels;
            if (!m_eightBits) {
                std::memcpy(to, p, static_cast<size_t>(take) * frameBytes);
            } else {
                for (long i = 0; i < take * m_channels; ++i) {
                    const int v = m_signed ? static_cast<signed char>(p[i]) : static_cast<int>(p[i]) - 128;
                    to[i] = static_cast<std::int16_t>(v * 256);
                }
            }
            m_offset += static_cast<size_t>(take) * frameBytes;
            done += take;
        }
        return done;
    }
    bool seek(std::int64_t) override { return false; }
    void setHandle(LvSoundHandle handle) override { m_handle = handle; }

private:
    LvSoundStreamCallback m_callback;
    void *m_user;
    LvSoundHandle m_handle = 0;
    int m_rate;
    int m_channels;
    bool m_eightBits;
    bool m_signed;
    std::vector<unsigned char> m_block;
    size_t m_offset = 0;
    size_t m_filled = 0;
    bool m_ended = false;
};

} // namespace

std::unique_ptr<Decoder> OpenFileDecoder(const std::string &fileName, bool accurate)
{
    // Internet streams are not offered.
    if (fileName.rfind("http://", 0) == 0 || fileName.rfind("https://", 0) == 0)
        return nullptr;
    // The file is opened once, without waiting, and only when it is a
    // regular file; both decoders read that one descriptor.
    std::unique_ptr<BufferedFile> source = BufferedFile::open(fileName);
    if (!source)
        return nullptr;
    if (LooksLikeMpegAudio(*source))
        return OpenMpg123(std::move(source), accurate);
    return OpenSndFile(fileName, std::move(source));
}

std::unique_ptr<Decoder> MakeUserDecoder(LvSoundStreamCallback callback, int lengthBytes, unsigned mode,
                                         int sampleRate, void *user)
{
    if (!callback || lengthBytes <= 0 || sampleRate < kMinRate || sampleRate > kMaxRate)
        return nullptr;
    return std::make_unique<UserDecoder>(callback, lengthBytes, mode, sampleRate, user);
}

} // namespace lumivox::sound
