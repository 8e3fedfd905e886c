/*
 * Sets up and tears down a player and manages the show, settings and clock choice that playing
 * relies on. The constructor makes the containers; afterConstruction then makes the settings and
 * times a loop, because both go through virtual methods. The scheduling lists and cursors hold
 * plain pointers into the show, so changing the show empties them, and destruction frees them,
 * before an owned show is freed. The CPU factor is shared by all players, whereas the benchmark
 * belongs to one.
 */
#include "slideshow/player/SlideShowPlayer.h"

#include "core/base/Guarded.h"
#include "graphics/Bitmap32.h"
#include "graphics/RectTools.h"
#include "slideshow/timing/Benchmark.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/player/PlayerSlideShowObjectItem.h"
#include "slideshow/player/SlideShowPlayerProperties.h"
#include "slideshow/player/SlideShowPlayerStopWatch.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/sound/SoundSystem.h"

#include <QElapsedTimer>
#include <atomic>

namespace lumivox {

namespace {

// The measurement is divided by this to give the CPU factor.
constexpr double CPUFactorDivisor = 160.0;
constexpr std::int32_t CPURounds = 1000000;
const char *const CPUSeries = "CPU";

// Process-wide: each measurement overwrites it. It is atomic so that players on different threads
// can store and read it without a data race.
std::atomic<double> cpuFactor{1.0};

} // namespace

double CPUFactor()
{
    return cpuFactor.load();
}

TSlideShowPlayer::TSlideShowPlayer()
{
    PendingList = create<TSlideShowObjectList>(nullptr, false);
    ActiveList = create<TSlideShowObjectList>(nullptr, false);
    Cursors = create<TPlayerSlideShowObjectItemList>();
    PendingEvents = create<TSlideShowObjectEventList>();
    DirtyRects = create<TRectList>();
    FrameMerger = create<TRectMerger>();
    FrameRects = create<TRectList>();
    HighPriorityEvents = std::make_unique<THighPriorityEventList>();
    CPUBenchmark = new TBenchmark;
}

void TSlideShowPlayer::afterConstruction()
{
    TInterfacedPlugin::afterConstruction();
    // Virtual from here on: a player names its own settings class and may
    // measure differently.
    auto *settings = newInstanceOf<TSlideShowPlayerProperties>(PlayerPropertiesClass());
    if (!settings) settings = create<TSlideShowPlayerProperties>();
    settings->ReleaseToOwner();
    Settings = settings;
    MeasureCPU();
}

TSlideShowPlayer::~TSlideShowPlayer()
{
    // Stopping comes first, while the window, lists and show still exist. In a destructor the call
    // reaches this class's Stop, not a subclass override, so a subclass needing its own has to
    // stop earlier.
    if (running_) guardedStep(lcSlideShow(), "stopping the show", [this] { Stop(); });
    Window.reset();
    ClearHighPriorityEvents();
    // Fades asked for outside a run (an action fired by hand) are the player's.
    freeQuietlyAndNil(EffectsFade);
    freeQuietlyAndNil(MusicFade);
    ReleaseSound();
    RemoveShowFonts();
    // The lists hold the show's objects without owning them: they go before the show.
    freeQuietlyAndNil(Cursors);
    freeQuietlyAndNil(ActiveList);
    freeQuietlyAndNil(PendingList);
    freeQuietlyAndNil(PendingEvents);
    freeQuietlyAndNil(DirtyRects);
    freeQuietlyAndNil(FrameRects);
    freeQuietlyAndNil(FrameMerger);
    freeQuietlyAndNil(Settings);
    delete CPUBenchmark;
    CPUBenchmark = nullptr;
    releaseShow();
}

const MetaClass &TSlideShowPlayer::PlayerPropertiesClass() const
{
    return TSlideShowPlayerProperties::staticClass();
}

// The new settings are filled completely before they replace the old ones, so passing the current
// Settings works and a refusal changes nothing.
bool TSlideShowPlayer::SetPlayerProperties(TProperties *props)
{
    if (!props || !props->inheritsFrom(PlayerPropertiesClass())) return false;
    auto *fresh = newInstanceOf<TSlideShowPlayerProperties>(PlayerPropertiesClass());
    if (!fresh) return false;
    fresh->ReleaseToOwner();
    fresh->Assign(props);
    freeQuietly(std::exchange(Settings, fresh));
    return true;
}

void TSlideShowPlayer::releaseShow()
{
    if (OwnsShow) freeQuietly(Show);
    Show = nullptr;
    OwnsShow = false;
}

void TSlideShowPlayer::SetSlideShow(TSlideShow *show, bool makeCopy)
{
    // The scheduling lists point into the show that goes.
    Cursors->Clear(false);
    PendingList->Clear();
    ActiveList->Clear();
    TSlideShow *old = Show;
    const bool ownedOld = OwnsShow;
    // The copy is taken before the old show is freed, since show may be that same owned object.
    if (show && makeCopy) {
        TSlideShow *copy = create<TSlideShow>();
        copy->Assign(show);
        Show = copy;
        OwnsShow = true;
        if (ownedOld) freeQuietly(old);
        return;
    }
    Show = show;
    // The player's own copy handed back to it stays its own instead of
    // being lost.
    OwnsShow = ownedOld && show && old == show;
    // A null show ends here too: an owned old show is freed and OwnsShow is already false.
    if (ownedOld && old != show) freeQuietly(old);
}

bool TSlideShowPlayer::MusicFollowsShow() const
{
    return Show && Show->MusicProperties && Show->MusicProperties->MusicFollowsShow;
}

std::int32_t TSlideShowPlayer::GetMusicTime()
{
    return MusicFollowsShow() ? GetShowClock() : GetMusicClock();
}

void TSlideShowPlayer::MeasureCPU()
{
    TSlideShowPlayerStopWatch watch(this);
    // The sink keeps the compiler from dropping the loop.
    volatile double sink = 0;
    for (std::int32_t i = 1; i <= CPURounds; ++i) {
        const double c = double(i);
        // c / i is exactly 1, so a equals c and d is 0; only the time the loop takes matters.
        const double a = c * (c / i);
        double d = double(float(a - c));
        d = (d + d * 7) / 2378;
        sink = a * d;
    }
    (void)sink;
    std::int32_t time = watch.Stop();
    // A clock that did not advance, as with the base's constant 0, counts as 1 ms, giving a factor
    // of 1 / 160 = 0.00625; 320 ms would give 2.
    if (time == 0) time = 1;
    CPUBenchmark->AddValue(QString::fromLatin1(CPUSeries),
                           TBenchmarkValuePtr(create<TIntegerBenchmarkValue>(CPURounds, time)));
    cpuFactor.store(time / CPUFactorDivisor);
}


TObject *TSlideShowPlayer::InitializationBuffer()
{
    return Window ? Window->GetBackBuffer() : nullptr;
}

} // namespace lumivox
