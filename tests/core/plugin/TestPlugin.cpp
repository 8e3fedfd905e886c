// A plug-in library for the tests: it receives the program's factories and
// registers a creator and a singleton under its own module handle.
#include "core/object/InterfaceFactoryInt.h"

using lumivox::operator""_guid;

namespace {

struct ITestPluginService : lumivox::IInterface {
    static constexpr lumivox::Guid iid = "{7C1D0B52-3E0F-4C49-9B5A-0D2F7A9E1C01}"_guid;
};

class TTestPluginService : public lumivox::Implements<lumivox::TInterfaceImp, ITestPluginService> {};

} // namespace

extern "C" {

__attribute__((visibility("default"))) void SetInterfaceFactory(lumivox::IInterfaceFactory *factory)
{
    lumivox::SetInterfaceFactory(lumivox::Ref<lumivox::IInterfaceFactory>(factory));
}

__attribute__((visibility("default"))) void SetPluginFactory(lumivox::IPluginInterfaceFactory *factory)
{
    lumivox::SetPluginFactory(lumivox::Ref<lumivox::IPluginInterfaceFactory>(factory));
}

__attribute__((visibility("default"))) lumivox::ModuleHandle RegisterTestServices()
{
    const lumivox::ModuleHandle self = lumivox::thisModuleHandle();
    lumivox::GetInterfaceFactory()->RegisterCreator(ITestPluginService::iid,
                                                    lumivox::make<lumivox::TCreatorOf<TTestPluginService>>(), self);
    lumivox::GetPluginInterfaceFactory()->RegisterSingleton(ITestPluginService::iid,
                                                            lumivox::make<TTestPluginService>(), self);
    return self;
}
}
