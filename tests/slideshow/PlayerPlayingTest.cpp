// Playing a show with the test player: the play entries, the window's
// messages, the end of the show, stepping, seeking and pausing. The
// clocks are moved by hand; nothing sleeps.

#include "PlayerTestSupport.h"
#include "SlideShowDocumentTestSupport.h"
#include "SoundFakeLibrary.h"

#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/sound/FMODSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lumivox::test {
namespace {

using Objects = std::vector<TSlideShowObject *>;

// Gives the object an event of type E with a single plain action in it. That one action is what
// firedFor later finds in the log, so one log entry stands for one firing. The returned pointer is
// the key for that lookup.
template <class E>
E *addEvent(TSchedObject *obj)
{
    auto *event = create<E>();
    // The list is made only when the object has none, so a second call for the same object keeps
    // the events added before.
    if (!obj->GetEvents()) obj->CreateEvents();
    obj->GetEvents()->Add(event);
    event->CreateActions()->Add(create<TTestPlainAction>());
    return event;
}

// Counts the logged runs that match both the object and the event. The log is not cleared between
// calls, so a test compares running totals: 1 after the first start, 2 after the object has
// started again.
int firedFor(TSlideShowObject *obj, TSlideShowObjectEvent *event)
{
    int n = 0;
    for (const ExecutedAction &run : executedActions()) n += run.Object == obj && run.Event == event;
    return n;
}

// Three objects of 5000 ms: at 0, 5000 and 10000.
class PlayingFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            objs.push_back(schedObject(5000));
            top()->Add(objs.back());
        }
    }
    // Run as PlayFrom does, in an offscreen window.
    void run(TSlideShowObject *start = nullptr)
    {
        // Returns with the show playing but no frame loop running; the test drives the frames
        // itself with tickAt. Without a start object the clock begins at 0, with one at that
        // object's start time, so objs[2] begins at 10000.
        player->OpenWindow();
        player->Run(1, start);
    }
    // Puts the show clock at a time and runs exactly one frame there. The clock stays where it was
    // put until the test or the player moves it, so the times in the tests are exact.
    void tickAt(std::int32_t clock)
    {
        player->ShowClock = clock;
        player->Tick();
    }
    std::vector<TSchedObject *> objs;
};

// Neither entry leaves a show or a window behind in the base class, and the show's saved bytes are
// compared to prove that it was not changed on the way.
TEST_F(PlayingFixture, ABasePlayerPlaysNothingAndLeavesTheShowAsItWas)
{
    const QByteArray before = savedShow(show.get());
    OwnedPtr<TSlideShowPlayer> base(create<TSlideShowPlayer>());
    base->Play(show.get(), false);
    base->PlayAt(show.get(), 5000, false);
    EXPECT_EQ(base->Show, nullptr);
    EXPECT_EQ(base->Window, nullptr);
    EXPECT_EQ(savedShow(show.get()), before);
}

TEST_F(PlayingFixture, PlayingTheCallersShowAndStoppingLeavesItsStoredBytesAsTheyWere)
{
    // The bytes are taken before playing because the false passed to Play makes the player work on
    // this very show and not on a copy; whatever playing changes in the objects must not reach
    // what is saved.
    const QByteArray before = savedShow(show.get());
    TTestPlayerWindow::OnSetup() = [](TTestPlayerWindow *w) {
        w->MaxTicks = 40;
        // Each tick moves the clock by 400 ms, so 40 ticks are enough to pass 15000, the end of
        // the third object: tick 38 is at 15200.
        w->BeforeTick = [w](int tick) { static_cast<TTestClockPlayer *>(w->Player)->ShowClock = tick * 400; };
    };
    player->Play(show.get(), false);
    EXPECT_EQ(player->Show, show.get());
    EXPECT_EQ(player->Window, nullptr);
    EXPECT_EQ(player->ActiveList->Count(), 0);
    // A reset count above zero proves that this object itself was played. Without it, equal bytes
    // could merely mean that nothing happened.
    EXPECT_EQ(objs[1]->Resets > 0, true);
    EXPECT_EQ(savedShow(show.get()), before);
}

TEST_F(PlayingFixture, TheWindowsMessagesPauseSeekAndEndTheShow)
{
    show->Properties->UserEndOption = false; // any end by the user closes
    run();
    TTestPlayerWindow *window = player->TestWindow();
    const auto alt = std::intptr_t(Qt::AltModifier);
    struct Case {
        const char *name;
        TPlayerMessage message;
        bool closingBefore;
        bool handled;
        bool closes;
        bool paused;
        std::int32_t clock; // after the message
    };
    // For a key, the second field of the message is the key and the third its modifiers; for a
    // seek, the second is the new clock. Handled and closing are separate answers: a key without
    // effect still counts as handled, while a close request is left unhandled once the player is
    // closing, and no second one is queued.
    const Case cases[] = {
        {"Escape", {PlayerMessage::KeyDown, Qt::Key_Escape, 0}, false, true, true, false, 2000},
        {"Alt+F4", {PlayerMessage::KeyDown, Qt::Key_F4, alt}, false, true, true, false, 2000},
        {"F4 alone", {PlayerMessage::KeyDown, Qt::Key_F4, 0}, false, true, false, false, 2000},
        {"another key", {PlayerMessage::KeyDown, Qt::Key_Space, alt}, false, true, false, false, 2000},
        {"1025 pauses", {PlayerMessage::Pause, 0, 0}, false, true, false, true, 2000},
        {"1027 nothing", {1027, 5, 6}, false, true, false, false, 2000},
        {"1028 nothing", {1028, 0, 0}, false, true, false, false, 2000},
        {"1033 nothing", {1033, 0, 0}, false, true, false, false, 2000},
        {"1029 closes", {PlayerMessage::CloseShow, 0, 0}, false, true, true, false, 2000},
        {"1040 seeks", {PlayerMessage::Seek, 7500, 1}, false, true, false, false, 7500},
        {"1034 not handled", {1034, 0, 0}, false, false, false, false, 2000},
        {"1039 not handled", {1039, 0, 0}, false, false, false, false, 2000},
        {"close request", {PlayerMessage::Close, 0, 0}, false, true, true, false, 2000},
        {"close request while closing", {PlayerMessage::Close, 0, 0}, true, false, true, false, 2000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one player and one window, so each row first undoes what the one before
        // it left: the closing flag, the pause of the 1025 row, the clock of the seek row and the
        // queued close request.
        player->Closing = c.closingBefore;
        player->ResumeIfPaused();
        player->ShowClock = 2000;
        window->Queue.clear();
        EXPECT_EQ(player->HandleMessage(c.message), c.handled);
        EXPECT_EQ(player->Closing, c.closes);
        // Closing asks the window to close.
        EXPECT_EQ(!window->Queue.empty() && window->Queue.back().Msg == PlayerMessage::Close,
                  c.closes && !c.closingBefore);
        EXPECT_EQ(player->Paused, c.paused);
        EXPECT_EQ(player->ShowClock, c.clock);
    }
    // 1026 resumes.
    player->Pause(false);
    EXPECT_TRUE(player->HandleMessage({PlayerMessage::Resume, 0, 0}));
    EXPECT_FALSE(player->Paused);
}

// Runs ShowEnded through combinations of end action, who ended the show, the user-end option and
// the answer to the question, and checks which of three outcomes follows and whether the question
// was asked at all.
TEST_F(PlayingFixture, TheEndOfTheShowRestartsClosesOrWaitsAsTheEndActionSays)
{
    enum Outcome { Restarts, Closes, Stays };
    struct Case {
        std::uint8_t endAction;
        bool byUser;
        bool userEndOption;
        std::uint8_t answer; // of AskEndAction
        Outcome outcome;
        bool asked;
    };
    // When the show ends by itself, actions 0 and 4 restart, 1 closes, 5 stays, and 2 and 3 ask:
    // answers 1 and 3 close, 0 and 2 restart. The option does not matter there. An end by the user
    // closes for 0, 4 and 5 without asking; action 3 still asks while the option is on, and with
    // the option off even action 2 closes unasked.
    const Case cases[] = {
        {0, false, true, 1, Restarts, false}, {1, false, true, 0, Closes, false},
        {2, false, true, 1, Closes, true},    {2, false, true, 0, Restarts, true},
        {2, false, true, 2, Restarts, true},  {3, false, true, 3, Closes, true},
        {3, true, true, 0, Restarts, true},   {4, false, true, 1, Restarts, false},
        {5, false, true, 0, Stays, false},    {0, true, true, 0, Closes, false},
        {4, true, true, 0, Closes, false},    {5, true, true, 0, Closes, false},
        {0, true, false, 0, Closes, false},   {2, true, false, 0, Closes, false},
        {2, false, false, 0, Restarts, true}, {5, false, false, 1, Stays, false},
    };
    run();
    int restarts = 0;
    // The handler gets the show by reference. Leaving it untouched, as here, plays the same show
    // again; the last part of the test assigns another one.
    player->OnRestart = [&](TObject *, TSlideShow *&) { ++restarts; };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "EndAction " << int(c.endAction) << " byUser " << c.byUser
                                        << " UserEndOption " << c.userEndOption << " answer " << int(c.answer));
        show->Properties->EndAction = c.endAction;
        show->Properties->UserEndOption = c.userEndOption;
        player->Answer = c.answer;
        player->Asked = 0;
        player->Closing = false;
        restarts = 0;
        // A time after the last object, which ends at 15000. The check for clock 0 below can then
        // hold only if the restart really moved the clock back.
        player->ShowClock = 16000;
        player->ShowEnded(c.byUser);
        EXPECT_EQ(restarts, c.outcome == Restarts ? 1 : 0);
        EXPECT_EQ(player->Closing, c.outcome == Closes);
        EXPECT_EQ(player->Asked, c.asked ? 1 : 0);
        if (c.outcome == Restarts) {
            // Played again from the beginning, its events running.
            EXPECT_EQ(player->ShowClock, 0);
            player->Tick();
            EXPECT_EQ(objectsOf(player->ActiveList), (Objects{objs[0]}));
            EXPECT_FALSE(player->HighPrioritySuspended);
        }
    }
    // Nothing while closing.
    show->Properties->EndAction = 0;
    // End action 0 would restart here, as the first row shows, so a count still at 0 proves that
    // the closing flag alone holds it back.
    player->Closing = true;
    player->ShowEnded(false);
    EXPECT_EQ(restarts, 0);

    // A handler may put another show in place.
    OwnedPtr<TSlideShow> other(create<TSlideShow>());
    player->Closing = false;
    player->OnRestart = [&](TObject *, TSlideShow *&s) { s = other.get(); };
    player->Restart();
    EXPECT_EQ(player->Show, other.get());
    // A show put in by the handler stays the property of whoever made it; here the OwnedPtr frees
    // it.
    EXPECT_FALSE(player->OwnsShow);
    // The other show is a local and is freed before the fixture's player, so the player must have
    // stopped playing it by then.
    player->Stop();
}

// A step from a pause sets the clock to the start of the neighbouring object and StopAt to the
// last millisecond before the next start, then lets frames run that far. Paused stays true
// throughout; StepMode is what tells a step under way from a plain pause.
TEST_F(PlayingFixture, StepsPlayTheNextOrPreviousObjectAndPauseAgain)
{
    run();
    tickAt(2500);
    ASSERT_EQ(objectsOf(player->ActiveList), (Objects{objs[0]}));
    player->Pause(false);

    // Next: the second object to one millisecond before the third.
    player->StepNext(0);
    EXPECT_EQ(player->ShowClock, 5000);
    EXPECT_EQ(player->StopAt, 9999);
    EXPECT_TRUE(player->StepMode);
    EXPECT_TRUE(player->Paused);
    // 7000 is still before StopAt, so the step goes on. The tick at 9999 reaches StopAt and ends
    // the step, but not the pause.
    tickAt(7000);
    EXPECT_TRUE(player->StepMode) << "frames are drawn until StopAt";
    tickAt(9999);
    EXPECT_FALSE(player->StepMode);
    EXPECT_TRUE(player->Paused);
    EXPECT_EQ(player->ShowClock, 9999);

    // Previous: the first object to its last millisecond.
    player->StepPrevious();
    // From 9999 the current object is the second, so the step goes to the first: clock 0, StopAt
    // 5000 - 1 = 4999. The first object is active without a tick in between, because the step
    // itself does the seeking.
    EXPECT_EQ(player->ShowClock, 0);
    EXPECT_EQ(player->StopAt, 4999);
    EXPECT_TRUE(player->StepMode);
    EXPECT_EQ(objectsOf(player->ActiveList), (Objects{objs[0]}));

    // The last object has no next one: it plays to its own end.
    player->Seek(12000, true);
    // The step back never reached its StopAt of 4999, so its mode is still on and is cleared by
    // hand before the next step is tried.
    player->StepMode = false;
    player->StepNext(0);
    EXPECT_EQ(player->ShowClock, 12000) << "nothing after the last object";
    player->Stop();

    // Playing on (not paused), a step jumps and keeps playing.
    run();
    tickAt(1000);
    player->StepNext(0);
    EXPECT_EQ(player->ShowClock, 5000);
    EXPECT_FALSE(player->Paused);
    EXPECT_FALSE(player->StepMode);
    player->Stop();

    // Starting paused plays the first object and stops before the second.
    player->StartPaused = true;
    run();
    EXPECT_TRUE(player->Paused);
    EXPECT_TRUE(player->StepMode);
    EXPECT_EQ(player->StopAt, 4999);
    EXPECT_EQ(player->ShowClock, 0);
}

// A seek into a running object resets it and shows it at the new time at once, but its start event
// waits for the next frame and then fires once, not in every frame after.
TEST_F(PlayingFixture, ASeekIntoAnObjectStartsItAgainWithItsStartEvent)
{
    auto *started = addEvent<TSlideShowObjectEventObjectStarted>(objs[1]);
    run();
    for (std::int32_t clock : {0, 3000, 5000, 6000, 7000}) tickAt(clock);
    ASSERT_EQ(objectsOf(player->ActiveList), (Objects{objs[1]}));
    EXPECT_EQ(firedFor(objs[1], started), 1);
    // Starting may reset the object too, so the test compares with the count at this point rather
    // than with a fixed number.
    const int resets = objs[1]->Resets;

    player->Seek(7500, false);
    EXPECT_EQ(objs[1]->Resets, resets + 1);
    EXPECT_EQ(objectsOf(player->ActiveList), (Objects{objs[1]}));
    // The hook gets the time on the show's clock, 7500, not the 2500 ms since the object's own
    // start.
    EXPECT_EQ(objs[1]->PlayHooks.back(), 7500);
    EXPECT_TRUE(objs[1]->IsInitialized());
    EXPECT_EQ(firedFor(objs[1], started), 1);
    tickAt(7520);
    EXPECT_EQ(firedFor(objs[1], started), 2);
    tickAt(7540);
    EXPECT_EQ(firedFor(objs[1], started), 2);

    // Starting from an object starts the clock at its start time.
    player->Stop();
    run(objs[2]);
    // The third object starts after two objects of 5000 ms each, hence 10000.
    EXPECT_EQ(player->ShowClock, 10000);
    EXPECT_EQ(player->LastStartTime, 10000);
    tickAt(10000);
    EXPECT_EQ(objectsOf(player->ActiveList), (Objects{objs[2]}));
}

// The test player with the recording sound library: what pausing does to
// the music and the effects.
class PausingFixture : public PlayingFixture {
protected:
    // The sound system is made here and handed to the player directly, not taken through the
    // shared one. Both sounds use its FMOD, so their calls end up in the recording library, where
    // the tests read them.
    void SetUp() override
    {
        PlayingFixture::SetUp();
        ASSERT_TRUE(fake.ok());
        system = CreateSoundSystem(false, false, 0, true, false, 0, QString(), 32);
        player->SoundSystem = system;
        for (auto *sound : {&music, &effect}) {
            sound->reset(create<TFMODSound>());
            (*sound)->FMOD = system->FMOD;
            ASSERT_TRUE((*sound)->Open(QStringLiteral("klang.wav"), true, false));
        }
    }
    // The order matters: the player stops while its sounds still exist, the sounds go before the
    // system whose FMOD they use, and the player's pointer is cleared before the system is
    // released, so that nothing refers to it afterwards.
    void TearDown() override
    {
        player->Stop();
        music.reset();
        effect.reset();
        player->SoundSystem = nullptr;
        ReleaseSoundSystem(system, true);
        PlayingFixture::TearDown();
    }
    // The channels paused (1) or resumed (0) since the last reset.
    std::vector<std::string> pauses() { return fake.callsOf("FSOUND_SetPaused"); }

    FakeSoundLibrary fake;
    TSoundSystem *system = nullptr;
    OwnedPtr<TFMODSound> music, effect;
};

// Runs the same pause and resume twice. With music that follows the show, both channels and the
// high-priority events are held; with music on its own clock, only the effect is, and the
// high-priority events go on.
TEST_F(PausingFixture, PausingHoldsTheEffectsAndTheMusicOnlyWhileItFollowsTheShow)
{
    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "music follows the show" : "music on its own clock");
        show->MusicProperties->MusicFollowsShow = follows;
        run();
        for (auto *sound : {&music, &effect}) ASSERT_TRUE((*sound)->Open(QStringLiteral("klang.wav"), true, false));
        system->MusicList->Add(music.get());
        system->EffectList->Add(effect.get());
        music->Play();
        effect->Play();
        int changes = 0;
        player->OnStateChange = [&](TObject *) { ++changes; };
        // Drops the calls recorded while opening and playing, so that the counts below contain
        // only what pausing did.
        fake.reset();

        player->Pause(false);
        player->Pause(false); // once only
        EXPECT_TRUE(player->Paused);
        EXPECT_EQ(player->HighPrioritySuspended, follows);
        EXPECT_EQ(pauses().size(), follows ? 2u : 1u);
        // The search is by the text of the call. Should both sounds have the same channel number,
        // their calls read alike and two are found when the music is paused as well.
        EXPECT_EQ(fake.callsOf("FSOUND_SetPaused(" + std::to_string(effect->Channel) + ",1)").size(),
                  follows && music->Channel == effect->Channel ? 2u : 1u);
        EXPECT_EQ(changes, 1);
        // No frame while paused.
        const std::size_t flushes = player->TestDisplay()->Flushed.size();
        tickAt(1000);
        EXPECT_EQ(player->TestDisplay()->Flushed.size(), flushes);

        fake.reset();
        player->Resume(false);
        EXPECT_FALSE(player->Paused);
        EXPECT_FALSE(player->HighPrioritySuspended);
        EXPECT_EQ(pauses().size(), follows ? 2u : 1u);
        EXPECT_EQ(fake.callsOf("FSOUND_SetPaused(" + std::to_string(effect->Channel) + ",0)").size(),
                  follows && music->Channel == effect->Channel ? 2u : 1u);
        EXPECT_EQ(changes, 2);
        // The handler refers to the counter of this pass of the loop. It is removed before the
        // stop here and the one in TearDown, which could otherwise call it after the counter is
        // gone.
        player->OnStateChange = nullptr;
        player->Stop();
    }
}

// A show that plays the caller's show ends cleanly whatever way it ends;
// PlayAt seeks first and ends as PlayFrom does.
TEST_F(PlayingFixture, PlayAtSeeksFirstAndLeavesNothingPlaying)
{
    // The clock as each tick finds it. Nothing moves it during the play, so three times 7000 means
    // that the seek came before the first tick.
    std::vector<std::int32_t> clockAtTicks;
    TTestPlayerWindow::OnSetup() = [&](TTestPlayerWindow *w) {
        w->MaxTicks = 3;
        w->BeforeTick = [&, w](int) { clockAtTicks.push_back(static_cast<TTestClockPlayer *>(w->Player)->ShowClock); };
    };
    int freed = 0;
    // An event that never finishes by itself, so only the player's clearing up can free it. Freed
    // must be set before that happens, because the destructor counts through it unconditionally.
    struct TCountedEvent : THighPriorityEvent {
        using THighPriorityEvent::THighPriorityEvent;
        int *Freed = nullptr;
        ~TCountedEvent() override { ++*Freed; }
        bool Execute() override { return false; }
    };
    player->OnStateChange = [&](TObject *) {};
    player->PlayAt(show.get(), 7000, false);
    EXPECT_EQ(clockAtTicks, (std::vector<std::int32_t>{7000, 7000, 7000}));
    EXPECT_EQ(player->Window, nullptr);
    EXPECT_EQ(player->ActiveList->Count(), 0);
    EXPECT_EQ(player->PendingList->Count(), 0);
    // 7000 lies in the second object, 5000 to 10000, so this is the object that was playing and
    // had to be put back to idle.
    EXPECT_EQ(objs[1]->State, PlayState::Idle);
    EXPECT_TRUE(player->HighPrioritySuspended) << "stopped";

    // An error inside the play still stops and frees the window.
    TTestPlayerWindow::OnSetup() = [&](TTestPlayerWindow *w) {
        auto *e = create<TCountedEvent>(w->Player);
        e->Freed = &freed;
        e->FreeOnFinish = true;
        w->Player->HighPriorityEvents->Add(e);
        // Thrown from inside the window's loop, so the error has to pass through PlayAt, which
        // clears up and still lets it reach the caller.
        w->BeforeTick = [](int) { throw std::runtime_error("Fehler im Bild"); };
    };
    EXPECT_THROW(player->PlayAt(show.get(), 3000, false), std::runtime_error);
    EXPECT_EQ(player->Window, nullptr);
    EXPECT_EQ(player->ActiveList->Count(), 0);
    EXPECT_EQ(objs[0]->State, PlayState::Idle);
    EXPECT_EQ(freed, 1) << "no event is left behind";
    EXPECT_EQ(player->HighPriorityEvents->Count(), 0);
    EXPECT_EQ(top()->Count(), 3) << "nothing is left in the caller's show";
}

// The identity is looked up in the show that is passed in. An unknown one ends the call before any
// tick; a known one starts the clock at the object's start time, also when a copy is played, so
// the identity survives the copying.
TEST_F(PlayingFixture, PlayingFromAnObjectsIdentityStartsAtThatObject)
{
    std::vector<std::int32_t> firstClocks;
    TTestPlayerWindow::OnSetup() = [&](TTestPlayerWindow *w) {
        w->MaxTicks = 1;
        w->BeforeTick = [&, w](int) { firstClocks.push_back(static_cast<TTestClockPlayer *>(w->Player)->ShowClock); };
    };
    const Guid id = Guid::parse("{5A0F6C21-93B4-4D8E-A2C7-1F3E5D7B9C01}");
    objs[1]->SetID(id);
    player->PlayFromObjectID(show.get(), Guid::parse("{00000000-0000-0000-0000-000000000001}"), false);
    EXPECT_TRUE(firstClocks.empty()) << "no object has it: nothing plays";
    player->PlayFromObjectID(show.get(), id, true);
    EXPECT_EQ(firstClocks, std::vector<std::int32_t>{5000});
    EXPECT_NE(player->Show, show.get()) << "a copy";
}

TEST_F(PlayingFixture, TheShowsFontsAreAddedForOnePlayAndThePlayerNamesNoFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Fonts/Extra")));
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // The font may not be installed on the machine. The test then goes on with the text file
    // alone.
    const bool haveFont = QFile::copy(font, dir.filePath(QStringLiteral("Fonts/Extra/Schrift.ttf")));
    QFile other(dir.filePath(QStringLiteral("Fonts/liesmich.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The fonts are looked for in the Fonts folder beside the show's file, so the show needs a
    // file name, though no such file has to exist.
    show->FileName = dir.filePath(QStringLiteral("show.vqf"));
    run();
    QStringList names;
    for (const QString &f : player->FontFiles) names << QFileInfo(f).fileName();
    names.sort();
    // Files are taken from the folder and its subfolders whatever their ending, so the text file
    // is expected too. The sort is by character code, which puts the capital S before the small l.
    QStringList expected{QStringLiteral("liesmich.txt")};
    if (haveFont) expected.prepend(QStringLiteral("Schrift.ttf"));
    EXPECT_EQ(names, expected);
    player->Stop();
    player->RemoveShowFonts();
    EXPECT_TRUE(player->FontFiles.isEmpty());

    // A show without a file has no fonts; the player names no files.
    show->FileName.clear();
    run();
    EXPECT_TRUE(player->FontFiles.isEmpty());
    // The interface is there all the same, and its lists are empty rather than null.
    const Ref<IFilenameContainer> files = query<IFilenameContainer>(player->identity());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->GetFileNames()->GetCount(), 0);
    EXPECT_EQ(files->GetRawFileNames()->GetCount(), 0);
    EXPECT_TRUE(files->GetFileName().isEmpty());
    EXPECT_EQ(files->GetContainerValue(), 0);
}

// A frame hands its idle time, less the margin for the next frame, to the
// preparation, but never more than MaxPreparationPerFrame: objects whose
// items fit are prepared in the frames before they are due, none of those
// frames spends more than the cap, and an item larger than the cap waits
// until its object is due.
TEST_F(PlayingFixture, ObjectsArePreparedAheadInFramesThatSpendAtMostTheCap)
{
    using Item = TTestPlayableObject::Item;
    // Answers 5000, the object's whole duration, in place of the base's own result, so that the
    // frames have idle time to hand to the preparation.
    struct TIdleObject : TSchedObject {
        std::int32_t Start(TObject *p, bool f) override
        {
            TSchedObject::Start(p, f);
            return 5000;
        }
    };
    TIdleObject *idle[3];
    for (int i = 0; i < 3; ++i) {
        idle[i] = create<TIdleObject>();
        idle[i]->SetDuration(5000);
        // Inserted at the front, these three push the fixture's objects back to 15000 and later,
        // beyond the end of the loop below.
        top()->Insert(i, idle[i]);
    }
    // Starts 0, 5000 and 10000: six items of 10 ms of real time, and one of 60.
    idle[1]->Steps = {{Item{1, 10, 0}, Item{2, 10, 0}, Item{3, 10, 0}}, {Item{4, 10, 0}, Item{5, 10, 0}, Item{6, 10, 0}}};
    idle[2]->Steps = {{Item{7, 60, 0}}};
    player->Settings->LookAhead = 1000;
    run();
    constexpr std::int32_t cap = TSlideShowPlayer::MaxPreparationPerFrame;
    std::int32_t mostInAFrame = 0;
    for (std::int32_t clock = 0; clock < 10000; clock += 20) {
        // Checked before the tick at 5000, so the preparation can only have come from earlier
        // frames and not from the object being due.
        if (clock == 5000) {
            EXPECT_TRUE(idle[1]->IsInitialized()) << "prepared before its first frame";
            EXPECT_EQ(idle[1]->Ran, (std::vector<std::intptr_t>{1, 2, 3, 4, 5, 6}));
        }
        // Running an item moves the real-time clock by its cost, while the show clock stays where
        // tickAt put it. The difference over one tick is therefore what that frame spent on
        // preparation.
        const std::int32_t before = player->RealTimeClock;
        tickAt(clock);
        mostInAFrame = std::max(mostInAFrame, player->RealTimeClock - before);
    }
    // Keeps the next check from passing merely because nothing was prepared.
    EXPECT_GT(mostInAFrame, 0);
    EXPECT_LE(mostInAFrame, cap);
    // The last tick was at 9980, just before the third object is due: the second is still active
    // and the third is pending.
    EXPECT_EQ(objectsOf(player->ActiveList), (Objects{idle[1]}));
    ASSERT_EQ(objectsOf(player->PendingList), (Objects{idle[2]}));
    EXPECT_FALSE(idle[2]->IsInitialized()) << "an item larger than the cap waits until it is due";
    tickAt(10000);
    EXPECT_TRUE(idle[2]->IsInitialized()) << "due objects are prepared whatever the budget";
}

} // namespace
} // namespace lumivox::test
