/*
 * Declares two registries that file creators and singletons under a GUID together with the module
 * that registered them. TInterfaceFactory answers a request with a single object,
 * TPluginInterfaceFactory with an IInterfaceList. The module handle given at registration is what
 * UnregisterModule, the module lookups and the registration counts refer to.
 */
#pragma once

#include "core/object/InterfaceFactoryInt.h"

#include <functional>
#include <memory>
#include <vector>

namespace lumivox {

// Forward declarations are enough here, because std::shared_ptr can be copied and destroyed while
// its type is incomplete.
class TIntFacBaseItem;
class TIntFacPlugin;

class TInterfaceFactory : public Implements<TInterfaceImp, IInterfaceFactory> {
    LV_CLASS(TInterfaceFactory, TInterfaceImp)
public:
    TInterfaceFactory();
    ~TInterfaceFactory() override;

    Ref<IInterface> Get(const Guid &iid) override;
    void GetAs(const Guid &iid, void **obj) override;
    bool RegisterCreator(const Guid &iid, const Ref<ICreator> &creator, ModuleHandle module) override;
    bool RegisterSingleton(const Guid &iid, const Ref<IInterface> &instance, ModuleHandle module) override;
    Ref<IInterface> TryGet(const Guid &iid) override;
    bool TryGetAs(const Guid &iid, void **obj) override;
    void Unregister(const Guid &iid) override;
    void UnregisterModule(ModuleHandle module) override;
    Ref<IInterface> GetFromModule(const Guid &iid, ModuleHandle module) override;
    // getInterface() returns what this puts into obj without a check, so a miss that did not throw
    // would reach its caller as an empty Ref.
    void GetAsFromModule(const Guid &iid, void **obj, ModuleHandle module) override;
    Ref<IInterface> TryGetFromModule(const Guid &iid, ModuleHandle module) override;
    bool TryGetAsFromModule(const Guid &iid, void **obj, ModuleHandle module) override;

    // Not part of IInterfaceFactory, so it can be set only through the concrete class.
    bool AllowDuplicates = false;
    // The number of registrations made with module.
    int ModuleRegistrationCount(ModuleHandle module) const;

private:
    bool registerItem(const Guid &iid, ModuleHandle module, IInterface *offered,
                      const std::function<std::shared_ptr<TIntFacBaseItem>()> &make);
    Ref<IInterface> plainLookup(const Guid &iid);
    Ref<IInterface> moduleLookup(const Guid &iid, ModuleHandle module);

    std::vector<std::shared_ptr<TIntFacBaseItem>> items_;
};

// One table of operations answers for both interfaces.
class TPluginInterfaceFactory
    : public Implements<TInterfaceImp, IPluginInterfaceFactoryEx, Via<IPluginInterfaceFactoryEx, IPluginInterfaceFactory>> {
    // Implements compares a query only with the GUIDs in its list; without the Via entry a query
    // for IPluginInterfaceFactory would end in E_NOINTERFACE.
    LV_CLASS(TPluginInterfaceFactory, TInterfaceImp)
public:
    TPluginInterfaceFactory();
    ~TPluginInterfaceFactory() override;

    bool RegisterCreator(const Guid &iid, const Ref<ICreator> &creator, const Ref<IPluginExtInfo> &info,
                         ModuleHandle module) override;
    bool RegisterSingleton(const Guid &iid, const Ref<IInterface> &instance, ModuleHandle module) override;
    Ref<IInterfaceList> GetCreatedInstances(const Guid &iid) override;
    Ref<IInterfaceList> GetSingletons(const Guid &iid) override;
    void UnregisterModule(ModuleHandle module) override;
    Ref<IInterfaceList> GetModuleCreatedInstances(const Guid &iid, ModuleHandle module) override;
    Ref<IInterfaceList> GetModuleSingletons(const Guid &iid, ModuleHandle module) override;
    Ref<IInterfaceList> GetCreatedInstancesPreferModule(const Guid &iid, ModuleHandle module) override;
    Ref<IInterfaceList> GetSingletonsPreferModule(const Guid &iid, ModuleHandle module) override;

    // The number of registrations made with module.
    int ModuleRegistrationCount(ModuleHandle module) const;

private:
    using Candidates = std::vector<std::shared_ptr<TIntFacPlugin>>;
    // Returns a vector of its own, whose shared pointers keep the entries alive for listOf() even
    // if items_ changes while the list is being built.
    Candidates candidates(const Guid &iid, bool creators, ModuleHandle module) const;
    Ref<IInterfaceList> listOf(const Candidates &c) const;
    Ref<IInterfaceList> preferModule(const Guid &iid, bool creators, ModuleHandle module) const;

    std::vector<std::shared_ptr<TIntFacPlugin>> items_;
};

} // namespace lumivox
