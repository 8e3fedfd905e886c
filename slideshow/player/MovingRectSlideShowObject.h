#pragma once

#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/player/DirtyRectSourceInt.h"

#include "graphics/RectTools.h"

namespace lumivox {

// A filled rectangle that moves across the picture while it plays and
// reports where it drew. It is not one of the engine's objects: the
// developer tool and the tests register it to exercise the player's
// drawing (no program offers it).
class TMovingRectSlideShowObject : public Implements<TPlayableSlideShowObject, IDirtyRectSource> {
    LV_CLASS(TMovingRectSlideShowObject, TPlayableSlideShowObject)
public:
    TMovingRectSlideShowObject();
    ~TMovingRectSlideShowObject() override;

    std::int32_t X = 0;       // where it is at its start
    std::int32_t Y = 0;
    std::int32_t Width = 64;
    std::int32_t Height = 64;
    std::int32_t SpeedX = 100; // pixels per second; it wraps at the picture's edges
    std::int32_t SpeedY = 0;
    std::uint32_t Color = 0xFFFFFFFF;
    // What Start answers: the idle time until its next frame (not stored).
    std::int32_t IdleTime = PlayTime::NoWish;

    // Where the rectangle stands elapsed ms after its start on a picture of
    // the given size.
    TRect RectAt(std::int32_t elapsed, int pictureWidth, int pictureHeight) const;

    void AssignSettings(TSlideShowObject *source) override;
    // After the playable data, one sub-chunk: X, Y, Width, Height, SpeedX,
    // SpeedY, Color.
    bool SaveToVQFStream(IVQFStream *stream) override;
    bool LoadFromVQFStream(IVQFStream *stream) override;

    // Draws into the player's display at the show clock; its last call
    // draws nothing.
    std::int32_t Start(TObject *player, bool finishing) override;
    void Reset() override;
    TRectList *GetDirtyRects() override { return dirty_; }

private:
    TRectList *dirty_ = nullptr; // owned
};

} // namespace lumivox
