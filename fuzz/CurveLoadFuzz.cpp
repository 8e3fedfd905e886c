// Loads any input as a stored animation curve: into an integer curve and
// into a curve that takes every key class (points and rectangles too), then
// asks the loaded curves for values, relative rectangles and their stored
// form. A damaged input must give false and leave the curve as it was:
// never a crash, a hang, a leak or an allocation larger than the input.
//
// Seeds are the golden files of the tests:
//   CurveLoadFuzz corpus/ fuzz/corpus/curve_load -rss_limit_mb=512
#include "core/object/ClassRegistry.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/curves/TimeToRect.h"
#include "slideshow/curves/TimeToValue.h"

#include <QLoggingCategory>
#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// A curve of any key class; values are the keys themselves.
class TAnyCurve : public TTimeToValue, public TRectKeyOwner {
    LV_CLASS(TAnyCurve, TTimeToValue)
public:
    TTimeValuePtr InterpolateLinear(const TTimeValue *a, const TTimeValue *, float) override { return CloneKey(a); }
    TTimeValuePtr InterpolateBezier(const TTimeValue *, const TTimeValue *c, const TTimeValue *, const TTimeValue *,
                                    float, float, float) override
    {
        return CloneKey(c);
    }
    TTimeValuePtr InterpolateSpline(const TTimeValue *k, std::int32_t) override { return CloneKey(k); }
    void ClampKey(TTimeValue *) override {}
    bool SameKeyValue(int, int) const override { return false; }
    int CompareKeyValues(const TTimeValue *, const TTimeValue *) const override { return 0; }
    const TTimeToValue &RectKeys() const override { return *this; }
    std::int32_t ReferenceWidth() const override { return 640; }
    std::int32_t ReferenceHeight() const override { return 480; }
};

bool load(TTimeToValue &curve, const std::uint8_t *data, std::size_t size)
{
    TMemoryStream m;
    if (size) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    s->SetFormatVersion(778);
    const bool ok = curve.LoadFromStream(s);
    s->free();
    return ok;
}

std::int64_t saved(TTimeToValue &curve)
{
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    check(curve.SaveToStream(s));
    s->free();
    return m.GetSize();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    RegisterClass(TTimeIntegerValue::staticClass());
    RegisterClass(TTimeVector2DValue::staticClass());
    RegisterClass(TTimeRectValue::staticClass());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    {
        OwnedPtr<TTimeToIntegerValue> curve(create<TTimeToIntegerValue>());
        curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(5, 7, 2)));
        if (load(*curve, data, size)) {
            curve->Minimum = 0;
            curve->Maximum = 255;
            for (std::int32_t t : {INT32_MIN, -1, 0, 250, 500, 1000, INT32_MAX}) curve->ValueAt(t);
            curve->Sort();
            for (std::int32_t t : {0, 333, 1000}) {
                curve->ValueAt(t);
                curve->NearestNeighbourDistance(t);
            }
            curve->ScaleTimes(0.5f);
            saved(*curve);
        } else {
            check(curve->Count() == 1 && curve->GetKey(0)->Time() == 5);
        }
    }
    {
        TAnyCurve curve;
        if (load(curve, data, size)) {
            for (int i = 0; i < curve.Count(); ++i) {
                if (const auto *r = dynamic_cast<const TTimeRectValue *>(curve.GetKey(i))) {
                    TDoubleRect rect;
                    r->GetRelativeRect(curve, true, rect);
                }
            }
            saved(curve);
        } else {
            check(curve.Count() == 0);
        }
    }
    return 0;
}
