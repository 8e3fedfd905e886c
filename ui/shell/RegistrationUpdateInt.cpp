#include "ui/shell/RegistrationUpdateInt.h"

#include <mutex>
#include <utility>

namespace lumivox {

namespace {
std::mutex serviceLock;
Ref<IRegistrationUpdate> &service()
{
    static Ref<IRegistrationUpdate> s;
    return s;
}
} // namespace

void SetRegistrationUpdate(const Ref<IRegistrationUpdate> &value)
{
    Ref<IRegistrationUpdate> old;
    {
        std::lock_guard guard(serviceLock);
        old = std::exchange(service(), value);
    }
    // The old service goes outside the lock: its destruction may ask again.
}

Ref<IRegistrationUpdate> GetRegistrationUpdate()
{
    std::lock_guard guard(serviceLock);
    return service();
}

} // namespace lumivox
