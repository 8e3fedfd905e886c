#include "core/object/Plugin.h"

#include "core/object/ClassRegistry.h"
#include "core/object/InterfacedPlugin.h"

#include "core/base/StableSort.h"

namespace lumivox {

TPlugin *TPluginClass::createPlugin() const
{
    return newInstanceOf<TPlugin>(*this);
}

// ---- TPluginListItem ---------------------------------------------------------

TPluginListItem::TPluginListItem(const TPluginClass &pluginClass, bool doRegister) : PluginClass(&pluginClass)
{
    if (doRegister) {
        RegisterClass(pluginClass);
        RegisterFlag = 1;
    }
}

TPluginListItem::TPluginListItem(TPlugin *instance, bool doRegister)
    : TPluginListItem(instance->pluginClass(), doRegister)
{
    Instance = instance;
}

TPluginListItem::~TPluginListItem()
{
    // Only reached without free() (which gave the instance back first).
    freeQuietlyAndNil(Instance);
    if (RegisterFlag) UnRegisterClass(*PluginClass);
}

void TPluginListItem::beforeDestruction()
{
    TObject::beforeDestruction();
    // An instance that is still referenced raises here, before anything is
    // destroyed: the item stays, with its instance and its class entry.
    if (Instance) {
        Instance->free();
        Instance = nullptr;
    }
}

TPlugin *TPluginListItem::GetInstance()
{
    if (!Instance) Instance = PluginClass->createPlugin();
    return Instance;
}

// ---- TPlugins ----------------------------------------------------------------

TPlugins::TPlugins() = default;

TPlugins::~TPlugins()
{
    // Only what free() could not give back is left here.
    if (!owns_) return;
    while (!items_.empty()) {
        freeQuietly(items_.back());
        items_.pop_back();
    }
}

void TPlugins::beforeDestruction()
{
    TObject::beforeDestruction();
    if (!owns_) return;
    // Last to first; an item whose instance is still referenced raises and
    // stays, and with it the registry.
    while (!items_.empty()) {
        items_.back()->free();
        items_.pop_back();
    }
}

void TPlugins::Register(const TPluginClass &pluginClass)
{
    if (Contains(pluginClass)) return;
    items_.push_back(create<TPluginListItem>(pluginClass, true));
}

void TPlugins::Unregister(const TPluginClass &pluginClass)
{
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i]->PluginClass != &pluginClass) continue;
        // Freed before it leaves the list: an item whose instance is still
        // referenced raises and stays registered.
        if (owns_) items_[i]->free();
        items_.erase(items_.begin() + std::ptrdiff_t(i));
    }
}

bool TPlugins::Contains(const TPluginClass &pluginClass) const
{
    return FindItem(pluginClass.className()) != nullptr;
}

TPluginListItem *TPlugins::FindItem(const QString &className) const
{
    for (TPluginListItem *item : items_)
        if (item->PluginClass->nameIs(className)) return item;
    return nullptr;
}

const TPluginClass *TPlugins::FindByName(const QString &className) const
{
    TPluginListItem *item = FindItem(className);
    return item ? item->PluginClass : nullptr;
}

TPluginListItem *TPlugins::Items(int index) const
{
    return index >= 0 && index < Count() ? items_[std::size_t(index)] : nullptr;
}

TPlugins *TPlugins::GetPlugins(const MetaClass &baseClass) const
{
    return GetPlugins(baseClass, TPlugins::staticClass());
}

TPlugins *TPlugins::GetPlugins(const MetaClass &baseClass, const MetaClass &registryClass) const
{
    std::vector<TPluginListItem *> found;
    for (TPluginListItem *item : items_)
        if (item->PluginClass->inheritsFrom(baseClass)) found.push_back(item);
    if (found.empty()) return nullptr;
    TPlugins *result = newInstanceOf<TPlugins>(registryClass);
    if (!result) result = create<TPlugins>();
    result->owns_ = false;
    result->items_ = std::move(found);
    return result;
}

void TPlugins::Sort()
{
    Sort([](TPluginListItem *a, TPluginListItem *b) {
        return a->PluginClass->Caption().compare(b->PluginClass->Caption(), Qt::CaseInsensitive);
    });
}

void TPlugins::Sort(const Compare &compare)
{
    if (!compare || items_.size() < 2) return;
    // The caller's comparison may be inconsistent; the merge sort stays in range.
    const std::vector<TPluginListItem *> before = items_;
    const std::vector<int> order =
        stableSortOrder(Count(), [&](int a, int b) { return compare(before[std::size_t(a)], before[std::size_t(b)]); });
    for (std::size_t i = 0; i < order.size(); ++i) items_[i] = before[std::size_t(order[i])];
}

namespace {
TPlugins *&globalPlugins()
{
    static TPlugins *plugins = nullptr;
    return plugins;
}
} // namespace

TPlugins *Plugins() { return globalPlugins(); }

void CreatePlugins()
{
    if (!globalPlugins()) globalPlugins() = create<TPlugins>();
}

void FreePlugins()
{
    // The registry stays installed when an instance still referenced vetoes.
    if (TPlugins *plugins = globalPlugins()) {
        plugins->free();
        globalPlugins() = nullptr;
    }
}

// ---- TInterfacedPlugin -------------------------------------------------------

Ref<IInterfaceList> TInterfacedPlugin::GetInterfaceList(int, const Ref<IInterfaceList> &list)
{
    if (list) return list;
    return make<TInterfaceList>();
}

void TInterfacedPlugin::SetReferenceCounted(bool value)
{
    if (value)
        switchToCounted();
    else
        switchToOwnerHeld();
}

Ref<IInterface> TInterfacedPlugin::GetCountedInterface()
{
    switchToCounted();
    return Ref<IInterface>(identity());
}

} // namespace lumivox
