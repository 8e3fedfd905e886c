#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>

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

// One function of a table resolved by name into a typed slot (a member of
// the caller's table of function pointers).
class SharedFunction {
public:
    template <typename F>
    SharedFunction(const char *name, F &slot)
        : name_(name), slot_(&slot), assign_([](void *s, void *symbol) { *static_cast<F *>(s) = reinterpret_cast<F>(symbol); })
    {
    }
    const char *name() const { return name_; }
    void assign(void *symbol) const { assign_(slot_, symbol); }

private:
    const char *name_;
    void *slot_;
    void (*assign_)(void *slot, void *symbol);
};

// Opens fileName and resolves every function of the table into its slot,
// all or nothing. On failure nothing stays loaded, error holds the loader's
// message ("dlopen failed" when it gives none) or, when a symbol is absent,
// missing names the first such function and error is empty.
SharedObject LoadFunctionTable(const QString &fileName, std::initializer_list<SharedFunction> functions,
                               QString &error, const char *&missing);

// Whether the file name is a symbolic link, and its final target as an
// absolute path (links followed to the end); false with error set when the
// name is no link or its target cannot be resolved.
bool ResolveSymbolicLink(const QString &link, QString &target, QString &error);

} // namespace lumivox::platform
