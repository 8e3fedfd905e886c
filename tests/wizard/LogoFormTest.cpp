// The logo window of the start: its picture from the data folder, the
// message in place of a missing picture, and its end after its duration
// (on a clock of the test's) or on a click.
#include "support/FakeTickSource.h"
#include "support/TestSupport.h"

#include "core/object/Units.h"
#include "core/services/DirManagerInt.h"
#include "graphics/Bitmap32.h"
#include "programshell/WizardStrings.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "ui/UiUnits.h"
#include "wizard/LogoForm.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lumivox::test {
namespace {

std::shared_ptr<FakeTickSource> &testClock()
{
    static std::shared_ptr<FakeTickSource> clock;
    return clock;
}

TLogoForm *createOnTestClock(QWidget *owner)
{
    auto *form = new TLogoForm(owner);
    form->Clock = testClock();
    return form;
}

class LogoForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        units_.append(coreUnits());
        units_.append(uiUnits());
        units_.append({&BaseInterfacesUnit(), 1});
        units_.initialize();
        GetDirManager()->SetDir(QStringLiteral("HomeDir"), home_.path() + QLatin1Char('/'), 0);
        testClock() = std::make_shared<FakeTickSource>();
    }
    void TearDown() override
    {
        delete form_.data();
        testClock().reset();
        units_.finalize();
    }

    QPointer<TLogoForm> show(std::int32_t duration, bool freeOnClose, const QImage *graphic = nullptr)
    {
        form_ = ShowLogoForm(&createOnTestClock, false, duration, nullptr, nullptr, graphic, freeOnClose);
        return form_;
    }

    QTemporaryDir home_;
    UnitList units_;
    QPointer<TLogoForm> form_;
};

// How many pixels of the area differ from white.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) ++ink;
    return ink;
}

TEST_F(LogoForm, AMissingPicturePaintsTheMessageOnWhite)
{
    ASSERT_TRUE(show(0, false));
    EXPECT_FALSE(form_->HasPicture());
    EXPECT_EQ(form_->size(), QSize(TLogoForm::DesignWidth, TLogoForm::DesignHeight));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(form_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form_->windowFlags() & Qt::FramelessWindowHint);
    const QImage shot = form_->PaintBox->grab().toImage();
    // The text stands in its first line at 2,2; everything else is white.
    EXPECT_GT(inkIn(shot, QRect(2, 2, 200, 14)), 20);
    EXPECT_EQ(inkIn(shot, QRect(0, 0, shot.width(), 2)), 0);
    EXPECT_EQ(inkIn(shot, QRect(0, 40, shot.width(), shot.height() - 40)), 0);

    // The same message paints for a file that is no picture.
    QFile broken(home_.path() + QStringLiteral("/Lumivox.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xff\xd8\xff\xe0 not really a JPEG");
    broken.close();
    delete form_.data();
    ASSERT_TRUE(show(0, false));
    EXPECT_FALSE(form_->HasPicture());
    EXPECT_GT(inkIn(form_->PaintBox->grab().toImage(), QRect(2, 2, 200, 14)), 20);
}

TEST_F(LogoForm, ThePictureOfTheDataFolderSizesTheWindow)
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 200));
    ASSERT_TRUE(picture.save(home_.path() + QStringLiteral("/Lumivox.jpg"), "JPEG", 100));
    ASSERT_TRUE(show(0, false));
    ASSERT_TRUE(form_->HasPicture());
    EXPECT_EQ(form_->size(), QSize(120, 80));
    const QImage shot = form_->PaintBox->grab().toImage();
    const QColor centre = shot.pixelColor(60, 40);
    EXPECT_LT(centre.red(), 30);
    EXPECT_GT(centre.blue(), 170);

    // A graphic handed in replaces the file; the frame adds two pixels each way.
    delete form_.data();
    QImage graphic(50, 30, QImage::Format_RGB32);
    graphic.fill(Qt::red);
    auto *form = createOnTestClock(nullptr);
    form->Frame = true;
    form->SetPicture(graphic);
    form->FitToPicture();
    EXPECT_EQ(form->size(), QSize(52, 32));
    delete form;
}

// The start reads the logo's picture ahead on a thread of its own: the form
// shows that picture, a picture read ahead but replaced on disk before the
// form (another file name) is not taken, and one nobody takes is dropped.
TEST_F(LogoForm, APictureReadAheadIsTheOneTheFormShows)
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 200));
    ASSERT_TRUE(picture.save(home_.path() + QStringLiteral("/Lumivox.jpg"), "JPEG", 100));
    PrefetchLogoPicture();
    ASSERT_TRUE(show(0, false));
    ASSERT_TRUE(form_->HasPicture());
    EXPECT_EQ(form_->size(), QSize(120, 80));
    EXPECT_GT(form_->PaintBox->grab().toImage().pixelColor(60, 40).blue(), 170);
    delete form_.data();

    // Read ahead for another folder: the form reads its own file.
    PrefetchLogoPicture();
    const QString other = home_.path() + QStringLiteral("/other/");
    ASSERT_TRUE(QDir().mkpath(other));
    GetDirManager()->SetDir(QStringLiteral("HomeDir"), other, 0);
    ASSERT_TRUE(show(0, false));
    EXPECT_FALSE(form_->HasPicture());
    DropLogoPicture();
    DropLogoPicture();
}

TEST_F(LogoForm, ClosesAfterItsDurationOnItsClock)
{
    QImage graphic(40, 40, QImage::Format_RGB32);
    graphic.fill(Qt::green);
    ASSERT_TRUE(show(5000, true, &graphic));
    EXPECT_TRUE(form_->Timer->isActive());
    EXPECT_EQ(form_->Timer->interval(), 100);
    testClock()->advance(5000);
    // Exactly the duration is not yet more than it.
    QTest::qWait(250);
    ASSERT_TRUE(form_);
    EXPECT_TRUE(form_->isVisible());
    testClock()->advance(1);
    // The window frees itself once closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.isNull(); }, 5000));
}

TEST_F(LogoForm, ADurationOfZeroWaitsForAClickOnThePicture)
{
    ASSERT_TRUE(show(0, true));
    EXPECT_FALSE(form_->Timer->isActive());
    testClock()->advance(60000);
    QTest::qWait(150);
    ASSERT_TRUE(form_);
    QTest::mouseClick(form_->PaintBox, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_.isNull(); }, 5000));
}

TEST_F(LogoForm, AClickClosesBeforeTheDurationAndAFormThatStaysIsOnlyHidden)
{
    ASSERT_TRUE(show(5000, false));
    QTest::mouseClick(form_->PaintBox, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form_);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(form_->Timer->isActive());
}

TEST_F(LogoForm, ASnapshotHoldsTheShownWindow)
{
    QImage graphic(30, 20, QImage::Format_RGB32);
    graphic.fill(QColor(0, 0, 255));
    TBitmap32 snapshot;
    form_ = ShowLogoForm(&createOnTestClock, false, 0, &snapshot, nullptr, &graphic, false);
    ASSERT_EQ(snapshot.Width(), 30);
    ASSERT_EQ(snapshot.Height(), 20);
    EXPECT_EQ(snapshot.ScanLine(10)[15] & 0xffffff, 0x0000ffu);
}

} // namespace
} // namespace lumivox::test
