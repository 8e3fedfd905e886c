/*
 * Checks the settings and the info texts of a show: the defaults at construction, the resampler
 * kinds that follow from the image quality, and the stored form. The tests of the stored form load
 * golden bytes into a fresh object, compare its fields and, where nothing was dropped, write it
 * again and expect the same bytes. The class registries are shared state: what is registered when
 * settings are constructed or loaded decides which player and transitions they hold. Registration
 * therefore comes first, and class names registered by hand are taken out again.
 */
#include "ShowSettingsSupport.h"

#include "slideshow/document/SlideShowInfoProperties.h"
#include "slideshow/document/SlideShowProperties.h"

#include <gtest/gtest.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

constexpr std::int32_t ShowId = VQFFormat::SlideShow;
constexpr std::int32_t ShowVersion = VQFFormat::SlideShowVersion;

// A player that the golden settings do not name.
class TOtherPlayer : public TSlideShowPlayer {
    LV_CLASS(TOtherPlayer, TSlideShowPlayer)
};

using PropsPtr = OwnedPtr<TSlideShowProperties>;
using InfoPtr = OwnedPtr<TSlideShowInfoProperties>;

// TearDown removes only the names that registerTransitionNames recorded. A test that calls
// RegisterClass itself has to unregister the class itself.
class ShowSettingsFixture : public SlideShowFixture {
protected:
    void TearDown() override
    {
        for (const MetaClass *cls : classes_) UnRegisterClass(*cls);
        SlideShowFixture::TearDown();
    }
    // The test transitions by name in the class registry, as a program
    // with these transitions has them.
    void registerTransitionNames()
    {
        for (const MetaClass *cls : {static_cast<const MetaClass *>(&TTestTransitionA::staticClass()),
                                     static_cast<const MetaClass *>(&TTestTransitionB::staticClass())}) {
            RegisterClass(*cls);
            classes_.push_back(cls);
        }
    }

private:
    std::vector<const MetaClass *> classes_;
};

TEST_F(ShowSettingsFixture, NewSettingsHoldTheDefaultsAndTheRegisteredOfferedClasses)
{
    {
        // Built before anything is registered. The second object, built after the registrations,
        // comes out with a player and a transition, so these defaults are picked at construction.
        PropsPtr props(create<TSlideShowProperties>());
        EXPECT_EQ(props->DefaultDuration, 5000);
        EXPECT_EQ(props->ImageQuality, 1);
        // Both kinds follow from ImageQuality 1; the custom kind plays no part at that quality.
        EXPECT_EQ(props->GetMainResamplerKind(), ResamplerKind::Mitchell);
        EXPECT_EQ(props->GetFastResamplerKind(), ResamplerKind::Nearest);
        EXPECT_EQ(props->CustomResamplerKind, 1);
        EXPECT_EQ(props->EndAction, 0);
        EXPECT_TRUE(props->UserEndOption);
        EXPECT_EQ(props->ValueA, 4);
        EXPECT_EQ(props->ValueB, 3);
        EXPECT_EQ(props->ScaleFactor, 4.0f);
        EXPECT_EQ(props->RandomOrder, 0);
        // Nothing registered: no player, no transitions.
        EXPECT_EQ(props->PlayerClass, nullptr);
        EXPECT_TRUE(props->TransitionClasses.empty());
    }
    registerTransition(TTestTransitionA::staticClass());
    registerTransition(TTestTransitionOffered::staticClass());
    // Players go through registerTransition as well, and new settings pick up the registered one.
    registerTransition(TTestPlayer::staticClass());
    PropsPtr props(create<TSlideShowProperties>());
    EXPECT_EQ(props->PlayerClass, &TTestPlayer::staticClass());
    // Only transitions whose DefaultFlag is false are offered.
    ASSERT_EQ(props->TransitionClasses.size(), 1u);
    EXPECT_EQ(props->TransitionClasses[0], &TTestTransitionOffered::staticClass());
}

TEST_F(ShowSettingsFixture, ImageQualitySelectsTheResamplerKinds)
{
    struct Case {
        std::uint8_t quality, main, fast;
    };
    // Custom kind 4 (spline) for the qualities from 5 on.
    const Case cases[] = {{0, 6, 6}, {1, 6, 0}, {2, 1, 0}, {3, 0, 0}, {4, 6, 1}, {5, 4, 0}, {6, 4, 0}, {7, 4, 0}};
    PropsPtr props(create<TSlideShowProperties>());
    // 4 appears in no row below quality 5, so using the custom kind too early would show. The
    // construction value 1 would hide it, since the rows for 2 and 4 contain a 1 anyway.
    props->CustomResamplerKind = ResamplerKind::Spline;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quality);
        props->ImageQuality = c.quality;
        EXPECT_EQ(props->GetMainResamplerKind(), c.main);
        EXPECT_EQ(props->GetFastResamplerKind(), c.fast);
    }
}

TEST_F(ShowSettingsFixture, GoldenSettingsLoadAndAreWrittenAgainByteForByte)
{
    // Stored transitions are found by class name. Without the names the load would drop them, and
    // the bytes written again would differ.
    registerTransitionNames();
    registerTransition(TTestPlayer::staticClass());
    const QByteArray golden = slideShowData("show_settings.bin");
    PropsPtr props(create<TSlideShowProperties>());
    // Neither value is the one from construction, 4.0 and 0, so a load that reset these fields
    // would be noticed.
    props->ScaleFactor = 2.5f;
    props->RuntimeOption = 9;
    ASSERT_TRUE(loadSettings(*props, golden, ShowId, ShowVersion));
    EXPECT_EQ(props->DefaultDuration, 7500);
    EXPECT_EQ(props->ImageQuality, 5);
    EXPECT_EQ(props->CustomResamplerKind, 4);
    // Follows from the two stored values above: quality 5 selects the custom kind, which is 4.
    EXPECT_EQ(props->GetMainResamplerKind(), 4);
    EXPECT_EQ(props->OptionA, 2);
    EXPECT_EQ(props->EndAction, 1);
    EXPECT_FALSE(props->UserEndOption);
    EXPECT_EQ(props->ValueA, 11);
    EXPECT_EQ(props->ValueB, 22);
    EXPECT_EQ(props->RandomOrder, 1);
    EXPECT_EQ(props->TransitionMode, 1);
    const std::vector<const MetaClass *> transitions = {&TTestTransitionA::staticClass(),
                                                        &TTestTransitionB::staticClass()};
    EXPECT_EQ(props->TransitionClasses, transitions);
    EXPECT_EQ(props->PlayerClass, &TTestPlayer::staticClass());
    // Not stored: loading leaves them alone.
    EXPECT_EQ(props->ScaleFactor, 2.5f);
    EXPECT_EQ(props->RuntimeOption, 9);
    EXPECT_EQ(settingsBytes(*props, ShowId, ShowVersion), golden);

    // A copy goes through the stored form: every stored field, and the
    // unstored ones at their construction values.
    OwnedPtr<TProperties> copy = props->Clone();
    auto *c = static_cast<TSlideShowProperties *>(copy.get());
    EXPECT_EQ(settingsBytes(*c, ShowId, ShowVersion), golden);
    EXPECT_EQ(c->ScaleFactor, 4.0f);
    EXPECT_EQ(c->RuntimeOption, 0);
}

TEST_F(ShowSettingsFixture, UnknownTransitionsAreDroppedAndAnUnknownPlayerFallsBackToTheDefault)
{
    const QByteArray golden = slideShowData("show_settings.bin");
    {
        // Neither the transitions nor any player are known here.
        PropsPtr props(create<TSlideShowProperties>());
        // Filled beforehand, so that the empty list afterwards proves that loading replaces the
        // list even when no stored class is found.
        props->TransitionClasses = {&TTestTransitionOffered::staticClass()};
        ASSERT_TRUE(loadSettings(*props, golden, ShowId, ShowVersion));
        EXPECT_TRUE(props->TransitionClasses.empty());
        EXPECT_EQ(props->PlayerClass, nullptr);
    }
    // One of the two transitions known; a player registered under another name.
    RegisterClass(TTestTransitionB::staticClass());
    registerTransition(TOtherPlayer::staticClass());
    PropsPtr props(create<TSlideShowProperties>());
    // Only the second of the two stored transitions can be found now, but an unknown class does
    // not make the load fail.
    const bool ok = loadSettings(*props, golden, ShowId, ShowVersion);
    // Unregistered before the first ASSERT, because a failing one leaves the function and the name
    // would stay registered for later tests.
    UnRegisterClass(TTestTransitionB::staticClass());
    ASSERT_TRUE(ok);
    ASSERT_EQ(props->TransitionClasses.size(), 1u);
    EXPECT_EQ(props->TransitionClasses[0], &TTestTransitionB::staticClass());
    EXPECT_EQ(props->PlayerClass, &TOtherPlayer::staticClass());
}

TEST_F(ShowSettingsFixture, InfoTextsAndDataLoadAndAreWrittenAgainByteForByte)
{
    const QByteArray golden = slideShowData("show_info.bin");
    InfoPtr info(create<TSlideShowInfoProperties>());
    ASSERT_TRUE(loadSettings(*info, golden, ShowId, ShowVersion));
    EXPECT_EQ(info->InfoText1, QStringLiteral("Urlaub 2026"));
    EXPECT_EQ(info->InfoText2, QStringLiteral("Zweiter Text"));
    // In Qt a null and an empty string compare equal, so this accepts either.
    EXPECT_EQ(info->InfoText3, QString());
    EXPECT_EQ(info->InfoText4, QStringLiteral("Vierter Text: Grüße"));
    ASSERT_NE(info->InfoData, nullptr);
    // The stream stands at its start after loading, so a reader gets the data from the first byte.
    EXPECT_EQ(info->InfoData->GetPosition(), 0);
    EXPECT_EQ(QByteArray(static_cast<const char *>(info->InfoData->Memory()), qsizetype(info->InfoData->GetSize())),
              QByteArray("\x01\x02\x03\xFE\xFF", 5));
    EXPECT_EQ(settingsBytes(*info, ShowId, ShowVersion), golden);
}

TEST_F(ShowSettingsFixture, AnEmptyInfoBlockKeepsTheDataTheObjectHad)
{
    // The source has a text but no data, which gives the empty block that the target must not take
    // over.
    InfoPtr source(create<TSlideShowInfoProperties>());
    source->InfoText1 = QStringLiteral("Neu");
    InfoPtr target(create<TSlideShowInfoProperties>());
    ASSERT_TRUE(loadSettings(*target, slideShowData("show_info.bin"), ShowId, ShowVersion));
    // Kept to show that the stream object itself stays in place and is not exchanged for another
    // of the same size.
    TMemoryStream *before = target->InfoData.get();
    target->Assign(source.get());
    EXPECT_EQ(target->InfoText1, QStringLiteral("Neu"));
    // Texts are overwritten even by empty ones; only the data block is kept.
    EXPECT_EQ(target->InfoText4, QString());
    ASSERT_EQ(target->InfoData.get(), before);
    EXPECT_EQ(target->InfoData->GetSize(), 5);
}

TEST_F(ShowSettingsFixture, EditorPagesAreNamedAfterTheInheritedNames)
{
    PropsPtr props(create<TSlideShowProperties>());
    QString names;
    props->EditorFrameClassNames(names);
    // A line break precedes each name, so the text begins with one.
    EXPECT_EQ(names, QStringLiteral("\r\nTSlideShowPropertiesMainEditorFrame"
                                    "\r\nTSlideShowPropertiesSlideShowPlayerEditorFrame"
                                    "\r\nTSlideShowPropertiesSlideShowEndFrame"
                                    "\r\nTSlideShowPropertiesTransitionFrame"));
    // The pages do not exist: no page class is found.
    EXPECT_TRUE(props->GetEditorFrameClasses().isEmpty());
    InfoPtr info(create<TSlideShowInfoProperties>());
    names.clear();
    info->EditorFrameClassNames(names);
    EXPECT_EQ(names, QStringLiteral("\r\nTSlideShowPropertiesSlideShowInfoFrame"));
}

TEST_F(ShowSettingsFixture, EveryPrefixOfTheGoldenSettingsFailsToLoad)
{
    registerTransitionNames();
    const QByteArray settings = slideShowData("show_settings.bin");
    const QByteArray info = slideShowData("show_info.bin");
    // The lengths run from 0, an empty stream, to one byte short of the whole, so no stored field
    // may be treated as an optional tail. A fresh object for each length keeps values of a shorter
    // prefix from carrying over.
    for (qsizetype n = 0; n < settings.size(); ++n) {
        PropsPtr props(create<TSlideShowProperties>());
        EXPECT_FALSE(loadSettings(*props, settings.left(n), ShowId, ShowVersion)) << n;
    }
    for (qsizetype n = 0; n < info.size(); ++n) {
        InfoPtr props(create<TSlideShowInfoProperties>());
        EXPECT_FALSE(loadSettings(*props, info.left(n), ShowId, ShowVersion)) << n;
    }
}

} // namespace
