/*
 * Merges runs of positions bottom-up, doubling their width on each pass until one run covers
 * everything. With the keys 3, 1, 2 the order goes from 0, 1, 2 to 1, 0, 2 at width 1 and to 1, 2,
 * 0 at width 2.
 */
#include "core/base/StableSort.h"

#include <algorithm>

namespace lumivox {

std::vector<int> stableSortOrder(int count, const std::function<int(int a, int b)> &compare)
{
    const std::size_t n = count > 0 ? std::size_t(count) : 0;
    std::vector<int> order(n), buffer(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = int(i);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) buffer[out++] = compare(order[b], order[a]) < 0 ? order[b++] : order[a++];
            while (a < mid) buffer[out++] = order[a++];
            while (b < hi) buffer[out++] = order[b++];
        }
        // order holds the latest pass again; buffer is overwritten in full by the next one.
        order.swap(buffer);
    }
    return order;
}

} // namespace lumivox
