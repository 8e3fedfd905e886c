/*
 * Loads, sets up and unloads single plug-in modules and keeps them in an owning list. An item
 * picks its path by file suffix: a library is wired up here through its exports, while a package
 * goes through RegisterPackagePlugins and UnloadPluginPackage. Both paths keep the handle in
 * object_ and its base in Module, and IsLoaded looks at Module alone. Add gives an item its
 * Manager, which supplies the language and the plug-in list, so an item should be added before it
 * is loaded.
 */
#include "core/plugins/PluginPackageList.h"
#include "core/plugins/PluginsLog.h"
#include "core/base/Guarded.h"
#include "core/base/Log.h"

#include "core/base/Exception.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/plugins/PluginExports.h"
#include "core/plugins/PluginPackage.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace lumivox {

namespace {

void raiseOnFailure(TPluginExportResult result)
{
    if (result) throw Exception(QString::fromUtf8(result));
}

// Yields null when the module lacks the export, so each caller tests the result before calling it.
template <class F>
F exportOf(const platform::SharedObject &object, const char *name)
{
    return reinterpret_cast<F>(platform::SharedObjectSymbol(object, name));
}

// A fresh copy of the message: a text of the module's own (a literal in its
// code) must not outlive the module.
QString messageOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// ---- TPluginPackageListItem ------------------------------------------------

TPluginPackageListItem::TPluginPackageListItem(const QString &fileName)
    : FileName(fileName), IsLibrary(QFileInfo(fileName).suffix().compare(QLatin1String("plg"), Qt::CaseInsensitive) == 0)
{
}

// Without UnloadOnFree the destructor does not call Unload, so the module's registrations are left
// as they are.
TPluginPackageListItem::~TPluginPackageListItem()
{
    if (UnloadOnFree) Unload();
}

bool TPluginPackageListItem::Load(bool reload)
{
    if (reload) Unload();
    if (!IsLoaded()) {
        if (IsLibrary)
            LoadLibrary();
        else
            LoadPackage();
    }
    // Set on each call, so an item that was already loaded comes out with LoadFailed false.
    LoadFailed = !IsLoaded();
    return IsLoaded();
}

void TPluginPackageListItem::LoadLibrary()
{
    ErrorText.clear();
    QString error;
    object_ = platform::LoadSharedObject(FileName, error);
    // A base of 0 counts as a failure even with a handle, because Module 0 is the mark for "not
    // loaded".
    if (!object_.loaded() || object_.base == 0) {
        ErrorText = error;
        platform::FreeSharedObject(object_);
        return;
    }
    Module = object_.base;
    // The library is freed only once the handler is left: the exception
    // object may belong to its code.
    bool failed = false;
    // The order matters: both factories and the language are handed over before RunList starts the
    // library's deferred initialisation, which can then rely on them. Each export is optional, but
    // the first one that reports a failure skips the rest.
    try {
        if (auto set = exportOf<TSetInterfaceFactoryExport>(object_, ExportSetInterfaceFactory))
            raiseOnFailure(set(GetInterfaceFactory().get()));
        if (auto set = exportOf<TSetPluginFactoryExport>(object_, ExportSetPluginFactory))
            raiseOnFailure(set(GetPluginInterfaceFactory().get()));
        // An item without a manager passes language 0.
        if (auto set = exportOf<TSetLanguageExport>(object_, ExportSetLanguage))
            raiseOnFailure(set(Manager ? Manager->LanguageId : 0));
        if (auto get = exportOf<TGetAfterInitializationExport>(object_, ExportGetAfterInitialization)) {
            IAfterInitialization *raw = nullptr;
            raiseOnFailure(get(&raw));
            // The list is the library's object: it is given back before the
            // library may go.
            const Ref<IAfterInitialization> list = Ref<IAfterInitialization>::attach(raw);
            if (list) list->RunList(true);
        }
        ProcessCommandLine = platform::SharedObjectSymbol(object_, ExportProcessCommandLine);
    } catch (const std::exception &e) {
        ErrorText = messageOf(e);
        failed = true;
    } catch (...) {
        logFailure(lcObject(), "loading a plug-in package");
        ErrorText = CoreStrings::PluginUnknownFailure;
        failed = true;
    }
    if (failed) Unload();
}

// When a registrar fails, ErrorText stays empty and Module becomes 0, so LoadFailed is the only
// sign of it on the item.
void TPluginPackageListItem::LoadPackage()
{
    TPlugins *plugins = Manager ? Manager->Plugins() : lumivox::Plugins();
    object_ = RegisterPackagePlugins(FileName, plugins, ErrorText);
    Module = object_.base;
}

void TPluginPackageListItem::Unload()
{
    // Also reached by a reload of an item that was never loaded and by a repeated call; there is
    // nothing to undo then.
    if (!object_.loaded()) {
        Module = 0;
        return;
    }
    // Whatever the module registered goes before its code does, also when
    // it is unloaded for a reload or after a failed set-up. (Module 0 would
    // mean every registration.)
    if (object_.base != 0) {
        if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory()) factory->UnregisterModule(object_.base);
        if (const Ref<IPluginInterfaceFactory> plugins = GetPluginInterfaceFactory())
            plugins->UnregisterModule(object_.base);
    }
    // The library gets its null factories while its code is still mapped, and the stored export
    // address is dropped because it points into that code.
    if (IsLibrary) {
        // Noexcept by contract; a failure here cannot stop the unloading.
        if (auto set = exportOf<TSetInterfaceFactoryExport>(object_, ExportSetInterfaceFactory))
            if (const TPluginExportResult failure = set(nullptr))
                qCWarning(lcPlugins) << FileName << QString::fromUtf8(failure);
        if (auto set = exportOf<TSetPluginFactoryExport>(object_, ExportSetPluginFactory))
            if (const TPluginExportResult failure = set(nullptr))
                qCWarning(lcPlugins) << FileName << QString::fromUtf8(failure);
        ProcessCommandLine = nullptr;
        platform::FreeSharedObject(object_);
    } else {
        // Chooses the list by the same rule as LoadPackage, so the classes are removed from the
        // list they were registered in, provided Manager has not changed in between.
        UnloadPluginPackage(object_, Manager ? Manager->Plugins() : lumivox::Plugins());
    }
    Module = 0;
}

// Unload does not call this, so a caller that wants the library's own shutdown must run it first.
// A failure is logged and the library stays loaded.
void TPluginPackageListItem::Deinit()
{
    if (!IsLibrary || !IsLoaded()) return;
    if (auto deinit = exportOf<TDeinitPluginExport>(object_, ExportDeinitPlugin))
        if (const TPluginExportResult failure = deinit())
            qCWarning(lcPlugins) << FileName << QString::fromUtf8(failure);
}

// ---- TPluginPackageList ----------------------------------------------------

TPluginPackageList::TPluginPackageList(TExternalPluginManager *manager) : Implements(true), Manager(manager) {}

int TPluginPackageList::Add(TPluginPackageListItem *item)
{
    // Manager is set before the list takes the item; a null item skips this step and goes on to
    // the base list.
    if (item) item->Manager = Manager;
    return TOwnerList::Add(item);
}

} // namespace lumivox
