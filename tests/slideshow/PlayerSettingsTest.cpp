// The player's settings and their stored form, its construction with the
// CPU measurement, its clocks and the stop-watches on them.

#include "PlayerTestSupport.h"
#include "ShowSettingsSupport.h"

#include "slideshow/timing/Benchmark.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/player/SlideShowPlayerStopWatch.h"

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Checks a player's settings, construction, clocks, show ownership and window loop from outside.
// Settings are compared two ways: as a Fields snapshot and as stored bytes against golden files,
// with the same format id and version used for reading and writing. Tests on StreamFixture create
// the players they need, so a subclass can change the settings class or the clock before
// construction finishes. Those on PlayerFixture use its ready player, whose clocks stand still
// until the test moves them, which makes the expected times exact.
constexpr std::int32_t FormatId = VQFFormat::SlideShow;
constexpr std::int32_t FormatVersion = VQFFormat::SlideShowVersion;

using SettingsPtr = OwnedPtr<TSlideShowPlayerProperties>;

// A plain snapshot of the settings, so that one EXPECT_EQ covers them all through the defaulted
// comparison.
struct Fields {
    std::int32_t LookAhead;
    bool DueOnly;
    std::int32_t W1, H1, W2, H2;
    bool F1, F2, F3;
    bool operator==(const Fields &) const = default;
};

Fields fieldsOf(const TSlideShowPlayerProperties &s)
{
    // The values are matched to Fields by position; a field inserted in one place and not in the
    // other would shift the rest.
    return {s.LookAhead,      s.ScheduleDueOnly,  s.PrimaryWidth, s.PrimaryHeight, s.SecondaryWidth,
            s.SecondaryHeight, s.PlayerFlag1, s.PlayerFlag2,  s.PlayerFlag3};
}

// A player's own settings class.
class TWideSettings : public TSlideShowPlayerProperties {
    LV_CLASS(TWideSettings, TSlideShowPlayerProperties)
};

// A player that names its own settings class and whose show clock moves 7
// ms with every reading.
class TTickingPlayer : public TSlideShowPlayer {
    LV_CLASS(TTickingPlayer, TSlideShowPlayer)
public:
    const MetaClass &PlayerPropertiesClass() const override { return TWideSettings::staticClass(); }
    // Adds before returning, so two successive readings are 7 and 14 and any span between
    // neighbouring readings is 7.
    std::int32_t GetShowClock() override { return Clock += 7; }
    std::int32_t Clock = 0;
};

TEST_F(StreamFixture, PlayerSettingsAreWrittenAndReadAsTheGoldenFiles)
{
    SettingsPtr defaults(create<TSlideShowPlayerProperties>());
    EXPECT_EQ(settingsBytes(*defaults, FormatId, FormatVersion), slideShowData("player_settings.bin"));

    struct Case {
        const char *file;
        Fields expected;
        bool writesBack; // the bytes written again equal the file
    };
    const Case cases[] = {
        {"player_settings.bin", {10000, false, 800, 600, 800, 600, true, false, true}, true},
        {"player_settings_custom.bin", {2500, true, 1024, 768, 640, 480, false, true, false}, true},
        // A later writer's extra bytes are skipped with the sub-chunk.
        {"player_settings_longer.bin", {3000, false, 800, 600, 800, 600, true, false, true}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray golden = slideShowData(c.file);
        ASSERT_FALSE(golden.isEmpty());
        SettingsPtr s(create<TSlideShowPlayerProperties>());
        // Moves two fields off their defaults first. The first file holds exactly the default
        // values, so without this a load that did nothing would pass.
        s->LookAhead = 1;
        s->PlayerFlag1 = false;
        ASSERT_TRUE(loadSettings(*s, golden, FormatId, FormatVersion));
        EXPECT_EQ(fieldsOf(*s), c.expected);
        if (c.writesBack) {
            EXPECT_EQ(settingsBytes(*s, FormatId, FormatVersion), golden);
        }
        // Copies go through the stored form.
        OwnedPtr<TProperties> copy = s->Clone();
        // Clone returns the base type; the cast shows that the copy kept the settings class.
        auto *typed = dynamic_cast<TSlideShowPlayerProperties *>(copy.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(fieldsOf(*typed), c.expected);
    }
}

TEST_F(StreamFixture, EveryPrefixOfThePlayerSettingsFailsAndChangesNothing)
{
    for (const char *file : {"player_settings_custom.bin", "player_settings_longer.bin"}) {
        const QByteArray golden = slideShowData(file);
        // Stops one short of the full size, since the complete file loads; n = 0 covers empty
        // input.
        for (qsizetype n = 0; n < golden.size(); ++n) {
            SettingsPtr s(create<TSlideShowPlayerProperties>());
            EXPECT_FALSE(loadSettings(*s, golden.left(n), FormatId, FormatVersion)) << file << " " << n;
            // Loading is all or nothing: even a prefix that already contains LookAhead = 2500 must
            // leave the default 10000 in place.
            EXPECT_EQ(fieldsOf(*s), (Fields{10000, false, 800, 600, 800, 600, true, false, true})) << n;
        }
    }
}

TEST_F(StreamFixture, PlayerTakesOnlySettingsOfItsOwnClassAndKeepsACopy)
{
    OwnedPtr<TTickingPlayer> player(create<TTickingPlayer>());
    ASSERT_NE(dynamic_cast<TWideSettings *>(player->Settings), nullptr);

    SettingsPtr plain(create<TSlideShowPlayerProperties>());
    plain->LookAhead = 1;
    // Kept to show that a refused call neither replaces nor resets the settings object.
    TSlideShowPlayerProperties *before = player->Settings;
    // The plain class is the base of TWideSettings, and that is not enough: the player wants the
    // class it names in PlayerPropertiesClass.
    EXPECT_FALSE(player->SetPlayerProperties(plain.get()));
    EXPECT_FALSE(player->SetPlayerProperties(nullptr));
    EXPECT_EQ(player->Settings, before);
    EXPECT_EQ(player->Settings->LookAhead, 10000);

    OwnedPtr<TWideSettings> wide(create<TWideSettings>());
    wide->LookAhead = 1234;
    wide->SecondaryWidth = 1920;
    EXPECT_TRUE(player->SetPlayerProperties(wide.get()));
    ASSERT_NE(dynamic_cast<TWideSettings *>(player->Settings), nullptr);
    EXPECT_NE(player->Settings, wide.get());
    EXPECT_EQ(player->Settings->LookAhead, 1234);
    EXPECT_EQ(player->Settings->SecondaryWidth, 1920);
    // Changing the caller's object after the call must not reach the player, which still reads
    // 1234.
    wide->LookAhead = 5;
    EXPECT_EQ(player->Settings->LookAhead, 1234);
}

TEST_F(StreamFixture, ConstructionMeasuresTheCPUOnTheShowClock)
{
    struct Case {
        const char *what;
        // Captureless lambdas convert to this pointer only if their return type matches exactly,
        // hence the explicit return type on the TTickingPlayer case.
        TSlideShowPlayer *(*make)();
        std::int32_t measurement;
    };
    // The base clock stands still: a time of 0 is kept as 1. The ticking
    // clock is read at the start and at the stop of the watch.
    const Case cases[] = {{"base player", [] { return create<TSlideShowPlayer>(); }, 1},
                          {"ticking clock", []() -> TSlideShowPlayer * { return create<TTickingPlayer>(); }, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const OwnedPtr<TSlideShowPlayer> player(c.make());
        TBenchmarkValueList *series = player->CPUBenchmark->FindSeries(QStringLiteral("CPU"));
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->Count(), 1);
        auto *value = dynamic_cast<TIntegerBenchmarkValue *>(series->Items(0));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->Key, 1000000);
        EXPECT_EQ(value->Measurement, c.measurement);
        // CPUFactor takes no player and follows the latest construction, so it is read before the
        // next case builds one: 1 / 160 = 0.00625, then 7 / 160 = 0.04375.
        EXPECT_DOUBLE_EQ(CPUFactor(), c.measurement / 160.0);
        // A base player has no window and no settings beyond the defaults.
        EXPECT_EQ(player->WindowClass(), nullptr);
        EXPECT_EQ(player->Settings->LookAhead, 10000);
    }
}

TEST_F(PlayerFixture, ClocksAndStopWatchesFollowThePlayer)
{
    OwnedPtr<TSlideShowPlayer> base(create<TSlideShowPlayer>());
    EXPECT_EQ(base->GetShowClock(), 0);
    EXPECT_EQ(base->GetRealTimeClock(), 0);
    EXPECT_EQ(base->GetMusicClock(), 0);
    EXPECT_EQ(base->GetMusicTime(), 0);

    player->ShowClock = 4000;
    player->MusicClock = 9000;
    player->RealTimeClock = 100;
    // The flag alone picks the source of the music time: the music clock's 9000 when off, the show
    // clock's 4000 when on.
    show->MusicProperties->MusicFollowsShow = false;
    EXPECT_EQ(player->GetMusicTime(), 9000);
    show->MusicProperties->MusicFollowsShow = true;
    EXPECT_EQ(player->GetMusicTime(), 4000);

    // Each watch takes its clock's present reading as its start, here 4000 and 100, so both begin
    // at 0 although the clocks do not.
    TSlideShowPlayerStopWatch onShow(player.get());
    TRealTimeSlideShowPlayerStopWatch onRealTime(player.get());
    EXPECT_EQ(onShow.GetTime(), 0);
    EXPECT_EQ(onRealTime.GetTime(), 0);
    player->ShowClock += 250; // the show runs
    player->RealTimeClock += 250;
    EXPECT_EQ(onShow.GetTime(), 250);
    EXPECT_EQ(onRealTime.GetTime(), 250);
    player->RealTimeClock += 600; // paused: only real time goes on
    EXPECT_EQ(onShow.Stop(), 250);
    // Real time has moved from 100 to 950, pause included, while the show watch stopped at 4250 -
    // 4000 = 250.
    EXPECT_EQ(onRealTime.GetTime(), 850);
}

TEST_F(PlayerFixture, APlayerPlaysItsOwnCopyOrTheCallersShow)
{
    show->Objects->Add(schedObject(1000));
    // With true the player plays a copy, so the pointers differ while the one object added above
    // is found in both.
    player->SetSlideShow(show.get(), true);
    ASSERT_NE(player->Show, show.get());
    EXPECT_TRUE(player->OwnsShow);
    EXPECT_EQ(player->Show->Objects->Count(), 1);
    // Its own copy handed back stays its own; the caller's show is not freed.
    TSlideShow *copy = player->Show;
    player->SetSlideShow(copy, false);
    EXPECT_TRUE(player->OwnsShow);
    player->SetSlideShow(show.get(), false);
    EXPECT_FALSE(player->OwnsShow);
    EXPECT_EQ(player->Show, show.get());
    // The caller's show is still intact after the player has held a copy and then the show itself.
    EXPECT_EQ(show->Objects->Count(), 1);
}

TEST_F(PlayerFixture, TheOffscreenWindowRunsTicksAndMessagesUntilClosed)
{
    TTestPlayerWindow *window = player->OpenWindow();
    EXPECT_EQ(window->GetBackBuffer()->Width(), 800);
    EXPECT_EQ(window->GetBackBuffer()->Height(), 600);
    ASSERT_NE(window->GetDisplay(), nullptr);
    int ticks = 0;
    std::vector<std::uint32_t> handled;
    window->SetTickHandler([&] {
        // Posting only queues the message. RunModal takes it up at the top of its next pass,
        // before a fourth tick, so the count stays at 3.
        if (++ticks == 3) window->PostMessage({PlayerMessage::Close, 0, 0});
    });
    // A close request the handler does not take closes the window.
    window->SetMessageHandler([&](const TPlayerMessage &m) {
        handled.push_back(m.Msg);
        // True means the message was taken. Seek ends here, while Close returns false and falls
        // through to the window, which then closes.
        return m.Msg != PlayerMessage::Close;
    });
    // Queued before the loop starts, so it is handled ahead of the first tick and comes first in
    // the list.
    window->PostMessage({PlayerMessage::Seek, 5000, 0});
    window->RunModal();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(handled, (std::vector<std::uint32_t>{PlayerMessage::Seek, PlayerMessage::Close}));
}

} // namespace
