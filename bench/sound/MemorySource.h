#pragma once
// Decoded frames in memory, handed to the sound library through its
// user-stream callback: the mixing benchmarks start both sides from the
// same decoded bytes.

#include "platform/sound/SoundApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lumivox::bench {

struct MemorySource {
    const std::vector<std::int16_t> *frames;
    size_t offset = 0;
    // Fills the block (silence after the end); 0 once everything is handed out.
    static int fill(LvSoundHandle, void *buffer, int bytes, void *user)
    {
        auto *self = static_cast<MemorySource *>(user);
        const size_t total = self->frames->size() * 2;
        const size_t take = std::min(static_cast<size_t>(bytes), total - self->offset);
        std::memcpy(buffer, reinterpret_cast<const char *>(self->frames->data()) + self->offset, take);
        std::memset(static_cast<char *>(buffer) + take, 0, static_cast<size_t>(bytes) - take);
        self->offset += take;
        return self->offset < total;
    }
};

} // namespace lumivox::bench
