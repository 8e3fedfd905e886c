#pragma once

#include "core/object/InterfaceFactoryInt.h"

#include <QString>

namespace lumivox {

// Symbolic folder names ("HomeDir", "BaseDir", …) mapped to folders. An
// entry belongs to a module (0: to none); a module sees its own entry of a
// name first, then the one without owner, never another module's. Names
// are matched without regard to ASCII case; stored folders end with "/".
struct IDirManager : IInterface {
    static constexpr Guid iid = "{2868376B-C9B3-4323-8AB5-F8143BC5F898}"_guid;
    // Path = the folder of name for owner, or empty when there is none.
    virtual void GetDir(const QString &name, ModuleHandle owner, QString &path) = 0;
    // A non-empty path sets the entry (name, owner); an empty path deletes it.
    virtual void SetDir(const QString &name, const QString &path, ModuleHandle owner) = 0;

    // GetDir as a value, for the calling module.
    QString Dir(const QString &name, ModuleHandle owner = thisModuleHandle())
    {
        QString path;
        GetDir(name, owner, path);
        return path;
    }
};

// The named-folder service of the interface factory, preferring the calling
// module's registration; raises the factory exception when there is none.
inline Ref<IDirManager> GetDirManager(ModuleHandle module = thisModuleHandle())
{
    return getInterface<IDirManager>(module);
}

// As GetDirManager, but null when no named-folder service is registered.
inline Ref<IDirManager> TryGetDirManager(ModuleHandle module = thisModuleHandle())
{
    return tryGetInterface<IDirManager>(module);
}

} // namespace lumivox
