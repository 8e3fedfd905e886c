#pragma once

#include "core/object/InterfaceImp.h"

namespace lumivox {

struct IInterfaceModuleHandle : IInterface {
    static constexpr Guid iid = "{47222277-2867-4270-A66F-091521AB0B5E}"_guid;
    // The module whose code defines the object's class.
    virtual ModuleHandle GetModuleHandle() = 0;
};

struct ISwitchableReference : IInterface {
    static constexpr Guid iid = "{E1BB874A-0456-434B-AFC9-AC1B1E6CB1F9}"_guid;
    virtual std::int32_t GetRefCount() = 0;
    virtual bool IsCounted() = 0;
    virtual bool DefaultCounted() = 0;
    // Switches an owner-held object to counted, then hands out a reference.
    virtual Ref<IInterface> GetCountedInterface() = 0;
    // Switches a counted object to owner-held.
    virtual void ReleaseToOwner() = 0;
};

// A counted or owner-held object whose life can be switched.
class TSwitchableReference : public Implements<TInterfaceImp, IInterfaceModuleHandle, ISwitchableReference> {
    LV_CLASS(TSwitchableReference, TInterfaceImp)
public:
    // Counted when the class's DefaultCounted() says so.
    TSwitchableReference();
    explicit TSwitchableReference(bool counted);

    void afterConstruction() override;

    ModuleHandle GetModuleHandle() override { return classType().module(); }
    std::int32_t GetRefCount() override { return refCount(); }
    bool IsCounted() override { return isCounted(); }
    bool DefaultCounted() override { return false; }
    Ref<IInterface> GetCountedInterface() override;
    void ReleaseToOwner() override { switchToOwnerHeld(); }

private:
    bool useDefault_ = false;
};

} // namespace lumivox
