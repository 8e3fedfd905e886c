/*
 * Adds to a plug-in the switch between owner-held and reference-counted life.
 */
#pragma once

#include "core/object/InterfaceImp.h"
#include "core/object/Plugin.h"

namespace lumivox {

// A plug-in class with the switchable life: owner-held after construction.
class TInterfacedPlugin : public Implements<CountedObject<TPlugin>, IInterfacedPlugin> {
    LV_CLASS(TInterfacedPlugin, TPlugin)
public:
    // Must happen before afterConstruction(), which then leaves the count at 1 as the owner's
    // reference; free() later requires exactly that 1.
    TInterfacedPlugin() { setCountedBeforeConstructionEnds(false); }

    virtual Ref<IInterfaceList> GetInterfaceList(int param, const Ref<IInterfaceList> &list) override;
    void SetReferenceCounted(bool value);
    std::int32_t GetRefCount() const { return refCount(); }
    Ref<IInterface> GetCountedInterface();
    void ReleaseToOwner() { switchToOwnerHeld(); }
};

} // namespace lumivox
