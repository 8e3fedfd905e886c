/*
 * Keeps a list of listeners and calls them in the order they were added. Changes and notifications
 * share one recursive mutex, so a listener can edit the list from inside its own call while other
 * threads wait. The thread-safe variant just picks the thread on which the base Notify runs.
 */
#include "core/object/ChangeNotifier.h"
#include "core/base/Log.h"
#include "core/base/Guarded.h"

#include "core/threads/MainThreadDispatcher.h"

namespace lumivox {

void TChangeNotifier::Add(const TChangeNotifierEvent &listener, std::intptr_t userValue)
{
    std::lock_guard g(lock_);
    for (const auto &item : items_) {
        if (item->event == listener) {
            item->userValue.store(userValue);
            return;
        }
    }
    auto item = std::make_shared<Item>();
    item->event = listener;
    item->userValue.store(userValue);
    items_.push_back(std::move(item));
    // The count is mirrored in an atomic so that listenerCount() can answer without taking lock_.
    count_.store(int(items_.size()), std::memory_order_release);
}

void TChangeNotifier::Remove(const TChangeNotifierEvent &listener)
{
    std::lock_guard g(lock_);
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        // Erasing alone is not enough: a Notify in progress walks its own snapshot, where the flag
        // is what shows the removal.
        if ((*it)->event == listener) {
            (*it)->removed.store(true);
            items_.erase(it);
            break;
        }
    }
    count_.store(int(items_.size()), std::memory_order_release);
}

void TChangeNotifier::Clear()
{
    std::lock_guard g(lock_);
    for (const auto &item : items_) item->removed.store(true);
    items_.clear();
    count_.store(0, std::memory_order_release);
}

void TChangeNotifier::Notify(std::intptr_t value, IInterface *sender)
{
    Ref<IInterface> keepSender(sender ? sender : identity());
    std::lock_guard g(lock_);
    // Walk a snapshot: listeners may add or remove listeners meanwhile.
    const std::vector<std::shared_ptr<Item>> snapshot = items_;
    for (const auto &item : snapshot) {
        if (item->removed.load()) continue;
        try {
            item->event(keepSender.get(), value, item->userValue.load());
        } catch (...) {
            logFailure(lcObject(), "TChangeNotifier::Notify");
            // A listener's failure must not stop the others.
        }
    }
}

void TThreadSafeChangeNotifier::Notify(std::intptr_t value, IInterface *sender)
{
    // With no listeners a worker returns at once instead of waiting for the main thread.
    if (listenerCount() == 0) return;
    MainThreadDispatcher &d = mainThreadDispatcher();
    if (d.isMainThread()) {
        TChangeNotifier::Notify(value, sender);
        return;
    }
    // A null sender stays null here; the base Notify puts the notifier in its place.
    Ref<IInterface> keepSender(sender);
    Ref<IChangeNotifier> keepSelf(this);
    d.runSync([&] { TChangeNotifier::Notify(value, keepSender.get()); });
}

} // namespace lumivox
