#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TMenuProject;

// Hands the current project to whatever shows it (wizard pages, toolbar
// button entries). The implementer does not own the project.
struct IMenuProjectLink : IInterface {
    static constexpr Guid iid = "{7A7743A6-EFBE-4400-B064-7C36671064DE}"_guid;
    virtual TMenuProject *GetMenuProject() = 0;
    // Stores the reference; does nothing else.
    virtual void SetMenuProject(TMenuProject *project) = 0;
};

} // namespace lumivox
