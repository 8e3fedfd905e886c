/*
 * Loads plug-in packages, runs their registrar objects and takes the packages out again.
 * RegisterPackagePlugins calls LoadPluginPackage, asks the package for class names, creates one
 * registrar for each name and hands it the plug-in list. A failure in that second half ends in
 * UnloadPluginPackage, which clears what the package left registered before its code is freed. The
 * exports report failure as a UTF-8 text and success as null, and the loading code turns such a
 * text into an Exception.
 */
#include "core/plugins/PluginPackage.h"
#include "core/plugins/PluginsLog.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/base/StringList.h"
#include "core/object/ClassRegistry.h"
#include "core/plugins/PluginExports.h"

#include <QLoggingCategory>

namespace lumivox {

namespace {

void raiseOnFailure(TPluginExportResult result)
{
    if (result) throw Exception(QString::fromUtf8(result));
}

// Removes the plug-in classes whose code lies in module, from the last
// to the first (their instances are freed with them).
void unregisterModuleClasses(TPlugins *plugins, ModuleHandle module)
{
    // Module 0 stands for no module here, so it must not match entries.
    if (!plugins || module == 0) return;
    // Counting down keeps the indexes still to be visited valid while entries drop out: removing
    // index 2 of three leaves 0 and 1 in place.
    for (int i = plugins->Count(); i-- > 0;) {
        TPluginListItem *item = plugins->Items(i);
        if (item && item->PluginClass->module() == module) plugins->Unregister(*item->PluginClass);
    }
}

} // namespace

TPluginPackageRegistrar::~TPluginPackageRegistrar() = default;

platform::SharedObject LoadPluginPackage(const QString &fileName)
{
    QString error;
    platform::SharedObject package = platform::LoadSharedObject(fileName, error);
    if (!package.loaded())
        throw Exception(CoreStrings::PackageCannotLoad.arg(fileName, error));
    auto init = reinterpret_cast<TInitializePackageExport>(
        platform::SharedObjectSymbol(package, ExportInitializePackage));
    // The initialisation export is optional; a package without it counts as initialised.
    const TPluginExportResult failure = init ? init() : nullptr;
    if (failure) {
        // The text may lie in the package's own memory, so it is copied before the package is
        // freed.
        const QString message = QString::fromUtf8(failure);
        UnloadPluginPackage(package, nullptr);
        throw Exception(message);
    }
    return package;
}

void UnloadPluginPackage(platform::SharedObject &package, TPlugins *plugins)
{
    if (!package.loaded()) return;
    // A failing finalisation is only logged, because the registrations must be removed and the
    // module freed in either case.
    if (auto finalize = reinterpret_cast<TFinalizePackageExport>(
            platform::SharedObjectSymbol(package, ExportFinalizePackage))) {
        if (const TPluginExportResult failure = finalize())
            qCWarning(lcPlugins) << "FinalizePackage:" << QString::fromUtf8(failure);
    }
    const ModuleHandle module = package.base;
    unregisterModuleClasses(plugins, module);
    // The program-wide list is cleared too when the caller passed another list or null, as the
    // failed initialisation above does.
    if (plugins != Plugins()) unregisterModuleClasses(Plugins(), module);
    UnRegisterModuleClasses(module);
    platform::FreeSharedObject(package);
}

platform::SharedObject RegisterPackagePlugins(const QString &fileName, TPlugins *plugins, QString &errorText)
{
    errorText.clear();
    platform::SharedObject package;
    try {
        package = LoadPluginPackage(fileName);
    } catch (const std::exception &e) {
        errorText = QString::fromUtf8(e.what());
        return {};
    }
    bool failed = false;
    try {
        // Stays empty when the package lacks the export; then no registrar runs and the package is
        // still returned as loaded.
        QString names;
        if (auto classNames = reinterpret_cast<TRegisterPluginsClassnameExport>(
                platform::SharedObjectSymbol(package, ExportRegisterPluginsClassname)))
            raiseOnFailure(classNames(&names));
        TStringList list;
        list.SetText(names);
        for (int i = 0; i < list.Count(); ++i) {
            const QString name = list.Get(i).trimmed();
            if (name.isEmpty()) continue;
            const MetaClass *cls = GetClass(name);
            if (!cls) throw Exception(CoreStrings::ClassNotFound.arg(name));
            // The registrar is freed at the end of each pass, also when an exception leaves the
            // loop, so its destructor runs while the package's code is still present.
            OwnedPtr<TObject> object(cls->newInstance());
            auto *registrar = dynamic_cast<TPluginPackageRegistrar *>(object.get());
            if (!registrar) throw Exception(CoreStrings::NotARegistrarClass.arg(name));
            registrar->RegisterPlugins(plugins);
        }
    } catch (const std::exception &e) {
        // The package reports no text here; the log keeps the reason.
        qCWarning(lcPlugins) << fileName << QString::fromUtf8(e.what());
        failed = true;
    } catch (...) {
        qCWarning(lcPlugins) << fileName << "failed with an unknown exception";
        failed = true;
    }
    // Unloaded only once the handler is left: the exception object may
    // belong to the package's code.
    if (failed) UnloadPluginPackage(package, plugins);
    return package;
}

} // namespace lumivox
