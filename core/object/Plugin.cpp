#include "core/object/Plugin.h"

#include "core/object/ClassRegistry.h"
#include "core/object/InterfacedPlugin.h"

#include <algorithm>

namespace lumivox {

TPlugin *TPluginClass::createPlugin() const
{
    return static_cast<TPlugin *>(newInstance());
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
    freeAndNil(Instance);
    if (RegisterFlag) UnRegisterClass(*PluginClass);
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
    if (!owns_) return;
    while (!items_.empty()) {
        TPluginListItem *item = items_.back();
        items_.pop_back();
        item->free();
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
        TPluginListItem *item = items_[i];
        items_.erase(items_.begin() + std::ptrdiff_t(i));
        if (owns_) item->free();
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
    auto *result = dynamic_cast<TPlugins *>(registryClass.newInstance());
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
    std::sort(items_.begin(), items_.end(), [&](TPluginListItem *a, TPluginListItem *b) { return compare(a, b) < 0; });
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
    freeAndNil(globalPlugins());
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
