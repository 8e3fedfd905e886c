#pragma once

namespace lumivox::platform {

// Names the calling thread for debuggers and crash reports. Linux keeps at
// most 15 characters; a longer name is cut there.
void setCurrentThreadName(const char *name);

// Lets the calling thread run only when the processor has nothing else to do.
void setCurrentThreadIdlePriority();
// Normal scheduling for the calling thread; threads inherit their
// creator's scheduling, so a thread made by an idle one needs this.
void setCurrentThreadNormalPriority();

} // namespace lumivox::platform
