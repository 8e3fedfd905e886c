/*
 * Checks a list of image names whose pictures come from a shared store: drawing, rebuilding,
 * editing, pixmap caching and icons. The tests put solid colours into the store, name them in the
 * list and read single pixels back to see which picture sits at which index. A list without a
 * source of its own uses the registered store, so the fixture registers that first. Rendered
 * images keep their look until they are rebuilt, while pixmaps and icons follow later changes.
 */
#include "support/ImageStoreSupport.h"
#include "support/TestSupport.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/images/ImageListImp.h"
#include "ui/images/SubImageList.h"

#include <QPainter>

using namespace lumivox;

namespace {

class SubImageListFixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        const Ref<TImageListImp> imp = test::RegisterImageStore();
        // The local reference ends with SetUp; this one keeps the store reachable for the tests.
        store = as<IImageList>(imp.get());
    }
    void TearDown() override
    {
        // Given up before the base fixture tears down the core, so no reference to the store
        // outlives it.
        store = nullptr;
        CoreFixture::TearDown();
    }

    void addImage(const QString &name, int w, int h, TColor32 color)
    {
        test::AddSolidImage(store.get(), name, w, h, color);
    }
    static QImage canvas(int w, int h, QColor fill = Qt::transparent)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(fill);
        return img;
    }
    // The rows of img that hold any non-transparent pixel.
    static std::pair<int, int> paintedRows(const QImage &img)
    {
        // A blank image returns {-1, -1}. Rows are scanned downwards, so first is set once and
        // last ends at the lowest painted row.
        int first = -1, last = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) != 0) {
                    if (first < 0) first = y;
                    last = y;
                }
        return {first, last};
    }

    Ref<IImageList> store;
};

TEST_F(SubImageListFixture, SourceIsTheGlobalStore)
{
    TSubImageList list;
    EXPECT_EQ(list.GetImageList().get(), store.get());
    EXPECT_EQ(list.Width(), 16);
    EXPECT_TRUE(list.AutoDisable());
    // Both sides are cast to the interface, because the address of a base part can differ from
    // that of the whole object.
    EXPECT_EQ(query<ISubImageList>(static_cast<TComponentInterface *>(&list)).get(),
              static_cast<ISubImageList *>(&list));
}

TEST_F(SubImageListFixture, WideImageIsFittedAndCentredVertically)
{
    addImage(QStringLiteral("Wide"), 48, 24, clRed32);
    TSubImageList list(16, 16);
    // The store holds "Wide" and the list asks for "wide": names are matched without regard to
    // case.
    list.SetImageNames({QStringLiteral("wide")});
    QImage img = canvas(16, 16);
    {
        // The painter has its own block so that painting has ended before the image is read.
        QPainter p(&img);
        list.Draw(p, 0, 0, 0);
    }
    // 48 x 24 shrinks by a factor of 3 to 16 x 8. The 8 rows left over are split evenly, (16 - 8)
    // / 2 = 4, so rows 4 to 11 are painted.
    EXPECT_EQ(paintedRows(img), std::make_pair(4, 11)) << "16 x 8 drawn at (0, 4)";
    EXPECT_EQ(img.pixel(0, 4), qRgba(255, 0, 0, 255));
    EXPECT_EQ(img.pixel(15, 11), qRgba(255, 0, 0, 255));
    // The platform image rendered by Rebuild has the same look.
    EXPECT_EQ(list.GetImage(0), img);
}

TEST_F(SubImageListFixture, IndexPastTheNamesDrawsItsNumber)
{
    TSubImageList list;
    list.SetImageNames({"a", "b", "c", "d", "e"});
    QImage drawn = canvas(40, 40, Qt::white);
    QImage expected = canvas(40, 40, Qt::white);
    {
        QPainter p(&drawn);
        list.Draw(p, 3, 5, 7);
        QPainter q(&expected);
        // The rectangle is far larger than the canvas, so it neither clips nor wraps the text and
        // only its corner (3, 5) matters. Both painters use the default font, so the two images
        // can be compared exactly.
        q.drawText(QRect(3, 5, 0x7FFF, 0x7FFF), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("7"));
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn, canvas(40, 40, Qt::white)) << "something was written";
}

TEST_F(SubImageListFixture, DisabledDrawLowersSaturationAndHalvesAlpha)
{
    addImage(QStringLiteral("Red"), 16, 16, clRed32);
    TSubImageList list;
    list.SetImageNames({QStringLiteral("Red")});
    QImage disabled = canvas(16, 16);
    QImage enabled = canvas(16, 16);
    {
        QPainter p(&disabled);
        list.Draw(p, 0, 0, 0, false);
        QPainter q(&enabled);
        list.Draw(q, 0, 0, 0, true);
    }
    int r, g, b, h, s, v;
    RGBToHSV(255, 0, 0, h, s, v);
    // Pure red has a saturation of 255, so 50 less gives the 205 expected below. The expected
    // colour goes through the same conversion functions, so their rounding is included.
    HSVToRGB(h, s - 50, v, r, g, b);
    const QRgb px = disabled.pixel(8, 8);
    EXPECT_EQ(qRed(px), r);
    EXPECT_NEAR(qGreen(px), g, 1);
    EXPECT_NEAR(qBlue(px), b, 1);
    int ph, ps, pv;
    RGBToHSV(qRed(px), qGreen(px), qBlue(px), ph, ps, pv);
    EXPECT_NEAR(ps, 205, 1);
    // Half of 255 is 127.5, hence 128 with a tolerance of 1 for rounding while blending.
    EXPECT_NEAR(qAlpha(px), 128, 1);
    EXPECT_EQ(enabled.pixel(8, 8), qRgba(255, 0, 0, 255));

    // With AutoDisable off, the enabled argument of Draw no longer changes the picture.
    list.SetAutoDisable(false);
    QImage plain = canvas(16, 16);
    {
        QPainter p(&plain);
        list.Draw(p, 0, 0, 0, false);
    }
    EXPECT_EQ(plain.pixel(8, 8), qRgba(255, 0, 0, 255)) << "without AutoDisable the image is unchanged";
}

TEST_F(SubImageListFixture, NoSourceOrAbsentNameDrawsNothing)
{
    TSubImageList list;
    list.SetImageNames({QStringLiteral("missing")});
    QImage img = canvas(16, 16);
    {
        QPainter p(&img);
        list.Draw(p, 0, 0, 0);
        list.SetImageList(nullptr);
        // Index 7 lies past the names and would otherwise draw its number; without a source not
        // even that is drawn.
        list.Draw(p, 0, 0, 7);
    }
    EXPECT_EQ(img, canvas(16, 16));
    EXPECT_EQ(list.Count(), 1) << "an absent name still has its (empty) image";
}

TEST_F(SubImageListFixture, RebuildAddsMissingImagesAndStartsOverAfterRemovals)
{
    addImage(QStringLiteral("A"), 16, 16, clRed32);
    addImage(QStringLiteral("B"), 16, 16, clBlue32);
    TSubImageList list;
    int changes = 0;
    QObject::connect(&list, &TCustomImageList::changed, [&] { ++changes; });
    // ImageNames changes the names alone; the picture for the new name is made by Rebuild.
    list.ImageNames().Add(QStringLiteral("A"));
    list.Rebuild();
    EXPECT_EQ(changes, 1) << "one notification per rebuild";
    EXPECT_EQ(list.GetImage(0).pixel(8, 8), qRgba(255, 0, 0, 255));

    // The store's A changes; names with images keep them, new ones are rendered.
    addImage(QStringLiteral("A"), 16, 16, clLime32);
    list.ImageNames().Add(QStringLiteral("B"));
    list.Rebuild();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetImage(0).pixel(8, 8), qRgba(255, 0, 0, 255)) << "not rendered again";
    EXPECT_EQ(list.GetImage(1).pixel(8, 8), qRgba(0, 0, 255, 255));

    // After a removal everything is rendered again.
    list.ImageNames().Delete(1);
    list.Rebuild();
    ASSERT_EQ(list.Count(), 1);
    // A shows the store's newer lime picture only now, because the removal made Rebuild discard
    // the red one it had kept.
    EXPECT_EQ(list.GetImage(0).pixel(8, 8), qRgba(0, 255, 0, 255));
}

TEST_F(SubImageListFixture, EditingKeepsNamesAndImagesPaired)
{
    addImage(QStringLiteral("R"), 16, 16, clRed32);
    addImage(QStringLiteral("G"), 16, 16, clLime32);
    addImage(QStringLiteral("B"), 16, 16, clBlue32);
    TSubImageList list;
    // Unlike edits through ImageNames, Add, Insert, Move, SetName and Delete on the list itself
    // keep the images up to date without a call to Rebuild.
    EXPECT_EQ(list.Add(QStringLiteral("R")), 0);
    EXPECT_EQ(list.Add(QStringLiteral("B")), 1);
    list.Insert(1, QStringLiteral("G"));
    // The pictures are solid, so the centre pixel is enough to tell which one is at an index.
    auto colours = [&] {
        QList<QRgb> c;
        for (int i = 0; i < list.Count(); ++i) c << list.GetImage(i).pixel(8, 8);
        return c;
    };
    const QRgb r = qRgba(255, 0, 0, 255), g = qRgba(0, 255, 0, 255), b = qRgba(0, 0, 255, 255);
    EXPECT_EQ(colours(), (QList<QRgb>{r, g, b}));
    // The entry is taken out and put back at the target index: R, G, B becomes G, B, R, with the
    // images moving along.
    list.Move(0, 2);
    EXPECT_EQ(list.ImageNames().toStringList(), (QStringList{"G", "B", "R"}));
    EXPECT_EQ(colours(), (QList<QRgb>{g, b, r}));
    list.SetName(0, QStringLiteral("R"));
    EXPECT_EQ(colours(), (QList<QRgb>{r, b, r}));
    list.Delete(1);
    EXPECT_EQ(colours(), (QList<QRgb>{r, r}));
    // R is in the list twice by now; the first index is returned, again without regard to case.
    EXPECT_EQ(list.IndexOf(QStringLiteral("r")), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_THROW(list.Delete(5), EStringListError);
    // The target is checked before the entry is taken out; otherwise the refused move would lose a
    // name.
    EXPECT_THROW(list.Move(0, 5), EStringListError);
    EXPECT_EQ(list.GetCount(), 2) << "a refused move changes nothing";
}

TEST_F(SubImageListFixture, GetImageBitmap32GivesTheStoredBitmap)
{
    addImage(QStringLiteral("Big"), 40, 30, clRed32);
    TSubImageList list;
    list.SetImageNames({QStringLiteral("big"), QStringLiteral("none")});
    const Ref<IGetImageBitmap32> get = query<IGetImageBitmap32>(static_cast<TComponentInterface *>(&list));
    ASSERT_TRUE(get);
    // The pointers are compared: this is the store's own 40 x 30 bitmap, not a copy fitted to the
    // list's size.
    EXPECT_EQ(get->GetImageBitmap32(0).get(), store->GetImageByName(QStringLiteral("BIG")).get());
    EXPECT_FALSE(get->GetImageBitmap32(1));
    // A name absent from the store gives null, but an index past the names throws, whereas Pixmap
    // and Icon return a null object for it.
    EXPECT_THROW(get->GetImageBitmap32(2), EStringListError);
}

TEST_F(SubImageListFixture, PixmapCacheIsReusedUntilTheStoreChanges)
{
    addImage(QStringLiteral("A"), 16, 16, clRed32);
    TSubImageList list;
    list.SetImageNames({QStringLiteral("A")});
    const QPixmap first = list.Pixmap(0, QSize(32, 32));
    EXPECT_EQ(first.size(), QSize(32, 32));
    // Equal cache keys mean that the same pixmap came back and was not rendered again.
    EXPECT_EQ(list.Pixmap(0, QSize(32, 32)).cacheKey(), first.cacheKey());
    EXPECT_NE(list.Pixmap(0, QSize(32, 32), false).cacheKey(), first.cacheKey()) << "disabled is its own entry";
    // Replacing a picture in the store has to make the cached pixmap stale, although name, index
    // and size are the same.
    addImage(QStringLiteral("A"), 16, 16, clBlue32);
    const QPixmap second = list.Pixmap(0, QSize(32, 32));
    EXPECT_NE(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(second.toImage().pixel(16, 16), qRgba(0, 0, 255, 255));
    EXPECT_TRUE(list.Pixmap(3, QSize(16, 16)).isNull());
}

TEST_F(SubImageListFixture, IconFollowsTheNameAtItsIndex)
{
    addImage(QStringLiteral("A"), 16, 16, clRed32);
    addImage(QStringLiteral("B"), 16, 16, clBlue32);
    TSubImageList list;
    list.SetImageNames({QStringLiteral("A")});
    const QIcon icon = list.Icon(0);
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).toImage().pixel(12, 12), qRgba(255, 0, 0, 255));
    // The icon was handed out before the rename. It must look up the name at its index when it
    // paints, not keep the picture it started with.
    list.SetName(0, QStringLiteral("B"));
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).toImage().pixel(12, 12), qRgba(0, 0, 255, 255));
    // The disabled mode of the icon gets the same half alpha as a disabled Draw.
    const QRgb grey = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage().pixel(12, 12);
    EXPECT_NEAR(qAlpha(grey), 128, 1);
    EXPECT_TRUE(list.Icon(5).isNull());
}

} // namespace
