/*
 * Registers objects and creators under interface GUIDs and finds them again. TInterfaceFactory
 * answers a lookup with one object, TPluginInterfaceFactory with a list of every match. Both keep
 * items in registration order, and an item hides whether GetInstance returns a stored object or
 * makes a new one. Creators and released objects may call back into the registry, so items are
 * copied or moved out of the list before such code runs. No lock is taken here, so calls that
 * change the lists must not overlap others on another thread.
 */
#include "core/object/InterfaceFactoryImp.h"
#include "core/base/Log.h"
#include "core/base/Guarded.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"

#include <algorithm>

namespace lumivox {

// ---- registrations ---------------------------------------------------------

class TIntFacBaseItem {
public:
    TIntFacBaseItem(const Guid &iid, ModuleHandle module) : IID(iid), Module(module) {}
    virtual ~TIntFacBaseItem() = default;
    // May run a creator's code, and may answer null.
    virtual Ref<IInterface> GetInstance() = 0;
    // Splits the plug-in queries: true items appear in the created-instances lists, false ones in
    // the singleton lists.
    virtual bool isCreator() const = 0;

    const Guid IID;
    const ModuleHandle Module;
};

namespace {

// Deletes the registrations of module (all for 0), from the last to the
// first. A registration is taken out of the list before its object is
// released, and a released object may unregister others meanwhile.
template <class Item>
void unregisterModuleFrom(std::vector<std::shared_ptr<Item>> &items, ModuleHandle module)
{
    // The size is checked again on each round because a release can shrink the list by more than
    // one. With 5 items, if releasing number 4 also unregisters two others, 2 remain; indexes 3
    // and 2 are skipped and the walk goes on at 1.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (i >= items.size()) continue;
        if (module == 0 || items[i]->Module == module) {
            auto gone = std::move(items[i]);
            items.erase(items.begin() + std::ptrdiff_t(i));
            gone.reset();
        }
    }
}

class TIntFacSingletonItem final : public TIntFacBaseItem {
public:
    TIntFacSingletonItem(const Guid &iid, ModuleHandle m, Ref<IInterface> instance)
        : TIntFacBaseItem(iid, m), instance_(std::move(instance)) {}
    // Every lookup gets the same object, which the item's own reference keeps alive until the
    // registration is dropped.
    Ref<IInterface> GetInstance() override { return instance_; }
    bool isCreator() const override { return false; }

private:
    Ref<IInterface> instance_;
};

class TIntFacOnDemandItem final : public TIntFacBaseItem {
public:
    TIntFacOnDemandItem(const Guid &iid, ModuleHandle m, Ref<ICreator> creator)
        : TIntFacBaseItem(iid, m), creator_(std::move(creator)) {}
    // Each lookup asks the creator again and the item keeps no reference to the result, so the
    // caller's reference decides how long the object lives.
    Ref<IInterface> GetInstance() override { return creator_ ? creator_->CreateInstance() : nullptr; }
    bool isCreator() const override { return true; }

private:
    Ref<ICreator> creator_;
};

} // namespace

class TIntFacPlugin : public TIntFacBaseItem {
public:
    using TIntFacBaseItem::TIntFacBaseItem;
    // The information about a plug-in can be read without going through GetInstance.
    virtual Ref<IPluginExtInfo> GetInfo() = 0;
};

namespace {

class TIntFacPluginOnDemand final : public TIntFacPlugin {
public:
    TIntFacPluginOnDemand(const Guid &iid, ModuleHandle m, Ref<ICreator> creator, Ref<IPluginExtInfo> info)
        : TIntFacPlugin(iid, m), creator_(std::move(creator)), info_(std::move(info)) {}
    Ref<IInterface> GetInstance() override { return creator_ ? creator_->CreateInstance() : nullptr; }
    // Returns what was passed at registration, so no object has to be created for it.
    Ref<IPluginExtInfo> GetInfo() override { return info_; }
    bool isCreator() const override { return true; }

private:
    Ref<ICreator> creator_;
    Ref<IPluginExtInfo> info_;
};

class TIntFacPluginSingleton final : public TIntFacPlugin {
public:
    TIntFacPluginSingleton(const Guid &iid, ModuleHandle m, Ref<IInterface> instance)
        : TIntFacPlugin(iid, m), instance_(std::move(instance)) {}
    Ref<IInterface> GetInstance() override { return instance_; }
    // A singleton supplies its own information; the result is null when the object does not
    // implement IPluginExtInfo.
    Ref<IPluginExtInfo> GetInfo() override { return query<IPluginExtInfo>(instance_); }
    bool isCreator() const override { return false; }

private:
    Ref<IInterface> instance_;
};

// Hands the object out as the interface asked for; false when refused.
bool queryInto(const Ref<IInterface> &obj, const Guid &iid, void **out)
{
    *out = nullptr;
    // On success the out pointer carries a counted reference that the caller must release. A null
    // object gives false with the pointer cleared.
    return obj && obj->queryInterface(iid, out) == S_OK;
}

} // namespace

void raiseInterfaceNotCreated(const Guid &iid)
{
    throw Exception(CoreStrings::InterfaceNotCreated.arg(iid.toString()));
}

// ---- TInterfaceFactory -----------------------------------------------------

TInterfaceFactory::TInterfaceFactory() = default;

TInterfaceFactory::~TInterfaceFactory()
{
    // Released from the last registration to the first; a singleton that
    // looks something up while going sees the registry as it shrinks.
    while (!items_.empty()) {
        // The slot is popped before the object is released, so a lookup made by a dying object
        // does not meet an emptied item.
        auto last = std::move(items_.back());
        items_.pop_back();
        last.reset();
    }
}

bool TInterfaceFactory::registerItem(const Guid &iid, ModuleHandle module, IInterface *offered,
                                     const std::function<std::shared_ptr<TIntFacBaseItem>()> &makeItem)
{
    // Module 0 clashes with any registration of the same GUID, another module just with its own.
    // If module 5 holds the GUID, module 7 may still add one, but a registration for module 0 is
    // refused.
    if (!AllowDuplicates) {
        for (const auto &item : items_) {
            if (item->IID == iid && (module == 0 || item->Module == module)) {
                ReleaseIfUnreferenced(offered);
                return false;
            }
        }
    }
    // The item is built only after the duplicate check. A failure while building or storing it is
    // logged and leaves the list as it was, so false means either a duplicate or a failure.
    try {
        items_.push_back(makeItem());
        return true;
    } catch (...) {
        logFailure(lcObject(), "TInterfaceFactory::registerItem");
        return false;
    }
}

bool TInterfaceFactory::RegisterCreator(const Guid &iid, const Ref<ICreator> &creator, ModuleHandle module)
{
    // The lambda captures by reference, which holds because registerItem calls it before returning
    // and does not store it.
    return registerItem(iid, module, creator.get(),
                        [&] { return std::make_shared<TIntFacOnDemandItem>(iid, module, creator); });
}

bool TInterfaceFactory::RegisterSingleton(const Guid &iid, const Ref<IInterface> &instance, ModuleHandle module)
{
    return registerItem(iid, module, instance.get(),
                        [&] { return std::make_shared<TIntFacSingletonItem>(iid, module, instance); });
}

Ref<IInterface> TInterfaceFactory::plainLookup(const Guid &iid)
{
    // The earliest registration of the GUID decides. If its creator answers null, later
    // registrations are not tried.
    for (const auto &item : items_) {
        if (item->IID == iid) {
            auto keep = item; // the creator may change the registry
            return keep->GetInstance();
        }
    }
    return {};
}

Ref<IInterface> TInterfaceFactory::moduleLookup(const Guid &iid, ModuleHandle module)
{
    // The module's own registration is preferred, with the earliest one of any module as the
    // fallback. With the GUID registered by module 1 and then by module 2, module 2 gets its own
    // object and module 3 gets that of module 1.
    std::shared_ptr<TIntFacBaseItem> first;
    for (const auto &item : items_) {
        if (item->IID != iid) continue;
        if (!first) first = item;
        if (item->Module == module) {
            auto keep = item;
            if (Ref<IInterface> obj = keep->GetInstance()) return obj;
            // Just the module's first registration is tried; when it yields null, the fallback
            // below takes over.
            break;
        }
    }
    return first ? first->GetInstance() : nullptr;
}

Ref<IInterface> TInterfaceFactory::Get(const Guid &iid)
{
    // The object is handed out as IInterface without asking whether it implements iid; GetAs does
    // ask.
    Ref<IInterface> obj = plainLookup(iid);
    if (!obj) raiseInterfaceNotCreated(iid);
    return obj;
}

void TInterfaceFactory::GetAs(const Guid &iid, void **obj)
{
    // Raises the same exception whether nothing was found or the object refused the interface.
    if (!queryInto(plainLookup(iid), iid, obj)) raiseInterfaceNotCreated(iid);
}

Ref<IInterface> TInterfaceFactory::TryGet(const Guid &iid)
{
    return plainLookup(iid);
}

// The pointer is cleared ahead of the lookup because a creator that throws would leave before
// queryInto could clear it.
bool TInterfaceFactory::TryGetAs(const Guid &iid, void **obj)
{
    *obj = nullptr;
    return queryInto(plainLookup(iid), iid, obj);
}

void TInterfaceFactory::Unregister(const Guid &iid)
{
    // Removes just the earliest match, so with duplicates the next registration of the GUID
    // becomes the one that plain lookups find. An unknown GUID changes nothing.
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if ((*it)->IID == iid) {
            auto gone = std::move(*it);
            items_.erase(it);
            return; // `gone` releases its object after the list is consistent
        }
    }
}

int TInterfaceFactory::ModuleRegistrationCount(ModuleHandle module) const
{
    // Here 0 is an ordinary value and counts the items registered with module 0, whereas
    // UnregisterModule takes 0 as all modules.
    return int(std::count_if(items_.begin(), items_.end(), [module](const auto &item) { return item->Module == module; }));
}

int TPluginInterfaceFactory::ModuleRegistrationCount(ModuleHandle module) const
{
    return int(std::count_if(items_.begin(), items_.end(), [module](const auto &item) { return item->Module == module; }));
}

void TInterfaceFactory::UnregisterModule(ModuleHandle module)
{
    unregisterModuleFrom(items_, module);
}

Ref<IInterface> TInterfaceFactory::GetFromModule(const Guid &iid, ModuleHandle module)
{
    // A registration from another module also satisfies this call; it raises only when the
    // fallback yields nothing either.
    Ref<IInterface> obj = moduleLookup(iid, module);
    if (!obj) raiseInterfaceNotCreated(iid);
    return obj;
}

void TInterfaceFactory::GetAsFromModule(const Guid &iid, void **obj, ModuleHandle module)
{
    if (!queryInto(moduleLookup(iid, module), iid, obj)) raiseInterfaceNotCreated(iid);
}

Ref<IInterface> TInterfaceFactory::TryGetFromModule(const Guid &iid, ModuleHandle module)
{
    return moduleLookup(iid, module);
}

bool TInterfaceFactory::TryGetAsFromModule(const Guid &iid, void **obj, ModuleHandle module)
{
    *obj = nullptr;
    return queryInto(moduleLookup(iid, module), iid, obj);
}

// ---- TPluginInterfaceFactory -----------------------------------------------

TPluginInterfaceFactory::TPluginInterfaceFactory() = default;

TPluginInterfaceFactory::~TPluginInterfaceFactory()
{
    // Same order as in TInterfaceFactory: last registered, first released, each taken off the list
    // beforehand.
    while (!items_.empty()) {
        auto last = std::move(items_.back());
        items_.pop_back();
        last.reset();
    }
}

bool TPluginInterfaceFactory::RegisterCreator(const Guid &iid, const Ref<ICreator> &creator,
                                              const Ref<IPluginExtInfo> &info, ModuleHandle module)
{
    // There is no duplicate check, as several plug-ins may serve one GUID and the queries return
    // them all.
    try {
        items_.push_back(std::make_shared<TIntFacPluginOnDemand>(iid, module, creator, info));
        return true;
    } catch (...) {
        logFailure(lcObject(), "TPluginInterfaceFactory::RegisterCreator");
        return false;
    }
}

bool TPluginInterfaceFactory::RegisterSingleton(const Guid &iid, const Ref<IInterface> &instance, ModuleHandle module)
{
    try {
        items_.push_back(std::make_shared<TIntFacPluginSingleton>(iid, module, instance));
        return true;
    } catch (...) {
        logFailure(lcObject(), "TPluginInterfaceFactory::RegisterSingleton");
        return false;
    }
}

TPluginInterfaceFactory::Candidates TPluginInterfaceFactory::candidates(const Guid &iid, bool creators,
                                                                        ModuleHandle module) const
{
    // The program's own registrations go to the front (so they come in
    // reverse registration order), every other module's to the back.
    const ModuleHandle program = thisModuleHandle();
    // If the program registers A, then a plug-in X, the program C and a plug-in Y, the result is
    // C, A, X, Y. The result shares ownership of the items, so it stays usable when a creator
    // changes items_ during the later GetInstance calls.
    Candidates front, back;
    for (const auto &item : items_) {
        if (item->IID != iid || item->isCreator() != creators) continue;
        // Module 0 switches the module filter off.
        if (module != 0 && item->Module != module) continue;
        if (item->Module == program)
            front.push_back(item);
        else
            back.push_back(item);
    }
    Candidates result(front.rbegin(), front.rend());
    result.insert(result.end(), back.begin(), back.end());
    return result;
}

Ref<IInterfaceList> TPluginInterfaceFactory::listOf(const Candidates &c) const
{
    Ref<IInterfaceList> list = make<TInterfaceList>();
    for (const auto &item : c) list->Add(item->GetInstance());
    return list;
}

Ref<IInterfaceList> TPluginInterfaceFactory::preferModule(const Guid &iid, bool creators, ModuleHandle module) const
{
    // Both passes walk the candidates backwards, the module's own first and the rest after them.
    // From C, A, X, Y with Y belonging to the module, the list becomes Y, X, A, C.
    Candidates c = candidates(iid, creators, 0);
    Ref<IInterfaceList> result = make<TInterfaceList>();
    std::vector<Guid> idents;

    for (std::size_t i = c.size(); i-- > 0;) {
        if (c[i]->Module != module) continue;
        Ref<IInterface> obj = c[i]->GetInstance();
        // Identifiers of the module's own objects are collected but not compared, so two of its
        // objects with the same one both stay.
        if (auto ident = query<IInterfaceIdent>(obj)) idents.push_back(ident->GetIdent());
        result->Add(obj);
        // Erasing moves only the entries behind i, which this downward walk has already visited.
        c.erase(c.begin() + std::ptrdiff_t(i));
    }
    for (std::size_t i = c.size(); i-- > 0;) {
        Ref<IInterface> obj = c[i]->GetInstance();
        // An object from elsewhere is left out when its identifier is already in the list; one
        // without IInterfaceIdent is added regardless. The identifier comes from the object
        // itself, so a creator runs even for a duplicate, whose reference is dropped at the
        // continue.
        if (auto ident = query<IInterfaceIdent>(obj)) {
            const Guid g = ident->GetIdent();
            if (std::find(idents.begin(), idents.end(), g) != idents.end()) continue;
            idents.push_back(g);
        }
        result->Add(obj);
    }
    return result;
}

Ref<IInterfaceList> TPluginInterfaceFactory::GetCreatedInstances(const Guid &iid)
{
    return listOf(candidates(iid, true, 0));
}

Ref<IInterfaceList> TPluginInterfaceFactory::GetSingletons(const Guid &iid)
{
    return listOf(candidates(iid, false, 0));
}

void TPluginInterfaceFactory::UnregisterModule(ModuleHandle module)
{
    unregisterModuleFrom(items_, module);
}

Ref<IInterfaceList> TPluginInterfaceFactory::GetModuleCreatedInstances(const Guid &iid, ModuleHandle module)
{
    // With module 0 this gives the same selection as GetCreatedInstances.
    return listOf(candidates(iid, true, module));
}

Ref<IInterfaceList> TPluginInterfaceFactory::GetModuleSingletons(const Guid &iid, ModuleHandle module)
{
    return listOf(candidates(iid, false, module));
}

Ref<IInterfaceList> TPluginInterfaceFactory::GetCreatedInstancesPreferModule(const Guid &iid, ModuleHandle module)
{
    return preferModule(iid, true, module);
}

Ref<IInterfaceList> TPluginInterfaceFactory::GetSingletonsPreferModule(const Guid &iid, ModuleHandle module)
{
    return preferModule(iid, false, module);
}

// ---- module-wide holders ---------------------------------------------------

namespace {
Ref<IInterfaceFactory> &factoryHolder()
{
    // A function-local static exists from the first call on, so the holder can be used during
    // static initialisation of other units.
    static Ref<IInterfaceFactory> holder;
    return holder;
}
Ref<IPluginInterfaceFactory> &pluginHolder()
{
    static Ref<IPluginInterfaceFactory> holder;
    return holder;
}
} // namespace

bool InterfaceFactoryAssigned() { return bool(factoryHolder()); }
// Returns a counted copy, null until a factory is set; the caller's copy keeps the factory alive
// even if it is replaced meanwhile.
Ref<IInterfaceFactory> GetInterfaceFactory() { return factoryHolder(); }
void SetInterfaceFactory(const Ref<IInterfaceFactory> &factory)
{
    // The holder already has the new value when the old factory is released at the end of the
    // function. Singletons destroyed with the old factory therefore see the new one, or null, and
    // not the one being torn down.
    Ref<IInterfaceFactory> old = std::exchange(factoryHolder(), factory);
}
Ref<IPluginInterfaceFactory> GetPluginInterfaceFactory() { return pluginHolder(); }
void SetPluginFactory(const Ref<IPluginInterfaceFactory> &factory)
{
    // Swapped before the release for the same reason as in SetInterfaceFactory.
    Ref<IPluginInterfaceFactory> old = std::exchange(pluginHolder(), factory);
}

} // namespace lumivox
