/*
 * Stores player settings in a stream and restores them. Both directions let the base class handle
 * its part first, then use one sub-chunk whose values are written without names, so reading
 * depends on the same field order and widths as writing. Loading touches the members only once the
 * whole sub-chunk has been read and ended.
 */
#include "slideshow/player/SlideShowPlayerProperties.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"

namespace lumivox {

bool TSlideShowPlayerProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return guarded(lcSlideShow(), "saving the player settings", [&] {
        stream->BeginWriteSubChunk();
        stream->WriteInteger(LookAhead);
        stream->WriteByte(ScheduleDueOnly);
        stream->WriteInteger(PrimaryWidth);
        stream->WriteInteger(PrimaryHeight);
        stream->WriteInteger(SecondaryWidth);
        stream->WriteInteger(SecondaryHeight);
        stream->WriteByte(PlayerFlag1);
        stream->WriteByte(PlayerFlag2);
        stream->WriteByte(PlayerFlag3);
        stream->EndWriteSubChunk();
        return true;
    });
}

bool TSlideShowPlayerProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return guarded(lcSlideShow(), "loading the player settings", [&] {
        // Begun before the guard below exists, so a failure to begin is not followed by an end.
        stream->BeginReadSubChunk();
        // The sub-chunk is ended whatever its data held, so that the
        // stream stands behind it for whatever the caller reads next.
        struct EndSubChunk {
            TVQFStream *s;
            bool done = false;
            ~EndSubChunk()
            {
                // This can run while another exception unwinds, and one leaving a destructor would
                // terminate the program, hence guardedStep.
                if (!done) guardedStep(lcSlideShow(), "ending the player settings", [&] { s->EndReadSubChunk(); });
            }
        } end{stream};
        // Read into a copy first: damaged data leaves the settings as they were.
        struct Fields {
            std::int32_t LookAhead, PrimaryWidth, PrimaryHeight, SecondaryWidth, SecondaryHeight;
            bool ScheduleDueOnly, PlayerFlag1, PlayerFlag2, PlayerFlag3;
        } read{};
        read.LookAhead = stream->ReadIntegerValue();
        // Any nonzero byte counts as true: 2 loads as true and is saved again as 1.
        read.ScheduleDueOnly = stream->ReadByteValue() != 0;
        read.PrimaryWidth = stream->ReadIntegerValue();
        read.PrimaryHeight = stream->ReadIntegerValue();
        read.SecondaryWidth = stream->ReadIntegerValue();
        read.SecondaryHeight = stream->ReadIntegerValue();
        read.PlayerFlag1 = stream->ReadByteValue() != 0;
        read.PlayerFlag2 = stream->ReadByteValue() != 0;
        read.PlayerFlag3 = stream->ReadByteValue() != 0;
        // Set before the call, so that if EndReadSubChunk throws, the destructor does not end the
        // sub-chunk a second time.
        end.done = true;
        stream->EndReadSubChunk();
        LookAhead = read.LookAhead;
        ScheduleDueOnly = read.ScheduleDueOnly;
        PrimaryWidth = read.PrimaryWidth;
        PrimaryHeight = read.PrimaryHeight;
        SecondaryWidth = read.SecondaryWidth;
        SecondaryHeight = read.SecondaryHeight;
        PlayerFlag1 = read.PlayerFlag1;
        PlayerFlag2 = read.PlayerFlag2;
        PlayerFlag3 = read.PlayerFlag3;
        return true;
    });
}

} // namespace lumivox
