#pragma once

#include "core/object/ObjectListEvent.h"
#include "core/object/SwitchableReference.h"
#include "platform/SharedObject.h"

namespace lumivox {

class TExternalPluginManager;
class TPluginPackageList;

struct IPluginPackageList : IInterface {
    static constexpr Guid iid = "{88BCB249-0799-4F94-961E-6145C815F005}"_guid;
    virtual TPluginPackageList *GetPluginPackageList() = 0;
};

// One plug-in module: a plug-in library (".plg" in any letter case) or a
// plug-in package (any other name). Held by its list, whose owner link it
// keeps through IHasOwner.
class TPluginPackageListItem : public Implements<TSwitchableReference, IHasOwner> {
    LV_CLASS(TPluginPackageListItem, TSwitchableReference)
public:
    explicit TPluginPackageListItem(const QString &fileName = {});
    ~TPluginPackageListItem() override;

    // With reload, unloads first; then loads the module unless loaded.
    // Failures stay inside: Module stays 0, ErrorText says why. Answers
    // whether the module is loaded.
    bool Load(bool reload);
    // Library: hands it null factories, then frees it. Package: finalises
    // and frees it. Module is 0 afterwards.
    void Unload();
    // Loaded libraries only: calls "DeinitPlugin" when exported.
    void Deinit();
    bool IsLoaded() const { return Module != 0; }

    Ref<IInterface> GetOwner() override { return owner_; }
    void SetOwner(const Ref<IInterface> &owner) override { owner_ = owner; }

    // Set by the list that the item is added to.
    TExternalPluginManager *Manager = nullptr;
    bool UnloadOnFree = false;
    ModuleHandle Module = 0;
    QString FileName;
    // The message of the last failed load; empty otherwise.
    QString ErrorText;
    bool LoadFailed = false;
    // The library's export of that name; stored, never called.
    void *ProcessCommandLine = nullptr;
    bool IsLibrary = false;

private:
    void LoadLibrary();
    void LoadPackage();

    platform::SharedObject object_;
    Ref<IInterface> owner_;
};

// The loaded modules of a manager in load order; owns its entries.
class TPluginPackageList : public Implements<TOwnerList, IPluginPackageList> {
    LV_CLASS(TPluginPackageList, TOwnerList)
public:
    explicit TPluginPackageList(TExternalPluginManager *manager = nullptr);

    TPluginPackageList *GetPluginPackageList() override { return this; }
    // Appends an entry, which learns the manager.
    int Add(TPluginPackageListItem *item);
    TPluginPackageListItem *Items(int index) const { return itemAs<TPluginPackageListItem>(index); }

    TExternalPluginManager *const Manager;
};

} // namespace lumivox
