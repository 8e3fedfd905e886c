// Scaling durations: one object by a factor, and a list of objects towards
// a target total.

#include "core/stream/Stream.h"
#include "slideshow/document/SlideShowDocumentInt.h"
#include "slideshow/objects/DurationAspectInt.h"
#include "slideshow/objects/DurationScalingInfo.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/SlideShowUpdatesInt.h"

#include <cmath>
#include <deque>
#include <cstdlib>
#include <limits>

namespace lumivox {

namespace {

// Rounded to the nearest integer, halves to even, and kept within what a
// duration can hold: a huge factor must not wrap around.
std::int32_t durationOf(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded > 0)) return 0; // also NaN
    if (rounded >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(rounded);
}

template <class Aspect>
void scaleAspect(TSlideShowObject *obj, bool wanted, float factor)
{
    if (!wanted) return;
    const Ref<Aspect> aspect = query<Aspect>(obj->identity());
    if (!aspect) return;
    if (const Ref<ITimeCurveScaling> curve = aspect->GetTimeCurve()) curve->ScaleTimes(factor);
}

} // namespace

void TSlideShowObject::ScaleDuration(double factor)
{
    const std::int32_t duration = GetDuration();
    std::int32_t scaled = durationOf(double(duration) * factor);
    if (TDurationScalingInfo *info = GetDurationScalingInfo()) {
        if (info->UseNeighbourDuration && OwnerList) {
            TSlideShowObject *neighbour = GetPrevious();
            if (!neighbour) neighbour = GetParent();
            if (neighbour) scaled = neighbour->GetDuration();
        }
        // At a limit the aspects follow the duration actually set; from a
        // duration of 0 no factor leads there, and they keep the one asked.
        if (info->MinDuration >= 0 && scaled < info->MinDuration) {
            scaled = info->MinDuration;
            if (duration != 0) factor = double(scaled) / duration;
        } else if (info->MaxDuration >= 0 && scaled > info->MaxDuration) {
            scaled = info->MaxDuration;
            if (duration != 0) factor = double(scaled) / duration;
        }
        const auto f = float(factor);
        scaleAspect<IScaleAspect171>(this, info->ScaleAspect171, f);
        scaleAspect<IScaleAspect1DEE>(this, info->ScaleAspect1DEE, f);
        scaleAspect<IScaleAspect174>(this, info->ScaleAspect174, f);
    }
    TObject *show = GetSlideShow();
    const Ref<ISlideShowDocument> document = show ? query<ISlideShowDocument>(show->objectInterface()) : nullptr;
    if (HasOwnDuration() || !document || scaled != document->GetDefaultDuration()) SetDuration(scaled);
}

std::int32_t TSlideShowObjectList::ScaleDurations(std::int32_t target, TSlideShowObjectList *reference,
                                                  double tolerance, std::int32_t minChange, int maxPasses)
{
    TSlideShowObjectList *measured = reference ? reference : this;
    std::int32_t total = measured->EnabledDurationSum();
    if (total <= 0) return total;

    // Every pass starts from the objects as they were: their data is kept
    // once and read back into the same objects, so that identities,
    // children and whoever points at them stay.
    std::deque<TMemoryStream> saved;
    for (int i = 0; i < Count(); ++i) GetObject(i)->SaveToStream(&saved.emplace_back());
    TObject *show = GetSlideShow();
    const Ref<ISlideShowUpdates> updates = show ? query<ISlideShowUpdates>(show->objectInterface()) : nullptr;

    double factor = target > 0 ? double(target) / total : 1.0;
    for (int pass = 0;;) {
        if (pass > 0) {
            if (updates) updates->BeginUpdate();
            for (int i = 0; i < Count() && std::size_t(i) < saved.size(); ++i) {
                TMemoryStream &memory = saved[std::size_t(i)];
                memory.SetPosition(0);
                GetObject(i)->LoadFromStream(&memory);
            }
            if (updates) updates->EndUpdate();
        }
        const std::int32_t previous = total;
        for (int i = 0; i < Count(); ++i) GetObject(i)->ScaleDuration(factor);
        total = measured->EnabledDurationSum();
        if (target > 0) factor *= double(target - std::int64_t(total)) / target + 1.0;
        ++pass;
        const double change = std::abs(double(total) - double(previous));
        if (target <= 0 || total == target || pass > maxPasses || change < double(minChange) + 1.0 ||
            (previous != 0 && change / std::abs(double(previous)) < tolerance))
            break;
    }
    return total;
}

} // namespace lumivox
