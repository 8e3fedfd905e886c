#include "core/services/DirManagerImp.h"
#include "support/NamedPipe.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "ui/shell/ImWorkingForm.h"
#include "ui/shell/ImWorkingImp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <set>
#include <stdexcept>

using namespace lumivox;

namespace {

const QString Picture = QStringLiteral(LUMIVOX_TEST_DATA "/ui/working.gif");

TImWorkingForm *workingForm()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<TImWorkingForm *>(w)) return f;
    }
    return nullptr;
}

class PaintCounter : public QObject {
public:
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class ImWorkingTest : public ::testing::Test {
protected:
    void TearDown() override { FreeWorkProgress(); }
};

} // namespace

TEST_F(ImWorkingTest, OnlyTheOutermostShowOpensAndTheLastHideCloses)
{
    HideWorking(); // nothing shown yet: nothing happens
    EXPECT_EQ(workingForm(), nullptr);

    ShowWorking("Erster");
    QPointer<TImWorkingForm> form = workingForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    ShowWorking("Zweiter");
    EXPECT_EQ(workingForm(), form.data());
    EXPECT_EQ(form->CaptionText(), "Zweiter");

    HideWorking();
    EXPECT_TRUE(form);
    HideWorking();
    EXPECT_FALSE(form);
    HideWorking();
    EXPECT_EQ(workingForm(), nullptr);
}

TEST_F(ImWorkingTest, WithoutAPictureThePanelAsksToWait)
{
    ShowWorking("Export läuft", "/nonexistent/busy.gif");
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PanelCaption(), "Bitte warten...");
    EXPECT_FALSE(form->Animator()->HasPicture());
    EXPECT_TRUE(form->CaptionLabel()->isVisible());
    EXPECT_EQ(form->CaptionLabel()->text(), "Export läuft");
    const int textWidth = form->CaptionLabel()->fontMetrics().horizontalAdvance("Export läuft");
    EXPECT_EQ(form->width(), std::max(textWidth + 20, TGifAnimator::DesignWidth) + 4);
    EXPECT_EQ(form->height(), form->CaptionLabel()->height() + TGifAnimator::DesignHeight + 4);
}

TEST_F(ImWorkingTest, APictureReplacesTheWaitTextAndSizesTheWindow)
{
    const QRect rect(100, 100, 200, 100);
    ShowWorkingAt(rect, 1, QString(), Picture);
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PanelCaption(), "");
    EXPECT_EQ(form->Animator()->FrameCount(), 3);
    EXPECT_FALSE(form->CaptionLabel()->isVisible());
    EXPECT_EQ(form->size(), QSize(8 + 4, 8 + 4));
    // Grown around the centre of the rectangle it was placed in.
    EXPECT_LE((form->geometry().center() - rect.center()).manhattanLength(), 4);
}

TEST_F(ImWorkingTest, FramesAdvanceWhileTheGuiThreadIsBusy)
{
    ShowWorking("Beschäftigt", Picture);
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    std::set<int> seen;
    // No event processing here: the GUI thread stays busy all along.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            seen.insert(form->Animator()->FrameIndex());
            return seen.size() >= 2;
        },
        [] { QThread::msleep(10); }));
}

TEST_F(ImWorkingTest, RunWorkingRepaintsWhileTheWorkRunsAndRethrows)
{
    ShowWorking("Außen", Picture);
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    const int before = form->Animator()->PaintedFrames();
    // The work lasts until the GUI thread has painted two frames meanwhile.
    PaintCounter counter;
    form->Animator()->installEventFilter(&counter);
    bool ran = false;
    RunWorking("Innen", [&] { ran = test::waitUntil([&] { return counter.paints >= 2; }); });
    form->Animator()->removeEventFilter(&counter);
    EXPECT_TRUE(ran);
    EXPECT_GE(form->Animator()->PaintedFrames(), before + 2);
    EXPECT_EQ(workingForm(), form);

    EXPECT_THROW(RunWorking("Fehler", [] { throw std::runtime_error("kaputt"); }), std::runtime_error);
    HideWorking();
    EXPECT_EQ(workingForm(), nullptr);
}

// The animation thread belongs to the picture it advances: a busy window
// freed by someone else (the program's end deleting its top-level windows)
// takes the thread along, and the next show opens a window again.
TEST_F(ImWorkingTest, AWindowFreedElsewhereTakesItsAnimationAlong)
{
    ShowWorking("Erster", Picture);
    QPointer<TImWorkingForm> form = workingForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->Animator()->IsAnimating());
    delete form.data();
    // Long enough for a thread left behind to advance the freed picture.
    QThread::msleep(200);
    QCoreApplication::processEvents();

    ShowWorking("Zweiter", Picture);
    form = workingForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Animator()->IsAnimating());
    EXPECT_EQ(form->CaptionText(), "Zweiter");
    HideWorking();
    EXPECT_FALSE(form);
}

// Frames keep coming while the GUI thread waits in the event loop, and the
// thread is stopped and started again with the animator's picture.
TEST_F(ImWorkingTest, TheAnimatorRepaintsNewFramesWhileTheLoopRuns)
{
    TGifAnimator animator;
    ASSERT_TRUE(animator.LoadFromFile(Picture));
    animator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&animator));
    const int before = animator.PaintedFrames();
    animator.StartAnimation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return animator.PaintedFrames() >= before + 3; }, test::OtherSideDeadlineMs));
    animator.StopAnimation();
    EXPECT_FALSE(animator.IsAnimating());
    // A new picture while the thread runs: the thread reads only the count.
    animator.StartAnimation();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(animator.LoadFromFile(Picture));
    EXPECT_LT(animator.FrameIndex(), animator.FrameCount());
}

TEST_F(ImWorkingTest, ACaptionChangePaintsAtOnce)
{
    ShowWorking("Schritt 1");
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    PaintCounter counter;
    form->CaptionLabel()->installEventFilter(&counter);
    GetWorkProgress()->SetCaption("Schritt 2");
    EXPECT_EQ(form->CaptionLabel()->text(), "Schritt 2");
    EXPECT_GE(counter.paints.load(), 1);
    GetWorkProgress()->SetCaption(QString()); // empty keeps the text
    EXPECT_EQ(form->CaptionText(), "Schritt 2");
    HideWorking();
}

TEST_F(ImWorkingTest, PickWorkingPictureTakesGifsIncludingHiddenOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(PickWorkingPicture(dir.path()), "");
    QFile(dir.filePath("bild.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(PickWorkingPicture(dir.path()), "");
    QFile(dir.filePath(".versteckt.gif")).open(QIODevice::WriteOnly);
    EXPECT_EQ(PickWorkingPicture(dir.path()), dir.filePath(".versteckt.gif"));
    EXPECT_EQ(PickWorkingPicture(QString()), "");
}

TEST_F(ImWorkingTest, WithoutAPictureItTakesOneFromTheDataFolderOfTheNamedFolders)
{
    UnitList units;
    units.append(coreUnits());
    units.initialize();
    QTemporaryDir data;
    ASSERT_TRUE(QFile::copy(Picture, data.filePath("busy.gif")));
    const Ref<TDirManager> dirs = make<TDirManager>();
    dirs->SetDir("DataDir", data.path(), 0);
    ASSERT_TRUE(GetInterfaceFactory()->RegisterSingleton(IDirManager::iid,
                                                         Ref<IInterface>(static_cast<IDirManager *>(dirs.get())),
                                                         thisModuleHandle()));
    ShowWorking("Mit Bild");
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Animator()->HasPicture());
    EXPECT_EQ(form->PanelCaption(), "");
    HideWorking();
    units.finalize();
}

// A named pipe with a picture's name in the data folder is no candidate,
// and one named as the picture is not waited for: the export shows its busy
// window at once, with the text in place of a picture. The pipe's watchdog
// frees a reader that waited, so a regression fails instead of hanging.
TEST_F(ImWorkingTest, ANamedPipeIsNeitherPickedNorWaitedFor)
{
    UnitList units;
    units.append(coreUnits());
    units.initialize();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString pipePath = data.filePath(QStringLiteral("busy.gif"));
    test::NamedPipe pipe(pipePath);
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(PickWorkingPicture(data.path()), "");
    const Ref<TDirManager> dirs = make<TDirManager>();
    dirs->SetDir("DataDir", data.path(), 0);
    ASSERT_TRUE(GetInterfaceFactory()->RegisterSingleton(IDirManager::iid,
                                                         Ref<IInterface>(static_cast<IDirManager *>(dirs.get())),
                                                         thisModuleHandle()));
    for (const QString &gifFile : {QString(), pipePath}) {
        SCOPED_TRACE(gifFile.toStdString());
        ShowWorking("Export läuft", gifFile);
        TImWorkingForm *form = workingForm();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->Animator()->HasPicture());
        EXPECT_EQ(form->PanelCaption(), "Bitte warten...");
        HideWorking();
    }
    TGifAnimator animator;
    EXPECT_FALSE(animator.LoadFromFile(pipePath));
    EXPECT_FALSE(pipe.freedAReader()) << "the busy window waited in the pipe until the watchdog wrote to it";
    units.finalize();
}

namespace {

// Counts how often the GUI thread wakes up while the event loop runs until
// done() holds (looked at on each wake-up) or for at most ms.
int wakeUpsUntil(const std::function<bool()> &done, int ms)
{
    int wakes = 0;
    QEventLoop loop;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection c = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] {
        ++wakes;
        if (done()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return wakes;
}

} // namespace

// An idle busy window wakes the GUI thread only for the frames the
// animation thread advanced, not on timers of its own.
TEST_F(ImWorkingTest, TheBusyWindowWakesTheGuiThreadOnlyForNewFrames)
{
    ShowWorking("Beschäftigt", Picture);
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    wakeUpsUntil([] { return false; }, 100); // the window's own start-up events
    // Counted per frame, not per second: a loaded machine paints fewer.
    const int painted = form->Animator()->PaintedFrames();
    const int wakes =
        wakeUpsUntil([&] { return form->Animator()->PaintedFrames() >= painted + 20; }, test::OtherSideDeadlineMs);
    ASSERT_GE(form->Animator()->PaintedFrames(), painted + 20);
    EXPECT_LT(wakes, 45) << "wake-ups for twenty frames";
    HideWorking();
}

// Waiting for the work of RunWorking wakes the GUI thread for frames, not
// on a polling timer.
TEST_F(ImWorkingTest, RunWorkingWaitsWithoutPolling)
{
    int wakes = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection c = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakes; });
    RunWorking("Arbeit", [] { QThread::msleep(1000); }, QStringLiteral("/nonexistent/busy.gif"));
    QObject::disconnect(c);
    EXPECT_LT(wakes, 45) << "wake-ups in one second";
}

// SetCaption paints the busy window but runs nothing else that waits in the
// program's queue: the caller may be in the middle of its work.
TEST_F(ImWorkingTest, SetCaptionRunsNoOtherPendingWork)
{
    ShowWorking("Schritt 1");
    bool otherWorkRan = false;
    QMetaObject::invokeMethod(qApp, [&] { otherWorkRan = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, qApp, [&] { otherWorkRan = true; });
    PaintCounter counter;
    workingForm()->CaptionLabel()->installEventFilter(&counter);
    GetWorkProgress()->SetCaption("Schritt 2");
    EXPECT_GE(counter.paints.load(), 1);
    EXPECT_FALSE(otherWorkRan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(otherWorkRan);
    HideWorking();
}

// The busy window is a tool window of the program's window, not one that
// stays on top of every other application.
TEST_F(ImWorkingTest, TheBusyWindowIsAToolWindowOfTheProgram)
{
    QWidget main;
    main.setGeometry(100, 100, 600, 400);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ShowWorking("Beschäftigt");
    TImWorkingForm *form = workingForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(form->windowHandle(), nullptr);
    EXPECT_EQ(form->windowHandle()->transientParent(), main.windowHandle());
    HideWorking();
    EXPECT_EQ(workingForm(), nullptr);
}
