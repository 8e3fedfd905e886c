#pragma once

#include "core/object/InterfaceList.h"
#include "core/object/ModuleHandle.h"

namespace lumivox {

// Makes a new object per request; registered in the interface factory.
struct ICreator : IInterface {
    static constexpr Guid iid = "{6F7A8098-4216-4931-B010-2DCE8FE24921}"_guid;
    virtual Ref<IInterface> CreateInstance() = 0;
};

// Identifies the implementation (not the interface) of an object.
struct IInterfaceIdent : IInterface {
    static constexpr Guid iid = "{E29ED39E-B3FA-480C-AB79-FBC230464A19}"_guid;
    virtual Guid GetIdent() = 0;
};

// Optional description of a plug-in registration; stored and handed back only.
struct IPluginExtInfo : IInterface {
    static constexpr Guid iid = "{504CAA17-EEB0-4239-AAC0-988FDF6A4044}"_guid;
    virtual QString GetName() = 0;
    virtual QString GetDescription() = 0;
    virtual QString GetVersion() = 0;
    virtual QString GetCopyright() = 0;
};

// The first eight operations of the interface factory.
struct IInterfaceFactoryOld : IInterface {
    static constexpr Guid iid = "{6874AAFE-8A23-47DF-A987-5B4EB92B2D6F}"_guid;
    virtual Ref<IInterface> Get(const Guid &iid) = 0;
    virtual void GetAs(const Guid &iid, void **obj) = 0;
    virtual bool RegisterCreator(const Guid &iid, const Ref<ICreator> &creator, ModuleHandle module) = 0;
    virtual bool RegisterSingleton(const Guid &iid, const Ref<IInterface> &instance, ModuleHandle module) = 0;
    virtual Ref<IInterface> TryGet(const Guid &iid) = 0;
    virtual bool TryGetAs(const Guid &iid, void **obj) = 0;
    virtual void Unregister(const Guid &iid) = 0;
    virtual void UnregisterModule(ModuleHandle module) = 0;
};

// One object per GUID: a singleton or a new object from a creator.
struct IInterfaceFactory : IInterfaceFactoryOld {
    static constexpr Guid iid = "{4228F958-D4F2-4CFF-8768-4BA35D2CB8E4}"_guid;
    virtual Ref<IInterface> GetFromModule(const Guid &iid, ModuleHandle module) = 0;
    virtual void GetAsFromModule(const Guid &iid, void **obj, ModuleHandle module) = 0;
    virtual Ref<IInterface> TryGetFromModule(const Guid &iid, ModuleHandle module) = 0;
    virtual bool TryGetAsFromModule(const Guid &iid, void **obj, ModuleHandle module) = 0;
};

// Many registrations per GUID, answered as lists.
struct IPluginInterfaceFactory : IInterface {
    static constexpr Guid iid = "{8067296C-2934-4248-A578-17969B2F2610}"_guid;
    virtual bool RegisterCreator(const Guid &iid, const Ref<ICreator> &creator, const Ref<IPluginExtInfo> &info,
                                 ModuleHandle module) = 0;
    virtual bool RegisterSingleton(const Guid &iid, const Ref<IInterface> &instance, ModuleHandle module) = 0;
    virtual Ref<IInterfaceList> GetCreatedInstances(const Guid &iid) = 0;
    virtual Ref<IInterfaceList> GetSingletons(const Guid &iid) = 0;
    virtual void UnregisterModule(ModuleHandle module) = 0;
};

struct IPluginInterfaceFactoryEx : IPluginInterfaceFactory {
    static constexpr Guid iid = "{9692633D-973C-4788-A2F1-56CC5AD6E4B3}"_guid;
    virtual Ref<IInterfaceList> GetModuleCreatedInstances(const Guid &iid, ModuleHandle module) = 0;
    virtual Ref<IInterfaceList> GetModuleSingletons(const Guid &iid, ModuleHandle module) = 0;
    virtual Ref<IInterfaceList> GetCreatedInstancesPreferModule(const Guid &iid, ModuleHandle module) = 0;
    virtual Ref<IInterfaceList> GetSingletonsPreferModule(const Guid &iid, ModuleHandle module) = 0;
};

// The module-wide holders. The program sets them at start-up; a plug-in
// library receives the program's factories through its exports.
bool InterfaceFactoryAssigned();
Ref<IInterfaceFactory> GetInterfaceFactory();
void SetInterfaceFactory(const Ref<IInterfaceFactory> &factory);
Ref<IPluginInterfaceFactory> GetPluginInterfaceFactory();
void SetPluginFactory(const Ref<IPluginInterfaceFactory> &factory);

// The factory exception for a GUID: "Interface konnte nicht erstellt werden. ({GUID})".
[[noreturn]] void raiseInterfaceNotCreated(const Guid &iid);

// Typed lookups through the module's factory, preferring the calling module.
template <InterfaceType I>
Ref<I> getInterface(ModuleHandle module = thisModuleHandle())
{
    Ref<IInterfaceFactory> f = GetInterfaceFactory();
    if (!f) raiseInterfaceNotCreated(I::iid);
    Ref<I> r;
    f->GetAsFromModule(I::iid, r.put(), module);
    return r;
}

template <InterfaceType I>
Ref<I> tryGetInterface(ModuleHandle module = thisModuleHandle())
{
    Ref<IInterfaceFactory> f = GetInterfaceFactory();
    Ref<I> r;
    if (f && f->TryGetAsFromModule(I::iid, r.put(), module)) return r;
    return {};
}

// A creator whose only work is to make a T. Register it as
// factory->RegisterCreator(I::iid, make<TCreatorOf<T>>(), module).
template <class T>
class TCreatorOf : public Implements<TInterfaceImp, ICreator> {
public:
    Ref<IInterface> CreateInstance() override { return Ref<IInterface>(make<T>()); }
};

} // namespace lumivox
