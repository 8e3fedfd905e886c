#pragma once

#include "core/object/InterfaceList.h"
#include "core/object/Object.h"

#include <functional>
#include <utility>

namespace lumivox {

class TPlugin;

// The metaclass of plug-in classes: the class functions that describe them.
class LV_EXPORT TPluginClass : public MetaClass {
public:
    using MetaClass::MetaClass;
    virtual QString Caption() const = 0;
    virtual QString Copyright() const = 0;
    virtual QString Description() const = 0;
    virtual std::pair<QString, QString> Version() const = 0;
    // The virtual constructor; null for a class that cannot be made.
    TPlugin *createPlugin() const;
};

// A class that extends the system (effects, events, menu commands, settings).
// Subclasses describe themselves by hiding the static class functions.
class TPlugin : public TObject {
public:
    template <class T, class Base = TPluginClass>
    class Meta : public TObject::Meta<T, Base> {
    public:
        using TObject::Meta<T, Base>::Meta;
        QString Caption() const override { return T::Caption(); }
        QString Copyright() const override { return T::Copyright(); }
        QString Description() const override { return T::Description(); }
        std::pair<QString, QString> Version() const override { return T::Version(); }
    };
    LV_CLASS_META(TPlugin, TObject, TPlugin)
public:
    virtual void Assign(TPlugin *) {}

    static QString Caption() { return {}; }
    static QString Copyright() { return {}; }
    static QString Description() { return {}; }
    static std::pair<QString, QString> Version() { return {}; }

    const TPluginClass &pluginClass() const { return static_cast<const TPluginClass &>(classType()); }
};

// One registered class, with its instance once asked for.
class LV_EXPORT TPluginListItem : public TObject {
    LV_CLASS(TPluginListItem, TObject)
public:
    TPluginListItem(const TPluginClass &pluginClass, bool doRegister);
    TPluginListItem(TPlugin *instance, bool doRegister);
    ~TPluginListItem() override;
    // Frees the instance first; raises while it is still referenced.
    void beforeDestruction() override;

    // Made through the class's virtual constructor on first use; owned by the item.
    TPlugin *GetInstance();

    std::uint8_t RegisterFlag = 0;
    TPlugin *Instance = nullptr;
    const TPluginClass *PluginClass = nullptr;
};

// A registry of plug-in classes.
class LV_EXPORT TPlugins : public TObject {
    LV_CLASS(TPlugins, TObject)
public:
    using Compare = std::function<int(TPluginListItem *a, TPluginListItem *b)>;

    TPlugins();
    ~TPlugins() override;
    // An owning registry frees its items first; raises while an instance is
    // still referenced, and then stays with the items not yet freed.
    void beforeDestruction() override;

    void Register(const TPluginClass &pluginClass);
    // Raises "Interface wird noch referenziert! …" when the instance of the
    // class is still referenced; its item then stays registered.
    void Unregister(const TPluginClass &pluginClass);
    bool Contains(const TPluginClass &pluginClass) const;
    const TPluginClass *FindByName(const QString &className) const;
    TPluginListItem *FindItem(const QString &className) const;
    int Count() const { return int(items_.size()); }
    TPluginListItem *Items(int index) const;
    // A new registry (the caller owns it) that does not own its items,
    // holding the classes derived from base; null when there is none.
    TPlugins *GetPlugins(const MetaClass &baseClass) const;
    TPlugins *GetPlugins(const MetaClass &baseClass, const MetaClass &registryClass) const;
    virtual void Sort();
    // Stable and safe for any comparison, also an inconsistent one.
    virtual void Sort(const Compare &compare);

    bool ownsItems() const { return owns_; }

private:
    std::vector<TPluginListItem *> items_;
    bool owns_ = true;
};

// The program's plug-in class registry; null before start-up created it.
TPlugins *Plugins();
void CreatePlugins();
void FreePlugins();

struct IInterfacedPlugin : IInterface {
    static constexpr Guid iid = "{BF455BD7-F49E-427A-82A7-573D2A206B3C}"_guid;
    virtual Ref<IInterfaceList> GetInterfaceList(int param, const Ref<IInterfaceList> &list) = 0;
};

} // namespace lumivox
