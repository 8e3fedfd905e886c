#pragma once

namespace lumivox::platform {

// Names the calling thread for debuggers and crash reports. Linux keeps at
// most 15 characters; a longer name is cut there.
void setCurrentThreadName(const char *name);

// Lets the calling thread run only when the processor has nothing else to
// do; false (errno set) when the system refuses. There is no way back for
// a user without privileges: Linux lets only them leave SCHED_IDLE, and
// threads inherit their creator's scheduling, so an idle thread must never
// create the threads that do real work.
bool setCurrentThreadIdlePriority();
// Whether the calling thread runs with normal scheduling (SCHED_OTHER).
bool currentThreadHasNormalPriority();

} // namespace lumivox::platform
