// The recording plug-in library: it receives the program's factories,
// queues a start-up callback that registers its service under its own
// module handle, and logs every call it receives (TestPluginService.h).
// Built twice, as version 1 and 2, for the tests of reloading.
#include "TestPluginService.h"

#include "core/base/Exception.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/plugins/PluginExports.h"

#include <cstdlib>
#include <string>

#ifndef LUMIVOX_TEST_PLUGIN_VERSION
#define LUMIVOX_TEST_PLUGIN_VERSION 1
#endif

using namespace lumivox;
using lumivox::test::ITestPluginService;
using lumivox::test::LogPluginCall;

namespace {

#if LUMIVOX_TEST_PLUGIN_VERSION == 2
// Version 2 is a larger file, so that its replacement shows in the size too.
__attribute__((used)) const char padding[8192] = "version 2";
#endif

class TTestPluginService : public Implements<TInterfaceImp, ITestPluginService> {
public:
    int Version() override { return LUMIVOX_TEST_PLUGIN_VERSION; }
};

bool registered()
{
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    const Ref<IPluginInterfaceFactoryEx> pf = query<IPluginInterfaceFactoryEx>(GetPluginInterfaceFactory());
    const ModuleHandle self = thisModuleHandle();
    return f && f->TryGetFromModule(ITestPluginService::iid, self) && pf
           && pf->GetModuleSingletons(ITestPluginService::iid, self)->Count() > 0;
}

void registerServices()
{
    LogPluginCall("AfterInitialization");
    const ModuleHandle self = thisModuleHandle();
    GetInterfaceFactory()->RegisterCreator(ITestPluginService::iid, make<TCreatorOf<TTestPluginService>>(), self);
    GetPluginInterfaceFactory()->RegisterSingleton(ITestPluginService::iid, make<TTestPluginService>(), self);
    // Asked to, the callback fails once it has registered everything.
    if (std::getenv("LUMIVOX_TEST_PLUGIN_FAIL_AFTER_INIT"))
        throw Exception(QStringLiteral("Der Start-Rückruf der Testerweiterung schlägt fehl."));
}

} // namespace

LV_PLUGIN_EXPORT TPluginExportResult SetInterfaceFactory(IInterfaceFactory *factory) noexcept
{
    return GuardedExport([&] {
        if (!factory) LogPluginCall(registered() ? "SetInterfaceFactory nil, still registered" : "SetInterfaceFactory nil");
        lumivox::SetInterfaceFactory(Ref<IInterfaceFactory>(factory));
        if (factory) LogPluginCall("SetInterfaceFactory");
    });
}

LV_PLUGIN_EXPORT TPluginExportResult SetPluginFactory(IPluginInterfaceFactory *factory) noexcept
{
    return GuardedExport([&] {
        lumivox::SetPluginFactory(Ref<IPluginInterfaceFactory>(factory));
        LogPluginCall(factory ? "SetPluginFactory" : "SetPluginFactory nil");
    });
}

LV_PLUGIN_EXPORT TPluginExportResult SetLanguage(std::int32_t languageId) noexcept
{
    return GuardedExport([&] { LogPluginCall(("SetLanguage " + std::to_string(languageId)).c_str()); });
}

LV_PLUGIN_EXPORT TPluginExportResult GetAfterInitialization(IAfterInitialization **list) noexcept
{
    return GuardedExport([&] {
        LogPluginCall("GetAfterInitialization");
        Ref<IAfterInitialization> own = lumivox::GetAfterInitialization();
        own->Add(&registerServices);
        *list = own.detach();
    });
}

LV_PLUGIN_EXPORT TPluginExportResult ProcessCommandLine() noexcept
{
    return GuardedExport([] { LogPluginCall("ProcessCommandLine"); });
}

LV_PLUGIN_EXPORT TPluginExportResult DeinitPlugin() noexcept
{
    return GuardedExport([] {
        LogPluginCall(registered() ? "DeinitPlugin, still registered" : "DeinitPlugin");
        ClearAfterInitialization();
    });
}

// For the factory tests, which drive the library by hand.
LV_PLUGIN_EXPORT ModuleHandle RegisterTestServices() noexcept
{
    const ModuleHandle self = thisModuleHandle();
    GetInterfaceFactory()->RegisterCreator(ITestPluginService::iid, make<TCreatorOf<TTestPluginService>>(), self);
    GetPluginInterfaceFactory()->RegisterSingleton(ITestPluginService::iid, make<TTestPluginService>(), self);
    return self;
}
