/*
 * Drives single sounds, and the lists and tree items that scale their volume, on a non-realtime
 * system over the recording fake library. A sound plays through one of several handles, a stream,
 * a song or a DSP unit, and the tests check which library calls each kind produces. Answers from
 * the library are queued in the fake before the call that consumes them, and the log is reset
 * before the step under test. Sounds belong to the fixture, while lists and tree items only refer
 * to them, so either side may be freed first and must let go of the other.
 */
#include "SoundFakeLibrary.h"

#include "slideshow/curves/TimeToValue.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListTree.h"
#include "slideshow/sound/SoundSystemProperties.h"

#include <functional>
#include <memory>

using namespace lumivox;
using test::FakeSoundLibrary;

namespace {

using Calls = std::vector<std::string>;

// A non-realtime system on a fresh fake library, and sounds on it.
class SoundFixture : public ::testing::Test {
protected:
    // The reset at the end drops the start-up calls, so each test begins with an empty log.
    void SetUp() override
    {
        ASSERT_TRUE(fake_.ok());
        system_.reset(CreateSoundSystem(false, false, 0, true, false, 0, QString(), 32));
        ASSERT_TRUE(system_->IsActive());
        fake_.reset();
    }
    // The sounds go first, because they point to the system's library object and may still close
    // handles through it.
    void TearDown() override
    {
        sounds_.clear();
        system_.reset();
    }
    // Creates a sound tied to the system's library, as it would otherwise have none to call. The
    // fixture keeps ownership; the returned pointer is good until sounds_ is cleared, at the
    // latest in TearDown.
    template <class T = TFMODSound>
    T *newSound()
    {
        T *sound = create<T>();
        sound->FMOD = system_->FMOD;
        sounds_.emplace_back(sound);
        return sound;
    }
    // Handles are given out at run time, so the expected call text has to be put together from
    // them.
    static std::string h(LvSoundHandle handle) { return std::to_string(handle); }

    // Declared before the system and the sounds and thus destroyed last, so the library stays open
    // for their final calls.
    FakeSoundLibrary fake_;
    std::unique_ptr<TSoundSystem> system_;
    std::vector<OwnedPtr<TFMODSound>> sounds_;
};

// A lower-case ".mid" goes straight to the song loader. Other names are first opened as a stream
// and, if that fails, loaded as a song. The comparison is case-sensitive: "a.MID" takes the stream
// route first, though its capabilities still differ from those of a .wav stream.
TEST_F(SoundFixture, OpenRoutesByExtension)
{
    struct Case {
        const char *file;
        bool loop;
        bool streamOpens;
        bool songLoads;
        bool opened;
        Calls expected; // "S" and "G" stand for the stream's and the song's handle
        std::uint8_t capabilities;
    };
    // Looping adds a single bit to the stream's mode: 131377 - 305 = 131072, which is 0x20000.
    // Capabilities are set even when nothing could be opened, as the broken files show.
    const Case cases[] = {
        {"a.mid", false, true, true, true, {"FMUSIC_LoadSong(a.mid)"}, 1},
        {"a.MID", false, false, true, true, {"FSOUND_Stream_Open(a.MID,305,0,0)", "FMUSIC_LoadSong(a.MID)"}, 1},
        {"a.MID", false, true, true, true, {"FSOUND_Stream_Open(a.MID,305,0,0)", "FSOUND_Sample_SetMode(S,1)"}, 7},
        {"a.wav", false, true, true, true, {"FSOUND_Stream_Open(a.wav,305,0,0)", "FSOUND_Sample_SetMode(S,1)"}, 31},
        {"a.wav", true, true, true, true, {"FSOUND_Stream_Open(a.wav,131377,0,0)", "FSOUND_Sample_SetMode(S,1)"}, 31},
        {"a.xm", false, false, true, true, {"FSOUND_Stream_Open(a.xm,305,0,0)", "FMUSIC_LoadSong(a.xm)"}, 25},
        {"a.rmi", false, false, true, true, {"FSOUND_Stream_Open(a.rmi,305,0,0)", "FMUSIC_LoadSong(a.rmi)"}, 1},
        {"broken.ogg", false, false, false, false, {"FSOUND_Stream_Open(broken.ogg,305,0,0)", "FMUSIC_LoadSong(broken.ogg)"}, 1},
        {"broken.mid", false, false, false, false, {"FMUSIC_LoadSong(broken.mid)"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.loop ? " looping" : ""));
        fake_.reset();
        // A 0 in place of a handle is how the library reports failure.
        if (!c.streamOpens) fake_.pushResult("FSOUND_Stream_Open", 0);
        if (!c.songLoads) fake_.pushResult("FMUSIC_LoadSong", 0);
        TFMODSound *sound = newSound();
        // An odd value, so the check below can see that Open puts the volume back to 255, also
        // when it fails.
        sound->Volume = 17;
        EXPECT_EQ(sound->Open(QString::fromLatin1(c.file), true, c.loop), c.opened);
        Calls expected;
        for (std::string call : c.expected) {
            // Replaces only the letter and keeps the comma. This has to wait until after Open,
            // when the stream's handle is known.
            if (auto at = call.find("S,"); at != std::string::npos) call.replace(at, 1, h(sound->Stream));
            expected.push_back(call);
        }
        EXPECT_EQ(fake_.calls(), expected);
        EXPECT_EQ(sound->IsOpen(), c.opened);
        EXPECT_EQ(sound->Capabilities, c.capabilities);
        EXPECT_EQ(sound->Volume, 255);
        if (!c.opened) {
            EXPECT_EQ(sound->Stream, 0u);
            EXPECT_EQ(sound->Song, 0u);
        }
    }
}

// The sound's volume is scaled by the list's volume and by that of each item above it, each taken
// as a share of 255. For a list at 128 under an item at 128 this gives 255 × 128/255 × 128/255 =
// 64.25, so 64. Muting the list, or one item at 0, silences the sound. A result of 0.502 becomes
// 1, where cutting off the fraction would give 0.
TEST_F(SoundFixture, EffectiveVolumeScalesThroughListAndTreeItems)
{
    struct Case {
        const char *name;
        std::int32_t volume;
        bool inList;
        std::int32_t listVolume;
        bool muted;
        std::vector<std::int32_t> itemVolumes; // the list's item first, then upwards
        std::int32_t expected;
    };
    const Case cases[] = {
        {"no list", 200, false, 255, false, {}, 200},
        {"full list", 200, true, 255, false, {}, 200},
        {"muted", 255, true, 255, true, {255}, 0},
        {"list 128 under item 128", 255, true, 128, false, {128}, 64},
        {"halves to even", 1, true, 128, false, {}, 1},       // 0.502
        {"two items", 255, true, 255, false, {128, 128}, 64}, // 64.25
        {"silent item", 255, true, 255, false, {255, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedPtr<TSoundListTree> tree(create<TSoundListTree>());
        Ref<ITreeItemList> level = tree->GetItems();
        std::vector<TSoundListTreeItem *> chain; // top first
        // The volumes are listed from the bottom up but the tree is built from the top down, hence
        // the reverse walk. Each new item is added to the children of the one before, and the tree
        // keeps it alive after the local reference ends.
        for (auto it = c.itemVolumes.rbegin(); it != c.itemVolumes.rend(); ++it) {
            const Ref<TSoundListTreeItem> item = make<TSoundListTreeItem>();
            item->Volume = *it;
            level->Add(item);
            chain.push_back(item.get());
            level = item->GetChildren();
        }
        OwnedPtr<TSoundList> standalone(create<TSoundList>(false));
        // With items, the list of the deepest one is used, so the whole chain lies above it.
        // Without items, a list outside the tree takes its place.
        TSoundList *list = chain.empty() ? standalone.get() : chain.back()->List;
        list->Volume = c.listVolume;
        list->Muted = c.muted;
        TFMODSound *sound = newSound();
        sound->Volume = c.volume;
        if (c.inList) list->Add(sound);
        EXPECT_EQ(sound->EffectiveVolume(), c.expected);
        // The sound outlives the list and the tree, which end with this pass of the loop. In the
        // case without a list it was not added, and removing it must do no harm.
        list->Remove(sound);
        EXPECT_EQ(sound->SoundList, nullptr);
    }
}

// Follows one stream through its states. The channel that FSOUND_Stream_Play returns is kept, and
// volume and pause calls go to that channel, while stopping, seeking and closing use the stream's
// handle.
TEST_F(SoundFixture, PlayPauseStopOfAStream)
{
    TFMODSound *sound = newSound();
    ASSERT_TRUE(sound->Open(QStringLiteral("a.wav"), true, false));
    const std::string s = h(sound->Stream);
    sound->Volume = 100;
    fake_.reset();
    // Set after the reset and before Play. Channel 5 cannot be mistaken for a default of 0 or -1.
    fake_.setResult("FSOUND_Stream_Play", 5);
    sound->Play();
    EXPECT_EQ(sound->Channel, 5);
    EXPECT_EQ(fake_.calls(), (Calls{"FSOUND_Stream_Play(-1," + s + ")", "FSOUND_SetVolume(5,100)"}));
    EXPECT_EQ(sound->GetPlayingVolume(), 100);

    fake_.reset();
    sound->Pause();
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_SetPaused(5,1)"});

    // Stopping a paused stream leaves it unpaused for the next Play.
    fake_.reset();
    // Answers the paused query inside Stop with yes, which makes Stop lift the pause after
    // stopping.
    fake_.pushResult("FSOUND_GetPaused", 1);
    sound->Stop();
    EXPECT_EQ(fake_.calls(),
              (Calls{"FSOUND_Stream_Stop(" + s + ")", "FSOUND_GetPaused(5)", "FSOUND_SetPaused(5,0)"}));

    // Not paused: nothing to resume.
    fake_.reset();
    sound->Stop();
    EXPECT_EQ(fake_.calls(), (Calls{"FSOUND_Stream_Stop(" + s + ")", "FSOUND_GetPaused(5)"}));

    // One queued answer for each query: length and position come straight from the library, in
    // milliseconds.
    fake_.pushResult("FSOUND_Stream_GetLengthMs", 5000);
    EXPECT_EQ(sound->GetLength(), 5000);
    fake_.pushResult("FSOUND_Stream_GetTime", 1234);
    EXPECT_EQ(sound->GetPosition(), 1234);
    fake_.reset();
    sound->SetPosition(42);
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_Stream_SetTime(" + s + ",42)"});

    fake_.reset();
    // Closing forgets the handle and the channel, so the sound counts as neither open nor playing
    // on channel 5.
    sound->Close();
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_Stream_Close(" + s + ")"});
    EXPECT_FALSE(sound->IsOpen());
    EXPECT_EQ(sound->Channel, -1);
}

// Songs are addressed by their own handle and need no channel. Their length is given as -1, for
// unknown, and setting a position is ignored without a library call.
TEST_F(SoundFixture, SongsHaveNoLengthAndFollowTheirOwnCalls)
{
    TFMODSound *song = newSound();
    ASSERT_TRUE(song->Open(QStringLiteral("a.mid"), true, true));
    const std::string g = h(song->Song);
    EXPECT_EQ(song->GetLength(), -1);
    song->Volume = 200;
    fake_.reset();
    song->Play();
    EXPECT_EQ(fake_.calls(), (Calls{"FMUSIC_PlaySong(" + g + ")", "FMUSIC_SetMasterVolume(" + g + ",200)"}));
    // A song that does not start gets no volume.
    fake_.reset();
    // FMUSIC_PlaySong answering 0 means that the song did not start, so the volume call must be
    // left out.
    fake_.pushResult("FMUSIC_PlaySong", 0);
    song->Play();
    EXPECT_EQ(fake_.calls(), Calls{"FMUSIC_PlaySong(" + g + ")"});

    fake_.pushResult("FMUSIC_GetTime", 777);
    EXPECT_EQ(song->GetPosition(), 777);
    fake_.reset();
    song->SetPosition(10);
    EXPECT_TRUE(fake_.calls().empty());
    // Each state query takes its own queued answer; the two do not depend on each other here.
    fake_.pushResult("FMUSIC_IsPlaying", 1);
    EXPECT_TRUE(song->IsPlaying());
    fake_.pushResult("FMUSIC_GetPaused", 1);
    EXPECT_TRUE(song->IsPaused());
    EXPECT_EQ(song->GetPlayingVolume(), 200);
}

// A DSP unit has no stream or song, so Play and Stop merely switch it on and off, and its
// capabilities are 0. A user stream gets its data from a callback but has the same capabilities as
// an opened .wav.
TEST_F(SoundFixture, DspUnitsAndUserStreams)
{
    TFMODSound *unit = newSound();
    unit->Volume = 3;
    // Without captures, so the lambda converts to the plain function pointer that the library
    // interface takes.
    auto callback = [](void *, void *d, int, void *) -> void * { return d; };
    ASSERT_TRUE(unit->OpenDSP(callback, 300, this));
    EXPECT_EQ(unit->Volume, 255);
    EXPECT_EQ(unit->Capabilities, 0);
    const std::string d = h(unit->DSP);
    // (The fake forgets its units when reset: no reset from here on.)
    unit->Play();
    EXPECT_EQ(fake_.callsOf("FSOUND_DSP_SetActive"), Calls{"FSOUND_DSP_SetActive(" + d + ",1)"});
    EXPECT_TRUE(unit->IsPlaying());
    EXPECT_FALSE(unit->IsPaused());
    // Stop leaves the unit switched off but still open, which is why it then counts as paused.
    unit->Stop(); // a unit only pauses
    EXPECT_EQ(fake_.callsOf("FSOUND_DSP_SetActive").back(), "FSOUND_DSP_SetActive(" + d + ",0)");
    EXPECT_TRUE(unit->IsPaused());
    EXPECT_FALSE(unit->IsPlaying());

    // A creation that fails must give false and leave the sound without a unit handle.
    fake_.pushResult("FSOUND_DSP_Create", 0);
    TFMODSound *failed = newSound();
    EXPECT_FALSE(failed->OpenDSP(callback, 300, nullptr));
    EXPECT_EQ(failed->DSP, 0u);

    TFMODSound *user = newSound();
    auto fill = [](LvSoundHandle, void *, int, void *) -> int { return 1; };
    // The checks on the units are finished, so it no longer matters that the fake forgets them.
    fake_.reset();
    ASSERT_TRUE(user->OpenUserStream(fill, 0x140, 22050, nullptr, 0));
    // The mode given as 0x140 arrives as 320, and the rate 22050 is passed on unchanged.
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_Stream_Create(1,176400,320,22050,0)"});
    EXPECT_EQ(user->Capabilities, 31);
}

// The curve's value scales the sound's own volume, which itself stays as it was. The result is
// applied to the channel and must not be written back, or it would shrink further with each call.
TEST_F(SoundFixture, CurveSoundsPlayAtTheCurvesVolume)
{
    OwnedPtr<TTimeToIntegerValue> curve(create<TTimeToIntegerValue>());
    // Both keys hold 128, so the curve has the same value at each time asked for and the checks do
    // not depend on the interpolation.
    curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(0, 128, 0)));
    curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(10000, 128, 0)));
    auto *sound = newSound<TSlideShowSound>();
    ASSERT_TRUE(sound->Open(QStringLiteral("a.wav"), true, false));
    sound->Volume = 200;
    // Without a curve: its own volume, nothing applied.
    fake_.reset();
    EXPECT_EQ(sound->VolumeAt(500), 200);
    EXPECT_TRUE(fake_.calls().empty());

    sound->VolumeCurve = curve.get();
    // Gives the sound a channel; the volume calls expected below name channel 0.
    sound->Play(); // channel 0
    ASSERT_EQ(sound->Channel, 0);
    fake_.reset();
    EXPECT_EQ(sound->VolumeAt(500), 100); // 200 × 128 / 255 = 100.39
    EXPECT_EQ(sound->Volume, 200);
    EXPECT_EQ(sound->CurveVolume, 128);
    // Applied as long as it differs from Volume; the same value again too.
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_SetVolume(0,100)"});

    // Play starts at the curve's volume and keeps Volume.
    fake_.reset();
    sound->Play();
    EXPECT_EQ(sound->Volume, 200);
    const Calls calls = fake_.callsOf("FSOUND_SetVolume");
    ASSERT_FALSE(calls.empty());
    // Only the last volume call counts, as Play may set the sound's own volume before the curve's.
    EXPECT_EQ(calls.back(), "FSOUND_SetVolume(0,100)");

    // A list applies the curves at a time.
    OwnedPtr<TSoundList> list(create<TSoundList>(false));
    list->Add(sound);
    fake_.reset();
    // The list is at full volume and adds no scaling, so the result is again 200 × 128 / 255,
    // rounded to 100.
    list->ApplyCurvesAt(2000);
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_SetVolume(0,100)"});
}

// On a silent system queries give fixed neutral values and actions do nothing. IsOpen is the
// exception: it looks only at the handles the sound has.
TEST_F(SoundFixture, SilentSystemAnswersNeutralValuesWithoutCalls)
{
    std::unique_ptr<TSoundSystem> silent(CreateSoundSystem(true, false, 0, true, false, 0, QString(), 32));
    TFMODSound *sound = newSound();
    sound->FMOD = silent->FMOD;
    // With a handle and a channel in place, the methods would have something to pass to the
    // library, so the missing calls are due to silence and not to an unopened sound.
    sound->Stream = 9; // as if opened
    sound->Channel = 1;
    fake_.reset();
    struct Case {
        const char *name;
        std::function<std::int64_t()> run;
        std::int64_t expected;
    };
    // The order matters: IsOpen needs the handle and so comes before the case that calls Close.
    // Results are widened to 64-bit integers, so true and false are compared as 1 and 0.
    const Case cases[] = {
        {"GetPlayingVolume", [&] { return sound->GetPlayingVolume(); }, 0},
        {"GetPosition", [&] { return sound->GetPosition(); }, 0},
        {"GetLength", [&] { return sound->GetLength(); }, -1},
        {"IsPlaying", [&] { return sound->IsPlaying(); }, 0},
        {"IsPaused", [&] { return sound->IsPaused(); }, 0},
        {"IsOpen (asked also when silent)", [&] { return sound->IsOpen(); }, 1},
        {"OpenDSP", [&] { return sound->OpenDSP(nullptr, 1, nullptr); }, 0},
        {"OpenUserStream", [&] { return sound->OpenUserStream(nullptr, 0, 44100, nullptr, 0); }, 0},
        {"EffectiveVolume", [&] { return sound->EffectiveVolume(); }, 0},
        {"Play, Pause, Resume, Stop, SetVolume, SetPosition, ApplyVolume, Close",
         [&] {
             sound->Play();
             sound->Pause();
             sound->Resume();
             sound->Stop();
             // Has no effect on a silent system: Volume is still 255 when it is returned below.
             sound->SetVolume(3);
             sound->SetPosition(3);
             sound->ApplyVolume();
             sound->Close();
             return std::int64_t(sound->Volume);
         },
         255},
        {"Open", [&] { return sound->Open(QStringLiteral("a.wav"), true, false); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
    EXPECT_EQ(fake_.callCount(), 0);
    // The silent system ends with this test, but the sound lives until TearDown, so it must point
    // to the fixture's library object again.
    sound->FMOD = system_->FMOD;
}

// A sound and its list know each other: Add and Insert set the sound's SoundList, Remove clears
// it, and freeing either side updates the other. Adding null is refused with -1, and removing a
// sound twice gives false.
TEST_F(SoundFixture, SoundListsKeepTheirSoundsInReach)
{
    OwnedPtr<TSoundList> list(create<TSoundList>(false));
    TFMODSound *a = newSound();
    TFMODSound *b = newSound();
    EXPECT_EQ(list->Add(nullptr), -1);
    EXPECT_EQ(list->Add(a), 0);
    list->Insert(0, b);
    EXPECT_EQ(list->First(), b);
    EXPECT_EQ(list->Last(), a);
    EXPECT_EQ(a->SoundList, list.get());
    EXPECT_EQ(b->SoundList, list.get());
    EXPECT_TRUE(list->Remove(b));
    EXPECT_FALSE(list->Remove(b));
    EXPECT_EQ(b->SoundList, nullptr);

    // A changed volume reaches playing sounds at once.
    ASSERT_TRUE(a->Open(QStringLiteral("a.wav"), true, false));
    // Only a playing sound has a channel on which the new list volume can be applied.
    a->Play();
    fake_.reset();
    // The sound is at 255 and the list at 128, so 255 × 128 / 255 = 128 goes to channel 0. Setting
    // the same value again below makes no call.
    list->SetVolume(128);
    EXPECT_EQ(fake_.calls(), Calls{"FSOUND_SetVolume(0,128)"});
    fake_.reset();
    list->SetVolume(128);
    EXPECT_TRUE(fake_.calls().empty());

    // A freed sound leaves the list; a freed list lets go of its sounds.
    sounds_.clear();
    EXPECT_EQ(list->Count(), 0);
    TFMODSound *c = newSound();
    list->Add(c);
    // The other way round: the list goes first, and the sound falls back to its own volume.
    list.reset();
    EXPECT_EQ(c->SoundList, nullptr);
    EXPECT_EQ(c->EffectiveVolume(), 255);
}

// Clearing empties the list in both modes, and the argument only decides whether the sounds are
// closed as well. They are not freed either way, as the fixture still owns them.
TEST_F(SoundFixture, ClearSoundsClosesFirstWhenAsked)
{
    TFMODSound *a = newSound();
    ASSERT_TRUE(a->Open(QStringLiteral("a.wav"), true, false));
    system_->MusicList->Add(a);
    system_->MusicList->ClearSounds(false);
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(a->SoundList, nullptr);
    // The first clearing took the sound out, so it must be added again for the second.
    system_->MusicList->Add(a);
    system_->MusicList->ClearSounds(true);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_EQ(system_->MusicList->Count(), 0);
}

// An item creates its list and is linked to it from the start, even before it joins a tree.
// Removal from the tree cuts the link, although the item lives on.
TEST_F(SoundFixture, TreeItemLinksItsListWhileItHasAnOwner)
{
    OwnedPtr<TSoundListTree> tree(create<TSoundListTree>());
    const Ref<TSoundListTreeItem> item = make<TSoundListTreeItem>();
    TSoundList *list = item->List;
    EXPECT_EQ(list->GetOwnerItem(), item.get());
    tree->GetItems()->Add(item);
    EXPECT_EQ(list->GetOwnerItem(), item.get());
    // The local reference keeps the item and its list alive here, so the list can still be asked
    // for its owner.
    tree->GetItems()->Remove(item);
    EXPECT_EQ(list->GetOwnerItem(), nullptr);

    // Freeing the item frees its list but not its sounds.
    Ref<TSoundListTreeItem> other = make<TSoundListTreeItem>();
    tree->GetItems()->Add(other);
    TFMODSound *sound = newSound();
    other->List->Add(sound);
    // The tree now holds the last reference, so the Clear below frees the item together with its
    // list. The sound survives, belongs to no list and plays at its own volume.
    other = nullptr;
    tree->GetItems()->Clear();
    EXPECT_EQ(sound->SoundList, nullptr);
    EXPECT_EQ(sound->EffectiveVolume(), 255);
}

} // namespace
