#pragma once

#include <QString>
#include <cstdint>

namespace lumivox::platform {

// A shared object loaded at run time, standing in for a dynamic library
// of the original platform: loaded with every symbol bound at once and
// kept to itself (RTLD_NOW | RTLD_LOCAL), so that two modules defining
// the same names do not mix.
struct SharedObject {
    void *handle = nullptr;
    // The load base, which is the module handle of everything inside it.
    std::uintptr_t base = 0;
    bool loaded() const { return handle != nullptr; }
};

// On failure nothing is loaded and error holds the loader's message.
SharedObject LoadSharedObject(const QString &fileName, QString &error);
// Null when the object does not export name.
void *SharedObjectSymbol(const SharedObject &object, const char *name);
// Unloads (once the last user of the same file lets go) and clears object.
void FreeSharedObject(SharedObject &object);

// Whether the file name is a symbolic link, and its final target as an
// absolute path (links followed to the end); false with error set when the
// name is no link or its target cannot be resolved.
bool ResolveSymbolicLink(const QString &link, QString &target, QString &error);

} // namespace lumivox::platform
