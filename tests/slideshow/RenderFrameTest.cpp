// One frame of the player: what reaches the window, the order in which
// ended objects are retired, timer events, the idle time a frame reports,
// the empty frames at the end and the frame-rate display.

#include "PlayerTestSupport.h"

#include "graphics/RectTools.h"
#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/player/MovingRectSlideShowObject.h"

#include <QLocale>
#include <QRegion>

namespace lumivox::test {
namespace {

// Logs its frames, its reset and the events fired on it into one log.
class TLoggingObject : public TSchedObject {
    LV_CLASS(TLoggingObject, TSchedObject)
public:
    // Logs before the base call, so an entry marks when the player asked for the frame. Log must
    // be set by then, which logged() sees to.
    std::int32_t Start(TObject *player, bool finishing) override
    {
        Log->push_back(Name + (finishing ? " last frame" : " frame"));
        return TSchedObject::Start(player, finishing);
    }
    void Reset() override
    {
        // Unlike the other two overrides, Reset accepts an object that has no log yet.
        if (Log) Log->push_back(Name + " reset");
        TSchedObject::Reset();
    }
    void FireEvent(TObject *context, TSlideShowObjectEvent *event) override
    {
        Log->push_back(Name + " " + event->className().toStdString());
        TSchedObject::FireEvent(context, event);
    }
    std::string Name;
    std::vector<std::string> *Log = nullptr;
};

// The union of the rectangles: overlaps merge, and the way an area was cut up does not matter in a
// comparison.
QRegion regionOf(const std::vector<TRect> &rects)
{
    QRegion region;
    for (const TRect &r : rects) region += QRect(r.Left, r.Top, r.Width(), r.Height());
    return region;
}

// Counts overlaps as often as they occur. Two equal 40 x 30 rectangles give 2400 here but cover
// 1200 pixels in regionOf, and that difference reveals double copying.
std::int64_t areaOf(const std::vector<TRect> &rects)
{
    std::int64_t area = 0;
    for (const TRect &r : rects) area += std::int64_t(r.Width()) * r.Height();
    return area;
}

// Puts the fixture's player on a small patterned offscreen window and renders single frames at
// chosen clock values, without Run or its scheduling.
class RenderFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // Must come before OpenWindow, because the window's Setup sizes its bitmaps from these
        // settings.
        player->Settings->PrimaryWidth = 320;
        player->Settings->PrimaryHeight = 200;
        window = player->OpenWindow();
        display = window->Display.get();
        // A background with a pattern, so that a wrong restore shows.
        TBitmap32 *back = window->BackBuffer.get();
        // Neighbours differ by 7 across and 13 down, so a shifted restore is noticed. The largest
        // sum, 319 * 7 + 199 * 13 = 4820, stays clear of the alpha byte.
        for (int y = 0; y < back->Height(); ++y)
            for (int x = 0; x < back->Width(); ++x) back->SetPixel(x, y, 0xFF000000 | std::uint32_t(x * 7 + y * 13));
        // The first frame of a play repaints everything, as Run arranges.
        player->DirtyRects->Add(display->BoundsRect());
        player->FrameDirty = true;
    }
    // Adds the sprite to the show only; a test must also put it on ActiveList to have it drawn.
    // The long duration keeps it from ending during the frames rendered here.
    TMovingRectSlideShowObject *sprite(std::int32_t x, std::int32_t y, std::int32_t speedX, std::int32_t speedY,
                                       std::uint32_t color)
    {
        auto *obj = create<TMovingRectSlideShowObject>();
        obj->X = x;
        obj->Y = y;
        obj->Width = 40;
        obj->Height = 30;
        obj->SpeedX = speedX;
        obj->SpeedY = speedY;
        obj->Color = color;
        obj->SetDuration(100000);
        obj->SetStartTime(0);
        obj->Prepare();
        top()->Add(obj);
        return obj;
    }
    TLoggingObject *logged(const std::string &name, std::int32_t start, std::int32_t duration)
    {
        auto *obj = create<TLoggingObject>();
        obj->Name = name;
        obj->Log = &log;
        obj->SetDuration(duration);
        obj->SetStartTime(start);
        obj->Prepare();
        top()->Add(obj);
        return obj;
    }
    // Sets the clock before rendering, as the frame takes its time from it, and returns the idle
    // time the frame reports.
    std::int32_t frameAt(std::int32_t clock)
    {
        player->ShowClock = clock;
        return player->RenderFrame(player->ActiveList);
    }

    // Both pointers are borrowed: the player owns the window and the window owns the display, so
    // they are valid until TearDown releases the player.
    TTestPlayerWindow *window = nullptr;
    TTestPlayerDisplay *display = nullptr;
    std::vector<std::string> log;
};

TEST_F(RenderFixture, OnlyTheMergedAreasOfTwoFramesReachTheWindowAndTheyShowTheWholePicture)
{
    std::vector<TMovingRectSlideShowObject *> sprites{sprite(10, 20, 300, 100, 0xFFFF0000),
                                                      sprite(200, 150, -150, -60, 0xFF00FF00)};
    for (auto *s : sprites) player->ActiveList->Add(s);
    // SetUp marked the whole window dirty, so the first frame is expected to copy all of it.
    std::vector<TRect> lastDirty{display->BoundsRect()};
    for (std::int32_t clock = 0; clock <= 1200; clock += 40) {
        SCOPED_TRACE(clock);
        display->Flushed.clear();
        frameAt(clock);
        std::vector<TRect> dirty;
        for (auto *s : sprites) dirty.push_back(s->RectAt(clock, 320, 200));
        // The window gets last frame's areas and this frame's, each pixel once.
        std::vector<TRect> both = lastDirty;
        both.insert(both.end(), dirty.begin(), dirty.end());
        EXPECT_EQ(regionOf(display->Flushed), regionOf(both));
        std::int64_t regionArea = 0;
        // The rectangles of a QRegion do not overlap, so their sum is the exact pixel count. Equal
        // region and equal area together mean that nothing is missing and nothing is copied twice.
        for (const QRect &r : regionOf(both)) regionArea += std::int64_t(r.width()) * r.height();
        EXPECT_EQ(areaOf(display->Flushed), regionArea) << "no area is copied twice";
        lastDirty = dirty;

        // What the window shows equals the picture composed from scratch.
        OwnedPtr<TBitmap32> expected(create<TBitmap32>());
        expected->Assign(window->BackBuffer.get());
        // Painted in the order of ActiveList, so that overlapping sprites would cover each other
        // as in the player.
        for (auto *s : sprites) expected->FillRectS(s->RectAt(clock, 320, 200), s->Color);
        // Screen changes only through Flush, so an area left out of a frame would keep old pixels
        // and fail here.
        ASSERT_EQ(std::memcmp(display->Screen->Bits(), expected->Bits(), 320 * 200 * 4), 0);
    }
}

TEST_F(RenderFixture, AnEndedObjectIsRetiredInOrderAndTheNextOneStillDrawsInThatFrame)
{
    auto *first = logged("A", 0, 1000);
    auto *second = logged("B", 0, 5000);
    for (auto *obj : {first, second}) {
        auto *finished = create<TSlideShowObjectEventObjectFinished>();
        // Both objects carry the event, but only the one that ends may fire it.
        obj->CreateEvents()->Add(finished);
        player->ActiveList->Add(obj);
    }
    frameAt(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"A frame", "B frame"})) << "its last millisecond still runs";
    log.clear();
    frameAt(1001);
    // A gets its closing frame first, then the event, then the reset. B follows, so taking A off
    // the list during the pass must not skip its neighbour.
    EXPECT_EQ(log, (std::vector<std::string>{"A last frame", "A TSlideShowObjectEventObjectFinished", "A reset",
                                             "B frame"}));
    EXPECT_EQ(objectsOf(player->ActiveList), (std::vector<TSlideShowObject *>{second}));
}

TEST_F(RenderFixture, StartAndTimerEventsFireOnceInTheirFrame)
{
    auto *obj = logged("A", 5000, 5000);
    obj->CreateEvents()->Add(create<TSlideShowObjectEventObjectStarted>());
    auto *timer = create<TSlideShowObjectEventTimer>();
    // Counted from the object's start: 5000 + 1000 = 6000. The clocks below include 5999, just
    // before, and 6040, where a second firing would show.
    timer->TimeOffset = 1000;
    obj->GetEvents()->Add(timer);
    player->ActiveList->Add(obj);
    std::vector<std::string> fired;
    for (std::int32_t clock : {5000, 5500, 5999, 6000, 6040, 7000}) {
        log.clear();
        frameAt(clock);
        for (const std::string &entry : log)
            if (entry.find("Event") != std::string::npos) fired.push_back(std::to_string(clock) + " " + entry);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"5000 A TSlideShowObjectEventObjectStarted",
                                               "6000 A TSlideShowObjectEventTimer"}));
    EXPECT_TRUE(timer->Fired);
    // Reset arms the timer again.
    obj->Reset();
    EXPECT_FALSE(timer->Fired);
}

TEST_F(RenderFixture, AFrameReportsTheSmallestIdleTimeOfItsObjects)
{
    struct Case {
        std::int32_t first, second, expected;
    };
    // An idle time of -2 has no say, and if no object has one the frame reports -1. A -1 from an
    // object does take part in the minimum, so it wins over 50.
    const Case cases[] = {{120, -2, 120}, {-2, 120, 120}, {-2, -2, -1}, {30, 120, 30}, {-1, 50, -1}, {0, 80, 0}};
    auto *a = sprite(0, 0, 10, 0, 0xFFFFFFFF);
    auto *b = sprite(100, 100, 0, 10, 0xFF0000FF);
    player->ActiveList->Add(a);
    player->ActiveList->Add(b);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
        a->IdleTime = c.first;
        b->IdleTime = c.second;
        EXPECT_EQ(frameAt(40), c.expected);
    }
}

TEST_F(RenderFixture, AnEmptyFrameShowsTheBackgroundOnceAndEndsTheShowEveryFramePastItsEnd)
{
    show->Properties->EndAction = 5; // the player stays as it is
    // With ActiveList empty, only this time and Starting decide whether a frame ends the show.
    player->EndTime = 10000;
    player->Starting = true;
    // White differs from the back buffer's pattern, so the comparison below passes only if the
    // background was really restored.
    display->Buffer()->Clear(0xFFFFFFFF); // what the objects left
    EXPECT_EQ(frameAt(12000), -1);
    EXPECT_EQ(player->Ended, 0) << "not while starting";
    EXPECT_EQ(display->Flushed, (std::vector<TRect>{display->BoundsRect()}));
    EXPECT_EQ(std::memcmp(display->Screen->Bits(), window->BackBuffer->Bits(), 320 * 200 * 4), 0);
    EXPECT_FALSE(player->FrameDirty);

    player->Starting = false;
    display->Flushed.clear();
    frameAt(10000);
    EXPECT_EQ(player->Ended, 0) << "the end itself still belongs to the show";
    for (int i = 1; i <= 3; ++i) {
        // The clocks are 10002, 10003 and 10004; each of these frames calls ShowEnded again.
        frameAt(10001 + i);
        EXPECT_EQ(player->Ended, i);
    }
    EXPECT_TRUE(display->Flushed.empty()) << "later empty frames copy nothing";
}

TEST_F(RenderFixture, TheFrameRateIsShownWithTwoDecimalsInTheUsersNotation)
{
    // Holds the current default locale, which applies to the whole process and is put back at the
    // end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    player->ShowFrameRate = true;
    player->ActiveList->Add(sprite(0, 0, 10, 0, 0xFFFFFFFF));
    player->RateCounterStart = 1000;
    // The counter runs at 1000 per second, so one frame in 20 counts is 50 fps. The repeated 1040
    // leaves no time to divide by and shows "?". The last frame gives 50 and not 100, so the frame
    // before it was not carried over.
    for (const std::int64_t counter : {1020, 1040, 1040, 1060}) {
        player->Counter = counter;
        frameAt(0);
    }
    EXPECT_EQ(display->Texts, (QStringList{QStringLiteral("50,00 fps"), QStringLiteral("50,00 fps"),
                                           QStringLiteral("? fps"), QStringLiteral("50,00 fps")}));
    EXPECT_EQ(display->CanvasRects.front(), Rect(0, 0, 100, 16));
    // The frame without a rate still counts in the total, while the rate's own count starts afresh
    // after each display.
    EXPECT_EQ(player->FrameCount, 4);
    EXPECT_EQ(player->FramesSinceRate, 0);
    EXPECT_EQ(player->RateCounterStart, 1060);
    QLocale::setDefault(saved);
}

} // namespace
} // namespace lumivox::test
