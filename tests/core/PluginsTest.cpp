/*
 * Checks the plug-in registry: registration under unique class names, instances made on request,
 * sub-registries picked by base class, sorting, and removal. A registry owns the instances its
 * items hand out and also enters its classes in the global lookup behind GetClass, so
 * unregistering a class or freeing the registry undoes both. Further tests cover class-level
 * defaults of menu plug-ins, the shared object list with its module filter, and the refusal to
 * remove a plug-in whose instance is still referenced.
 */
#include "core/object/ClassRegistry.h"
#include "core/object/InterfacedPlugin.h"
#include "core/object/MenuItemPlugin.h"
#include "core/object/ObjectPlugins.h"
#include "support/TestSupport.h"

using namespace lumivox;

namespace {

class TEffect : public TPlugin {
    LV_CLASS(TEffect, TPlugin)
public:
    // Static, because the registry asks the class and not an instance: captions() reaches it
    // through PluginClass without creating a plug-in.
    static QString Caption() { return "Beta"; }
};
class TFade : public TEffect {
    LV_CLASS(TFade, TEffect)
public:
    static QString Caption() { return "alpha"; }
    ~TFade() override { ++freed; }
    static inline int freed = 0;
};
class TWipe : public TEffect {
    LV_CLASS(TWipe, TEffect)
public:
    static QString Caption() { return "gamma"; }
};
namespace other {
// Another class that happens to share a class name.
class TFade : public TPlugin {
    // Registers under the same name as the TFade above although it is a different type and not a
    // TEffect.
    LV_CLASS(TFade, TPlugin)
};
} // namespace other
class TUnused : public TPlugin {
    LV_CLASS(TUnused, TPlugin)
};

class TPrintCommand : public TMenuItemPlugin {
    LV_CLASS(TPrintCommand, TMenuItemPlugin)
public:
    static QString Caption() { return "Drucken"; }
    static QString GlyphSmallResourceName() { return "PRINT16"; }
};

// Returns the captions in registry order, so a test can compare the result of a sort with a plain
// list.
QStringList captions(const TPlugins &p)
{
    QStringList c;
    for (int i = 0; i < p.Count(); ++i) c << p.Items(i)->PluginClass->Caption();
    return c;
}

} // namespace

TEST(Plugins, NameRulesAndSubRegistries)
{
    TPlugins *plugins = create<TPlugins>();
    plugins->Register(TEffect::staticClass());
    plugins->Register(TFade::staticClass());
    plugins->Register(TWipe::staticClass());
    plugins->Register(other::TFade::staticClass()); // name taken: ignored
    EXPECT_EQ(plugins->Count(), 3);
    // True although this class was turned away: the check goes by class name, and that name is
    // present.
    EXPECT_TRUE(plugins->Contains(other::TFade::staticClass()));
    EXPECT_EQ(plugins->FindByName("tfade"), &TFade::staticClass());
    EXPECT_EQ(plugins->FindByName("TNothing"), nullptr);
    // The global lookup ignores case just as FindByName does, and it yields the class that was
    // registered first.
    EXPECT_EQ(GetClass("TFADE"), &TFade::staticClass());

    TPluginListItem *item = plugins->FindItem("TFade");
    ASSERT_TRUE(item);
    TPlugin *instance = item->GetInstance();
    // The first call creates the instance; later calls return the same one, which belongs to the
    // registry.
    EXPECT_EQ(item->GetInstance(), instance);
    EXPECT_EQ(instance->className(), "TFade");

    plugins->Sort();
    // The default sort goes by caption and ignores case. A plain character comparison would put
    // "Beta" before "alpha".
    EXPECT_EQ(captions(*plugins), QStringList({"alpha", "Beta", "gamma"}));

    // No match gives null, not an empty registry, so callers have to test the result before use.
    EXPECT_EQ(plugins->GetPlugins(TUnused::staticClass()), nullptr);
    TPlugins *effects = plugins->GetPlugins(TEffect::staticClass());
    ASSERT_TRUE(effects);
    // The base class counts as its own match: TEffect itself, TFade and TWipe.
    EXPECT_EQ(effects->Count(), 3);
    TPlugins *fades = plugins->GetPlugins(TFade::staticClass());
    ASSERT_TRUE(fades);
    EXPECT_EQ(fades->Count(), 1);
    // The caller owns a sub-registry and must free it. The items in it are shared with the main
    // registry, so the instance made above has to survive this.
    effects->free();
    fades->free();
    EXPECT_EQ(TFade::freed, 0); // the sub-registries did not own the items
    EXPECT_EQ(plugins->FindItem("TFade")->GetInstance(), instance);

    plugins->Unregister(TFade::staticClass());
    // Unregistering destroys the instance too, so the pointer taken above is dead from here on.
    EXPECT_EQ(TFade::freed, 1);
    EXPECT_EQ(GetClass("TFade"), nullptr);
    EXPECT_EQ(plugins->Count(), 2);
    plugins->free();
    // Freeing the registry also takes its remaining classes out of the global lookup.
    EXPECT_EQ(GetClass("TWipe"), nullptr);
}

TEST(Plugins, MenuItemPluginClassFunctions)
{
    const TMenuItemPluginClass &cls = TPrintCommand::staticClass();
    // The class declares no name for the large glyph, so its class name serves; the small one is
    // declared and is used as given.
    EXPECT_EQ(cls.GlyphResourceName(), "TPrintCommand");
    EXPECT_EQ(cls.GlyphSmallResourceName(), "PRINT16");
    EXPECT_EQ(cls.Hint(), "Drucken"); // no description: the caption
    EXPECT_EQ(cls.Version().first, "1.0");
    EXPECT_FALSE(cls.Copyright().isEmpty());
    TPlugin *cmd = cls.createPlugin();
    auto *menuItem = static_cast<TMenuItemPlugin *>(cmd);
    EXPECT_EQ(menuItem->ObjectImageIndex(), -1); // no glyph provider yet
    EXPECT_TRUE(menuItem->Execute());
    cmd->free();
}

class ObjectPluginsTest : public test::CoreFixture {};

TEST_F(ObjectPluginsTest, RegisteredOnceAndModuleFiltered)
{
    auto plugins = getInterface<IObjectPlugins>();
    RegisterObjectPlugins(); // already registered: nothing new
    EXPECT_EQ(getInterface<IObjectPlugins>(), plugins);
    Ref<IHandleObjectList> list = plugins->GetObjectList();
    EXPECT_EQ(list, plugins->GetObjectList());
    // The program settings list is there from start-up on.
    const int n = list->Count();
    TObject a, b;
    list->Add(&a, 0x10);
    list->Add(&b, 0x20);
    // A filter of 0 matches entries of any module, so it finds the object added under 0x10. The
    // next line asks for the same index under 0x20 and gets null.
    EXPECT_EQ(list->GetObject(n, 0), &a);
    EXPECT_EQ(list->GetObject(n, 0x20), nullptr);
    EXPECT_EQ(list->GetObject(n + 1, 0x20), &b);
    list->Remove(&a);
    // The later entry moves up by one when an earlier one is removed. Removing the same object
    // again does nothing.
    EXPECT_EQ(list->IndexOf(&b), n);
    list->Remove(&a);
    EXPECT_EQ(list->Count(), n + 1);
    // Both objects live on the stack while the list outlives this test, so the second one must be
    // taken out as well.
    list->Delete(n);
}

// The destroy veto of a plug-in instance that is still referenced reaches
// the caller of Unregister as the usual exception; the class stays
// registered and the process lives on.
namespace {
class TCountedEffect : public TInterfacedPlugin {
    LV_CLASS(TCountedEffect, TInterfacedPlugin)
public:
    ~TCountedEffect() override { ++freed; }
    static inline int freed = 0;
};
} // namespace

TEST(Plugins, UnregisterWhileInstanceReferencedRaisesAndKeepsTheClass)
{
    TPlugins *plugins = create<TPlugins>();
    plugins->Register(TCountedEffect::staticClass());
    auto *instance = static_cast<TCountedEffect *>(plugins->FindItem("TCountedEffect")->GetInstance());
    // Together with the share held by the registry this makes the 2 in the message.
    Ref<IInterfacedPlugin> held(instance);

    try {
        plugins->Unregister(TCountedEffect::staticClass());
        FAIL() << "Unregister must refuse";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface wird noch referenziert! 2 TCountedEffect"));
    }
    // The refusal must come before anything is taken apart: the item, the name in the global
    // lookup and the instance are all still there.
    EXPECT_EQ(plugins->Count(), 1);
    EXPECT_EQ(GetClass("TCountedEffect"), &TCountedEffect::staticClass());
    EXPECT_EQ(plugins->FindItem("TCountedEffect")->GetInstance(), instance);
    EXPECT_THROW(plugins->free(), Exception); // the registry refuses too

    // Once this reference is gone just the registry's share is left, and the same call goes
    // through.
    held.reset();
    plugins->Unregister(TCountedEffect::staticClass());
    EXPECT_EQ(TCountedEffect::freed, 1);
    EXPECT_EQ(GetClass("TCountedEffect"), nullptr);
    plugins->free();
}

// A comparison that contradicts itself is undefined for std::sort (with
// more than sixteen items it runs out of the range); the registry's sort
// stays in range and keeps every item.
namespace {
// Builds one plug-in class per number, because the registry accepts a class name just once. The 24
// classes exceed the sixteen items from which the trouble described above starts.
#define LV_TEST_EFFECT(n)                                                                                          \
    class TManyEffect##n : public TPlugin {                                                                        \
        LV_CLASS(TManyEffect##n, TPlugin)                                                                          \
    };
LV_TEST_EFFECT(1) LV_TEST_EFFECT(2) LV_TEST_EFFECT(3) LV_TEST_EFFECT(4) LV_TEST_EFFECT(5) LV_TEST_EFFECT(6)
LV_TEST_EFFECT(7) LV_TEST_EFFECT(8) LV_TEST_EFFECT(9) LV_TEST_EFFECT(10) LV_TEST_EFFECT(11) LV_TEST_EFFECT(12)
LV_TEST_EFFECT(13) LV_TEST_EFFECT(14) LV_TEST_EFFECT(15) LV_TEST_EFFECT(16) LV_TEST_EFFECT(17) LV_TEST_EFFECT(18)
LV_TEST_EFFECT(19) LV_TEST_EFFECT(20) LV_TEST_EFFECT(21) LV_TEST_EFFECT(22) LV_TEST_EFFECT(23) LV_TEST_EFFECT(24)
#undef LV_TEST_EFFECT
} // namespace

TEST(Plugins, SortWithAnInconsistentComparisonKeepsEveryItem)
{
    TPlugins *plugins = create<TPlugins>();
    const TPluginClass *classes[] = {
        &TManyEffect1::staticClass(),  &TManyEffect2::staticClass(),  &TManyEffect3::staticClass(),
        &TManyEffect4::staticClass(),  &TManyEffect5::staticClass(),  &TManyEffect6::staticClass(),
        &TManyEffect7::staticClass(),  &TManyEffect8::staticClass(),  &TManyEffect9::staticClass(),
        &TManyEffect10::staticClass(), &TManyEffect11::staticClass(), &TManyEffect12::staticClass(),
        &TManyEffect13::staticClass(), &TManyEffect14::staticClass(), &TManyEffect15::staticClass(),
        &TManyEffect16::staticClass(), &TManyEffect17::staticClass(), &TManyEffect18::staticClass(),
        &TManyEffect19::staticClass(), &TManyEffect20::staticClass(), &TManyEffect21::staticClass(),
        &TManyEffect22::staticClass(), &TManyEffect23::staticClass(), &TManyEffect24::staticClass()};
    for (const TPluginClass *c : classes) plugins->Register(*c);

    struct Case {
        const char *name;
        std::function<int(TPluginListItem *, TPluginListItem *)> compare;
    };
    // Captured by reference, so the comparison keeps changing its answer across calls: 0, 1, -1,
    // then 0 again.
    int calls = 0;
    const Case cases[] = {
        {"always less", [](TPluginListItem *, TPluginListItem *) { return -1; }},
        {"always greater", [](TPluginListItem *, TPluginListItem *) { return 1; }},
        {"changes between calls", [&calls](TPluginListItem *, TPluginListItem *) { return (++calls % 3) - 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plugins->Sort(c.compare);
        ASSERT_EQ(plugins->Count(), 24);
        // The count alone would not notice one item lost and another doubled, so each class is
        // looked up by name.
        for (const TPluginClass *cls : classes) EXPECT_TRUE(plugins->FindItem(cls->className()) != nullptr);
    }
    // A consistent comparison still sorts, and keeps equal items in order.
    plugins->Sort([](TPluginListItem *a, TPluginListItem *b) {
        // The operands are swapped, which sorts the names in descending order.
        return QString::compare(b->PluginClass->className(), a->PluginClass->className());
    });
    // Names compare as text, not by number: "TManyEffect9" is the highest, and "TManyEffect1"
    // comes last because it is the beginning of "TManyEffect10".
    EXPECT_EQ(plugins->Items(0)->PluginClass, &TManyEffect9::staticClass());
    EXPECT_EQ(plugins->Items(23)->PluginClass, &TManyEffect1::staticClass());
    plugins->free();
}
