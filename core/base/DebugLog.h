#pragma once

#include <QString>

namespace lumivox::DebugLog {

// Diagnostic logging: the calls stay in the code but do nothing, and the
// log file name is empty (a crash report attaches no log).
inline void enter(const char *, const char *) {}
inline void leave(const char *, const char *) {}
inline QString logFileName() { return {}; }
// A line for the debugger's output window.
inline void output(const QString &) {}

struct Scope {
    Scope(const char *category, const char *method) : category_(category), method_(method) { enter(category, method); }
    ~Scope() { leave(category_, method_); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    const char *category_;
    const char *method_;
};

} // namespace lumivox::DebugLog
