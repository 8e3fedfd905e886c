// A plug-in package: it shares the program's core (no copy of it is linked
// in) and registers plug-in classes through registrar classes that the
// program finds by name. The environment steers it:
// LUMIVOX_TEST_PACKAGE_REGISTRARS replaces the names it reports (CR LF
// separated), LUMIVOX_TEST_PACKAGE_INIT_FAILS makes its initialisation fail.
#include "TestPluginService.h"

#include "core/base/Exception.h"
#include "core/object/ClassRegistry.h"
#include "core/plugins/PluginExports.h"
#include "core/plugins/PluginPackage.h"

#include <cstdlib>
#include <array>

using namespace lumivox;
using lumivox::test::LogPluginCall;

namespace {

class TTestPackagePluginA : public TPlugin {
    LV_CLASS(TTestPackagePluginA, TPlugin)
public:
    static QString Caption() { return QStringLiteral("Paket-Plug-in A"); }
};

class TTestPackagePluginB : public TTestPackagePluginA {
    LV_CLASS(TTestPackagePluginB, TTestPackagePluginA)
public:
    static QString Caption() { return QStringLiteral("Paket-Plug-in B"); }
};

class TTestPackagePluginC : public TPlugin {
    LV_CLASS(TTestPackagePluginC, TPlugin)
};

class TTestPackageRegistrar : public TPluginPackageRegistrar {
    LV_CLASS(TTestPackageRegistrar, TPluginPackageRegistrar)
public:
    void RegisterPlugins(TPlugins *plugins) override
    {
        LogPluginCall("TTestPackageRegistrar");
        plugins->Register(TTestPackagePluginA::staticClass());
        plugins->Register(TTestPackagePluginB::staticClass());
    }
};

// Registers a class, then fails.
class TFailingPackageRegistrar : public TPluginPackageRegistrar {
    LV_CLASS(TFailingPackageRegistrar, TPluginPackageRegistrar)
public:
    void RegisterPlugins(TPlugins *plugins) override
    {
        LogPluginCall("TFailingPackageRegistrar");
        plugins->Register(TTestPackagePluginC::staticClass());
        throw Exception(QStringLiteral("Der Registrierer des Testpakets schlägt fehl."));
    }
};

// Found by name, but no registrar.
class TTestPackageNoRegistrar : public TObject {
    LV_CLASS(TTestPackageNoRegistrar, TObject)
};

std::array<const MetaClass *, 3> registrars()
{
    return {&TTestPackageRegistrar::staticClass(), &TFailingPackageRegistrar::staticClass(),
            &TTestPackageNoRegistrar::staticClass()};
}

} // namespace

LV_PLUGIN_EXPORT TPluginExportResult InitializePackage() noexcept
{
    return GuardedExport([] {
        LogPluginCall("InitializePackage");
        if (std::getenv("LUMIVOX_TEST_PACKAGE_INIT_FAILS"))
            throw Exception(QStringLiteral("Das Testpaket startet absichtlich nicht."));
        for (const MetaClass *cls : registrars()) RegisterClass(*cls);
    });
}

LV_PLUGIN_EXPORT TPluginExportResult FinalizePackage() noexcept
{
    return GuardedExport([] {
        LogPluginCall("FinalizePackage");
        for (const MetaClass *cls : registrars()) UnRegisterClass(*cls);
    });
}

LV_PLUGIN_EXPORT TPluginExportResult RegisterPluginsClassname(QString *classNames) noexcept
{
    return GuardedExport([&] {
        const char *names = std::getenv("LUMIVOX_TEST_PACKAGE_REGISTRARS");
        *classNames = names ? QString::fromUtf8(names) : QStringLiteral("TTestPackageRegistrar\r\n");
    });
}
