#pragma once

#include <functional>
#include <vector>

namespace lumivox {

// The positions 0 … count-1 in the order of a stable merge sort, where
// compare(a, b) < 0 puts position a before position b. Any comparison is
// safe, even one that contradicts itself or changes between calls: the
// caller's data is not touched while compare runs, the sort looks only at
// the sign, and no result can lead out of range. A caller moves its items
// into the answered order afterwards.
std::vector<int> stableSortOrder(int count, const std::function<int(int a, int b)> &compare);

} // namespace lumivox
