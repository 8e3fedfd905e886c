#pragma once

#include "core/object/InterfaceFactoryInt.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace lumivox {

// A listener: an object and a function, comparable for identity.
// The function receives the sender, the event value and the user value.
struct TChangeNotifierEvent {
    using Code = void (*)(void *object, IInterface *sender, std::intptr_t value, std::intptr_t userValue);

    void *object = nullptr;
    Code code = nullptr;

    explicit operator bool() const { return code != nullptr; }
    void operator()(IInterface *sender, std::intptr_t value, std::intptr_t userValue) const
    {
        code(object, sender, value, userValue);
    }
    friend bool operator==(const TChangeNotifierEvent &, const TChangeNotifierEvent &) = default;

    // The listener for a member function: TChangeNotifierEvent::of<&C::onChange>(this).
    template <auto Method, class C>
    static TChangeNotifierEvent of(C *obj)
    {
        return {obj, &thunk<Method, C>};
    }

private:
    template <auto Method, class C>
    static void thunk(void *o, IInterface *sender, std::intptr_t value, std::intptr_t userValue)
    {
        (static_cast<C *>(o)->*Method)(sender, value, userValue);
    }
};

struct IChangeNotifier : IInterface {
    static constexpr Guid iid = "{5E15835D-DD00-4C77-B65E-7FCA6E98C2F7}"_guid;
    // A listener already present only gets its user value replaced.
    virtual void Add(const TChangeNotifierEvent &listener, std::intptr_t userValue) = 0;
    virtual void Remove(const TChangeNotifierEvent &listener) = 0;
    virtual void Clear() = 0;
    // Calls every listener; a null sender stands for the notifier itself.
    virtual void Notify(std::intptr_t value, IInterface *sender) = 0;
};

// Listeners run one after the other on the notifying thread, inside the
// notifier's re-entrant lock. A listener removed during a notification is
// not called afterwards; one added during it is called from the next one on.
class TChangeNotifier : public Implements<TInterfaceImp, IChangeNotifier> {
    LV_CLASS(TChangeNotifier, TInterfaceImp)
public:
    void Add(const TChangeNotifierEvent &listener, std::intptr_t userValue) override;
    void Remove(const TChangeNotifierEvent &listener) override;
    void Clear() override;
    void Notify(std::intptr_t value, IInterface *sender) override;

    int listenerCount() const { return count_.load(std::memory_order_acquire); }

private:
    struct Item {
        TChangeNotifierEvent event;
        std::atomic<std::intptr_t> userValue;
        std::atomic<bool> removed{false};
    };
    std::recursive_mutex lock_;
    std::vector<std::shared_ptr<Item>> items_;
    std::atomic<int> count_{0};
};

// Listeners always run on the main thread; a worker that notifies waits.
class TThreadSafeChangeNotifier : public TChangeNotifier {
    LV_CLASS(TThreadSafeChangeNotifier, TChangeNotifier)
public:
    void Notify(std::intptr_t value, IInterface *sender) override;
};

// Creator of plain notifiers for the interface factory.
class TIChangeNotifierCreator : public TCreatorOf<TChangeNotifier> {};

} // namespace lumivox
