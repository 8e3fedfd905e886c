#pragma once

#include "core/object/Object.h"
#include "core/object/Units.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace lumivox {

// One measurement of a benchmark series; the base's key is 0.
class TBenchmarkValue : public TObject {
    LV_CLASS(TBenchmarkValue, TObject)
public:
    TBenchmarkValue() = default;

    // a's key minus b's key.
    virtual int Compare(const TBenchmarkValue *a, const TBenchmarkValue *b) const;
    virtual void Assign(const TBenchmarkValue *source);
    virtual std::int32_t GetKey() const { return 0; }
    // A new value of this (the probe's) class for the probe's key, its
    // measurement on the line through a and b; never below 0.
    virtual OwnedPtr<TBenchmarkValue> Interpolate(const TBenchmarkValue *a, const TBenchmarkValue *b) const;

    void SetMeasurement(std::int32_t value) { Measurement = value; }
    std::int32_t Measurement = 0;
};

// A measurement attached to an integer key (a number of iterations, say).
class TIntegerBenchmarkValue : public TBenchmarkValue {
    LV_CLASS(TIntegerBenchmarkValue, TBenchmarkValue)
public:
    TIntegerBenchmarkValue() = default;
    TIntegerBenchmarkValue(std::int32_t key, std::int32_t measurement);

    int Compare(const TBenchmarkValue *a, const TBenchmarkValue *b) const override;
    void Assign(const TBenchmarkValue *source) override;
    std::int32_t GetKey() const override { return Key; }

    void SetKey(std::int32_t value) { Key = value; }
    std::int32_t Key = 0;
};

using TBenchmarkValuePtr = OwnedPtr<TBenchmarkValue>;

// A named series of measurements, sorted by key, never two with one key.
class TBenchmarkValueList {
public:
    // The name is kept upper-cased.
    explicit TBenchmarkValueList(const QString &name);
    virtual ~TBenchmarkValueList() = default;
    TBenchmarkValueList(const TBenchmarkValueList &) = delete;
    TBenchmarkValueList &operator=(const TBenchmarkValueList &) = delete;

    virtual bool Contains(const TBenchmarkValue *value) const;
    // Takes the value over: a new key is added (true); for a known key the
    // entry's measurement is replaced (false).
    virtual bool AddValue(TBenchmarkValuePtr value);
    TBenchmarkValue *Find(const TBenchmarkValue *value) const;
    // The measurement for the probe's key: exact, interpolated between the
    // nearest keys or extrapolated from the two at the nearer end; null
    // for an empty series, or one entry that is not the probe's key.
    TBenchmarkValuePtr Estimate(const TBenchmarkValue *probe) const;

    const QString &Name() const { return name_; }
    int Count() const { return int(values_.size()); }
    TBenchmarkValue *Items(int index) const { return values_[std::size_t(index)].get(); }

private:
    QString name_;
    std::vector<TBenchmarkValuePtr> values_;
};

// Named series of measurements. One process-wide instance lives from the
// benchmark unit's start to its end; each player keeps its own.
class TBenchmark {
public:
    TBenchmark() = default;
    virtual ~TBenchmark() = default;
    TBenchmark(const TBenchmark &) = delete;
    TBenchmark &operator=(const TBenchmark &) = delete;

    // Into the series of that name (made when missing); takes value over.
    virtual void AddValue(const QString &name, TBenchmarkValuePtr value);
    // Names are compared upper-cased; null when there is none.
    virtual TBenchmarkValueList *FindSeries(const QString &name) const;
    // Null without the series; the probe stays the caller's.
    virtual TBenchmarkValuePtr Estimate(const QString &name, const TBenchmarkValue *probe) const;
    // The estimated measurement, or defaultValue; takes the probe over.
    virtual std::int32_t EstimateMeasurement(const QString &name, TBenchmarkValuePtr probe,
                                             std::int32_t defaultValue) const;

    int Count() const { return int(series_.size()); }

private:
    std::vector<std::unique_ptr<TBenchmarkValueList>> series_;
};

// The process-wide benchmark; null outside the unit's life.
TBenchmark *GlobalBenchmark();
const UnitEntry &BenchmarkUnit();

} // namespace lumivox
