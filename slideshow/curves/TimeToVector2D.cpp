/*
 * Gives curve keys a 2-D point on top of time and kind. Setters report real changes to the holding
 * curve, and copying and reading go through them; the stored record is the base fields, then x,
 * then y. The unit registers the class so that it can be created by name.
 */
#include "slideshow/curves/TimeToVector2D.h"

#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"

namespace lumivox {

void TTimeVector2DValue::SetX(std::int32_t value)
{
    if (x_ == value) return;
    x_ = value;
    Edited();
}

void TTimeVector2DValue::SetY(std::int32_t value)
{
    if (y_ == value) return;
    y_ = value;
    Edited();
}

void TTimeVector2DValue::AssignValue(const TTimeValue *source)
{
    TTimeValue::AssignValue(source);
    if (const auto *s = dynamic_cast<const TTimeVector2DValue *>(source)) {
        SetX(s->x_);
        SetY(s->y_);
    }
}

void TTimeVector2DValue::WriteFields(TVQFStream *stream)
{
    TTimeValue::WriteFields(stream);
    stream->WriteInteger(x_);
    stream->WriteInteger(y_);
}

void TTimeVector2DValue::ReadFields(TVQFStream *stream)
{
    TTimeValue::ReadFields(stream);
    // Both coordinates are read before either is set, so a failing read cannot leave half a new
    // point.
    const std::int32_t x = stream->ReadIntegerValue();
    const std::int32_t y = stream->ReadIntegerValue();
    SetX(x);
    SetY(y);
}

namespace {
void registerVector2D()
{
    RegisterClass(TTimeVector2DValue::staticClass());
}
void unregisterVector2D()
{
    UnRegisterClass(TTimeVector2DValue::staticClass());
}
} // namespace

const UnitEntry &TimeToVector2DUnit()
{
    static const UnitEntry unit{"TimeToVector2D", &registerVector2D, &unregisterVector2D};
    return unit;
}

} // namespace lumivox
