/*
 * Tests the two interface factories, which map a GUID and a module handle to either a creator or a
 * singleton. Small named services make it visible which registration answered a lookup, and a
 * counter of living services shows whether refused, dropped or unregistered objects were released.
 * Most tests use fresh factories held by the fixture with made-up module handles; the last two go
 * through the program-wide factories, and the final one loads a real library. Registration order
 * matters throughout, because it decides which entry answers first.
 */
#include "core/object/InterfaceFactoryImp.h"
#include "support/TestSupport.h"

#include <dlfcn.h>
#include <vector>

using namespace lumivox;

namespace {

struct IService : IInterface {
    static constexpr Guid iid = "{A0000000-0000-0000-0000-000000000001}"_guid;
    virtual QString name() = 0;
};
struct IUnrelated : IInterface {
    static constexpr Guid iid = "{A0000000-0000-0000-0000-000000000002}"_guid;
};

// Counts living TService objects, including the derived TIdentService. Nothing sets it back to
// zero, so an object that outlives its test would shift the counts of later tests in the same
// process.
int servicesAlive = 0;

class TService : public Implements<TInterfaceImp, IService> {
public:
    explicit TService(QString name) : name_(std::move(name)) { ++servicesAlive; }
    ~TService() override { --servicesAlive; }
    QString name() override { return name_; }

private:
    QString name_;
};

// A service that reports the identity of its implementation.
class TIdentService : public Implements<TService, IInterfaceIdent> {
public:
    TIdentService(QString name, Guid ident) : Implements(std::move(name)), ident_(ident) {}
    Guid GetIdent() override { return ident_; }

private:
    Guid ident_;
};

// Makes a new service on each call, with an identity only if a non-null GUID was given. The
// optional flag is written by the destructor, so the bool it points to must outlive the creator.
class TServiceCreator : public Implements<TInterfaceImp, ICreator> {
public:
    TServiceCreator(QString name, Guid ident = {}, bool *destroyed = nullptr)
        : name_(std::move(name)), ident_(ident), destroyed_(destroyed) {}
    ~TServiceCreator() override { if (destroyed_) *destroyed_ = true; }
    Ref<IInterface> CreateInstance() override
    {
        if (ident_.isNull()) return make<TService>(name_);
        return make<TIdentService>(name_, ident_);
    }

private:
    QString name_;
    Guid ident_;
    bool *destroyed_;
};

// The handles are plain numbers with no library behind them; the factories in these tests only
// need them to tell registrations apart.
const ModuleHandle X = 0x5000; // a plug-in library
const ModuleHandle Y = 0x6000;

QString nameOf(const Ref<IInterface> &obj) { return as<IService>(obj)->name(); }

// Keeps the order of the list, so comparing the result checks the order of the candidates as well
// as their presence.
QStringList namesOf(const Ref<IInterfaceList> &list)
{
    QStringList names;
    for (int i = 0; i < list->Count(); ++i) names << nameOf(list->Get(i));
    return names;
}

class InterfaceFactoryTest : public test::CoreFixture {
protected:
    // Both factories are created anew for each test and are separate from the program-wide ones
    // that GetInterfaceFactory and GetPluginInterfaceFactory return.
    Ref<IInterfaceFactory> f = make<TInterfaceFactory>();
    Ref<IPluginInterfaceFactoryEx> pf = make<TPluginInterfaceFactory>();
    const ModuleHandle program = thisModuleHandle();
};

} // namespace

TEST_F(InterfaceFactoryTest, RegistrationRules)
{
    bool destroyed = false;
    EXPECT_TRUE(f->RegisterCreator(IService::iid, make<TServiceCreator>("A"), X));
    // Same GUID, same module: refused, the offered creator dies with its last reference.
    TServiceCreator *offered = create<TServiceCreator>("B", Guid{}, &destroyed);
    // The temporary Ref holds the only reference outside the factory. It ends with this statement,
    // so a refused creator is already destroyed when the flag is read on the next line.
    EXPECT_FALSE(f->RegisterCreator(IService::iid, Ref<ICreator>(offered), X));
    EXPECT_TRUE(destroyed);
    // Module 0 while any module has the GUID: refused.
    EXPECT_FALSE(f->RegisterSingleton(IService::iid, make<TService>("C"), 0));
    // Another module: accepted, but plain lookups keep the older registration.
    EXPECT_TRUE(f->RegisterSingleton(IService::iid, make<TService>("D"), Y));
    EXPECT_EQ(nameOf(f->Get(IService::iid)), "A");
    // Module 0 registers freely while nothing has the GUID.
    EXPECT_TRUE(f->RegisterCreator(IUnrelated::iid, make<TServiceCreator>("E"), 0));
    // The refused C is gone, and the service that creator A made for the name check died with its
    // temporary reference. Registering creator E makes no service.
    EXPECT_EQ(servicesAlive, 1); // only the singleton D
}

TEST_F(InterfaceFactoryTest, LookupsAndTheFactoryException)
{
    f->RegisterCreator(IService::iid, make<TServiceCreator>("creator"), X);
    f->RegisterSingleton(IService::iid, make<TService>("single"), Y);

    // Creators make a new object each time, singletons hand out the same one.
    EXPECT_NE(f->Get(IService::iid), f->Get(IService::iid));
    // Y registered a singleton, so both calls return the same object although X's creator is
    // older.
    EXPECT_EQ(f->GetFromModule(IService::iid, Y), f->GetFromModule(IService::iid, Y));
    EXPECT_EQ(nameOf(f->GetFromModule(IService::iid, Y)), "single");
    // A module that never registered falls back to the first registration.
    EXPECT_EQ(nameOf(f->GetFromModule(IService::iid, 0x7000)), "creator");
    // Module 0 is a literal module here: nothing registered with 0, so the first.
    EXPECT_EQ(nameOf(f->TryGetFromModule(IService::iid, 0)), "creator");

    Ref<IService> typed;
    f->GetAsFromModule(IService::iid, typed.put(), Y);
    EXPECT_EQ(typed->name(), "single");

    const Guid missing = "{DEADBEEF-0000-4000-8000-00000000abcd}"_guid;
    try {
        f->Get(missing);
        FAIL();
    } catch (const Exception &e) {
        // The message prints the GUID in upper case, although the literal above ends in lower-case
        // abcd.
        EXPECT_EQ(e.message(), "Interface konnte nicht erstellt werden. ({DEADBEEF-0000-4000-8000-00000000ABCD})");
    }
    EXPECT_THROW(f->GetFromModule(missing, X), Exception);
    EXPECT_FALSE(f->TryGet(missing));
    // Starts as a non-null dummy that is never dereferenced, so the null check below proves that a
    // failed lookup clears the output.
    void *obj = reinterpret_cast<void *>(1);
    EXPECT_FALSE(f->TryGetAs(missing, &obj));
    EXPECT_EQ(obj, nullptr);

    // The object exists but refuses the interface asked for.
    f->RegisterSingleton(IUnrelated::iid, make<TService>("wrong"), X);
    // TService does not implement IUnrelated, so the lookup by GUID succeeds and the query for the
    // interface fails. The plain variant throws; the Try variant returns false and leaves null.
    EXPECT_THROW(f->GetAs(IUnrelated::iid, &obj), Exception);
    EXPECT_FALSE(f->TryGetAsFromModule(IUnrelated::iid, &obj, X));
    EXPECT_EQ(obj, nullptr);
}

TEST_F(InterfaceFactoryTest, ModuleZeroPrefersItsOwnRegistration)
{
    // Module 0 has to come first: once X held the GUID, a registration with 0 would be refused, as
    // RegistrationRules shows.
    f->RegisterSingleton(IService::iid, make<TService>("none"), 0);
    EXPECT_TRUE(f->RegisterSingleton(IService::iid, make<TService>("x"), X));
    EXPECT_EQ(nameOf(f->GetFromModule(IService::iid, 0)), "none");
    EXPECT_EQ(nameOf(f->GetFromModule(IService::iid, X)), "x");
}

TEST_F(InterfaceFactoryTest, UnregisterRules)
{
    f->RegisterSingleton(IService::iid, make<TService>("first"), X);
    f->RegisterSingleton(IService::iid, make<TService>("second"), Y);
    f->RegisterSingleton(IUnrelated::iid, make<TService>("other"), X);
    // Removes just the oldest registration of the GUID, the one from X; the one from Y then
    // answers plain lookups.
    f->Unregister(IService::iid);
    EXPECT_EQ(nameOf(f->Get(IService::iid)), "second");
    // Only X's remaining entry, the IUnrelated one, goes. The IService entry still there belongs
    // to Y.
    f->UnregisterModule(X);
    EXPECT_FALSE(f->TryGet(IUnrelated::iid));
    EXPECT_TRUE(f->TryGet(IService::iid));
    f->RegisterSingleton(IUnrelated::iid, make<TService>("again"), X);
    // Here 0 stands for every module, whereas in the lookups of the plain factory it is matched as
    // a module of its own.
    f->UnregisterModule(0); // all
    EXPECT_FALSE(f->TryGet(IService::iid));
    EXPECT_FALSE(f->TryGet(IUnrelated::iid));
    EXPECT_EQ(servicesAlive, 0);
}

TEST_F(InterfaceFactoryTest, PluginCandidateOrders)
{
    const Guid ident = "{B0000000-0000-0000-0000-0000000000DD}"_guid;
    // The order of registration sets up the results below. Program entries go to the front, newest
    // first, and library entries go to the end: A, then A B, then C A B, then C A B D. Singletons
    // are listed separately.
    pf->RegisterCreator(IService::iid, make<TServiceCreator>("A"), nullptr, program);
    pf->RegisterCreator(IService::iid, make<TServiceCreator>("B"), nullptr, X);
    pf->RegisterCreator(IService::iid, make<TServiceCreator>("C"), nullptr, program);
    pf->RegisterCreator(IService::iid, make<TServiceCreator>("D", ident), nullptr, X);
    pf->RegisterSingleton(IService::iid, make<TService>("S"), X);

    EXPECT_EQ(namesOf(pf->GetCreatedInstances(IService::iid)), QStringList({"C", "A", "B", "D"}));
    EXPECT_EQ(namesOf(pf->GetModuleCreatedInstances(IService::iid, X)), QStringList({"B", "D"}));
    EXPECT_EQ(namesOf(pf->GetModuleCreatedInstances(IService::iid, program)), QStringList({"C", "A"}));
    EXPECT_EQ(namesOf(pf->GetModuleCreatedInstances(IService::iid, 0)), QStringList({"C", "A", "B", "D"}));
    // With X preferred, the result is the plain order C, A, B, D read backwards, so the newest
    // entry of the module leads.
    EXPECT_EQ(namesOf(pf->GetCreatedInstancesPreferModule(IService::iid, X)), QStringList({"D", "B", "A", "C"}));
    EXPECT_EQ(namesOf(pf->GetSingletons(IService::iid)), QStringList({"S"}));
    EXPECT_EQ(namesOf(pf->GetModuleSingletons(IService::iid, program)), QStringList());

    // A program creator reporting D's identity is shadowed by the module's D.
    pf->RegisterCreator(IService::iid, make<TServiceCreator>("E", ident), nullptr, program);
    EXPECT_EQ(namesOf(pf->GetCreatedInstancesPreferModule(IService::iid, X)), QStringList({"D", "B", "A", "C"}));
    EXPECT_EQ(servicesAlive, 1); // the dropped E and every list are gone

    // Both interfaces are answered by one object.
    EXPECT_TRUE(query<IPluginInterfaceFactory>(pf));
    pf->UnregisterModule(X);
    // With X gone, its D no longer shadows E. E was registered last by the program and therefore
    // comes first.
    EXPECT_EQ(namesOf(pf->GetCreatedInstances(IService::iid)), QStringList({"E", "C", "A"}));
}

TEST_F(InterfaceFactoryTest, UnitsInstallTheHoldersAndTypedLookups)
{
    ASSERT_TRUE(InterfaceFactoryAssigned());
    GetInterfaceFactory()->RegisterCreator(IService::iid, make<TServiceCreator>("typed"), thisModuleHandle());
    // The typed lookups are given no GUID; it comes from the iid constant of the interface type.
    EXPECT_EQ(getInterface<IService>()->name(), "typed");
    EXPECT_FALSE(tryGetInterface<IUnrelated>());
    EXPECT_THROW(getInterface<IUnrelated>(), Exception);
}

TEST_F(InterfaceFactoryTest, PluginLibraryRegistersUnderItsOwnModule)
{
    // RTLD_NOW resolves the library's symbols at once, so a missing one fails here and not in a
    // later call. RTLD_LOCAL keeps its symbols out of global lookup; the entry points are fetched
    // from the handle.
    void *lib = dlopen(LUMIVOX_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using SetFactory = const char *(*)(IInterfaceFactory *);
    using SetPlugin = const char *(*)(IPluginInterfaceFactory *);
    using Register = ModuleHandle (*)();
    auto setFactory = reinterpret_cast<SetFactory>(dlsym(lib, "SetInterfaceFactory"));
    auto setPlugin = reinterpret_cast<SetPlugin>(dlsym(lib, "SetPluginFactory"));
    auto registerServices = reinterpret_cast<Register>(dlsym(lib, "RegisterTestServices"));
    ASSERT_TRUE(setFactory && setPlugin && registerServices);

    Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    Ref<IPluginInterfaceFactory> plugins = GetPluginInterfaceFactory();
    factory->RegisterSingleton(IService::iid, make<TService>("mine"), thisModuleHandle());
    // Hands the program's own factories to the library as raw pointers. This must precede
    // registerServices, while the Refs above keep both factories alive.
    setFactory(factory.get());
    setPlugin(plugins.get());
    const ModuleHandle lib1 = registerServices();
    EXPECT_NE(lib1, 0u);
    EXPECT_NE(lib1, thisModuleHandle());

    const Guid pluginService = "{7C1D0B52-3E0F-4C49-9B5A-0D2F7A9E1C01}"_guid;
    EXPECT_TRUE(factory->TryGetFromModule(pluginService, lib1));
    auto ex = as<IPluginInterfaceFactoryEx>(plugins);
    // The count is the stricter check: a lookup by module may fall back to another module's entry,
    // but this list holds only those of lib1.
    EXPECT_EQ(ex->GetModuleSingletons(pluginService, lib1)->Count(), 1);
    // The program registers the same GUID after the library did.
    EXPECT_TRUE(factory->RegisterSingleton(pluginService, make<TService>("program's"), thisModuleHandle()));
    plugins->RegisterSingleton(pluginService, make<TService>("program's"), thisModuleHandle());
    // The plain lookup still yields the library's older singleton, the module lookup the program's
    // own, so the two must differ.
    EXPECT_NE(factory->Get(pluginService), factory->GetFromModule(pluginService, thisModuleHandle()));

    // Unloading: the program removes exactly the library's registrations.
    factory->UnregisterModule(lib1);
    plugins->UnregisterModule(lib1);
    EXPECT_EQ(nameOf(factory->Get(pluginService)), "program's");
    EXPECT_EQ(namesOf(plugins->GetSingletons(pluginService)), QStringList({"program's"}));
    EXPECT_EQ(nameOf(factory->Get(IService::iid)), "mine");
    // Everything that leads into the library has to be gone before dlclose: its registrations
    // above, then its factory pointers. Releasing one of its objects later would run code that is
    // no longer mapped.
    setFactory(nullptr);
    setPlugin(nullptr);
    dlclose(lib);
}
