#pragma once

#include "core/object/Interface.h"

#include <QString>

namespace lumivox {

// Temporary folder paths below the program's temporary root.
struct ITempDir : IInterface {
    static constexpr Guid iid = "{0189428A-29F6-4955-A30D-E004E3551D5B}"_guid;
    // The root, or the root followed by subDir and "/"; with force the
    // folder is created with its missing parents.
    virtual QString GetTempDir(const QString &subDir, bool force) = 0;
    // A folder below the root whose name begins with prefix and exists not yet.
    virtual QString GetUniqueTempDir(const QString &prefix, bool force) = 0;
};

// A temporary folder that is deleted with its contents when its last
// reference goes (unless it was made to be kept).
struct IManagedDir : IInterface {
    static constexpr Guid iid = "{DC90D93F-5647-4144-A1A2-F273EE688287}"_guid;
    // The folder, with a trailing "/".
    virtual QString GetPath() = 0;
};

// Makes managed folders below "vq_Managed/" of the temporary root.
struct IManagedTempDir : IInterface {
    static constexpr Guid iid = "{F80421BE-3845-47A0-A221-E98247DACC59}"_guid;
    // A new folder named name followed by a number; with force it exists.
    virtual Ref<IManagedDir> CreateManagedDir(bool keep, const QString &name, bool force) = 0;
};

} // namespace lumivox
