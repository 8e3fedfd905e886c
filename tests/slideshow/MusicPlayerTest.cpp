// The player's background music and sound fades, on the test player with a
// manual music clock and the recording sound library: volume fades of one
// sound and of the lists, the music scheduler over a play list (starts,
// pauses, sections, fades, passes, seeks), the fade at the end of a show,
// what a stop leaves behind, and the lock order against a second thread.

#include "slideshow/PlayerTestSupport.h"
#include "slideshow/SoundFakeLibrary.h"

#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListItem.h"
#include "slideshow/music/MusicPlayListLock.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/FadeSoundAction.h"
#include "slideshow/playable/FadeSoundProperties.h"
#include "slideshow/player/BackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/BackgroundMusicRuntimeData.h"
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundSystem.h"
#include "support/WaitUntil.h"

#include <thread>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// How many fades the player made and how many of them were freed.
struct FadeCount {
    int Made = 0;
    int Freed = 0;
};

// The constructor and destructor count into a FadeCount that belongs to the player, so a fade has
// to be freed while that player still exists. TearDown clears the events before it lets go of the
// player.
class TCountedFade : public TFadeBackgroundMusicHighPriorityEvent {
    LV_CLASS(TCountedFade, TFadeBackgroundMusicHighPriorityEvent)
public:
    TCountedFade(FadeCount *count, TSlideShowPlayer *player, std::uint8_t kind, TFMODSound *sound, std::uint8_t target,
                 std::int32_t duration)
        : TFadeBackgroundMusicHighPriorityEvent(player, kind, sound, target, duration), count_(count)
    {
        ++count_->Made;
    }
    ~TCountedFade() override { ++count_->Freed; }

private:
    FadeCount *count_;
};

// The test player whose fades count their destructors.
class TFadeCountingPlayer : public TTestClockPlayer {
    LV_CLASS(TFadeCountingPlayer, TTestClockPlayer)
public:
    TFadeBackgroundMusicHighPriorityEvent *CreateFade(std::uint8_t kind, TFMODSound *sound, std::int32_t target,
                                                      std::int32_t duration) override
    {
        // The target is clamped before it is narrowed to a byte: 300 becomes 255, where a bare
        // cast would wrap to 44. Fades that a test creates directly do not pass through here and
        // are not counted.
        return create<TCountedFade>(&Fades, this, kind, sound, std::uint8_t(std::clamp(target, 0, 255)), duration);
    }
    FadeCount Fades;
};

// Gives each test a show with an empty way in: tests add items, call start(), then step time with
// frameAt(). No time passes by itself, so what a test sees depends on the frames it asks for and
// their order.
class MusicPlayerFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // Replaces the player before the show and the sound system are attached, since both are
        // set on the player object itself. fades() relies on this exact type.
        player.reset(create<TFadeCountingPlayer>());
        player->SetSlideShow(show.get(), false);
        ASSERT_TRUE(fake.ok());
        AcquireSharedSoundSystem(false, false, 0, true, false, 0, QString(), 32);
        system = SharedSoundSystem();
        ASSERT_TRUE(system && system->IsActive());
        player->SoundSystem = system;
        // The music then runs on MusicClock, which frameAt() sets. With the flag on, a test has to
        // drive ShowClock instead, as the thread test at the end does.
        music()->MusicFollowsShow = false;
    }
    void TearDown() override
    {
        // Some tests have already stopped and cleared by now, so both calls must bear being made a
        // second time. They come before the count because they let go of the fades that are still
        // held.
        player->StopBackgroundMusic();
        player->ClearHighPriorityEvents();
        // Every fade the player made was freed, once (a second free the
        // sanitizer reports).
        EXPECT_EQ(fades().Freed, fades().Made);
        // The player lets go of the sound system before the shared one is released below; the
        // other order would leave it with a pointer to a system already given back.
        player->SoundSystem = nullptr;
        PlayerFixture::TearDown();
        ReleaseSharedSoundSystem(true);
    }
    // The static_cast holds as long as the player is the one SetUp made. A test that puts in a
    // player of another type must not call this.
    FadeCount &fades() { return static_cast<TFadeCountingPlayer *>(player.get())->Fades; }
    TMusicProperties *music() { return show->MusicProperties; }
    TMusicPlayList *playList() { return show->MusicProperties->PlayList; }
    // The item goes to the play list and the tests don't free it. The returned pointer serves to
    // set fades, volume or section, which the tests do before start().
    TMusicPlayListItem *addItem(const char *name, std::int32_t length)
    {
        auto *item = create<TMusicPlayListItem>();
        item->FileName = QString::fromLatin1(name);
        item->Length = length;
        playList()->Add(item);
        return item;
    }
    // Prepare comes first: the start times that Start's scheduler works from can be read right
    // after this call. No item sounds yet; that takes a first frameAt().
    void start()
    {
        player->PrepareBackgroundMusic();
        player->StartBackgroundMusic();
    }
    // One frame: set the clock, then run the queued events once. Calling it twice with the same
    // time is meaningful, because an event queued during one frame gets its first turn in the
    // next, and a fade counts its time from that first turn.
    void frameAt(std::int32_t musicTime)
    {
        player->MusicClock = musicTime;
        player->ProcessHighPriorityEvents();
    }
    TBackgroundMusicHighPriorityEvent *scheduler()
    {
        // The list is walked under its own mutex. The pointer is used after the lock is gone,
        // which holds because these tests run frames on their own thread; after another frame, ask
        // again, as a finished scheduler is freed.
        std::lock_guard lock(player->HighPriorityEvents->Mutex());
        for (THighPriorityEvent *e : player->HighPriorityEvents->LockedItems())
            if (auto *s = dynamic_cast<TBackgroundMusicHighPriorityEvent *>(e)) return s;
        return nullptr;
    }
    bool inList(THighPriorityEvent *event) { return player->HighPriorityEvents->Contains(event); }
    bool playing(const TMusicPlayListItem *item)
    {
        // An item whose sound has ended has a null Sound, so that is tested before the list is
        // searched.
        return item->Sound && system->MusicList->IndexOf(item->Sound) >= 0;
    }
    // Where the item's sound was sought to, in order.
    std::vector<std::string> seeks(const TMusicPlayListItem *item)
    {
        std::vector<std::string> out;
        // The comma belongs to the prefix: without it stream 1 would also match calls for stream
        // 12. The item must have a sound, so tests assert playing() first.
        const std::string prefix = "FSOUND_Stream_SetTime(" + std::to_string(item->Sound->Stream) + ",";
        // Cuts off the prefix and the closing parenthesis, which leaves the time: a call ending in
        // ",500)" gives "500".
        for (const std::string &c : fake.callsOf(prefix)) out.push_back(c.substr(prefix.size(), c.size() - prefix.size() - 1));
        return out;
    }
    std::int32_t startTimeOf(const TMusicPlayListItem *item)
    {
        // Meant for the time between start() and a stop; after StopBackgroundMusic the item's
        // RuntimeData is null.
        return TBackgroundMusicRuntimeData::Of(item)->StartTime;
    }

    // As a member it is built before SetUp acquires the sound system and destroyed after TearDown
    // has released it, so it outlives every call the system makes in between.
    FakeSoundLibrary fake;
    TSoundSystem *system = nullptr;
};

using Strings = std::vector<std::string>;

} // namespace

// --- volume fades ----------------------------------------------------------------

TEST(FadeVolume, StraightLineRoundedHalvesToEven)
{
    struct Case {
        std::int32_t start, target;
        std::int64_t e, d;
        std::int32_t volume;
    };
    // The case from 1 to 0 at half way is the one that tells halves-to-even from halves-up: 0.5
    // must give 0, not 1. The other halves (127.5, 1.5, 191.5) round up under both rules, and rule
    // out cutting off the fraction.
    const Case cases[] = {
        {255, 0, 0, 1000, 255},  {255, 0, 500, 1000, 128}, // 127.5 to the even 128
        {255, 0, 1000, 1000, 0}, {0, 255, 500, 1000, 128}, // 127.5
        {1, 0, 1, 2, 0},         {3, 0, 1, 2, 2},          // 0.5 to 0, 1.5 to 2
        {128, 255, 500, 1000, 192}, {100, 100, 7, 9, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "->" + std::to_string(c.target) + " at " + std::to_string(c.e));
        EXPECT_EQ(TFadeBackgroundMusicHighPriorityEvent::VolumeAt(c.start, c.target, c.e, c.d), c.volume);
    }
}

TEST_F(MusicPlayerFixture, MusicFadeReachesItsTargetAndASecondFadeStartsWhereTheFirstStands)
{
    system->MusicList->SetVolume(255);
    player->MusicClock = 10000;
    // The call only queues the fade. Its start time is taken in the first frame, here 10000, so
    // half of the way is reached at 10500: 127.5, rounded to 128.
    player->FadeMusic(0, 1000);
    TFadeBackgroundMusicHighPriorityEvent *first = player->MusicFade;
    ASSERT_TRUE(first && inList(first));
    frameAt(10000);
    EXPECT_EQ(system->MusicList->Volume, 255);
    frameAt(10500);
    EXPECT_EQ(system->MusicList->Volume, 128);
    frameAt(11000);
    EXPECT_EQ(system->MusicList->Volume, 0);
    // Finished: out of the list, still the player's until replaced.
    EXPECT_FALSE(inList(first));
    EXPECT_EQ(player->MusicFade, first);

    player->FadeMusic(255, 1000);
    // The clock stood at 11000 when the fade was asked for, but its first frame is this one, so
    // the volume is still 0. Had time counted from the call, it would be 128 by now.
    frameAt(11500);
    EXPECT_EQ(system->MusicList->Volume, 0);
    frameAt(12000);
    EXPECT_EQ(system->MusicList->Volume, 128);
    // Replaced while it runs: the new fade starts from the volume of now.
    player->FadeMusic(0, 1000);
    frameAt(12000);
    frameAt(12500);
    // The new fade began at 128 in the frame at 12000, and half of its way to 0 is 64. A fade that
    // began at 255 would stand at 128 here.
    EXPECT_EQ(system->MusicList->Volume, 64);
    // The replaced fade has left the list even though it had not reached its target.
    EXPECT_EQ(player->HighPriorityEvents->Count(), 1);
}

TEST_F(MusicPlayerFixture, ADurationOfZeroCountsAsOneMillisecond)
{
    system->EffectList->SetVolume(200);
    player->FadeEffects(50, 0);
    TFadeBackgroundMusicHighPriorityEvent *fade = player->EffectsFade;
    frameAt(3000);
    // One millisecond keeps the division by the duration defined. The fade still takes two frames:
    // the first, at 3000, fixes the start and leaves 200, and the second, at 3001, is past the end
    // and sets 50.
    EXPECT_EQ(fade->Duration, 1);
    EXPECT_EQ(system->EffectList->Volume, 200);
    EXPECT_TRUE(inList(fade));
    frameAt(3001);
    EXPECT_EQ(system->EffectList->Volume, 50);
    EXPECT_FALSE(inList(fade));
}

TEST_F(MusicPlayerFixture, EachFadeKindMovesItsOwnVolumes)
{
    struct Case {
        const char *name;
        std::uint8_t kind;
        std::int32_t sound, effects, music; // after the fade to 40
    };
    // The three starting volumes (100, 200, 180) differ from each other and from 40, so a fade
    // that moves the wrong one shows up. An unknown kind moves nothing but still finishes after
    // its duration.
    const Case cases[] = {
        {"one sound", FadeKind::Sound, 40, 200, 180},
        {"effects", FadeKind::Effects, 100, 40, 180},
        {"music", FadeKind::Music, 100, 200, 40},
        {"both lists", FadeKind::All, 100, 40, 40},
        {"unknown kind", 7, 100, 200, 180},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedPtr<TSlideShowSound> sound(create<TSlideShowSound>());
        sound->FMOD = system->FMOD;
        ASSERT_TRUE(sound->Open(QStringLiteral("effekt.wav"), true, false));
        sound->Play();
        sound->SetVolume(100);
        system->EffectList->SetVolume(200);
        system->MusicList->SetVolume(180);
        // Built by hand and not queued, so the OwnedPtr frees it. It is declared after the sound
        // it points to and therefore goes first.
        OwnedPtr<TFadeBackgroundMusicHighPriorityEvent> fade(
            create<TFadeBackgroundMusicHighPriorityEvent>(player.get(), c.kind, sound.get(), 40, 400));
        player->MusicClock = 0;
        // The first call fixes the start at 0 and returns false, to be called again; the one at
        // 400 has used up the duration and returns true.
        EXPECT_FALSE(fade->Execute());
        player->MusicClock = 400;
        EXPECT_TRUE(fade->Execute());
        EXPECT_EQ(sound->Volume, c.sound);
        EXPECT_EQ(system->EffectList->Volume, c.effects);
        EXPECT_EQ(system->MusicList->Volume, c.music);
    }
}

TEST_F(MusicPlayerFixture, FadeActionTargetsReachThePlayersFades)
{
    struct Case {
        std::uint8_t target;
        bool effectsFade, musicFade;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {FadeTarget::Effects, true, false, FadeKind::Effects},
        {FadeTarget::Music, false, true, FadeKind::Music},
        {FadeTarget::All, true, false, FadeKind::All},
        {4, false, false, 0},
        {FadeTarget::OwnSound, false, false, 0}, // a plain object has no sound of its own
    };
    OwnedPtr<TSchedObject> object(schedObject(1000));
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.target));
        // Drops the fades of the case before, so that the pointer checks below see what this
        // action made and nothing left over.
        player->StopBackgroundMusic();
        OwnedPtr<TFadeSoundAction> action(create<TFadeSoundAction>());
        action->FadeSettings()->Volume = 300; // held to 255
        action->FadeSettings()->FadeDuration = 700;
        action->FadeSettings()->FadeTarget = c.target;
        action->Execute(player.get(), object.get(), nullptr);
        EXPECT_EQ(player->EffectsFade != nullptr, c.effectsFade);
        EXPECT_EQ(player->MusicFade != nullptr, c.musicFade);
        // When neither fade is expected this picks MusicFade, which the check above wants to be
        // null, and the case ends there.
        TFadeBackgroundMusicHighPriorityEvent *fade = c.effectsFade ? player->EffectsFade : player->MusicFade;
        if (!fade) continue;
        EXPECT_TRUE(inList(fade));
        // The player keeps its pointer to a fade after the fade has finished and left the list, so
        // the list must not free it; the player does so when it replaces or stops it.
        EXPECT_FALSE(fade->FreeOnFinish);
        EXPECT_EQ(fade->FadeKind, c.kind);
        EXPECT_EQ(fade->TargetVolume, 255);
        EXPECT_EQ(fade->Duration, 700);
    }
    // A fade of all sound replaces both running fades.
    player->FadeEffects(10, 100);
    player->FadeMusic(10, 100);
    player->FadeAllSounds(0, 100);
    // A fade of all sound is kept in EffectsFade and leaves MusicFade empty. Of the three fades
    // asked for, one remains in the list.
    EXPECT_EQ(player->MusicFade, nullptr);
    EXPECT_EQ(player->EffectsFade->FadeKind, FadeKind::All);
    EXPECT_EQ(player->HighPriorityEvents->Count(), 1);
}

// --- the music scheduler -----------------------------------------------------------

TEST_F(MusicPlayerFixture, TwoItemsPlayInTurnAndTheListRepeatsFromWhereThePassStands)
{
    TMusicPlayListItem *a = addItem("a.wav", 60000);
    TMusicPlayListItem *b = addItem("b.wav", 60000);
    start();
    EXPECT_EQ(startTimeOf(a), 0);
    // The 60000 of a plus the default pause of 1000.
    EXPECT_EQ(startTimeOf(b), 61000);
    EXPECT_EQ(system->MusicList->Volume, 255);

    frameAt(0);
    ASSERT_TRUE(scheduler());
    // From the start of a to the end of b: 61000 + 60000. The pause after the last item is not
    // part of the pass, so b is followed by a without a gap.
    EXPECT_EQ(scheduler()->PassLength, 121000);
    EXPECT_TRUE(playing(a));
    EXPECT_FALSE(playing(b));
    EXPECT_EQ(playList()->CurrentIndex, 0);
    frameAt(60000); // a ends; the pause
    EXPECT_FALSE(playing(a));
    EXPECT_EQ(a->Sound, nullptr);
    frameAt(60999);
    EXPECT_FALSE(playing(b));
    frameAt(61000);
    EXPECT_TRUE(playing(b));
    EXPECT_EQ(playList()->CurrentIndex, 1);
    frameAt(120999);
    EXPECT_TRUE(playing(b));

    // The next pass begins in the frame that sees it: a plays again from
    // 500 ms into its file.
    frameAt(121500);
    // 121500 lies 500 into pass 1 (121500 - 121000). The one frame has to end b and start a, with
    // no frame at the boundary itself.
    EXPECT_FALSE(playing(b));
    ASSERT_TRUE(playing(a));
    EXPECT_EQ(seeks(a), Strings{"500"});
    EXPECT_EQ(scheduler()->LastPass, 1);
}

TEST_F(MusicPlayerFixture, WithoutRepeatAllMusicStopsAtTheEndOfThePass)
{
    music()->RepeatPlayList = false;
    addItem("a.wav", 60000);
    TMusicPlayListItem *b = addItem("b.wav", 60000);
    start();
    frameAt(0);
    // Skips the start of b, which is taken up 39000 into its length; the test needs an item
    // sounding when the pass ends.
    frameAt(100000);
    ASSERT_TRUE(playing(b));
    frameAt(121000);
    EXPECT_FALSE(playing(b));
    EXPECT_EQ(scheduler(), nullptr) << "finished and freed";
    EXPECT_EQ(player->HighPriorityEvents->Count(), 0);
}

TEST_F(MusicPlayerFixture, ALateStartPlaysFromThePlaceInTheFileThatIsDue)
{
    TMusicPlayListItem *a = addItem("a.wav", 60000);
    a->StartPosition = 10000;
    start();
    frameAt(2000);
    ASSERT_TRUE(playing(a));
    // The section starts at 10000 in the file and the frame comes 2000 late, so the sound is
    // sought to 12000.
    EXPECT_EQ(seeks(a), Strings{"12000"});
    // The offset is music time less file time, here -10000; taking it from the clock gives the
    // place in the file, 2000 + 10000.
    EXPECT_EQ(a->Sound->TimeOffset, 2000 - 12000);
}

TEST_F(MusicPlayerFixture, FadeInRisesToTheItemsVolumeAndTheFadeOutReplacesIt)
{
    TMusicPlayListItem *a = addItem("a.wav", 60000);
    // The two fades overlap on purpose: the fade-out is due at 60000 - 3000 = 57000, while the
    // fade-in would run until 58000.
    a->FadeIn = 58000;
    a->FadeOut = 3000;
    a->Volume = 200;
    start();
    frameAt(0); // the scheduler starts a silently and queues the fade-in
    ASSERT_TRUE(playing(a));
    EXPECT_EQ(a->Sound->Volume, 0);
    auto *data = TBackgroundMusicRuntimeData::Of(a);
    TFadeBackgroundMusicHighPriorityEvent *fadeIn = data->FadeEvent;
    ASSERT_TRUE(fadeIn && data->FadingIn);
    EXPECT_EQ(fadeIn->TargetVolume, 200);
    // Same time as the frame before: the fade-in was queued by the scheduler there and fixes its
    // start here. Without this frame it would start at 29000 and the volume below would be 0.
    frameAt(0); // the fade's first frame
    frameAt(29000);
    EXPECT_EQ(a->Sound->Volume, 100);
    frameAt(56999);
    EXPECT_FALSE(data->FadingOut);
    // From 57000 on the fade-out takes over, from the volume reached.
    frameAt(57000);
    ASSERT_TRUE(data->FadingOut);
    EXPECT_FALSE(data->FadingIn);
    // From here on fadeIn is good only as an address to compare, since the fade may be freed. The
    // fade-out could have been given the same address, and the second half of the condition allows
    // for that.
    EXPECT_FALSE(inList(fadeIn) && data->FadeEvent != fadeIn);
    EXPECT_EQ(data->FadeEvent->TargetVolume, 0);
    EXPECT_EQ(data->FadeEvent->Duration, 3000);
    const std::int32_t reached = a->Sound->Volume;
    // 200 x 56999 / 58000 is about 196.55, so 197: the last step of the fade-in, and the start of
    // the fade-out.
    EXPECT_EQ(reached, TFadeBackgroundMusicHighPriorityEvent::VolumeAt(0, 200, 56999, 58000));
    frameAt(57000); // the fade-out's first frame
    frameAt(58500);
    // Half of the way from 197 to 0 is 98.5, which goes to the even 98.
    EXPECT_EQ(a->Sound->Volume, TFadeBackgroundMusicHighPriorityEvent::VolumeAt(reached, 0, 1500, 3000));
    // The list is this one item: its end is the end of the pass, and the
    // next pass starts it again, silent, with a fresh fade-in.
    fake.reset();
    frameAt(60000);
    ASSERT_TRUE(playing(a));
    // The recorded calls were reset just before, so this counts the opening for the new pass
    // alone: the file is opened again, once.
    EXPECT_EQ(fake.callsOf("FSOUND_Stream_Open(a.wav").size(), 1u);
    EXPECT_EQ(a->Sound->Volume, 0);
    EXPECT_TRUE(data->FadingIn);
    EXPECT_FALSE(data->FadingOut);
}

TEST_F(MusicPlayerFixture, ItemsPlayAtTheirVolumeScaledByTheMusicVolume)
{
    struct Case {
        std::uint8_t musicVolume, itemVolume;
        std::int32_t played;
    };
    // The played volume is the product over 255: 128 x 100 / 255 is about 50.2, so 50. A factor of
    // 255 leaves the other one as it is.
    for (const Case &c : {Case{128, 255, 128}, Case{255, 100, 100}, Case{128, 100, 50}, Case{0, 255, 0}}) {
        SCOPED_TRACE(std::to_string(c.musicVolume) + " x " + std::to_string(c.itemVolume));
        // Stopping comes before the list is cleared, so the items have let go of their sounds and
        // fades by the time they leave the list.
        player->StopBackgroundMusic();
        player->ClearHighPriorityEvents();
        playList()->Clear();
        music()->MusicVolume = c.musicVolume;
        TMusicPlayListItem *a = addItem("a.wav", 60000);
        a->Volume = c.itemVolume;
        start();
        frameAt(0);
        ASSERT_TRUE(playing(a));
        EXPECT_EQ(a->Sound->Volume, c.played);
    }
}

TEST_F(MusicPlayerFixture, AfterASeekBackAcrossAPassTheLastItemStillEndsWithThePass)
{
    TMusicPlayListItem *a = addItem("a.wav", 60000);
    TMusicPlayListItem *b = addItem("b.wav", 60000);
    start();
    frameAt(0);
    // 240000 - 121000 = 119000 in pass 1, which is 58000 into b.
    frameAt(240000); // pass 1, b playing
    ASSERT_TRUE(playing(b));
    EXPECT_EQ(scheduler()->LastPass, 1);
    // A seek back into pass 0 resets the list (DropStaleObjects does this
    // when the music follows the show).
    playList()->CurrentIndex = -1;
    frameAt(100000);
    ASSERT_TRUE(playing(b));
    // 100000 - 61000. The earlier start at 58000 isn't listed because seeks() looks at the stream
    // b has now, and b was opened anew after the reset.
    EXPECT_EQ(seeks(b), Strings{"39000"});
    // The pass number has to go back as well: if it stayed at 1, the frame at 121000 would not
    // look like the start of a new pass, and b would not be ended by it.
    EXPECT_EQ(scheduler()->LastPass, 0);
    // Pass 1 begins: b ends and a starts alone.
    frameAt(121000);
    EXPECT_FALSE(playing(b));
    EXPECT_TRUE(playing(a));
}

TEST_F(MusicPlayerFixture, NothingAfterAnItemOfUnknownLengthPlays)
{
    TMusicPlayListItem *a = addItem("a.wav", 20000);
    TMusicPlayListItem *unknown = addItem("kaputt.wav", -1);
    TMusicPlayListItem *c = addItem("c.wav", 5000);
    c->EndPosition = 5000; // a known section: still after the stop
    start();
    EXPECT_EQ(startTimeOf(unknown), 21000);
    // A start time of -1 marks an item that has no place in the pass, because the length before it
    // is unknown.
    EXPECT_EQ(startTimeOf(c), -1);
    // The early times catch a scheduler that takes the -1 of the last item for a real time and
    // plays it from there for 5000. The late ones catch one that counts the unknown length as 0,
    // which would put the last item at 22000.
    for (std::int32_t t : {0, 1000, 4000, 20999, 21000, 22000, 26000}) {
        SCOPED_TRACE(t);
        frameAt(t);
        EXPECT_EQ(playing(a), t < 20000);
        EXPECT_FALSE(playing(unknown));
        EXPECT_FALSE(playing(c));
    }
}

TEST_F(MusicPlayerFixture, NoMusicNoPlayListOrNoLengthFinishesTheScheduler)
{
    struct Case {
        const char *name;
        bool enabled;
        int items;
        std::int32_t length;
    };
    for (const Case &c : {Case{"music off", false, 1, 1000}, Case{"empty list", true, 0, 0},
                          Case{"length 0", true, 1, 0}}) {
        SCOPED_TRACE(c.name);
        playList()->Clear();
        music()->MusicEnabled = c.enabled;
        // Without the pause nothing adds to the pass, so in the last case its length is 0 and
        // there is no pass number to work out from it. The scheduler has to finish instead.
        for (int i = 0; i < c.items; ++i) addItem("a.wav", c.length)->PauseAfter = 0;
        start();
        frameAt(0);
        EXPECT_EQ(scheduler(), nullptr);
        EXPECT_EQ(system->MusicList->Count(), 0);
        player->StopBackgroundMusic();
    }
}

// --- end fade, stop, threads --------------------------------------------------------

TEST_F(MusicPlayerFixture, TheEndFadeSilencesAllSoundOverItsDurationAfterTheLastObject)
{
    top()->Add(schedObject(4000));
    addItem("a.wav", 60000);
    music()->EndFadeDuration = 2000;
    player->PrepareEndFade();
    // The end fade is an object of its own, added behind the last one of the show. Its start is
    // therefore the end of the show's objects, and its length keeps the show running while the
    // sound fades.
    TDummySlideShowObject *placeholder = player->EndFadeObject;
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(top()->Last(), placeholder);
    EXPECT_EQ(placeholder->GetDuration(), 2000);
    TSlideShowObjectEvent *started =
        placeholder->GetEvents()->FindByClass(TSlideShowObjectEventObjectStarted::staticClass());
    ASSERT_TRUE(started && started->Actions && started->Actions->Count() == 1);
    auto *action = dynamic_cast<TFadeSoundAction *>(started->Actions->Items(0));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->FadeSettings()->Volume, 0);
    EXPECT_EQ(action->FadeSettings()->FadeDuration, 2000);
    EXPECT_EQ(action->FadeSettings()->FadeTarget, FadeTarget::All);

    start();
    frameAt(0);
    // Placed in sequence, the placeholder starts where the object of 4000 ends.
    player->AssignStartTimes(top(), 0, StartTimeMode::Sequential);
    EXPECT_EQ(placeholder->GetStartTime(), 4000);
    // The placeholder starts at 4000 and fires its event.
    player->MusicClock = 4000;
    // Firing the event runs the action, which queues the fade; the frame at 4000 then fixes its
    // start, so 5000 is half of the 2000 and both lists stand at 128.
    placeholder->FireEvent(player.get(), started);
    frameAt(4000);
    frameAt(5000);
    EXPECT_EQ(system->MusicList->Volume, 128);
    EXPECT_EQ(system->EffectList->Volume, 128);
    frameAt(6000);
    EXPECT_EQ(system->MusicList->Volume, 0);
    EXPECT_EQ(system->EffectList->Volume, 0);

    player->StopBackgroundMusic();
    EXPECT_EQ(player->EndFadeObject, nullptr);
    // The stop has taken the placeholder out of the show again, so the object of 4000 is alone and
    // the placeholder pointer must not be used from here on.
    EXPECT_EQ(top()->Count(), 1);
}

TEST_F(MusicPlayerFixture, EndFadeOnlyWithMusicThatFadesOut)
{
    struct Case {
        const char *name;
        bool enabled, fadeOut;
        int items;
    };
    // Each case takes away one of the three conditions (music on, fade at the end, an item in the
    // list) and keeps the other two, so each is shown to be needed by itself.
    for (const Case &c : {Case{"music off", false, true, 1}, Case{"no fade at the end", true, false, 1},
                          Case{"empty list", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        playList()->Clear();
        music()->MusicEnabled = c.enabled;
        music()->FadeOutAtEnd = c.fadeOut;
        for (int i = 0; i < c.items; ++i) addItem("a.wav", 1000);
        player->PrepareEndFade();
        EXPECT_EQ(player->EndFadeObject, nullptr);
        EXPECT_EQ(top()->Count(), 0);
    }
}

TEST_F(MusicPlayerFixture, StopLetsGoOfEverySoundFadeAndRunTimeData)
{
    TMusicPlayListItem *a = addItem("a.wav", 60000);
    TMusicPlayListItem *b = addItem("b.wav", 60000);
    a->FadeIn = 5000;
    b->FadeOut = 5000;
    top()->Add(schedObject(4000));
    player->PrepareEndFade();
    start();
    frameAt(0);
    frameAt(1000);
    player->MusicClock = 62000;
    frameAt(62000);
    // The fade-out of b is due at 121000 - 5000 = 116000, so it is under way here and far from its
    // end.
    frameAt(118000); // b fading out
    player->FadeEffects(0, 1000);
    player->FadeMusic(0, 1000);
    frameAt(118100);
    ASSERT_TRUE(TBackgroundMusicRuntimeData::Of(b)->FadeEvent);
    // At least the scheduler, the fade-out of b and the player's two fades. The fades made also
    // number four or more, as the fade-in of a came before.
    ASSERT_GE(player->HighPriorityEvents->Count(), 4);
    EXPECT_GE(fades().Made, 4);

    // What Stop does for the music, then the events: nothing is freed twice
    // (the sanitizer watches) and nothing stays.
    player->StopBackgroundMusic();
    player->ClearHighPriorityEvents();
    EXPECT_EQ(player->HighPriorityEvents->Count(), 0);
    EXPECT_EQ(player->EffectsFade, nullptr);
    EXPECT_EQ(player->MusicFade, nullptr);
    EXPECT_EQ(player->EndFadeObject, nullptr);
    for (TMusicPlayListItem *item : {a, b}) {
        EXPECT_EQ(item->Sound, nullptr);
        EXPECT_EQ(item->RuntimeData, nullptr);
    }
    EXPECT_EQ(system->MusicList->Count(), 0);
    EXPECT_EQ(system->EffectList->Count(), 0);
    EXPECT_EQ(fades().Freed, fades().Made);
}

TEST_F(MusicPlayerFixture, ASecondThreadEditingThePlayListDuringPlayDoesNotDeadlock)
{
    // Short items with fade-ins make the scheduler open, end and fade often, which is when it
    // needs its locks.
    for (int i = 0; i < 4; ++i) addItem("a.wav", 3000)->FadeIn = 500;
    playList()->Items(3)->EndPosition = 1000;
    start();
    // Both sides go on until each has done its rounds: the player runs the
    // show through twice, the editor edits a hundred times meanwhile.
    enum { Player, Editor };
    SharedRounds rounds({{"player frames", 4000}, {"editor edits", 100}});
    std::thread editor([&] {
        for (long edit = 0; rounds.keepGoing(); ++edit) {
            // Held for one edit and released at the end of the loop body, so the player's thread
            // gets its turn between edits.
            const TMusicPlayListLock lock(playList(), system);
            TMusicPlayListItem *item = playList()->Items(3);
            item->Volume = std::uint8_t(100 + edit % 100);
            rounds.count(Editor);
        }
    });
    // Seeks on the player's thread take the same locks.
    music()->MusicFollowsShow = true;
    // Steps of 20 up to 40000 make 2000 frames, so 4000 frames are two runs. The jump from 39980
    // back to 0 is a seek backwards.
    for (std::int32_t t = 0; rounds.keepGoing(); t = (t + 20) % 40000) {
        player->ShowClock = t;
        player->ProcessHighPriorityEvents();
        if (t % 5000 == 0) player->DropStaleObjects();
        rounds.count(Player);
    }
    // Joined before the result is read and before TearDown, since the editor works on the play
    // list and on the local rounds by reference.
    editor.join();
    EXPECT_TRUE(rounds.allDone()) << rounds.report();
}
