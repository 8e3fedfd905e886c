#pragma once

#include <cstdint>

// The stored layout of a show: document kind 1281, version 778, a flat
// sequence of chunks (the object tree in pre-order, every object and every
// list in a chunk of its own), and the result flags of a load.
namespace lumivox::SlideShowFormat {

inline constexpr std::int32_t ObjectChunk = 1025;     // class name, the object's data
inline constexpr std::int32_t ObjectListChunk = 1026; // the number of objects of a list
inline constexpr std::int32_t IgnoredChunk = 1027;    // accepted, never written
inline constexpr std::int32_t SettingsChunk = 1040;   // class name, the settings object's data
inline constexpr std::int32_t ExtraDataChunk = 1280;  // a nested container of opaque blocks

inline constexpr std::int32_t OldestVersion = 768;
inline constexpr std::int32_t CurrentVersion = 778;

// Result flags of LoadFromVQFStream / LoadFromStream.
using TLoadFlags = std::uint8_t;
namespace LoadFlag {
inline constexpr TLoadFlags Finished = 1;       // the walk over all chunks finished
inline constexpr TLoadFlags TooOld = 2;         // version below 768: nothing read
inline constexpr TLoadFlags Newer = 4;          // version above 778: read anyway
inline constexpr TLoadFlags UnknownObjects = 16; // an object could not be created
} // namespace LoadFlag

// Bits of the flag byte of an object-list read.
namespace ListFlag {
inline constexpr std::uint8_t UnknownClass = 1; // an object could not be created
inline constexpr std::uint8_t Damaged = 2;      // the read ended at damaged data
} // namespace ListFlag

// Object lists nested deeper than this are damage: a crafted file could
// otherwise exhaust the stack.
inline constexpr int MaxListDepth = 256;

} // namespace lumivox::SlideShowFormat
