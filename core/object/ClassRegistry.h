#pragma once

#include "core/object/Object.h"

namespace lumivox {

// The process's registry of classes by name (names compared without regard
// to case), through which stored documents find the class they name.
LV_EXPORT void RegisterClass(const MetaClass &cls);
LV_EXPORT void UnRegisterClass(const MetaClass &cls);
// Null when no class of that name is registered.
LV_EXPORT const MetaClass *GetClass(const QString &className);
// Removes every class whose code lies in module (a module about to be
// unloaded must leave no class behind).
void UnRegisterModuleClasses(ModuleHandle module);

} // namespace lumivox
