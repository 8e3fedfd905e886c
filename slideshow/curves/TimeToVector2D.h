#pragma once

#include "slideshow/curves/TimeToValue.h"

namespace lumivox {

// A key holding a 2-D point (movement paths of pictures).
class TTimeVector2DValue : public TTimeValue {
    LV_CLASS(TTimeVector2DValue, TTimeValue)
public:
    TTimeVector2DValue() = default;

    std::int32_t X() const { return x_; }
    void SetX(std::int32_t value);
    std::int32_t Y() const { return y_; }
    void SetY(std::int32_t value);
    void AssignValue(const TTimeValue *source) override;

protected:
    void WriteFields(TVQFStream *stream) override;
    void ReadFields(TVQFStream *stream) override;

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// Registers the point key class by name; its end removes it again.
const UnitEntry &TimeToVector2DUnit();

} // namespace lumivox
