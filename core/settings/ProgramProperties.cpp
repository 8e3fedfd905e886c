/*
 * Keeps one program-wide settings list, offers it among the object plug-ins and moves its contents
 * to and from the registry. Creation queues two steps: a one-shot listener that loads the stored
 * values, and a procedure on the second after-initialization list that saves them. Loading and
 * saving find the list through the plug-ins, not through the static pointer, so they do nothing
 * while none is registered there.
 */
#include "core/settings/ProgramProperties.h"

#include "core/object/AfterInitialization.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/base/CoreStrings.h"
#include "core/base/FileTools.h"
#include "core/object/ObjectPlugins.h"

#include <QFileInfo>

namespace lumivox {

namespace {

TProgramProperties *&programProperties()
{
    static TProgramProperties *list = nullptr;
    return list;
}

Ref<IHandleObjectList> objectPluginList()
{
    const Ref<IObjectPlugins> plugins = tryGetInterface<IObjectPlugins>();
    return plugins ? plugins->GetObjectList() : Ref<IHandleObjectList>();
}

// Loads the stored settings once, when the after-initialization list tells
// its listeners, and then goes: it leaves the notifier before it frees
// itself, so that a later run of the list cannot call it.
class TProgramPropertiesLoader {
public:
    static void install()
    {
        if (instance()) return;
        instance() = new TProgramPropertiesLoader(GetAfterInitialization()->GetChangeNotifier());
    }
    // The pointer is cleared before the destructor runs, and a repeated call deletes null, which
    // has no effect.
    static void uninstall() { delete std::exchange(instance(), nullptr); }

private:
    explicit TProgramPropertiesLoader(Ref<IChangeNotifier> notifier) : notifier_(std::move(notifier))
    {
        notifier_->Add(event(), 0);
    }
    ~TProgramPropertiesLoader() { notifier_->Remove(event()); }

    TChangeNotifierEvent event() { return TChangeNotifierEvent::of<&TProgramPropertiesLoader::loaded>(this); }
    void loaded(IInterface *, std::intptr_t, std::intptr_t)
    {
        LoadProgramProperties();
        // Deletes this object, so it must stay the last statement: no member may be touched after
        // it.
        uninstall();
    }
    static TProgramPropertiesLoader *&instance()
    {
        static TProgramPropertiesLoader *loader = nullptr;
        return loader;
    }

    Ref<IChangeNotifier> notifier_;
};

void saveProgramPropertiesProc()
{
    SaveProgramProperties();
}

} // namespace

QString BasicSettingsCategory()
{
    return QString::fromUtf8(CoreStrings::BasicSettings.utf8());
}

QString CategoryCaption(const QString &category)
{
    if (category == BasicSettingsCategory()) return CoreStrings::Translate(CoreStrings::BasicSettings);
    return category;
}

void CreateProgramProperties()
{
    if (!programProperties()) programProperties() = create<TProgramProperties>();
    if (const Ref<IHandleObjectList> list = objectPluginList()) {
        bool present = false;
        for (int i = 0; i < list->Count() && !present; ++i) {
            const TObject *obj = list->GetObject(i, 0);
            // Compared by class name, not by type. When such an object is already there, the new
            // list stays out of the plug-ins and just the static pointer holds it.
            present = obj && obj->classType().nameIs(TProgramProperties::staticClass().className());
        }
        if (!present) list->Add(programProperties(), thisModuleHandle());
    }
    TProgramPropertiesLoader::install();
    GetSecondAfterInitialization()->Add(&saveProgramPropertiesProc);
}

void FreeProgramProperties()
{
    // The listener goes first, so that no late notification can start a load while the list is
    // taken down. The list then leaves the plug-ins before it is freed, or a lookup could find a
    // dangling pointer.
    TProgramPropertiesLoader::uninstall();
    TProgramProperties *list = std::exchange(programProperties(), nullptr);
    if (!list) return;
    if (const Ref<IHandleObjectList> plugins = objectPluginList()) plugins->Remove(list);
    list->free();
}

TProgramProperties *GetProgramProperties(ModuleHandle module)
{
    const Ref<IObjectPlugins> plugins = tryGetInterface<IObjectPlugins>(module);
    if (!plugins) return nullptr;
    const Ref<IHandleObjectList> list = plugins->GetObjectList();
    for (int i = 0; i < list->Count(); ++i)
        if (auto *props = dynamic_cast<TProgramProperties *>(list->GetObject(i, module))) return props;
    return nullptr;
}

QString GetProgPropertiesKey()
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    const QString base = info ? info->GetRegistryKey() : QString();
    // No separator is inserted: without application info, a program file "tool.exe" gives
    // "ProgPropertiestool.exe".
    return base + QStringLiteral("ProgProperties") + QFileInfo(GetProgramFileName()).fileName();
}

void LoadProgramProperties()
{
    TProgramProperties *props = GetProgramProperties();
    if (!props) return;
    const QString key = GetProgPropertiesKey();
    // Neither result is checked, so a missing machine key does not keep the user's values from
    // being read.
    props->LoadFromRegistry(key, 0, HKEY_LOCAL_MACHINE, 0);
    props->LoadFromRegistry(key, 0, HKEY_CURRENT_USER, 0);
}

bool SaveProgramProperties()
{
    TProgramProperties *props = GetProgramProperties();
    return props && props->SaveToRegistry(GetProgPropertiesKey(), 0, HKEY_CURRENT_USER, 0);
}

// Lacks the file name that GetProgPropertiesKey appends, so programs with the same product key
// share these settings.
QString GetStartPropertiesKey()
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    return (info ? info->GetRegistryKey() : QString()) + QStringLiteral("ProgProperties");
}

bool SaveStartProperties()
{
    TProgramProperties *props = GetProgramProperties();
    return props && props->SaveToRegistry(GetStartPropertiesKey(), 0, HKEY_CURRENT_USER, 0);
}

} // namespace lumivox
