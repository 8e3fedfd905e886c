#pragma once

#include "core/object/Interface.h"

namespace lumivox {

// Objects that hand out a deep copy of themselves as a new counted object
// (slide-show documents, tree items, settings lists).
struct ISlideShowClone : IInterface {
    static constexpr Guid iid = "{5229FC00-B588-4CA1-8DEA-9C34732C9804}"_guid;
    virtual Ref<IInterface> CloneAsInterface() = 0;
};

} // namespace lumivox
