#pragma once

#include "platform/sound/SoundApi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumivox::sound {

// Objects of one kind behind 32-bit ids: kind (bits 28-31), generation
// (bits 16-27, never 0) and slot (bits 0-15). A freed slot's generation
// moves on, so a stale id finds nothing, and an id of another kind never
// matches.
template <class T>
class HandleTable {
public:
    explicit HandleTable(unsigned kind) : m_kind(kind) {}

    LvSoundHandle add(std::shared_ptr<T> object)
    {
        size_t slot = 0;
        while (slot < m_slots.size() && m_slots[slot].object)
            ++slot;
        if (slot == m_slots.size()) {
            if (slot >= 0xFFFF)
                return 0;
            m_slots.push_back({});
        }
        Slot &s = m_slots[slot];
        s.generation = s.generation % 0xFFF + 1;
        s.object = std::move(object);
        return (m_kind << 28) | (static_cast<std::uint32_t>(s.generation) << 16) | static_cast<std::uint32_t>(slot);
    }

    std::shared_ptr<T> find(LvSoundHandle handle) const
    {
        const size_t slot = handle & 0xFFFF;
        if ((handle >> 28) != m_kind || slot >= m_slots.size())
            return nullptr;
        const Slot &s = m_slots[slot];
        if (!s.object || s.generation != ((handle >> 16) & 0xFFF))
            return nullptr;
        return s.object;
    }

    std::shared_ptr<T> remove(LvSoundHandle handle)
    {
        std::shared_ptr<T> object = find(handle);
        if (object)
            m_slots[handle & 0xFFFF].object.reset();
        return object;
    }

    template <class F>
    void forEach(F &&f) const
    {
        for (const Slot &s : m_slots)
            if (s.object)
                f(s.object);
    }

    void clear()
    {
        for (Slot &s : m_slots)
            s.object.reset();
    }

private:
    struct Slot {
        std::uint16_t generation = 0;
        std::shared_ptr<T> object;
    };
    std::uint32_t m_kind;
    std::vector<Slot> m_slots;
};

} // namespace lumivox::sound
