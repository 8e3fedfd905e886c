#pragma once

#include "core/object/Interface.h"

#include <QString>

namespace lumivox {

// What settings of a show need of the show that holds them: the file that a
// stored file name means. Stored names may be relative to the show's file or
// to the program's data folder; the show knows where to look.
struct IFileNameResolver : IInterface {
    static constexpr Guid iid = "{4C1E8F02-7B3A-4D59-9E61-2A8D5F0C93B7}"_guid;
    // The full name of the file that name means; empty when none is found.
    virtual QString ResolveFileName(const QString &name) = 0;
};

} // namespace lumivox
