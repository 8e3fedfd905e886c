#pragma once

// Two sides of a comparison run in turn (A B A B …) within one benchmark,
// so that a machine whose speed drifts slows both alike; each pair gives a
// ratio A/B, and the counters show the ratios' minimum, median and maximum
// next to the median time of each side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace lumivox::bench {

class PairedRatio {
public:
    // Times one run of side (false: A, true: B), in seconds of wall time.
    template <class F>
    static double time(F &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void add(double a, double b)
    {
        a_.push_back(a);
        b_.push_back(b);
    }

    // Runs pairs pairs of a and b, A first.
    template <class A, class B>
    void run(int pairs, A &&a, B &&b)
    {
        for (int i = 0; i < pairs; ++i) {
            const double ta = time(a);
            const double tb = time(b);
            add(ta, tb);
        }
    }

    void report(benchmark::State &state, const std::string &nameA, const std::string &nameB) const
    {
        if (a_.empty()) return;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < a_.size(); ++i) ratios.push_back(b_[i] > 0 ? a_[i] / b_[i] : 0);
        std::sort(ratios.begin(), ratios.end());
        state.counters[nameA + "_ms"] = 1000 * median(a_);
        state.counters[nameB + "_ms"] = 1000 * median(b_);
        state.counters["pairs"] = double(ratios.size());
        state.counters["ratio_min"] = ratios.front();
        state.counters["ratio_med"] = median(ratios);
        state.counters["ratio_max"] = ratios.back();
    }

private:
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::vector<double> a_, b_;
};

} // namespace lumivox::bench
