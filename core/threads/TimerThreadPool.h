#pragma once

#include "core/object/Interface.h"

#include <functional>

namespace lumivox {

class TTimerItem;

namespace detail {

// Linux keeps 15 characters of a thread name.
inline constexpr const char *PollingThreadName = "TTimerThread";
inline constexpr const char *FiringThreadName = "TFireTimer";
inline constexpr const char *DisablingThreadName = "TDisableTimer";

// Runs fn on a thread of its own (a parked one when there is one); fn owns
// whatever it needs and is destroyed before the work counts as ended.
void startThread(std::function<void()> fn);
// Starts the thread that makes new firing threads, from a caller of normal
// priority (the launcher inherits it); nothing when it runs already.
void ensureLauncher();
// Logs a problem with the timer threads.
void logThreadFailure(const char *what);
void logCallbackFailure(const char *which, const char *what);
// Runs a callback on the GUI thread or here; a failure never leaves.
void runCallback(bool synchronized, const char *which, const std::function<void()> &fn);
// Calls the item's OnDisable on a thread of its own.
void startDisablingThread(const Ref<TTimerItem> &item);

} // namespace detail

} // namespace lumivox
