/*
 * Makes a sound's volume follow a curve by lending Volume the scaled value while the base class
 * sends it, then putting the base value back. TSoundList::ApplyCurvesAt calls VolumeAt as time
 * moves on.
 */
#include "slideshow/sound/RubberbandSound.h"

#include "slideshow/curves/TimeToValue.h"

#include <cmath>

namespace lumivox {

std::int32_t TRubberbandSound::VolumeAt(std::int32_t time)
{
    if (!VolumeCurve || VolumeCurve->Count() == 0) return Volume;
    // With TimeOffset 5000, time 7000 reads the curve at 2000.
    const std::int32_t t = TimeOffset == -1 ? time : time - TimeOffset;
    const std::int32_t c = VolumeCurve->ValueAt(t);
    // Volume 200 with a curve value of 128 gives 100.39, so 100.
    const auto v = static_cast<std::int32_t>(std::nearbyint(double(Volume) * c / 255.0));
    // At a steady 255 nothing is sent; the remembered CurveVolume makes a return to 255 count as a
    // change.
    if (c != CurveVolume || v != Volume) {
        CurveVolume = c;
        const std::int32_t kept = Volume;
        Volume = v;
        // The destructor restores Volume even if ApplyVolume throws; otherwise the next call would
        // scale an already scaled value.
        struct Restore {
            TRubberbandSound *self;
            std::int32_t volume;
            ~Restore() { self->Volume = volume; }
        } restore{this, kept};
        ApplyVolume();
    }
    return v;
}

void TRubberbandSound::Play()
{
    const std::int32_t kept = Volume;
    struct Restore {
        TRubberbandSound *self;
        std::int32_t volume;
        ~Restore() { self->Volume = volume; }
    } restore{this, kept};
    // The curve is read at −TimeOffset; the next frame's VolumeAt sets the
    // volume of the time actually played.
    Volume = VolumeAt(-TimeOffset);
    TFMODSound::Play();
}

} // namespace lumivox
