/*
 * Estimates a measurement for a key from the ones recorded under other keys, on a straight line
 * through two of them. TBenchmark picks the series by its upper-cased name, the series picks the
 * two entries, and the probe's Interpolate builds the result in the probe's own class. This rests
 * on AddValue keeping the entries sorted and their keys distinct. A process-wide instance is made
 * and dropped by the unit's start and end functions.
 */
#include "slideshow/timing/Benchmark.h"

#include "slideshow/curves/MathTools.h"

#include <QLocale>
#include <algorithm>
#include <memory>

namespace lumivox {

namespace {
// The difference of two 32-bit keys can need 33 bits: 2147483647 minus -1 is cut to 2147483647,
// which keeps the sign right for sorting.
int clampedDifference(std::int64_t d)
{
    return int(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
}
} // namespace

int TBenchmarkValue::Compare(const TBenchmarkValue *a, const TBenchmarkValue *b) const
{
    return clampedDifference(std::int64_t(a->GetKey()) - b->GetKey());
}

void TBenchmarkValue::Assign(const TBenchmarkValue *source)
{
    if (source) Measurement = source->Measurement;
}

// The keys of a and b must differ, since their distance is the divisor. With 100 at key 10 and 300
// at key 20, key 15 gives 200 and key 40 gives 700; key 4 would give -20 and becomes 0.
OwnedPtr<TBenchmarkValue> TBenchmarkValue::Interpolate(const TBenchmarkValue *a, const TBenchmarkValue *b) const
{
    TBenchmarkValuePtr result(newInstanceOf<TBenchmarkValue>(classType()));
    if (!result) return result;
    // Brings over the probe's key through the overridden Assign; the measurement copied with it is
    // replaced below.
    result->Assign(this);
    const long double keyA = a->GetKey();
    const long double keyB = b->GetKey();
    const long double mA = a->Measurement;
    const long double mB = b->Measurement;
    const long double m = (static_cast<long double>(GetKey()) - keyB) * (mB - mA) / (keyB - keyA) + mB;
    const std::int32_t rounded = RoundToInt32(m);
    result->Measurement = rounded < 0 ? 0 : rounded;
    return result;
}

TIntegerBenchmarkValue::TIntegerBenchmarkValue(std::int32_t key, std::int32_t measurement) : Key(key)
{
    Measurement = measurement;
}

int TIntegerBenchmarkValue::Compare(const TBenchmarkValue *a, const TBenchmarkValue *b) const
{
    return TBenchmarkValue::Compare(a, b);
}

void TIntegerBenchmarkValue::Assign(const TBenchmarkValue *source)
{
    TBenchmarkValue::Assign(source);
    // A source of another class passes on its measurement only, and the key here stays.
    if (const auto *s = dynamic_cast<const TIntegerBenchmarkValue *>(source)) Key = s->Key;
}

TBenchmarkValueList::TBenchmarkValueList(const QString &name) : name_(QLocale().toUpper(name)) {}

TBenchmarkValue *TBenchmarkValueList::Find(const TBenchmarkValue *value) const
{
    if (!value) return nullptr;
    for (const TBenchmarkValuePtr &v : values_)
        if (v->Compare(v.get(), value) == 0) return v.get();
    return nullptr;
}

bool TBenchmarkValueList::Contains(const TBenchmarkValue *value) const
{
    return Find(value) != nullptr;
}

bool TBenchmarkValueList::AddValue(TBenchmarkValuePtr value)
{
    if (!value) return false;
    if (TBenchmarkValue *entry = Find(value.get())) {
        // The existing entry object stays in place, so pointers from Find remain good; the value
        // passed in is dropped.
        entry->Measurement = value->Measurement;
        return false;
    }
    values_.push_back(std::move(value));
    std::stable_sort(values_.begin(), values_.end(), [](const TBenchmarkValuePtr &a, const TBenchmarkValuePtr &b) {
        return a->Compare(a.get(), b.get()) < 0;
    });
    return true;
}

TBenchmarkValuePtr TBenchmarkValueList::Estimate(const TBenchmarkValue *probe) const
{
    if (!probe || values_.empty()) return nullptr;
    const std::size_t n = values_.size();
    const std::int32_t key = probe->GetKey();
    // Beyond the last key the line through the last two entries is extended: with keys 10, 20 and
    // 30, a probe of 45 uses 20 and 30.
    if (key > values_.back()->GetKey()) {
        if (n < 2) return nullptr;
        return probe->Interpolate(values_[n - 2].get(), values_[n - 1].get());
    }
    for (std::size_t i = 0; i < n; ++i) {
        const TBenchmarkValue *entry = values_[i].get();
        if (entry->GetKey() == key) {
            TBenchmarkValuePtr result(newInstanceOf<TBenchmarkValue>(probe->classType()));
            if (!result) return nullptr;
            result->Assign(probe);
            // The second Assign comes last so that the entry's measurement wins over the probe's.
            result->Assign(entry);
            return result;
        }
        if (entry->GetKey() > key) {
            // The probe lies below the first key, so the line through the first two entries is
            // extended downwards.
            if (i == 0) return n < 2 ? nullptr : probe->Interpolate(values_[0].get(), values_[1].get());
            return probe->Interpolate(values_[i - 1].get(), entry);
        }
    }
    return nullptr;
}

void TBenchmark::AddValue(const QString &name, TBenchmarkValuePtr value)
{
    TBenchmarkValueList *series = FindSeries(name);
    if (!series) {
        series_.push_back(std::make_unique<TBenchmarkValueList>(name));
        series = series_.back().get();
    }
    series->AddValue(std::move(value));
}

TBenchmarkValueList *TBenchmark::FindSeries(const QString &name) const
{
    // Must fold the name just as the list's constructor does, or existing series would not be
    // found.
    const QString upper = QLocale().toUpper(name);
    for (const auto &s : series_)
        if (s->Name() == upper) return s.get();
    return nullptr;
}

TBenchmarkValuePtr TBenchmark::Estimate(const QString &name, const TBenchmarkValue *probe) const
{
    const TBenchmarkValueList *series = FindSeries(name);
    return series ? series->Estimate(probe) : nullptr;
}

std::int32_t TBenchmark::EstimateMeasurement(const QString &name, TBenchmarkValuePtr probe,
                                             std::int32_t defaultValue) const
{
    // The default covers an unknown name, a null probe and a series with too few entries.
    const TBenchmarkValuePtr estimate = Estimate(name, probe.get());
    return estimate ? estimate->Measurement : defaultValue;
}

namespace {
std::unique_ptr<TBenchmark> &globalBenchmark()
{
    // Made on first use and returned by reference, so the unit's functions can fill and empty the
    // same pointer.
    static std::unique_ptr<TBenchmark> instance;
    return instance;
}
void initBenchmark()
{
    globalBenchmark() = std::make_unique<TBenchmark>();
}
void finalizeBenchmark()
{
    globalBenchmark().reset();
}
} // namespace

TBenchmark *GlobalBenchmark()
{
    return globalBenchmark().get();
}

const UnitEntry &BenchmarkUnit()
{
    static const UnitEntry unit{"Benchmark", &initBenchmark, &finalizeBenchmark};
    return unit;
}

} // namespace lumivox
