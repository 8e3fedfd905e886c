#include "slideshow/curves/TimeToRect.h"

#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"

#include <cmath>
#include <vector>

namespace lumivox {

void TTimeRectValue::SetWidth(std::int32_t value)
{
    if (width_ == value) return;
    width_ = value;
    Edited();
}

void TTimeRectValue::SetHeight(std::int32_t value)
{
    if (height_ == value) return;
    height_ = value;
    Edited();
}

void TTimeRectValue::SetExtra(std::int32_t value)
{
    if (extra_ == value) return;
    extra_ = value;
    Edited();
}

void TTimeRectValue::SetFlag(std::uint8_t value)
{
    if (flag_ == value) return;
    flag_ = value;
    Edited();
}

void TTimeRectValue::AssignValue(const TTimeValue *source)
{
    TTimeVector2DValue::AssignValue(source);
    if (const auto *s = dynamic_cast<const TTimeRectValue *>(source)) {
        SetWidth(s->width_);
        SetHeight(s->height_);
        SetExtra(s->extra_);
        SetFlag(s->flag_);
    }
}

void TTimeRectValue::WriteFields(TVQFStream *stream)
{
    TTimeVector2DValue::WriteFields(stream);
    stream->BeginWriteSubChunk();
    stream->WriteInteger(width_);
    stream->WriteInteger(height_);
    stream->WriteByte(flag_);
    stream->WriteInteger(extra_);
    stream->EndWriteSubChunk();
}

void TTimeRectValue::ReadFields(TVQFStream *stream)
{
    TTimeVector2DValue::ReadFields(stream);
    stream->BeginReadSubChunk();
    const std::int32_t width = stream->ReadIntegerValue();
    const std::int32_t height = stream->ReadIntegerValue();
    const std::uint8_t flag = stream->ReadByteValue();
    // Older data ends before Extra and keeps the current value.
    std::int32_t extra = extra_;
    if (!stream->EndOfSubChunk()) extra = stream->ReadIntegerValue();
    stream->EndReadSubChunk();
    SetWidth(width);
    SetHeight(height);
    SetFlag(flag);
    SetExtra(extra);
}

void TTimeRectValue::GetRelativeRect(const TRectKeyOwner &owner, bool inheritSize, TDoubleRect &rect) const
{
    const double w = owner.ReferenceWidth();
    const double h = owner.ReferenceHeight();
    if (!inheritSize || width_ != -1) {
        rect.Left = (X() - width_ / 2.0) / w;
        rect.Top = (Y() - height_ / 2.0) / h;
        rect.Right = (X() + width_ / 2.0) / w;
        rect.Bottom = (Y() + height_ / 2.0) / h;
        return;
    }
    // Each key that inherits takes the size of the one before, which may
    // inherit in turn. The chain is walked back first and then computed
    // forward (the same arithmetic as asking each key in turn), so that a
    // long chain cannot exhaust the stack.
    const TTimeToValue &keys = owner.RectKeys();
    std::vector<const TTimeRectValue *> chain;
    const TTimeRectValue *key = this;
    int p = keys.IndexOfKey(this);
    while (key->width_ == -1 && p >= 1) {
        const auto *prev = dynamic_cast<const TTimeRectValue *>(keys.GetKey(p - 1));
        if (!prev) break;
        chain.push_back(key);
        key = prev;
        --p;
    }
    TDoubleRect r;
    if (key->width_ != -1) {
        key->GetRelativeRect(owner, false, r);
    } else {
        // The first key has nothing to inherit: an empty rectangle at its centre.
        r.Left = r.Right = key->X() / w;
        r.Top = r.Bottom = key->Y() / h;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const double iw = std::fabs(r.Left - r.Right);
        const double ih = std::fabs(r.Top - r.Bottom);
        r.Left = (*it)->X() / w - iw / 2;
        r.Top = (*it)->Y() / h - ih / 2;
        r.Right = r.Left + iw;
        r.Bottom = r.Top + ih;
    }
    rect = r;
}

namespace {
void registerRect()
{
    RegisterClass(TTimeRectValue::staticClass());
}
void unregisterRect()
{
    UnRegisterClass(TTimeRectValue::staticClass());
}
} // namespace

const UnitEntry &TimeToRectUnit()
{
    static const UnitEntry unit{"TimeToRect", &registerRect, &unregisterRect};
    return unit;
}

} // namespace lumivox
