/*
 * Checks an image list that renders the pictures named by another list at its own size. The first
 * two tests put solid-colour images in the program's global store, name them in a TSubImageList
 * and attach that as the source of a TSharedImageList. Changes to store or names are followed by
 * Loaded, DoUpdateNow, SetDoUpdateNow or Rebuild before counts and pixels are read back. The last
 * test covers a list that has no source, or has lost it.
 */
#include "MenuFixture.h"
#include "support/ImageStoreSupport.h"

#include "menu/SharedImageList.h"

#include "graphics/Bitmap32Imp.h"
#include "ui/images/SubImageList.h"

#include <QPainter>

using namespace lumivox;

namespace {

class SharedImageListTest : public test::MenuProgramFixture {
protected:
    void SetUp() override
    {
        MenuProgramFixture::SetUp();
        store = as<IImageList>(getInterface<IGlobalImageList>());
    }
    void TearDown() override
    {
        // Let go before the base class takes the program down, so that the fixture does not hold
        // the store beyond it.
        store = nullptr;
        MenuProgramFixture::TearDown();
    }

    void addImage(const QString &name, int w, int h, TColor32 color)
    {
        test::AddSolidImage(store.get(), name, w, h, color);
    }

    Ref<IImageList> store;
};

} // namespace

TEST_F(SharedImageListTest, RendersTheSourceNamesAtItsOwnSizeKeepingAbsentNamesInPlace)
{
    addImage("ARROWLEFT", 16, 16, clRed32);
    addImage("PRINT", 48, 24, clBlue32);
    TSubImageList source(16, 16);
    // "print" has to find the stored "PRINT": names match without regard to letter case.
    source.SetImageNames({"ARROWLEFT", "NOSUCHNAME", "print"});

    TSharedImageList shared(32, 32);
    shared.SetImageList(&source);
    int changes = 0;
    // Connected after SetImageList, so only what Loaded signals is counted: one change for all
    // three names.
    QObject::connect(&shared, &TCustomImageList::changed, [&] { ++changes; });
    shared.Loaded();
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(shared.Count(), 3);

    const QImage left = shared.GetImage(0);
    EXPECT_EQ(left.size(), QSize(32, 32));
    EXPECT_EQ(left.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(left.pixel(31, 31), qRgba(255, 0, 0, 255));
    // The absent name keeps its index: an empty image.
    const QImage absent = shared.GetImage(1);
    EXPECT_EQ(absent.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(absent.pixel(16, 16)), 0);
    // 48 x 24 fitted to 32 x 16, centred vertically.
    const QImage print = shared.GetImage(2);
    // Scaled by 32/48 the image is 32 x 16, which leaves (32 - 16) / 2 = 8 rows free above and
    // below. Rows 8 to 23 are blue, rows 7 and 24 stay transparent.
    EXPECT_EQ(print.pixel(16, 16), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(print.pixel(16, 7)), 0);
    EXPECT_EQ(print.pixel(16, 8), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(print.pixel(16, 24)), 0);

    // The source's stored image, at its own size; the source's sub-list interface.
    const Ref<IBitmap32> stored = shared.GetImageBitmap32(2);
    ASSERT_TRUE(stored);
    // Compares pointers: the store's own object comes back, not a rendered copy.
    EXPECT_EQ(stored.get(), store->GetImageByName("PRINT").get());
    EXPECT_EQ(query<ISubImageList>(static_cast<TComponentInterface *>(&shared)).get(),
              static_cast<ISubImageList *>(&source));
    EXPECT_TRUE(query<IGetImageBitmap32>(static_cast<TComponentInterface *>(&shared)));

    // Drawing goes through the source at 32 x 32.
    QImage canvas(40, 40, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; the fill makes alpha 0 mean "not drawn on".
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        shared.Draw(p, 4, 4, 0);
    }
    // 32 pixels from 4 on cover 4 to 35, so 36 is the first one left untouched.
    EXPECT_EQ(canvas.pixel(4, 4), qRgba(255, 0, 0, 255));
    EXPECT_EQ(canvas.pixel(35, 35), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(canvas.pixel(36, 36)), 0);
}

TEST_F(SharedImageListTest, RebuildAppendsWhatIsMissingAndStartsOverWhenNamesWent)
{
    addImage("A", 16, 16, clRed32);
    addImage("B", 16, 16, clRed32);
    TSubImageList source(16, 16);
    source.SetImageNames({"A"});
    TSharedImageList shared(32, 32);
    shared.SetImageList(&source);
    EXPECT_TRUE(shared.DoUpdateNow());
    ASSERT_EQ(shared.Count(), 1);

    // Existing images are kept: the store's change shows only after a clear.
    addImage("A", 16, 16, clLime32);
    source.ImageNames().Add("B");
    shared.Rebuild(false);
    ASSERT_EQ(shared.Count(), 2);
    EXPECT_EQ(shared.GetImage(0).pixel(16, 16), qRgba(255, 0, 0, 255));
    shared.Rebuild(true);
    EXPECT_EQ(shared.GetImage(0).pixel(16, 16), qRgba(0, 255, 0, 255));

    // Fewer names than images: start over.
    source.ImageNames().Delete(0);
    // Only "B" is left, one name against two images. Red at index 0 is B's colour; green would be
    // the old image of "A".
    shared.SetDoUpdateNow(true);
    ASSERT_EQ(shared.Count(), 1);
    EXPECT_EQ(shared.GetImage(0).pixel(16, 16), qRgba(255, 0, 0, 255));
}

TEST_F(SharedImageListTest, WithoutSourceItStaysEmptyAndDrawsNothing)
{
    TSharedImageList shared(32, 32);
    shared.Rebuild(true);
    EXPECT_EQ(shared.Count(), 0);
    // Index 0 is out of range in an empty list and gives a null reference.
    EXPECT_FALSE(shared.GetImageBitmap32(0));
    EXPECT_FALSE(query<ISubImageList>(static_cast<TComponentInterface *>(&shared)));
    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        shared.Draw(p, 0, 0, 0);
    }
    EXPECT_EQ(qAlpha(canvas.pixel(16, 16)), 0);

    // A source that goes first leaves a list without source.
    auto *source = new TSubImageList(16, 16);
    shared.SetImageList(source);
    // Deleted while still attached: the list must notice and not keep a dangling pointer.
    delete source;
    EXPECT_EQ(shared.ImageList(), nullptr);
    shared.Rebuild(false);
    EXPECT_EQ(shared.Count(), 0);
}
