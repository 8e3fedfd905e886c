// A plug-in library that refuses to start: it registers in both factories
// and then fails in SetInterfaceFactory. It logs the calls it receives
// (TestPluginService.h).
#include "TestPluginService.h"

#include "core/base/Exception.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/plugins/PluginExports.h"

using namespace lumivox;
using lumivox::test::LogPluginCall;

namespace {

// The iid is the key under which SetInterfaceFactory registers the creator for this service.
struct IFailingPluginService : IInterface {
    static constexpr Guid iid = "{3F0C2A61-8B14-4E7D-9C55-6A1E0B7D2F10}"_guid;
};

class TFailingPluginService : public Implements<TInterfaceImp, IFailingPluginService> {};

} // namespace

LV_PLUGIN_EXPORT TPluginExportResult SetInterfaceFactory(IInterfaceFactory *factory) noexcept
{
    return GuardedExport([&] {
        // Storing comes before the null test, so a null call also replaces the library's
        // reference; it then logs "nil" and returns without registering or throwing.
        lumivox::SetInterfaceFactory(Ref<IInterfaceFactory>(factory));
        if (!factory) {
            LogPluginCall("SetInterfaceFactory nil");
            return;
        }
        LogPluginCall("SetInterfaceFactory");
        const ModuleHandle self = thisModuleHandle();
        // The creator is registered under this module's handle before the throw, so the failed
        // start leaves an entry behind that no code here takes back.
        factory->RegisterCreator(IFailingPluginService::iid, make<TCreatorOf<TFailingPluginService>>(), self);
        // Thrown within the GuardedExport callback, because an exception leaving the noexcept
        // export itself would terminate the process.
        throw Exception(QStringLiteral("Die Testerweiterung startet absichtlich nicht."));
    });
}

LV_PLUGIN_EXPORT TPluginExportResult SetPluginFactory(IPluginInterfaceFactory *factory) noexcept
{
    return GuardedExport([&] {
        lumivox::SetPluginFactory(Ref<IPluginInterfaceFactory>(factory));
        LogPluginCall(factory ? "SetPluginFactory" : "SetPluginFactory nil");
    });
}

LV_PLUGIN_EXPORT TPluginExportResult DeinitPlugin() noexcept
{
    // Only logs the call; the creator and the stored factories are left as they are.
    return GuardedExport([] { LogPluginCall("DeinitPlugin"); });
}
