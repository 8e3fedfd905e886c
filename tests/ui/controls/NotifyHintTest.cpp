/*
 * Checks balloon hints from the request to their removal: where a balloon lands around its point,
 * which clicks notify, what closes it and which icon it shows. The fixture registers the creator
 * the ShowNotifyHint helpers depend on, and tests reach the window through openBalloons() or the
 * hint's balloon(). A closing balloon leaves openBalloons() at once but is deleted later through
 * the event queue. Tests that watch the deletion therefore hold a QPointer and wait until it turns
 * null.
 */
#include "core/object/InterfaceFactoryInt.h"
#include "support/ImageStoreSupport.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "ui/controls/BalloonHintWindow.h"
#include "ui/controls/NotifyHintImp.h"

#include "OpenBalloons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>

using namespace lumivox;
using lumivox::test::openBalloons;

namespace {

// Deferred deletes are sent by hand because processEvents() does not deliver them while no event
// loop is running. Without that call a wait for a deleted balloon would run until it gives up.
bool waitUntil(const std::function<bool()> &done)
{
    return test::waitUntil(done, [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    });
}

// Sends both events straight to the widget, so the click has been handled when this returns. The
// release names the left button as its cause but lists no button as held, as a real release does.
void click(QWidget *w, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A point inside the balloon's text, away from stem and close button.
QPoint bodyPoint(TBalloonHintWindow *b)
{
    return QPoint(10, b->height() / 2);
}

// Records the clicks a hint reports and can run an action from inside the handler. The count and
// the sender are stored before the action, which may let go of the hint. The sender is a plain
// pointer and keeps nothing alive, so compare it only while the test still holds the hint.
struct ClickCounter {
    int count = 0;
    IInterface *sender = nullptr;
    std::function<void()> action;
    void onClick(IInterface *s, std::intptr_t, std::intptr_t)
    {
        ++count;
        sender = s;
        if (action) action();
    }
    TChangeNotifierEvent event() { return TChangeNotifierEvent::of<&ClickCounter::onClick>(this); }
};

class NotifyHintTest : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // ShowNotifyHint gets its hint from the factory and throws when this registration is
        // absent.
        GetInterfaceFactory()->RegisterCreator(INotifyHint::iid, make<TIBalloonHintCreator>(), thisModuleHandle());
    }
    void TearDown() override
    {
        // The loop runs over a list built by openBalloons(), so closing a balloon does not disturb
        // it. Balloons marked keepOpen are passed over.
        for (TBalloonHintWindow *b : openBalloons())
            if (!b->property("keepOpen").toBool()) b->cancel();
        // The balloons just cancelled are deleted here, before the core they were created under is
        // taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreFixture::TearDown();
    }
    static QPoint screenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }
};

} // namespace

TEST_F(NotifyHintTest, IconKindPlacesTheBalloonAroundThePoint)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint mid = screen.center();
    // Only 40 pixels remain to the right and below, too few for the balloon, so the automatic
    // choice has to turn to the left and up.
    const QPoint corner = screen.bottomRight() - QPoint(40, 40);
    // Kinds 1 to 4 each ask for one fixed side. Kinds 0 and 7 both come out as automatic, which
    // prefers right and down and changes only where the room is missing.
    struct Case {
        std::uint8_t kind;
        QPoint at;
        TBalloonPosition requested;
        TBalloonPosition taken;
    } cases[] = {
        {1, mid, TBalloonPosition::bpLeftUp, TBalloonPosition::bpLeftUp},
        {2, mid, TBalloonPosition::bpLeftDown, TBalloonPosition::bpLeftDown},
        {3, mid, TBalloonPosition::bpRightUp, TBalloonPosition::bpRightUp},
        {4, mid, TBalloonPosition::bpRightDown, TBalloonPosition::bpRightDown},
        {0, mid, TBalloonPosition::bpAuto, TBalloonPosition::bpRightDown},
        {7, corner, TBalloonPosition::bpAuto, TBalloonPosition::bpLeftUp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Ref<INotifyHint> hint = ShowNotifyHintEx(c.at, "Kopf", "Ein Text", 5000, true, c.kind);
        auto *hintObject = dynamic_cast<TBalloonHint *>(hint.get());
        ASSERT_NE(hintObject, nullptr);
        TBalloonHintWindow *b = hintObject->balloon();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->requestedPosition(), c.requested);
        EXPECT_EQ(b->position(), c.taken);
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->content().header, "Kopf");
        EXPECT_EQ(b->content().text, "Ein Text");
        EXPECT_EQ(b->content().timeout, 5000);
        EXPECT_FALSE(b->closeButtonRect().isEmpty());

        const QRect g = b->geometry();
        // The names tell where the balloon lies as seen from the point: bpLeftUp puts its centre
        // to the left of and above it.
        const bool left = c.taken == TBalloonPosition::bpLeftUp || c.taken == TBalloonPosition::bpLeftDown;
        const bool up = c.taken == TBalloonPosition::bpLeftUp || c.taken == TBalloonPosition::bpRightUp;
        EXPECT_EQ(g.center().x() < c.at.x(), left);
        EXPECT_EQ(g.center().y() < c.at.y(), up);
        // The stem's tip touches the point.
        EXPECT_EQ(up ? g.bottom() : g.top(), c.at.y());
        EXPECT_TRUE(g.left() < c.at.x() && c.at.x() < g.right());
        hint->Hide();
        // Hide() makes the hint forget its balloon at once, without waiting for the window to be
        // deleted.
        EXPECT_EQ(hintObject->balloon(), nullptr);
    }
}

TEST_F(NotifyHintTest, ClickNotifiesOnceWithTheHintAsSender)
{
    ClickCounter counter;
    Ref<INotifyHint> hint = ShowNotifyHint(screenCentre(), {}, "Klick mich", 5000, 4);
    as<IChangeNotifierSource>(hint)->GetChangeNotifier()->Add(counter.event(), 0);
    QPointer<TBalloonHintWindow> b = openBalloons().value(0);
    ASSERT_TRUE(b);
    click(b, bodyPoint(b));
    // The first click has started the closing, but the window still exists because its deletion is
    // deferred. It receives this second click and must not report it.
    click(b, bodyPoint(b));
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(sameObject(counter.sender, hint.get()));
    EXPECT_TRUE(openBalloons().isEmpty());
    // Gone from the list and deleted are two separate steps, so the deletion is waited for on its
    // own.
    EXPECT_TRUE(waitUntil([&] { return b.isNull(); }));
}

TEST_F(NotifyHintTest, CloseButtonClosesWithoutNotification)
{
    ClickCounter counter;
    Ref<INotifyHint> hint = ShowNotifyHintEx(screenCentre(), "Kopf", "Text", 5000, true, 4);
    as<IChangeNotifierSource>(hint)->GetChangeNotifier()->Add(counter.event(), 0);
    TBalloonHintWindow *b = openBalloons().value(0);
    ASSERT_NE(b, nullptr);
    // A click on the close button ends the balloon too, but the listener must hear nothing of it.
    // The rectangle is in the window's own coordinates, which click() expects.
    click(b, b->closeButtonRect().center());
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(openBalloons().isEmpty());
}

TEST_F(NotifyHintTest, ReleasingTheHintInsideItsClickHandlerIsSafe)
{
    ClickCounter counter;
    Ref<INotifyHint> hint = ShowNotifyHint(screenCentre(), {}, "Text", 5000, 0);
    as<IChangeNotifierSource>(hint)->GetChangeNotifier()->Add(counter.event(), 0);
    // The handler hides the hint and drops the test's only reference while the balloon is still
    // handling the click. Whatever runs after the handler must not depend on that reference.
    counter.action = [&] {
        hint->Hide();
        hint.reset();
    };
    QPointer<TBalloonHintWindow> b = openBalloons().value(0);
    ASSERT_TRUE(b);
    click(b, bodyPoint(b));
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(hint);
    EXPECT_TRUE(waitUntil([&] { return b.isNull(); }));
}

TEST_F(NotifyHintTest, BalloonOutlivesItsHintAndClosesAtItsTimeout)
{
    // The guarded pointer outlives the inner block, so it can tell whether the balloon went away
    // together with the test's reference.
    QPointer<TBalloonHintWindow> b;
    {
        Ref<INotifyHint> hint = ShowNotifyHint(screenCentre(), {}, "Kurz", 100, 4);
        b = openBalloons().value(0);
    }
    // A deletion queued when the reference was dropped would run here, and the next check would
    // find a null pointer. The balloon has to remain until its 100 ms are over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(waitUntil([&] { return b.isNull(); }));
}

TEST_F(NotifyHintTest, ShowWithoutAFactoryRegistrationRaises)
{
    GetInterfaceFactory()->Unregister(INotifyHint::iid);
    EXPECT_THROW(ShowNotifyHint(screenCentre(), {}, "x", 100, 0), Exception);
}

TEST_F(NotifyHintTest, ABalloonStillOpenAtTheEndIsFreedWithTheApplication)
{
    // Left open on purpose: the application frees it, with the hint and the
    // notifier it holds, when it goes away; the sanitizer build watches that.
    ShowNotifyHint(screenCentre(), {}, "Bleibt offen", 0, 0);
    EXPECT_EQ(openBalloons().size(), 1);
    // TearDown reads this property and leaves the balloon alone; otherwise it would be cancelled
    // there and the case would not be reached.
    openBalloons().value(0)->setProperty("keepOpen", true);
}

// The named image of the store is the balloon's icon, at 16 x 16; a name the
// store lacks, or no store, shows no icon.
TEST_F(NotifyHintTest, TheNamedImageIsTheBalloonsIcon)
{
    const Ref<TImageListImp> store = test::RegisterImageStore();
    test::AddSolidImage(store.get(), QStringLiteral("Info"), 32, 32, 0xFF2040C0u);
    struct Case {
        bool withStore;
        QString name;
        bool icon;
    } cases[] = {{true, QStringLiteral("Info"), true}, {true, QStringLiteral("Missing"), false},
                 {false, QStringLiteral("Info"), false}, {true, QString(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.withStore ? " with store" : " without store"));
        // The hint is made directly and filled through its setters, since the image list and the
        // name must be in place before Show().
        Ref<INotifyHint> hint = make<TBalloonHint>();
        if (c.withStore) hint->SetImageList(Ref<IImageList>(store.get()));
        hint->SetImageName(c.name);
        hint->SetText(QStringLiteral("Text"));
        hint->SetPosition(screenCentre());
        hint->Show();
        TBalloonHintWindow *b = dynamic_cast<TBalloonHint *>(hint.get())->balloon();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(!b->content().icon.isNull(), c.icon);
        if (c.icon) {
            // The stored image is 32 x 32 and has to arrive scaled down to 16 x 16. It has one
            // solid colour, so the pixel in the middle keeps its value through the scaling.
            EXPECT_EQ(b->content().icon.size(), QSize(16, 16));
            EXPECT_EQ(b->content().icon.toImage().pixel(8, 8), 0xFF2040C0u);
        }
        hint->Hide();
    }
}

// A balloon at an explicit position near the screen's edge turns or moves
// so that all of it stays on the screen that holds its point.
TEST_F(NotifyHintTest, ABalloonNearTheEdgeStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Two points lie 5 pixels inside opposite corners and two are the last pixels of a corner.
    // Together with the four kinds that makes 16 cases, among them balloons asked to open straight
    // off the screen.
    const QPoint points[] = {screen.bottomRight() - QPoint(5, 5), screen.topLeft() + QPoint(5, 5),
                             screen.bottomRight(), QPoint(screen.left(), screen.bottom())};
    for (std::uint8_t kind = 1; kind <= 4; ++kind) {
        for (const QPoint &at : points) {
            // The cast makes the trace show a number; a std::uint8_t would be streamed as a
            // character.
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << at.x() << "," << at.y());
            Ref<INotifyHint> hint = ShowNotifyHintEx(at, "Kopf", "Ein etwas längerer Text für den Ballon", 5000, true, kind);
            TBalloonHintWindow *b = dynamic_cast<TBalloonHint *>(hint.get())->balloon();
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(screen.contains(b->geometry())) << b->geometry().x() << "," << b->geometry().y();
            hint->Hide();
        }
    }
}
