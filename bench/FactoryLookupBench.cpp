/*
 * Times two lookups of the interface factories: fetching the last of 60 registered singletons, and
 * having four creators of one interface build their instances. Each benchmark fills its own
 * factory before the timed loop, so registration is not measured. Generated GUIDs, with a service
 * that answers to the GUID it was given, take the place of 60 distinct interfaces.
 */
#include "core/object/InterfaceFactoryImp.h"

#include <benchmark/benchmark.h>

using namespace lumivox;

namespace {

struct IBenchService : IInterface {
    static constexpr Guid iid = "{C0000000-0000-0000-0000-000000000000}"_guid;
};
class TBenchService : public Implements<TInterfaceImp, IBenchService> {};

Guid nthGuid(int n)
{
    Guid g = IBenchService::iid;
    // Only the first field changes, so nthGuid(59) begins with C000003B.
    g.data1 += std::uint32_t(n);
    return g;
}

// Answers for whatever GUID it was registered under.
class TAnyService : public TInterfaceImp {
public:
    explicit TAnyService(Guid iid) : iid_(iid) {}
    HResult queryInterface(const Guid &iid, void **obj) override
    {
        if (iid == iid_) {
            *obj = identity();
            // The caller gets its own counted reference along with the pointer.
            addRef();
            return S_OK;
        }
        return TInterfaceImp::queryInterface(iid, obj);
    }

private:
    Guid iid_;
};

void BM_GetAsFromModule_LastOf60(benchmark::State &state)
{
    Ref<IInterfaceFactory> f = make<TInterfaceFactory>();
    const ModuleHandle module = thisModuleHandle();
    for (int i = 0; i < 60; ++i) f->RegisterSingleton(nthGuid(i), make<TAnyService>(nthGuid(i)), module);
    const Guid last = nthGuid(59);
    for (auto _ : state) {
        // Dropped at the end of each turn, so releasing the reference is timed too.
        Ref<IInterface> obj;
        f->GetAsFromModule(last, obj.put(), module);
        benchmark::DoNotOptimize(obj.get());
    }
}
BENCHMARK(BM_GetAsFromModule_LastOf60);

void BM_CreatedInstances_4Creators(benchmark::State &state)
{
    Ref<IPluginInterfaceFactory> f = make<TPluginInterfaceFactory>();
    // Creators 0 and 2 go under handle 0x5000, 1 and 3 under this module, all for the same
    // interface.
    for (int i = 0; i < 4; ++i)
        f->RegisterCreator(IBenchService::iid, make<TCreatorOf<TBenchService>>(), nullptr,
                           i % 2 ? thisModuleHandle() : 0x5000);
    for (auto _ : state) {
        Ref<IInterfaceList> list = f->GetCreatedInstances(IBenchService::iid);
        benchmark::DoNotOptimize(list.get());
    }
}
BENCHMARK(BM_CreatedInstances_4Creators);

} // namespace
