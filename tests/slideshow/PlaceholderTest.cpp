// The placeholder object and the fade action: names and title, playing,
// the stored forms (golden files of make_placeholder_golden.py, the title
// and volume gates by version, every prefix), copies, and what an action
// does with each target when it runs.

#include "slideshow/PlayableTestObjects.h"
#include "slideshow/ShowSettingsSupport.h"
#include "slideshow/SlideShowTestObjects.h"

#include "slideshow/SlideShowStrings.h"
#include "slideshow/SlideShowUnit.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/FadeSoundAction.h"
#include "slideshow/playable/FadeSoundProperties.h"
#include "slideshow/playable/SoundFadeTargetInt.h"

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The tests drive one small object graph: a placeholder owns events, an event owns a list of
// actions, and a fade action carries a settings object with volume, duration and target. Builders
// fill that graph with known values, which are then written, loaded, copied or executed and
// compared field by field. Loading needs the plugin classes registered, so the fixture registers
// them around each test, while the last test starts without them to watch the engine unit do it.
// Fades are observed through a recording target object instead of real sound.
constexpr Guid GoldenId = "{0E5D7A31-92C4-4B6F-8A1D-6C2B3F4E5D60}"_guid;

// A show object with a sound of its own: logs the fades asked of it.
class TFadeTargetObject : public Implements<TTestPlayableObject, ISoundFadeTarget> {
    LV_CLASS(TFadeTargetObject, TTestPlayableObject)
public:
    // One logged call. Context is kept as a bare pointer for comparison only; nothing here owns or
    // follows it.
    struct Fade {
        TObject *Context;
        std::int32_t Volume, Duration;
    };
    void FadeSound(TObject *context, std::int32_t volume, std::int32_t duration) override
    {
        Fades.push_back({context, volume, duration});
    }
    // Calls are kept in order and never cleared, so the size also proves that later calls added
    // nothing.
    std::vector<Fade> Fades;
};

// Returns a raw pointer, so the caller must pass it on at once: the tests either add it to an
// action list or wrap it in an OwnedPtr. The target is a plain byte so that values outside the
// named ones can be passed too.
TFadeSoundAction *fadeAction(std::int32_t volume, std::int32_t duration, std::uint8_t target)
{
    auto *action = create<TFadeSoundAction>();
    action->FadeSettings()->Volume = volume;
    action->FadeSettings()->FadeDuration = duration;
    action->FadeSettings()->FadeTarget = target;
    return action;
}

// The object of placeholder.bin.
OwnedPtr<TDummySlideShowObject> goldenPlaceholder()
{
    OwnedPtr<TDummySlideShowObject> obj(create<TDummySlideShowObject>());
    obj->ObjectID = GoldenId;
    obj->SetDuration(3000);
    // The setter turns the line break into one space, so the stored form and every loaded title
    // read "Erste Zeile Zweite Zeile".
    obj->SetTitle(QStringLiteral("Erste Zeile\r\nZweite Zeile"));
    auto *started = create<TSlideShowObjectEventObjectStarted>();
    // The action goes into the event and the event into the object, so only the returned pointer
    // is left to hold on to.
    started->CreateActions()->Add(fadeAction(100, 1500, FadeTarget::Music));
    obj->CreateEvents()->Add(started);
    return obj;
}

// Both classes are registered after the base set-up and removed in reverse order before the base
// tear-down, so the registry is back to its former state for a test that expects them to be
// absent.
class PlaceholderFixture : public PlayableFixture {
protected:
    void SetUp() override
    {
        PlayableFixture::SetUp();
        Plugins()->Register(TDummySlideShowObject::staticClass());
        Plugins()->Register(TFadeSoundAction::staticClass());
    }
    void TearDown() override
    {
        Plugins()->Unregister(TFadeSoundAction::staticClass());
        Plugins()->Unregister(TDummySlideShowObject::staticClass());
        PlayableFixture::TearDown();
    }
};

} // namespace

TEST_F(PlaceholderFixture, TitleIsOneLineAndNamesThePlaceholder)
{
    struct Case {
        const char *title;
        const char *stored;
    };
    // Each CR LF pair becomes exactly one space and runs are not merged: "a\r\n\r\nb" holds two
    // pairs and gives two spaces. A lone LF or CR passes through unchanged.
    const Case cases[] = {
        {"Erste Zeile\r\nZweite Zeile", "Erste Zeile Zweite Zeile"},
        {"a\r\n\r\nb", "a  b"},
        {"nur\nLF und\rCR", "nur\nLF und\rCR"}, // only the pair is a line break
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        OwnedPtr<TDummySlideShowObject> obj(create<TDummySlideShowObject>());
        const Ref<IPlaceholderTitle> title = query<IPlaceholderTitle>(obj->identity());
        ASSERT_TRUE(title);
        title->SetTitle(QString::fromUtf8(c.title));
        QString stored, name;
        title->GetTitle(stored);
        obj->GetDisplayNameEx(name);
        EXPECT_EQ(stored, QString::fromUtf8(c.stored));
        // An empty title stays empty when read back, but the display name then falls back to the
        // class caption.
        EXPECT_EQ(name, *c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("Platzhalter"));
    }

    OwnedPtr<TDummySlideShowObject> obj(create<TDummySlideShowObject>());
    QString text;
    // The suggested title is a separate text from the caption used as the fallback name, so the
    // two must not be swapped.
    query<IPlaceholderDefaults>(obj->identity())->GetDefaultTitle(text);
    EXPECT_EQ(text, QStringLiteral("Platzhalter-Titel"));
    obj->GetCategory(text);
    EXPECT_EQ(text, QStringLiteral("Zusätzlich"));
    obj->GetPropertyFrameClassName(text);
    EXPECT_EQ(text, QStringLiteral("TPlayableSlideShowObjectPropertyFrame"));
    EXPECT_EQ(TDummySlideShowObject::staticClass().Caption(), QStringLiteral("Platzhalter"));
    EXPECT_EQ(TDummySlideShowObject::staticClass().Description(), SlideShowStrings::PlaceholderDescription.text());

    // A copy carries the title; a copy from a plain playable object keeps it.
    obj->SetTitle(QStringLiteral("Kapitel"));
    // Clone returns the base type, so the copied title is checked through the display name.
    OwnedPtr<TSlideShowObject> copy(obj->Clone());
    copy->GetDisplayNameEx(text);
    EXPECT_EQ(text, QStringLiteral("Kapitel"));
    OwnedPtr<TTestPlayableObject> plain(create<TTestPlayableObject>());
    obj->AssignSettings(plain.get());
    EXPECT_EQ(obj->Title, QStringLiteral("Kapitel"));
}

TEST_F(PlaceholderFixture, StaysActiveForItsDurationAndNeedsNoPreparation)
{
    // Declared before the list, so it outlives the list that was created with it.
    Ref<TDurationShow> show = make<TDurationShow>();
    show->DefaultDuration = 5000;
    OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>(show.get()));
    auto *placeholder = create<TDummySlideShowObject>();
    list->Add(placeholder);
    const Ref<IPlayable> playable = query<IPlayable>(placeholder->identity());
    EXPECT_TRUE(playable->IsInitialized());
    // The placeholder has no duration of its own yet, so Start reports the show's default of 5000.
    // Once 1200 is set below, a second Start returns that instead, even though the object is
    // already started.
    EXPECT_EQ(playable->Start(nullptr, false), 5000);
    EXPECT_EQ(playable->GetState(), PlayState::Started);
    placeholder->SetDuration(1200);
    EXPECT_EQ(playable->Start(nullptr, false), 1200);
}

TEST_F(PlaceholderFixture, WritesTheGoldenLayoutAndReadsTheTitleFromVersion773On)
{
    OwnedPtr<TDummySlideShowObject> obj = goldenPlaceholder();
    TMemoryStream out;
    ASSERT_TRUE(obj->SaveToStream(&out));
    // Compared as hex text so that a mismatch prints readable bytes.
    EXPECT_EQ(bytesOf(out).toHex(' '), slideShowData("placeholder.bin").toHex(' '));

    struct Case {
        const char *file;
        std::int32_t version;
        const char *title; // after loading into an object titled "alt"
    };
    const Case cases[] = {
        {"placeholder.bin", 778, "Erste Zeile Zweite Zeile"},
        {"placeholder-773.bin", 773, "Erste Zeile Zweite Zeile"},
        {"placeholder-772.bin", 772, "alt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.version));
        OwnedPtr<TDummySlideShowObject> loaded(create<TDummySlideShowObject>());
        // A marker written straight to the field. It survives only if the loader leaves the title
        // alone, which is how the 772 case shows that no title is read for that version.
        loaded->Title = QStringLiteral("alt");
        TMemoryStream in;
        fill(in, slideShowData(c.file));
        ASSERT_GT(in.GetSize(), 0);
        auto s = showStream(in, c.version);
        ASSERT_TRUE(loaded->LoadFromVQFStream(s.get()));
        // The whole stream must be used up: a title read for the wrong version, or skipped where
        // it is present, would shift the later fields or leave bytes over.
        EXPECT_TRUE(s->EndOfStream());
        EXPECT_EQ(loaded->Title, QString::fromUtf8(c.title));
        if (c.version == 778) {
            EXPECT_EQ(loaded->ObjectID, GoldenId);
        }
        EXPECT_EQ(loaded->OwnDuration, 3000);
        ASSERT_TRUE(loaded->Events);
        TSlideShowObjectEvent *started = loaded->Events->FindByClass(TSlideShowObjectEventObjectStarted::staticClass());
        ASSERT_TRUE(started && started->Actions && started->Actions->Count() == 1);
        // The cast also checks that the stored class name produced a real fade action and not some
        // other action.
        auto *action = dynamic_cast<TFadeSoundAction *>(started->Actions->Items(0));
        ASSERT_TRUE(action && action->FadeSettings());
        EXPECT_EQ(action->FadeSettings()->Volume, 100);
        EXPECT_EQ(action->FadeSettings()->FadeDuration, 1500);
        EXPECT_EQ(action->FadeSettings()->FadeTarget, FadeTarget::Music);
    }
}

TEST_F(PlaceholderFixture, EveryPrefixOfStoredDataFailsCleanly)
{
    const QByteArray object = slideShowData("placeholder.bin");
    ASSERT_FALSE(object.isEmpty());
    // Runs from the empty stream to one byte short of the full data; the full length is left out
    // because it loads. A new object for each length keeps one failed load from affecting the
    // next.
    for (qsizetype n = 0; n < object.size(); ++n) {
        SCOPED_TRACE(n);
        OwnedPtr<TDummySlideShowObject> obj(create<TDummySlideShowObject>());
        TMemoryStream m;
        fill(m, object.left(n));
        EXPECT_FALSE(obj->LoadFromStream(&m));
    }
    const QByteArray settings = slideShowData("fade_settings.bin");
    // Nine bytes match two four-byte numbers and a one-byte target with no header, so lengths 0 to
    // 8 are all incomplete.
    ASSERT_EQ(settings.size(), 9);
    for (qsizetype n = 0; n < settings.size(); ++n) {
        SCOPED_TRACE(n);
        OwnedPtr<TFadeSoundProperties> loaded(create<TFadeSoundProperties>());
        EXPECT_FALSE(loadSettings(*loaded, settings.left(n), VQFFormat::SlideShow, 778));
        // Damaged data leaves the settings as they were.
        EXPECT_EQ(loaded->Volume, 255);
        // The file holds 128, 750 and Effects, all different from these defaults. Even with 8 of 9
        // bytes present nothing may change, so the loader has to read everything before it assigns
        // any field.
        EXPECT_EQ(loaded->FadeDuration, 2000);
        EXPECT_EQ(loaded->FadeTarget, FadeTarget::All);
    }
}

TEST_F(PlaceholderFixture, FadeSettingsStoreBareFieldsAndReadAByteVolumeBeforeVersion772)
{
    OwnedPtr<TFadeSoundProperties> settings(create<TFadeSoundProperties>());
    EXPECT_EQ(settings->Volume, 255);
    EXPECT_EQ(settings->FadeDuration, 2000);
    EXPECT_EQ(settings->FadeTarget, FadeTarget::All);
    QString frames;
    settings->EditorFrameClassNames(frames);
    // The name is preceded by a line break even though the string passed in was empty.
    EXPECT_EQ(frames, QStringLiteral("\r\nTSoundFadeEventPropertyEditorFrame"));

    settings->Volume = 128;
    settings->FadeDuration = 750;
    settings->FadeTarget = FadeTarget::Effects;
    bool saved = false;
    EXPECT_EQ(settingsBytes(*settings, VQFFormat::SlideShow, 778, &saved).toHex(' '),
              slideShowData("fade_settings.bin").toHex(' '));
    EXPECT_TRUE(saved);

    struct Case {
        const char *file;
        std::int32_t version;
    };
    // Version 0 is read in the current layout although 0 is below 772, so a bare "less than 772"
    // test in the loader would break that case. The 771 file must give the same three values from
    // its shorter volume field.
    for (const Case &c : {Case{"fade_settings.bin", 778}, Case{"fade_settings.bin", 772},
                          Case{"fade_settings.bin", 0}, Case{"fade_settings_771.bin", 771}}) {
        SCOPED_TRACE(c.version);
        OwnedPtr<TFadeSoundProperties> loaded(create<TFadeSoundProperties>());
        ASSERT_TRUE(loadSettings(*loaded, slideShowData(c.file), VQFFormat::SlideShow, c.version));
        EXPECT_EQ(loaded->Volume, 128);
        EXPECT_EQ(loaded->FadeDuration, 750);
        EXPECT_EQ(loaded->FadeTarget, FadeTarget::Effects);
    }
}

TEST_F(PlaceholderFixture, CopiedFadeActionsKeepTheirSettings)
{
    struct Case {
        std::int32_t volume, duration;
        std::uint8_t target;
    };
    // The four rows use each target number from 0 to 3 once. The all-zero row catches a copy that
    // takes zero for "not set" and keeps the defaults 255 and 2000.
    for (const Case &c : {Case{255, 2000, 3}, Case{128, 750, 1}, Case{0, 0, 0}, Case{77, 123456, 2}}) {
        SCOPED_TRACE(c.volume);
        OwnedPtr<TSlideShowObjectEventActionList> source(create<TSlideShowObjectEventActionList>());
        source->Add(fadeAction(c.volume, c.duration, c.target));
        OwnedPtr<TSlideShowObjectEventActionList> copy(create<TSlideShowObjectEventActionList>());
        copy->Assign(source.get());
        ASSERT_EQ(copy->Count(), 1);
        auto *action = dynamic_cast<TFadeSoundAction *>(copy->Items(0));
        ASSERT_TRUE(action && action->FadeSettings());
        // The copy has to hold an action of its own; otherwise both lists would refer to the same
        // object and a change in one would show in the other.
        EXPECT_NE(action, source->Items(0));
        EXPECT_EQ(action->FadeSettings()->Volume, c.volume);
        EXPECT_EQ(action->FadeSettings()->FadeDuration, c.duration);
        EXPECT_EQ(action->FadeSettings()->FadeTarget, c.target);
    }
}

TEST_F(PlaceholderFixture, FadeActionFadesTheObjectsOwnSoundOnlyWhenItHasOne)
{
    OwnedPtr<TFadeTargetObject> target(create<TFadeTargetObject>());
    OwnedPtr<TTestPlayableObject> plain(create<TTestPlayableObject>());
    OwnedPtr<TFadeSoundAction> action(fadeAction(40, 900, FadeTarget::OwnSound));
    TObject *context = plain.get(); // any context: the object is told what it was
    action->Execute(context, target.get(), nullptr);
    ASSERT_EQ(target->Fades.size(), 1u);
    EXPECT_EQ(target->Fades[0].Context, context);
    EXPECT_EQ(target->Fades[0].Volume, 40);
    EXPECT_EQ(target->Fades[0].Duration, 900);

    // These two calls have no log to inspect; they must simply return, for an object without the
    // fade interface and for no object at all.
    action->Execute(context, plain.get(), nullptr); // no sound of its own: nothing
    action->Execute(context, nullptr, nullptr);

    // Other targets never reach the object; neither does an action whose
    // stored data held no settings.
    for (std::uint8_t t : {FadeTarget::Effects, FadeTarget::Music, FadeTarget::All, std::uint8_t(4)}) {
        // The same action is reused with only its target changed. The value 4 is none of the named
        // targets and must be ignored too, not treated as the object's own sound.
        action->FadeSettings()->FadeTarget = t;
        action->Execute(nullptr, target.get(), nullptr);
    }
    // Set back to the one target that does reach the object, so that the missing settings are the
    // only reason left for the next call to do nothing.
    action->FadeSettings()->FadeTarget = FadeTarget::OwnSound;
    freeAndNil(action->ActionSettings);
    action->Execute(context, target.get(), nullptr);
    // Still the single fade from the first call: none of the seven calls after it added an entry.
    EXPECT_EQ(target->Fades.size(), 1u);

    EXPECT_EQ(TFadeSoundAction::staticClass().Caption(), QStringLiteral("Sound ein/ausblenden"));
    EXPECT_EQ(TFadeSoundAction::staticClass().Version(), std::make_pair(QStringLiteral("1.0"), QString()));
    const TEventClassList classes = action->GetSupportedEventClasses();
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0], &TSlideShowObjectEvent::staticClass());
}

// Uses the base fixture because the placeholder fixture registers both classes itself, and the
// check that they are absent at the start would fail.
TEST_F(PlayableFixture, EngineUnitRegistersPlaceholderAndFadeActionUntilTheEnd)
{
    const TPluginClass *classes[] = {&TDummySlideShowObject::staticClass(), &TFadeSoundAction::staticClass()};
    for (const TPluginClass *cls : classes) ASSERT_FALSE(Plugins()->Contains(*cls));
    SlideShowUnit().initialize();
    for (const TPluginClass *cls : classes) EXPECT_TRUE(Plugins()->Contains(*cls));
    // Stored placeholders and fade actions are made again by class name.
    OwnedPtr<TSlideShowObjectEventActionList> actions(create<TSlideShowObjectEventActionList>());
    // Three different values, so finding 2 as the duration after loading shows that the fields
    // were not mixed up.
    actions->Add(fadeAction(1, 2, 3));
    TMemoryStream m;
    {
        // The inner scope ends the writing stream before the memory stream is rewound and read.
        auto s = showStream(m);
        ASSERT_TRUE(actions->SaveToStream(s.get()));
    }
    m.SetPosition(0);
    OwnedPtr<TSlideShowObjectEventActionList> loaded(create<TSlideShowObjectEventActionList>());
    {
        auto s = showStream(m);
        ASSERT_TRUE(loaded->LoadFromStream(s.get()));
    }
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(dynamic_cast<TFadeSoundAction *>(loaded->Items(0))->FadeSettings()->FadeDuration, 2);
    SlideShowUnit().finalize();
    for (const TPluginClass *cls : classes) EXPECT_FALSE(Plugins()->Contains(*cls));
}
