#pragma once

#include "core/object/Object.h"
#include "core/object/Units.h"
#include "slideshow/curves/MathBase.h"

#include <cstdint>
#include <vector>

namespace lumivox {

class TVQFStream;

// A key of an animation curve: a time and how the curve leaves and reaches
// it (1 = straight line, 2 = monotone spline through all keys, any other
// value = local cubic Bézier). Key classes are found by name (class
// registry) when a stored curve is read back.
//
// A key knows the curve that holds it and tells it of every change of its
// data, so that the curve knows when its cached spline is stale.
class TTimeToValue;

class TTimeValue : public TObject {
    LV_CLASS(TTimeValue, TObject)
public:
    static constexpr std::uint8_t KindBezier = 0;
    static constexpr std::uint8_t KindLinear = 1;
    static constexpr std::uint8_t KindSpline = 2;

    TTimeValue() = default;

    std::int32_t Time() const { return time_; }
    void SetTime(std::int32_t value);
    std::uint8_t Kind() const { return kind_; }
    void SetKind(std::uint8_t value);

    // The stored form; false instead of an exception when the stream fails.
    virtual bool SaveToStream(TVQFStream *stream);
    virtual bool LoadFromStream(TVQFStream *stream);
    // Time and Kind; subclasses copy their own fields when source is of
    // their class.
    virtual void AssignValue(const TTimeValue *source);

    // The curve that holds the key; null for a key of its own.
    TTimeToValue *Owner() const { return owner_; }

protected:
    void Edited();
    virtual void WriteFields(TVQFStream *stream);
    virtual void ReadFields(TVQFStream *stream);

private:
    friend class TTimeToValue;
    TTimeToValue *owner_ = nullptr;
    std::int32_t time_ = -1;
    std::uint8_t kind_ = KindSpline;
};

class TTimeIntegerValue : public TTimeValue {
    LV_CLASS(TTimeIntegerValue, TTimeValue)
public:
    TTimeIntegerValue() = default;
    TTimeIntegerValue(std::int32_t time, std::int32_t value, std::uint8_t kind);

    std::int32_t Value() const { return value_; }
    void SetValue(std::int32_t value);
    void AssignValue(const TTimeValue *source) override;

protected:
    void WriteFields(TVQFStream *stream) override;
    void ReadFields(TVQFStream *stream) override;

private:
    std::int32_t value_ = 0;
};

using TTimeValuePtr = OwnedPtr<TTimeValue>;

// A curve over time through keys kept sorted by time. Asking for a time
// gives a new key (the caller's) holding the interpolated value; the three
// interpolations are chosen per pair of neighbouring keys. All keys of one
// curve are of one class, KeyClass().
class TTimeToValue : public TObject {
    LV_CLASS(TTimeToValue, TObject)
public:
    TTimeToValue() = default;
    ~TTimeToValue() override;

    // Where FindKey found the time.
    static constexpr std::uint8_t AtOrAfterKey = 0;
    static constexpr std::uint8_t BeforeFirst = 1;
    static constexpr std::uint8_t AfterLast = 2;

    virtual TTimeValuePtr InterpolateLinear(const TTimeValue *fromKey, const TTimeValue *toKey, float fraction) = 0;
    virtual TTimeValuePtr InterpolateBezier(const TTimeValue *prev, const TTimeValue *cur, const TTimeValue *next,
                                            const TTimeValue *afterNext, float curFactor, float nextFactor,
                                            float fraction) = 0;
    virtual TTimeValuePtr InterpolateSpline(const TTimeValue *key, std::int32_t time) = 0;
    // A new key of key's class with its data.
    virtual TTimeValuePtr CloneKey(const TTimeValue *key) const;
    virtual void ClampKey(TTimeValue *key) = 0;
    // The class of this curve's keys; stored curves of other key classes
    // are refused.
    virtual const MetaClass &KeyClass() const { return TTimeValue::staticClass(); }

    virtual bool SaveToStream(TVQFStream *stream);
    // Reads every stored key first and applies them only when all were
    // read: a failed load answers false and leaves the curve as it was.
    virtual bool LoadFromStream(TVQFStream *stream);
    virtual void Assign(const TTimeToValue *source);
    // Takes the key over and sorts.
    virtual void AddKey(TTimeValuePtr key);
    virtual void AddKey(TTimeValuePtr key, int &index);
    virtual int FindKey(std::int32_t time, std::uint8_t &position) const;
    virtual int IndexAtTime(std::int32_t time) const;
    virtual int IndexOfKey(const TTimeValue *key) const;
    // Still the curve's; null for no key.
    virtual TTimeValue *KeyAtTime(std::int32_t time) const;
    virtual TTimeValue *GetKey(int index) const;
    // The key at time (a new one, the caller's); null for an empty curve.
    virtual TTimeValuePtr GetValueAt(std::int32_t time);
    virtual OwnedPtr<TTimeToValue> Clone() const;
    virtual bool SameKeyValue(int indexA, int indexB) const = 0;
    virtual int CompareKeyValues(const TTimeValue *keyA, const TTimeValue *keyB) const = 0;
    // By time, ascending; keys with equal times keep no particular order.
    virtual void Sort();
    virtual std::int32_t NearestNeighbourDistance(std::int32_t time) const;
    virtual std::int32_t LastTime() const;
    virtual std::int32_t FirstTime() const;
    // Every time multiplied by factor, rounded halves to even; the order
    // is left as it is.
    virtual void ScaleTimes(float factor);

    float SegmentFraction(int index, std::int32_t time) const;
    int Count() const { return int(keys_.size()); }
    void Clear();

    bool ClampEnabled = true;
    TInterpolation &Interpolation() { return interpolation_; }

protected:
    // Moves whenever the keys change (added, removed, replaced, sorted, or
    // a key's data edited): the spline points are collected again only then.
    std::uint64_t KeysVersion() const { return keysVersion_; }
    void KeysChanged() { ++keysVersion_; }

private:
    friend class TTimeValue;
    TTimeValue *adopt(TTimeValuePtr &key);
    bool KeysSorted() const;

    std::vector<TTimeValuePtr> keys_;
    TInterpolation interpolation_;
    std::uint64_t keysVersion_ = 0;
    mutable std::uint64_t sortedCheckedVersion_ = ~std::uint64_t(0);
    mutable bool sorted_ = true;
};

// The integer curve (volumes 0..255 and the like); values between
// Minimum and Maximum unless both are equal.
class TTimeToIntegerValue : public TTimeToValue {
    LV_CLASS(TTimeToIntegerValue, TTimeToValue)
public:
    TTimeToIntegerValue() = default;

    TTimeValuePtr InterpolateLinear(const TTimeValue *fromKey, const TTimeValue *toKey, float fraction) override;
    TTimeValuePtr InterpolateBezier(const TTimeValue *prev, const TTimeValue *cur, const TTimeValue *next,
                                    const TTimeValue *afterNext, float curFactor, float nextFactor,
                                    float fraction) override;
    TTimeValuePtr InterpolateSpline(const TTimeValue *key, std::int32_t time) override;
    void ClampKey(TTimeValue *key) override;
    const MetaClass &KeyClass() const override { return TTimeIntegerValue::staticClass(); }
    void Assign(const TTimeToValue *source) override;
    bool SameKeyValue(int indexA, int indexB) const override;
    int CompareKeyValues(const TTimeValue *keyA, const TTimeValue *keyB) const override;

    // The value at time; 0 for an empty curve.
    virtual std::int32_t ValueAt(std::int32_t time);

    std::int32_t Maximum = 0;
    std::int32_t Minimum = 0;

private:
    // The spline through all keys at time, rounded halves to even.
    std::int32_t SplineValue(std::int32_t time);

    TArrayOfBasicValues points_;
    // The keys version the points were collected at, and the spline's
    // generation after they were last evaluated.
    std::uint64_t pointsVersion_ = ~std::uint64_t(0);
    std::uint64_t splineGeneration_ = ~std::uint64_t(0);
};

// Registers the integer key class by name; its end removes it again.
const UnitEntry &TimeToValueUnit();

} // namespace lumivox
