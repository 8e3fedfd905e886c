#pragma once

#include "core/object/ChangeNotifier.h"
#include "core/base/GUIDListInt.h"
#include "core/stream/VQFStreamInt.h"

namespace lumivox {

// A small settings object that stores itself in the container format, can
// be copied, cloned and reset, and announces changes on its own notifier.
struct IProperty : IVQFStreamable {
    static constexpr Guid iid = "{B7414C8D-CCC3-4371-AEBB-06320C6F651E}"_guid;
    // A new, empty GUID list.
    virtual Ref<IGUIDList> GetGUIDList() = 0;
    virtual Ref<IProperty> Clone() = 0;
    // Takes over source's stored state; announces nothing.
    virtual void Assign(IVQFStreamable *source) = 0;
    // Back to the values a new object has; announces nothing.
    virtual void ResetToDefaults() = 0;
    virtual Ref<IChangeNotifier> GetChangeNotifier() = 0;
    // Tells the listeners (event 0, the notifier as sender).
    virtual void Changed() = 0;
};

// The identity of properties kept in lists by identity.
struct IPropertyID : IInterface {
    static constexpr Guid iid = "{07A710D8-4866-49E7-BC78-B7640F8740DF}"_guid;
    virtual void SetID(const Guid &id) = 0;
    virtual Guid GetID() = 0;
};

struct IPropertyStringList : IInterface {
    static constexpr Guid iid = "{17C9690F-F615-47DE-9FDF-5600B104BDB5}"_guid;
    // The property as a string list; null unless a class provides one.
    virtual Ref<IInterface> GetStringList() = 0;
    virtual void PutStringList() = 0;
};

struct IPropertyExtension : IInterface {
    static constexpr Guid iid = "{369FF895-5197-4D58-BF5B-31B351E6BC8A}"_guid;
    virtual void Extension() = 0;
};

struct IPropertyNotify : IInterface {
    static constexpr Guid iid = "{C6895CFD-4AD4-4674-95E6-D72C1A84F410}"_guid;
    virtual void ChangedWith(std::int32_t event, IInterface *data) = 0;
};

} // namespace lumivox
