#pragma once

#include "slideshow/sound/FMODSound.h"

namespace lumivox {

class TTimeToIntegerValue;

// A sound whose volume follows a curve over time (values 0 to 255): the
// volume played at a time is Volume × the curve's value / 255, rounded.
class TRubberbandSound : public TFMODSound {
    LV_CLASS(TRubberbandSound, TFMODSound)
public:
    // Without a curve (or with an empty one) Volume. Otherwise the curve is
    // read at time − TimeOffset (at time when TimeOffset is -1); a changed
    // value is applied at once, Volume itself stays.
    std::int32_t VolumeAt(std::int32_t time) override;
    // Starts at the curve's volume at −TimeOffset.
    void Play() override;

    std::int32_t TimeOffset = -1;
    TTimeToIntegerValue *VolumeCurve = nullptr; // not owned
    std::int32_t CurveVolume = 255;
};

// The sound that the music play list plays its items with.
class TSlideShowSound : public TRubberbandSound {
    LV_CLASS(TSlideShowSound, TRubberbandSound)
};

} // namespace lumivox
