#pragma once

#include "core/object/Object.h"

namespace lumivox {

// The process's registry of classes by name (names compared without regard
// to case), through which stored documents find the class they name.
void RegisterClass(const MetaClass &cls);
void UnRegisterClass(const MetaClass &cls);
// Null when no class of that name is registered.
const MetaClass *GetClass(const QString &className);

} // namespace lumivox
