#pragma once

#include <atomic>
#include <cstdint>

namespace lumivox {

struct IInterface;

// Atomic increment and decrement; both answer the new value.
inline std::int32_t LockedIncrement(std::atomic<std::int32_t> &count)
{
    return count.fetch_add(1, std::memory_order_acq_rel) + 1;
}
inline std::int32_t LockedDecrement(std::atomic<std::int32_t> &count)
{
    return count.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

// Adds one reference and gives it back: an object nobody referenced is
// destroyed, any other is left as it was.
void ReleaseIfUnreferenced(IInterface *obj);
// Adds a reference that this call never gives back (see DropReference).
void KeepReference(IInterface *obj);
// Releases one reference without having taken one.
void DropReference(IInterface *obj);

} // namespace lumivox
