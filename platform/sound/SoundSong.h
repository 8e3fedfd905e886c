#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lumivox::sound {

// A song: a tracker module (libxmp) or a MIDI file (FluidSynth with a
// General MIDI soundfont), rendered as interleaved stereo int16 at the
// mixing rate. Songs play once and have no length.
class Song {
public:
    virtual ~Song() = default;
    // From the start.
    virtual bool start() = 0;
    // Up to count frames; fewer once the song has ended.
    virtual int render(std::int16_t *out, int count) = 0;
};

// Null for anything neither a module nor a MIDI file that can be played
// (a MIDI file also needs a soundfont: soundFont, else the system's).
std::unique_ptr<Song> LoadSong(const std::string &fileName, int mixRate, const std::string &soundFont);

// The General MIDI soundfont the system offers; empty when there is none.
std::string SystemSoundFont();
// Frees the soundfont that MIDI songs share (loaded at the first one); the
// library's close calls it once no song is left.
void ReleaseSharedSoundFont();

} // namespace lumivox::sound
