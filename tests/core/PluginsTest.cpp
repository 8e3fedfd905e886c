#include "core/object/ClassRegistry.h"
#include "core/object/MenuItemPlugin.h"
#include "core/object/ObjectPlugins.h"
#include "support/TestSupport.h"

using namespace lumivox;

namespace {

class TEffect : public TPlugin {
    LV_CLASS(TEffect, TPlugin)
public:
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
    EXPECT_TRUE(plugins->Contains(other::TFade::staticClass()));
    EXPECT_EQ(plugins->FindByName("tfade"), &TFade::staticClass());
    EXPECT_EQ(plugins->FindByName("TNothing"), nullptr);
    EXPECT_EQ(GetClass("TFADE"), &TFade::staticClass());

    TPluginListItem *item = plugins->FindItem("TFade");
    ASSERT_TRUE(item);
    TPlugin *instance = item->GetInstance();
    EXPECT_EQ(item->GetInstance(), instance);
    EXPECT_EQ(instance->className(), "TFade");

    plugins->Sort();
    EXPECT_EQ(captions(*plugins), QStringList({"alpha", "Beta", "gamma"}));

    EXPECT_EQ(plugins->GetPlugins(TUnused::staticClass()), nullptr);
    TPlugins *effects = plugins->GetPlugins(TEffect::staticClass());
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->Count(), 3);
    TPlugins *fades = plugins->GetPlugins(TFade::staticClass());
    ASSERT_TRUE(fades);
    EXPECT_EQ(fades->Count(), 1);
    effects->free();
    fades->free();
    EXPECT_EQ(TFade::freed, 0); // the sub-registries did not own the items
    EXPECT_EQ(plugins->FindItem("TFade")->GetInstance(), instance);

    plugins->Unregister(TFade::staticClass());
    EXPECT_EQ(TFade::freed, 1);
    EXPECT_EQ(GetClass("TFade"), nullptr);
    EXPECT_EQ(plugins->Count(), 2);
    plugins->free();
    EXPECT_EQ(GetClass("TWipe"), nullptr);
}

TEST(Plugins, MenuItemPluginClassFunctions)
{
    const TMenuItemPluginClass &cls = TPrintCommand::staticClass();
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
    EXPECT_EQ(list->GetObject(n, 0), &a);
    EXPECT_EQ(list->GetObject(n, 0x20), nullptr);
    EXPECT_EQ(list->GetObject(n + 1, 0x20), &b);
    list->Remove(&a);
    EXPECT_EQ(list->IndexOf(&b), n);
    list->Remove(&a);
    EXPECT_EQ(list->Count(), n + 1);
    list->Delete(n);
}
