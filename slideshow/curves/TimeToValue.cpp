/*
 * Holds the keys of an animation curve and computes values between them. A query runs through
 * FindKey to the pair of keys around the time, and GetValueAt then picks straight line, spline or
 * Bézier by the kinds of those two and hands out a fresh key. Edits to a held key reach its curve
 * through the owner pointer and move the keys version, on which both the sorted check and the
 * collected spline points depend. The integer curve supplies the arithmetic and a shortcut that
 * skips making a key. Stored curves find their key class by name, so the unit must have registered
 * it before a load.
 */
#include "slideshow/curves/TimeToValue.h"

#include "core/base/Guarded.h"
#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"
#include "slideshow/curves/MathTools.h"
#include "slideshow/SlideShowLog.h"

#include <algorithm>
#include <cmath>

namespace lumivox {

// --- keys ----------------------------------------------------------------------

void TTimeValue::Edited()
{
    // A key outside a curve has no owner, so its edits need no report; clones and keys still being
    // loaded are in that state.
    if (owner_) owner_->KeysChanged();
}

void TTimeValue::SetTime(std::int32_t value)
{
    // Setting an equal time must not move the curve's version, or the spline points would be
    // collected again for nothing. A real change does not re-sort the curve; the caller has to
    // call Sort.
    if (time_ == value) return;
    time_ = value;
    Edited();
}

void TTimeValue::SetKind(std::uint8_t value)
{
    if (kind_ == value) return;
    kind_ = value;
    Edited();
}

void TTimeValue::WriteFields(TVQFStream *stream)
{
    stream->WriteInteger(time_);
    stream->WriteByte(kind_);
}

void TTimeValue::ReadFields(TVQFStream *stream)
{
    // Both fields are read before either is set, so a stream that throws on the second leaves the
    // key untouched.
    const std::int32_t time = stream->ReadIntegerValue();
    const std::uint8_t kind = stream->ReadByteValue();
    SetTime(time);
    SetKind(kind);
}

bool TTimeValue::SaveToStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "Schlüssel speichern", [&] {
        WriteFields(stream);
        return true;
    });
}

bool TTimeValue::LoadFromStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "Schlüssel laden", [&] {
        ReadFields(stream);
        return true;
    });
}

// Copies through the setters, so the curve holding this key learns of the change. The owner is not
// copied: the key stays with its own curve.
void TTimeValue::AssignValue(const TTimeValue *source)
{
    if (!source) return;
    SetTime(source->time_);
    SetKind(source->kind_);
}

TTimeIntegerValue::TTimeIntegerValue(std::int32_t time, std::int32_t value, std::uint8_t kind)
    : value_(value)
{
    SetTime(time);
    SetKind(kind);
}

void TTimeIntegerValue::SetValue(std::int32_t value)
{
    if (value_ == value) return;
    value_ = value;
    Edited();
}

void TTimeIntegerValue::AssignValue(const TTimeValue *source)
{
    TTimeValue::AssignValue(source);
    // A source of another class, or null, fails the cast and the value stays as it was.
    if (const auto *s = dynamic_cast<const TTimeIntegerValue *>(source)) SetValue(s->value_);
}

void TTimeIntegerValue::WriteFields(TVQFStream *stream)
{
    TTimeValue::WriteFields(stream);
    stream->WriteInteger(value_);
}

void TTimeIntegerValue::ReadFields(TVQFStream *stream)
{
    TTimeValue::ReadFields(stream);
    SetValue(stream->ReadIntegerValue());
}

// --- curves --------------------------------------------------------------------

TTimeToValue::~TTimeToValue() = default;

// Only sets the back pointer; ownership stays in the passed pointer until the caller moves it into
// keys_. The raw pointer returned stays valid across that move.
TTimeValue *TTimeToValue::adopt(TTimeValuePtr &key)
{
    TTimeValue *k = key.get();
    k->owner_ = this;
    return k;
}

void TTimeToValue::Clear()
{
    keys_.clear();
    KeysChanged();
}

// Creates the clone from the key's runtime class and fills it through the virtual AssignValue, so
// fields of subclasses come along. The clone has no owner, and editing it leaves this curve's
// version alone.
TTimeValuePtr TTimeToValue::CloneKey(const TTimeValue *key) const
{
    if (!key) return nullptr;
    TTimeValuePtr clone(newInstanceOf<TTimeValue>(key->classType()));
    if (clone) clone->AssignValue(key);
    return clone;
}

void TTimeToValue::Assign(const TTimeToValue *source)
{
    // Assigning a curve to itself must stop here, because clearing keys_ would destroy the very
    // keys to be copied.
    if (!source || source == this) return;
    keys_.clear();
    for (const TTimeValuePtr &key : source->keys_) {
        TTimeValuePtr clone = CloneKey(key.get());
        if (!clone) continue;
        adopt(clone);
        keys_.push_back(std::move(clone));
    }
    KeysChanged();
    Sort();
}

void TTimeToValue::AddKey(TTimeValuePtr key)
{
    int index;
    AddKey(std::move(key), index);
}

void TTimeToValue::AddKey(TTimeValuePtr key, int &index)
{
    index = -1;
    if (!key) return;
    // The raw pointer is kept because key is empty after the move, and the index can be looked up
    // only after Sort has put the key in its place.
    TTimeValue *k = adopt(key);
    keys_.push_back(std::move(key));
    KeysChanged();
    Sort();
    index = IndexOfKey(k);
}

// Returns the last key before time, or the first key exactly at it. With keys at 0, 100 and 200,
// time 150 gives index 1 and time 100 also gives 1, both as AtOrAfterKey; -5 gives -1 with
// BeforeFirst and 250 gives -1 with AfterLast. An empty curve counts as BeforeFirst, so callers
// must check for keys before taking the front one.
int TTimeToValue::FindKey(std::int32_t time, std::uint8_t &position) const
{
    // The walk from the first key stops at the first key at or after time.
    // While the keys are in order that key is found by bisection with the
    // same result; keys put out of order (a load, a changed time) are
    // walked one by one.
    int first = Count();
    if (KeysSorted()) {
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                                         [](const TTimeValuePtr &k, std::int32_t t) { return k->Time() < t; });
        first = int(it - keys_.begin());
    } else {
        for (int i = 0; i < Count(); ++i)
            if (keys_[std::size_t(i)]->Time() >= time) {
                first = i;
                break;
            }
    }
    if (first == Count()) {
        position = keys_.empty() ? BeforeFirst : AfterLast;
        return -1;
    }
    if (keys_[std::size_t(first)]->Time() == time) {
        position = AtOrAfterKey;
        return first;
    }
    position = first > 0 ? AtOrAfterKey : BeforeFirst;
    return first - 1;
}

bool TTimeToValue::KeysSorted() const
{
    // The order is checked once per keys version. The stored version starts at the largest value,
    // which differs from the initial 0, so the first call does check.
    if (sortedCheckedVersion_ != keysVersion_) {
        sorted_ = std::is_sorted(keys_.begin(), keys_.end(),
                                 [](const TTimeValuePtr &a, const TTimeValuePtr &b) { return a->Time() < b->Time(); });
        sortedCheckedVersion_ = keysVersion_;
    }
    return sorted_;
}

int TTimeToValue::IndexAtTime(std::int32_t time) const
{
    std::uint8_t position;
    return FindKey(time, position);
}

int TTimeToValue::IndexOfKey(const TTimeValue *key) const
{
    for (int i = 0; i < Count(); ++i)
        if (keys_[i].get() == key) return i;
    return -1;
}

TTimeValue *TTimeToValue::KeyAtTime(std::int32_t time) const
{
    // Times before the first or after the last key give index -1, which GetKey turns into null.
    return GetKey(IndexAtTime(time));
}

TTimeValue *TTimeToValue::GetKey(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return keys_[index].get();
}

// Position of time within the segment that starts at index: with keys at 0 and 100, time 25 gives
// 0.25. The last key starts no segment and yields 0, as do two keys at equal times, which would
// divide by zero. Subtracting in long double keeps far apart times from overflowing 32 bits.
float TTimeToValue::SegmentFraction(int index, std::int32_t time) const
{
    if (index < 0 || index >= Count() - 1) return 0;
    const std::int32_t t0 = keys_[index]->Time();
    const std::int32_t t1 = keys_[index + 1]->Time();
    if (t0 == t1) return 0;
    return static_cast<float>((static_cast<long double>(time) - t0) / (static_cast<long double>(t1) - t0));
}

TTimeValuePtr TTimeToValue::GetValueAt(std::int32_t time)
{
    if (keys_.empty()) return nullptr;
    std::uint8_t position;
    const int i = FindKey(time, position);
    TTimeValuePtr result;
    // Outside the keys the curve stays level: the end key's data is cloned, and only its time is
    // replaced below.
    if (position == BeforeFirst) {
        result = CloneKey(keys_.front().get());
    } else if (position == AfterLast) {
        result = CloneKey(keys_.back().get());
    } else {
        const TTimeValue *cur = keys_[i].get();
        if (cur->Time() == time) {
            result = CloneKey(cur);
        } else {
            // Here time lies strictly between cur and next, since FindKey stops at the first key
            // not before it. The segment therefore has a length above zero and key i + 1 exists.
            const float fraction = SegmentFraction(i, time);
            const int last = Count() - 1;
            const TTimeValue *next = keys_[std::min(i + 1, last)].get();
            // A straight line needs both ends linear. One spline end is enough for the spline,
            // even against a linear or Bézier neighbour; all other pairs use the local Bézier.
            if (cur->Kind() == TTimeValue::KindLinear && next->Kind() == TTimeValue::KindLinear) {
                result = InterpolateLinear(cur, next, fraction);
            } else if (cur->Kind() == TTimeValue::KindSpline || next->Kind() == TTimeValue::KindSpline) {
                result = InterpolateSpline(cur, time);
            } else {
                // The Bézier also looks at the key before cur. A linear cur stands in for that
                // neighbour itself, with factor 1.
                const TTimeValue *prev;
                float curFactor;
                if (cur->Kind() == TTimeValue::KindLinear) {
                    prev = cur;
                    curFactor = 1.0f;
                } else {
                    // For the first key the index is held at 0, so prev is cur itself, the times
                    // are equal and the factor is 0.5 instead of a division by zero.
                    prev = keys_[std::max(i - 1, 0)].get();
                    if (prev->Time() == cur->Time()) {
                        curFactor = 0.5f;
                    } else {
                        // Length of this segment relative to the one before, at most 0.5. Keys at
                        // 0, 100 and 130 give 30 / 100 = 0.3 for the middle segment end; keys at
                        // 0, 100 and 400 give 3, cut to 0.5.
                        const long double ratio = (static_cast<long double>(next->Time()) - cur->Time()) /
                                                  (static_cast<long double>(cur->Time()) - prev->Time());
                        curFactor = static_cast<float>(ratio > 0.5L ? 0.5L : ratio);
                    }
                }
                // The same on the far side, with the segment after next as the divisor: cur at
                // 100, next at 130 and afterNext at 230 give 0.3. When next is the last key,
                // afterNext falls on it and the factor is 0.5.
                const TTimeValue *afterNext;
                float nextFactor;
                if (next->Kind() == TTimeValue::KindLinear) {
                    afterNext = next;
                    nextFactor = 1.0f;
                } else {
                    afterNext = keys_[std::min(i + 2, last)].get();
                    if (afterNext->Time() == next->Time()) {
                        nextFactor = 0.5f;
                    } else {
                        const long double ratio = (static_cast<long double>(next->Time()) - cur->Time()) /
                                                  (static_cast<long double>(afterNext->Time()) - next->Time());
                        nextFactor = static_cast<float>(ratio > 0.5L ? 0.5L : ratio);
                    }
                }
                result = InterpolateBezier(prev, cur, next, afterNext, curFactor, nextFactor, fraction);
            }
        }
    }
    if (!result) return nullptr;
    // Clones still carry the time of the key they came from, so the requested time is set for
    // every branch alike.
    result->SetTime(time);
    if (ClampEnabled) ClampKey(result.get());
    return result;
}

OwnedPtr<TTimeToValue> TTimeToValue::Clone() const
{
    OwnedPtr<TTimeToValue> clone(newInstanceOf<TTimeToValue>(classType()));
    if (clone) clone->Assign(this);
    return clone;
}

void TTimeToValue::Sort()
{
    std::sort(keys_.begin(), keys_.end(),
              [](const TTimeValuePtr &a, const TTimeValuePtr &b) { return a->Time() < b->Time(); });
    KeysChanged();
}

// Measures from time to the keys on either side of the key found, not to that key itself. With
// keys at 0, 100 and 250, time 100 has 100 before and 150 after, giving 100. The answer is -1 when
// time is outside the keys or the found key has no neighbours.
std::int32_t TTimeToValue::NearestNeighbourDistance(std::int32_t time) const
{
    const int i = IndexAtTime(time);
    if (i == -1) return -1;
    // Distances are 64-bit inside: times at both ends of the range must
    // not overflow; the result is held at the 32-bit limit.
    std::int64_t before = -1;
    std::int64_t after = -1;
    if (i > 0) before = std::int64_t(time) - keys_[i - 1]->Time();
    if (i < Count() - 1) after = std::int64_t(keys_[i + 1]->Time()) - time;
    const std::int64_t result = (before != -1 && (after == -1 || before < after)) ? before : after;
    return std::int32_t(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX));
}

std::int32_t TTimeToValue::LastTime() const
{
    return keys_.empty() ? 0 : keys_.back()->Time();
}

std::int32_t TTimeToValue::FirstTime() const
{
    return keys_.empty() ? 0 : keys_.front()->Time();
}

// Each changed key reports itself through SetTime. A negative factor reverses the order, and
// FindKey then walks the keys until Sort is called.
void TTimeToValue::ScaleTimes(float factor)
{
    for (TTimeValuePtr &key : keys_)
        key->SetTime(RoundToInt32(static_cast<long double>(factor) * key->Time()));
}

bool TTimeToValue::SaveToStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "Kurve speichern", [&] {
        // Layout: the count, one class name, then the key records. The first key's class stands
        // for all, so a curve must not mix key classes; an empty curve is just the count 0.
        stream->WriteInteger(Count());
        if (keys_.empty()) return true;
        stream->WriteClassName(keys_.front().get());
        for (const TTimeValuePtr &key : keys_)
            if (!key->SaveToStream(stream)) return false;
        return true;
    });
}

bool TTimeToValue::LoadFromStream(TVQFStream *stream)
{
    // The smallest key record: a time and a kind.
    constexpr std::int64_t SmallestKey = 5;
    std::vector<TTimeValuePtr> loaded;
    const bool ok = guarded(lcSlideShow(), "Kurve laden", [&] {
        const std::int32_t count = stream->ReadIntegerValue();
        // A stored empty curve succeeds without touching the keys already here.
        if (count <= 0) return true;
        const std::int64_t left = stream->GetSize() - stream->GetPosition();
        // Bounds the count by the bytes left before memory is reserved: 100 bytes can hold at most
        // 20 keys of 5 bytes. A damaged count fails here.
        if (count > left / SmallestKey) return false;
        const QString name = stream->ReadAnsiStringValue();
        const MetaClass *cls = GetClass(name);
        // The curve casts its keys to KeyClass() unchecked, so an unknown or foreign class must be
        // refused before any key is made.
        if (!cls || !cls->inheritsFrom(KeyClass())) return false;
        loaded.reserve(std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) {
            TTimeValuePtr key(newInstanceOf<TTimeValue>(*cls));
            if (!key || !key->LoadFromStream(stream)) return false;
            loaded.push_back(std::move(key));
        }
        return true;
    });
    if (!ok) return false;
    // Stored keys replace those at their positions; keys beyond stay, and
    // the list is not sorted again.
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        adopt(loaded[i]);
        if (i < keys_.size())
            keys_[i] = std::move(loaded[i]);
        else
            keys_.push_back(std::move(loaded[i]));
    }
    // The loaded keys had no owner while their fields were read, so the curve has to be told of
    // the change here.
    KeysChanged();
    return true;
}

// --- the integer curve ---------------------------------------------------------

namespace {
// The cast is unchecked and rests on every key being an integer key; code calling AddKey on this
// curve must keep to that.
const TTimeIntegerValue *intKey(const TTimeValue *key)
{
    return static_cast<const TTimeIntegerValue *>(key);
}
} // namespace

TTimeValuePtr TTimeToIntegerValue::InterpolateLinear(const TTimeValue *fromKey, const TTimeValue *toKey,
                                                     float fraction)
{
    // The clone supplies class and kind of the starting key; its value is overwritten here and its
    // time later by GetValueAt.
    TTimeValuePtr result = CloneKey(fromKey);
    static_cast<TTimeIntegerValue *>(result.get())
        ->SetValue(LinearInterpolateInt(intKey(fromKey)->Value(), intKey(toKey)->Value(), fraction));
    return result;
}

TTimeValuePtr TTimeToIntegerValue::InterpolateBezier(const TTimeValue *prev, const TTimeValue *cur,
                                                     const TTimeValue *next, const TTimeValue *afterNext,
                                                     float curFactor, float nextFactor, float fraction)
{
    TTimeValuePtr result = CloneKey(cur);
    static_cast<TTimeIntegerValue *>(result.get())
        ->SetValue(BezierInterpolateInt(intKey(prev)->Value(), intKey(cur)->Value(), intKey(next)->Value(),
                                        intKey(afterNext)->Value(), curFactor, nextFactor, fraction));
    return result;
}

std::int32_t TTimeToIntegerValue::SplineValue(std::int32_t time)
{
    // The points are collected again only when a key changed since; the
    // slopes are computed again only when the points differ.
    const std::uint64_t version = KeysVersion();
    TInterpolation &spline = Interpolation();
    // Both stamps must match. The version covers edits to the keys; the generation covers the
    // spline object having been given other points through the public Interpolation().
    if (version == pointsVersion_ && spline.Generation() == splineGeneration_)
        return RoundToInt32(spline.EvaluateCached(time));
    points_.resize(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i) {
        const TTimeValue *key = GetKey(i);
        TBasicValue &p = points_[std::size_t(i)];
        p = TBasicValue{};
        p.PointTime = key->Time();
        p.PointValue = intKey(key)->Value();
        p.Linear = key->Kind() == TTimeValue::KindLinear;
    }
    const std::int32_t value = spline.EvaluateRounded(points_, time);
    pointsVersion_ = version;
    // Taken after the evaluation, since that may itself have moved the generation.
    splineGeneration_ = spline.Generation();
    return value;
}

// The key is ignored because the spline runs through all keys of the curve, not just one segment.
TTimeValuePtr TTimeToIntegerValue::InterpolateSpline(const TTimeValue *, std::int32_t time)
{
    return TTimeValuePtr(new TTimeIntegerValue(time, SplineValue(time), TTimeValue::KindSpline));
}

void TTimeToIntegerValue::ClampKey(TTimeValue *key)
{
    // Equal limits, as in a new curve, mean no limits. With 0 and 255 an overshoot to 260 becomes
    // 255.
    if (Maximum == Minimum || !key) return;
    auto *k = static_cast<TTimeIntegerValue *>(key);
    k->SetValue(std::min(Maximum, std::max(Minimum, k->Value())));
}

void TTimeToIntegerValue::Assign(const TTimeToValue *source)
{
    TTimeToValue::Assign(source);
    if (const auto *s = dynamic_cast<const TTimeToIntegerValue *>(source)) {
        Maximum = s->Maximum;
        Minimum = s->Minimum;
    }
}

bool TTimeToIntegerValue::SameKeyValue(int indexA, int indexB) const
{
    const TTimeValue *a = GetKey(indexA);
    const TTimeValue *b = GetKey(indexB);
    return a && b && intKey(a)->Value() == intKey(b)->Value();
}

int TTimeToIntegerValue::CompareKeyValues(const TTimeValue *keyA, const TTimeValue *keyB) const
{
    // Positive when the second key is larger: 10 against 30 gives 20. The 64-bit difference is cut
    // to the 32-bit range so that extreme values keep their sign.
    const std::int64_t d = std::int64_t(intKey(keyB)->Value()) - intKey(keyA)->Value();
    return int(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
}

std::int32_t TTimeToIntegerValue::ValueAt(std::int32_t time)
{
    // Between keys on the spline the value is computed without making the
    // key GetValueAt would return (same value, also when clamped); a
    // subclass that interpolates on its own goes the long way.
    if (&classType() == &staticClass() && Count() > 1) {
        std::uint8_t position;
        const int i = FindKey(time, position);
        // A time exactly on a key takes the long way, which returns that key's own value.
        if (position == AtOrAfterKey && GetKey(i)->Time() != time && i + 1 < Count()) {
            const std::uint8_t a = GetKey(i)->Kind();
            const std::uint8_t b = GetKey(i + 1)->Kind();
            const bool linear = a == TTimeValue::KindLinear && b == TTimeValue::KindLinear;
            if (!linear && (a == TTimeValue::KindSpline || b == TTimeValue::KindSpline)) {
                const std::int32_t value = SplineValue(time);
                // Must stay in step with ClampKey, or the two ways would give different values.
                if (!ClampEnabled || Maximum == Minimum) return value;
                return std::min(Maximum, std::max(Minimum, value));
            }
        }
    }
    const TTimeValuePtr key = GetValueAt(time);
    return key ? intKey(key.get())->Value() : 0;
}

// --- the unit --------------------------------------------------------------------

namespace {
void registerTimeToValue()
{
    RegisterClass(TTimeIntegerValue::staticClass());
}
void unregisterTimeToValue()
{
    UnRegisterClass(TTimeIntegerValue::staticClass());
}
} // namespace

const UnitEntry &TimeToValueUnit()
{
    // Built on the first call; later calls return the same entry.
    static const UnitEntry unit{"TimeToValue", &registerTimeToValue, &unregisterTimeToValue};
    return unit;
}

} // namespace lumivox
