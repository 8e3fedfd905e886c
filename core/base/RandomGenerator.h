#pragma once

#include <cstdint>
#include <random>

namespace lumivox {

// The process's one pseudo-random generator (a Mersenne twister seeded from
// the system's entropy source on first use). Everything that picks at random
// (transitions, shuffled play lists, unique file names) draws from it, so
// that a test that seeds it sees the same picks on every run.
void SeedRandomGenerator(std::uint32_t seed);
// A pseudo-random integer in [0, range); 0 for a range below 1.
int RandomInt(int range);

} // namespace lumivox
