#pragma once

#include "core/object/Plugin.h"
#include "platform/SharedObject.h"

namespace lumivox {

// The base of the registrar classes of a plug-in package. A package names
// its registrars in its export "RegisterPluginsClassname"; the program
// finds each by class name in the class registry, creates it with its
// plain constructor, lets it register the package's plug-in classes and
// frees it.
class LV_EXPORT TPluginPackageRegistrar : public TObject {
    LV_CLASS(TPluginPackageRegistrar, TObject)
public:
    ~TPluginPackageRegistrar() override;
    virtual void RegisterPlugins(TPlugins *plugins) = 0;
};

// Loads a package and runs its initialisation. A package that cannot be
// loaded raises "Package %s kann nicht geladen werden.\r\n%s" with the
// system's message; when its initialisation fails, the package is freed
// again and the failure passes on.
platform::SharedObject LoadPluginPackage(const QString &fileName);
// Finalises and frees a package. Whatever it left registered (plug-in
// classes in plugins, classes in the class registry) is removed first, so
// that nothing points into the unloaded code.
void UnloadPluginPackage(platform::SharedObject &package, TPlugins *plugins);

// Loads a package and runs its registrars with plugins. Answers the loaded
// package, or nothing: when it cannot be loaded (errorText says why), and
// when a registrar cannot be found or fails (errorText stays empty); in the
// latter case the package is unloaded again and none of its classes stays
// registered.
platform::SharedObject RegisterPackagePlugins(const QString &fileName, TPlugins *plugins, QString &errorText);

} // namespace lumivox
