#pragma once

#include <QLoggingCategory>
#include <utility>

namespace lumivox {

// Writes what failed and, when the exception that is being handled carries
// one, its message to category. Call it only inside a catch block.
void logFailure(const QLoggingCategory &category, const char *what) noexcept;

// The one funnel for operations that report failure as false: runs fn and
// answers its result; an exception is logged under category and gives false.
template <class F>
bool guarded(const QLoggingCategory &category, const char *what, F &&fn) noexcept
{
    try {
        return static_cast<bool>(std::forward<F>(fn)());
    } catch (...) {
        logFailure(category, what);
        return false;
    }
}

// For steps whose failure is given up on purpose (a destructor, a
// courtesy): runs fn, logs an exception under category and swallows it.
template <class F>
void guardedStep(const QLoggingCategory &category, const char *what, F &&fn) noexcept
{
    try {
        std::forward<F>(fn)();
    } catch (...) {
        logFailure(category, what);
    }
}

} // namespace lumivox
