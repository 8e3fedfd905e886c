/*
 * Keeps one mutex-guarded Mersenne twister, created on first use, which both functions lock before
 * they seed it or draw from it.
 */
#include "core/base/RandomGenerator.h"

#include <mutex>

namespace lumivox {

namespace {
struct Generator {
    std::mutex lock;
    std::mt19937 engine{std::random_device{}()};
};
Generator &generator()
{
    static Generator g;
    return g;
}
} // namespace

void SeedRandomGenerator(std::uint32_t seed)
{
    Generator &g = generator();
    const std::lock_guard guard(g.lock);
    g.engine.seed(seed);
}

int RandomInt(int range)
{
    // An empty range draws nothing, so the picks that follow are not shifted.
    if (range < 1) return 0;
    Generator &g = generator();
    const std::lock_guard guard(g.lock);
    return std::uniform_int_distribution<int>(0, range - 1)(g.engine);
}

} // namespace lumivox
