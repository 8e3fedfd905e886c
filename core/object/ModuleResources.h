#pragma once

#include "core/object/ModuleHandle.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace lumivox {

// Resource types of the data compiled into the modules.
inline constexpr const char *RT_BITMAP = "BITMAP";
inline constexpr const char *RT_RCDATA = "RCDATA";

// One resource: its bytes stay in the module (a read-only view); only data
// that the module stores compressed is unpacked into keep.
struct TModuleResource {
    const std::uint8_t *data = nullptr;
    std::int64_t size = 0;
    QByteArray keep;
};

// A module's resources are Qt resources under root/TYPE/NAME (for example
// ":/lumivox/menu/RCDATA/LOGO"). A module registers its roots in its unit
// initialisation and unregisters them in its finalisation.
void RegisterModuleResources(ModuleHandle module, const QString &root);
void UnregisterModuleResources(ModuleHandle module);
// Removes one root of a module.
void UnregisterModuleResources(ModuleHandle module, const QString &root);

// Looks a resource up by module, type and name (type and name compared
// without regard to case, as resource names are). Module 0 stands for the
// module that holds this code. False when the module has no such resource.
bool FindModuleResource(ModuleHandle module, const QString &resType, const QString &name, TModuleResource &out);

} // namespace lumivox
