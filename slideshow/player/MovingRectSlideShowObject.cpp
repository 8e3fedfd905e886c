/*
 * Draws one filled rectangle whose place depends only on the show clock, so a seek needs no stored
 * position. Start turns the clock into elapsed time, RectAt turns that into a wrapped position,
 * and the part inside the buffer is filled and noted in the dirty list. That list holds the
 * rectangle of the latest Start only, and is empty after a Reset.
 */
#include "slideshow/player/MovingRectSlideShowObject.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStreamInt.h"
#include "graphics/Bitmap32.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/player/PlayerDisplay.h"
#include "slideshow/player/SlideShowPlayer.h"

namespace lumivox {

namespace {

std::int32_t wrapped(std::int64_t v, std::int64_t range)
{
    // A rectangle larger than the picture leaves no range to move in; it stays at 0, which also
    // avoids a division by zero.
    if (range <= 0) return 0;
    // The second step makes negative remainders positive: -30 in a range of 100 gives -30, then
    // 70.
    return std::int32_t(((v % range) + range) % range);
}

} // namespace

TMovingRectSlideShowObject::TMovingRectSlideShowObject()
{
    dirty_ = create<TRectList>();
}

TMovingRectSlideShowObject::~TMovingRectSlideShowObject()
{
    freeQuietlyAndNil(dirty_);
}

TRect TMovingRectSlideShowObject::RectAt(std::int32_t elapsed, int pictureWidth, int pictureHeight) const
{
    // The product is taken in 64 bits, since 100 pixels per second times 30,000,000 ms no longer
    // fits 32.
    const std::int64_t dx = std::int64_t(SpeedX) * elapsed / 1000;
    const std::int64_t dy = std::int64_t(SpeedY) * elapsed / 1000;
    // The range counts the positions at which the rectangle fits whole. A width of 64 in a picture
    // of 100 gives 37, so x runs from 0 to 36 and an offset of 50 wraps to 13.
    const std::int32_t x = wrapped(X + dx, std::int64_t(pictureWidth) - Width + 1);
    const std::int32_t y = wrapped(Y + dy, std::int64_t(pictureHeight) - Height + 1);
    return Bounds(x, y, Width, Height);
}

void TMovingRectSlideShowObject::AssignSettings(TSlideShowObject *source)
{
    TPlayableSlideShowObject::AssignSettings(source);
    // A source of another kind passes on only the inherited settings.
    if (auto *other = dynamic_cast<TMovingRectSlideShowObject *>(source)) {
        X = other->X;
        Y = other->Y;
        Width = other->Width;
        Height = other->Height;
        SpeedX = other->SpeedX;
        SpeedY = other->SpeedY;
        Color = other->Color;
    }
}

bool TMovingRectSlideShowObject::SaveToVQFStream(IVQFStream *stream)
{
    if (!TPlayableSlideShowObject::SaveToVQFStream(stream)) return false;
    return guarded(lcSlideShow(), "saving a moving rectangle", [&] {
        stream->BeginWriteSubChunk();
        for (const std::int32_t v : {X, Y, Width, Height, SpeedX, SpeedY}) stream->WriteInteger(v);
        stream->WriteCardinal(Color);
        stream->EndWriteSubChunk();
        return true;
    });
}

bool TMovingRectSlideShowObject::LoadFromVQFStream(IVQFStream *stream)
{
    if (!TPlayableSlideShowObject::LoadFromVQFStream(stream)) return false;
    return guarded(lcSlideShow(), "loading a moving rectangle", [&] {
        stream->BeginReadSubChunk();
        // The fields must be read in the order SaveToVQFStream writes them.
        for (std::int32_t *v : {&X, &Y, &Width, &Height, &SpeedX, &SpeedY}) *v = stream->ReadIntegerValue();
        Color = stream->ReadCardinalValue();
        stream->EndReadSubChunk();
        // A rectangle of no or negative size draws nothing.
        Width = std::max(Width, 0);
        Height = std::max(Height, 0);
        return true;
    });
}

std::int32_t TMovingRectSlideShowObject::Start(TObject *player, bool finishing)
{
    TPlayableSlideShowObject::Start(player, finishing);
    // Cleared before the early return, so a finishing call reports no drawn area.
    dirty_->Clear();
    auto *p = dynamic_cast<TSlideShowPlayer *>(player);
    TPlayerDisplay *display = p ? p->GetDisplay() : nullptr;
    TBitmap32 *buffer = display ? display->Buffer() : nullptr;
    if (finishing || !buffer) return IdleTime;
    const std::int64_t elapsed = std::int64_t(p->GetShowClock()) - GetStartTime();
    TRect r;
    // A clock before the start counts as 0 ms elapsed.
    if (IntersectRect(r, RectAt(std::int32_t(std::clamp<std::int64_t>(elapsed, 0, INT32_MAX)), buffer->Width(),
                                buffer->Height()),
                      buffer->BoundsRect())) {
        buffer->FillRectS(r, Color);
        dirty_->Add(r);
    }
    return IdleTime;
}

void TMovingRectSlideShowObject::Reset()
{
    TPlayableSlideShowObject::Reset();
    dirty_->Clear();
}

} // namespace lumivox
