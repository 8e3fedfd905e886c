#pragma once

#include "core/settings/Properties.h"

#include <cstdint>

namespace lumivox {

// The settings of one sound system. They are set by whoever creates the
// system and are not stored: the class adds nothing to the container form
// and is not one of the program settings.
class TSoundSystemProperties : public TProperties {
    LV_CLASS(TSoundSystemProperties, TProperties)
public:
    // Init flag of the library: keep playing while the program has no focus.
    static constexpr std::uint32_t GlobalFocusFlag = 2;

    std::int32_t Channels = 32;
    std::int32_t MixRate = 44100;
    // Byte settings; only GlobalFocus is read.
    std::uint8_t Reserved1 = 0;
    std::uint8_t GlobalFocus = 1;
    std::uint8_t Reserved2 = 1;
    std::uint8_t Reserved3 = 255;
    std::uint8_t Reserved4 = 255;
    bool Silent = false;
    // The library's mixing buffer in milliseconds; 0 leaves its own.
    std::int32_t BufferSize = 200;

    std::uint32_t InitFlags() const { return GlobalFocus ? GlobalFocusFlag : 0; }
};

} // namespace lumivox
