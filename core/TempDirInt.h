#pragma once

#include "Interface.h"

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

} // namespace lumivox
