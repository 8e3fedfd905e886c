#pragma once

#include "slideshow/curves/TimeToVector2D.h"

namespace lumivox {

// A rectangle in relative coordinates (fractions of a reference size).
struct TDoubleRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// What a rectangle key needs of the curve that holds it: the keys and the
// reference size its pixel values relate to.
class TRectKeyOwner {
public:
    virtual ~TRectKeyOwner() = default;
    virtual const TTimeToValue &RectKeys() const = 0;
    virtual std::int32_t ReferenceWidth() const = 0;
    virtual std::int32_t ReferenceHeight() const = 0;
};

// A key holding a rectangle by its centre (X, Y) and its size; a Width of
// -1 takes the size of the key before. Extra and Flag are carried along.
class TTimeRectValue : public TTimeVector2DValue {
    LV_CLASS(TTimeRectValue, TTimeVector2DValue)
public:
    TTimeRectValue() = default;

    std::int32_t Width() const { return width_; }
    void SetWidth(std::int32_t value);
    std::int32_t Height() const { return height_; }
    void SetHeight(std::int32_t value);
    std::int32_t Extra() const { return extra_; }
    void SetExtra(std::int32_t value);
    std::uint8_t Flag() const { return flag_; }
    void SetFlag(std::uint8_t value);
    void AssignValue(const TTimeValue *source) override;

    // The rectangle relative to the owner's reference size; with
    // inheritSize and a Width of -1 the size of the previous key (itself
    // computed so) around this key's centre.
    virtual void GetRelativeRect(const TRectKeyOwner &owner, bool inheritSize, TDoubleRect &rect) const;

protected:
    void WriteFields(TVQFStream *stream) override;
    void ReadFields(TVQFStream *stream) override;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t extra_ = 0;
    std::uint8_t flag_ = 1;
};

// Registers the rectangle key class by name; its end removes it again.
const UnitEntry &TimeToRectUnit();

} // namespace lumivox
