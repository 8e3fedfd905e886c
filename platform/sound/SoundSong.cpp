#include "platform/sound/SoundSong.h"

#include "platform/sound/BufferedFile.h"

#include <fluidsynth.h>
#include <xmp.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

namespace lumivox::sound {
namespace {

constexpr std::int64_t kMaxSongFileBytes = 64 * 1024 * 1024;

class ModuleSong final : public Song {
public:
    ModuleSong(xmp_context context, int mixRate) : m_context(context), m_rate(mixRate) {}
    ~ModuleSong() override
    {
        if (m_started)
            xmp_end_player(m_context);
        xmp_release_module(m_context);
        xmp_free_context(m_context);
    }
    bool start() override
    {
        if (m_started)
            xmp_end_player(m_context);
        m_started = xmp_start_player(m_context, m_rate, 0) == 0;
        m_ended = !m_started;
        return m_started;
    }
    int render(std::int16_t *out, int count) override
    {
        if (m_ended)
            return 0;
        // Once through: the end of the order list (or a jump back) ends the song.
        if (xmp_play_buffer(m_context, out, count * 4, 1) != 0) {
            m_ended = true;
            return 0;
        }
        return count;
    }

private:
    xmp_context m_context;
    int m_rate;
    bool m_started = false;
    bool m_ended = true;
};

// FluidSynth registers GLib types (through libinstpatch) that outlive an
// unload of the library; loaded again by a later copy of this library it
// would register them twice and hang. So once used, it stays loaded.
void PrepareFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void *>(&new_fluid_synth), &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

// The soundfont (several megabytes read and parsed) is loaded once, into a
// synthesizer of its own that holds it; each song's new synthesizer takes
// it from there (and hands it back before it goes), so songs one after
// another start at once, each with a synthesizer as new.
struct SharedFont {
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *holder = nullptr;
    fluid_sfont_t *sfont = nullptr;
    std::string file;
    // Songs whose synthesizer holds it: it is replaced or freed only when
    // none does.
    int users = 0;
};

std::mutex sharedFontLock;
SharedFont sharedFont;

void deleteFont(SharedFont &font)
{
    if (font.holder)
        delete_fluid_synth(font.holder);
    if (font.settings)
        delete_fluid_settings(font.settings);
    font = SharedFont{};
}

// The loaded soundfont of that file; null when it cannot be loaded or when
// songs still use another one (the song then loads its own). Called with
// sharedFontLock held.
fluid_sfont_t *loadedFont(const std::string &file)
{
    if (sharedFont.sfont && sharedFont.file == file)
        return sharedFont.sfont;
    if (sharedFont.users > 0)
        return nullptr;
    deleteFont(sharedFont);
    SharedFont font;
    font.file = file;
    font.settings = new_fluid_settings();
    if (font.settings) {
        fluid_settings_setint(font.settings, "synth.threadsafe-api", 0);
        font.holder = new_fluid_synth(font.settings);
    }
    const int id = font.holder ? fluid_synth_sfload(font.holder, file.c_str(), 0) : FLUID_FAILED;
    font.sfont = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(font.holder, id);
    if (!font.sfont) {
        deleteFont(font);
        return nullptr;
    }
    sharedFont = font;
    return sharedFont.sfont;
}

class MidiSong final : public Song {
public:
    ~MidiSong() override
    {
        if (m_player)
            delete_fluid_player(m_player);
        if (m_synth && m_sfont) {
            fluid_synth_remove_sfont(m_synth, m_sfont);
            const std::lock_guard<std::mutex> guard(sharedFontLock);
            --sharedFont.users;
        }
        if (m_synth)
            delete_fluid_synth(m_synth);
        if (m_settings)
            delete_fluid_settings(m_settings);
    }
    bool load(std::vector<char> midi, int mixRate, const std::string &soundFont)
    {
        m_midi = std::move(midi);
        m_settings = new_fluid_settings();
        if (!m_settings)
            return false;
        fluid_settings_setnum(m_settings, "synth.sample-rate", mixRate);
        // The player follows the rendered samples, not the wall clock: a
        // song renders the same in real time and faster than it.
        fluid_settings_setstr(m_settings, "player.timing-source", "sample");
        fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
        fluid_settings_setint(m_settings, "synth.reverb.active", 0);
        fluid_settings_setint(m_settings, "synth.chorus.active", 0);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth)
            return false;
        {
            const std::lock_guard<std::mutex> guard(sharedFontLock);
            fluid_sfont_t *font = loadedFont(soundFont);
            if (font && fluid_synth_add_sfont(m_synth, font) != FLUID_FAILED) {
                m_sfont = font;
                ++sharedFont.users;
            }
        }
        if (!m_sfont && fluid_synth_sfload(m_synth, soundFont.c_str(), 1) == FLUID_FAILED)
            return false;
        // A player that cannot take the file now fails the load.
        return makePlayer();
    }
    bool start() override
    {
        fluid_synth_system_reset(m_synth);
        return makePlayer() && fluid_player_play(m_player) == FLUID_OK;
    }
    int render(std::int16_t *out, int count) override
    {
        if (!m_player || fluid_player_get_status(m_player) != FLUID_PLAYER_PLAYING)
            return 0;
        if (fluid_synth_write_s16(m_synth, count, out, 0, 2, out, 1, 2) != FLUID_OK)
            return 0;
        return count;
    }

private:
    bool makePlayer()
    {
        if (m_player)
            delete_fluid_player(m_player);
        m_player = new_fluid_player(m_synth);
        return m_player && fluid_player_add_mem(m_player, m_midi.data(), m_midi.size()) == FLUID_OK;
    }

    std::vector<char> m_midi;
    fluid_sfont_t *m_sfont = nullptr;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    fluid_player_t *m_player = nullptr;
};

// The whole file, when it is a regular file of at most kMaxSongFileBytes;
// read through the one descriptor that was checked, so that it cannot be
// a pipe by the time it is read.
bool ReadSmall(const std::string &fileName, std::vector<char> &data)
{
    off_t size = 0;
    const int fd = OpenRegularFile(fileName, &size);
    if (fd < 0)
        return false;
    bool ok = size <= kMaxSongFileBytes;
    if (ok) {
        data.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            ok = got >= 0;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        // A file that shrank meanwhile is read as far as it goes.
        data.resize(done);
    }
    ::close(fd);
    return ok;
}

// A standard MIDI file, bare or wrapped in RIFF "RMID"; only the bare
// form goes to the player.
bool ExtractMidi(std::vector<char> &data)
{
    if (data.size() >= 14 && std::memcmp(data.data(), "MThd", 4) == 0)
        return true;
    if (data.size() >= 20 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "RMID", 4) == 0) {
        for (size_t at = 12; at + 8 <= data.size();) {
            std::uint32_t size = 0;
            std::memcpy(&size, data.data() + at + 4, 4);
            if (std::memcmp(data.data() + at, "data", 4) == 0 && size <= data.size() - at - 8) {
                data = std::vector<char>(data.begin() + at + 8, data.begin() + at + 8 + size);
                return data.size() >= 14 && std::memcmp(data.data(), "MThd", 4) == 0;
            }
            at += 8 + static_cast<size_t>(size) + (size & 1);
        }
    }
    return false;
}

} // namespace

void ReleaseSharedSoundFont()
{
    SharedFont font;
    {
        const std::lock_guard<std::mutex> guard(sharedFontLock);
        if (sharedFont.users > 0)
            return;
        std::swap(font, sharedFont);
    }
    deleteFont(font);
}

std::string SystemSoundFont()
{
    for (const char *path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        struct stat info {};
        if (stat(path, &info) == 0 && S_ISREG(info.st_mode))
            return path;
    }
    return {};
}

std::unique_ptr<Song> LoadSong(const std::string &fileName, int mixRate, const std::string &soundFont)
{
    std::vector<char> data;
    if (!ReadSmall(fileName, data) || data.empty())
        return nullptr;
    if (ExtractMidi(data)) {
        const std::string font = soundFont.empty() ? SystemSoundFont() : soundFont;
        if (font.empty())
            return nullptr;
        PrepareFluidSynth();
        auto song = std::make_unique<MidiSong>();
        if (!song->load(std::move(data), mixRate, font))
            return nullptr;
        return song;
    }
    xmp_context context = xmp_create_context();
    if (!context)
        return nullptr;
    if (xmp_load_module_from_memory(context, data.data(), static_cast<long>(data.size())) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    return std::make_unique<ModuleSong>(context, mixRate);
}

} // namespace lumivox::sound
