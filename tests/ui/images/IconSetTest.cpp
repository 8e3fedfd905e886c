#include "support/ImageStoreSupport.h"
#include "support/TestSupport.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/images/ImageListImp.h"
#include "ui/images/ImageListLoader.h"
#include "ui/images/TavoGlassIcons.h"

#include "core/object/AfterInitialization.h"
#include "core/object/ModuleResources.h"

#include <QFile>

#include <algorithm>

using namespace lumivox;

namespace {

const QString testRoot = QStringLiteral(":/lumivox-ui-tests");

class IconSetFixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        const Ref<TImageListImp> imp = test::RegisterImageStore();
        store = as<IImageList>(imp.get());
        names = query<IImageListNames>(imp.get());
        RegisterModuleResources(thisModuleHandle(), testRoot);
    }
    void TearDown() override
    {
        UnregisterModuleResources(thisModuleHandle(), testRoot);
        store = nullptr;
        names = nullptr;
        CoreFixture::TearDown();
    }

    Ref<IImageList> store;
    Ref<IImageListNames> names;
};

void expectTestIconsLoaded(IImageList *store, IImageListNames *names)
{
    ASSERT_EQ(names->GetCount(), 3);
    // Added in list order, each at index 0.
    EXPECT_EQ(names->GetName(0), QStringLiteral("GOOD2"));
    EXPECT_EQ(names->GetName(1), QStringLiteral("BMPIMAGE"));
    EXPECT_EQ(names->GetName(2), QStringLiteral("GOOD"));
    const Ref<IBitmap32> good = store->GetImageByName(QStringLiteral("Good"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->GetWidth(), 24);
    EXPECT_EQ(good->GetHeight(), 16);
    EXPECT_EQ(good->GetDrawMode(), dmBlend);
    EXPECT_EQ(good->GetResamplerKind(), 5) << "Lanczos";
}

TEST_F(IconSetFixture, BrokenLineAndDamagedImageLeaveTheRestLoaded)
{
    LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    expectTestIconsLoaded(store.get(), names.get());
}

// A list scanned on another thread while the program sets itself up loads
// exactly what a list scanned at its load does; a scan nobody loads is
// waited for and dropped.
TEST_F(IconSetFixture, AListScannedAheadLoadsTheSameImages)
{
    PrefetchImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    PrefetchImageListFromResource(QStringLiteral("NoSuchImageList"), QStringLiteral("TestIcons"), 0);
    LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    expectTestIconsLoaded(store.get(), names.get());
    DropPrefetchedImageLists();
    LoadImageListFromResource(QStringLiteral("NoSuchImageList"), QStringLiteral("TestIcons"), 0);
    EXPECT_EQ(names->GetCount(), 3);
}

// The store's pictures of the good PNG images are the ones an immediate
// decode gives, pixel for pixel.
void expectGoodPicturesAsDecoded(IImageList *store)
{
    for (const char *name : {"Good", "Good2"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<TBitmap32> direct = LoadPNGFromResource(0, QStringLiteral("TestIcons") + QLatin1String(name));
        ASSERT_TRUE(direct);
        const Ref<IBitmap32> stored = store->GetImageByName(QLatin1String(name));
        ASSERT_TRUE(stored);
        TBitmap32 *pixels = as<IGetTBitmap32>(stored.get())->GetTBitmap32();
        ASSERT_EQ(pixels->Width(), direct->Width());
        ASSERT_EQ(pixels->Height(), direct->Height());
        for (int y = 0; y < direct->Height(); ++y)
            EXPECT_TRUE(std::equal(direct->ScanLine(y), direct->ScanLine(y) + direct->Width(), pixels->ScanLine(y)))
                << "row " << y;
    }
}

// Decoded when first asked for, the pictures are the immediate decode's.
TEST_F(IconSetFixture, PicturesDecodedOnFirstUseEqualTheImmediateDecode)
{
    LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    expectGoodPicturesAsDecoded(store.get());
}

// Pictures the first window draws are decoded with a scan made ahead (names
// in any case; a damaged or missing one stays left out): the store has them
// even once their resources are gone, and they are the same pictures, with
// the same draw mode and resampler.
TEST_F(IconSetFixture, PicturesDecodedAheadOfTheFirstWindowEqualTheImmediateDecode)
{
    DecodeAheadOfFirstWindow({QStringLiteral("good"), QStringLiteral("GOOD2"), QStringLiteral("Damaged"),
                              QStringLiteral("Missing")});
    PrefetchImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    DecodeAheadOfFirstWindow({});
    LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    UnregisterModuleResources(thisModuleHandle(), testRoot);
    EXPECT_TRUE(store->GetImageByName(QStringLiteral("Good")));
    EXPECT_TRUE(store->GetImageByName(QStringLiteral("Good2")));
    RegisterModuleResources(thisModuleHandle(), testRoot);
    expectTestIconsLoaded(store.get(), names.get());
    expectGoodPicturesAsDecoded(store.get());
    EXPECT_FALSE(store->GetImageByName(QStringLiteral("Damaged")));
}

TEST_F(IconSetFixture, MissingListOrStoreLoadsNothingAndRaisesNothing)
{
    EXPECT_NO_THROW(LoadImageListFromResource(QStringLiteral("NoSuchList"), QStringLiteral("TestIcons"), 0));
    EXPECT_EQ(names->GetCount(), 0);
    GetInterfaceFactory()->Unregister(IGlobalImageList::iid);
    EXPECT_NO_THROW(LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0));
    EXPECT_EQ(names->GetCount(), 0);
}

TEST_F(IconSetFixture, LoadPNGFromResourceGivesNullOnAnyFailure)
{
    const std::unique_ptr<TBitmap32> png = LoadPNGFromResource(0, QStringLiteral("TestIconsGood"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 24);
    EXPECT_FALSE(LoadPNGFromResource(0, QStringLiteral("TestIconsDamaged")));
    EXPECT_FALSE(LoadPNGFromResource(0, QStringLiteral("TestIconsBmpImage"))) << "not PNG data";
    EXPECT_FALSE(LoadPNGFromResource(0, QStringLiteral("Nothing")));
}

// The wizard's main window uses PAGE, FOLDER, DISC, ABORT, INFOBLUE and
// QUESTIONMARK; all of them are among the glass names.
TEST_F(IconSetFixture, GlassSetHoldsAll244NamesInListOrderAfterStartUp)
{
    UnitList units;
    units.append(std::span<const UnitEntry>(&TavoGlassIconsUnit(), 1));
    units.initialize();
    EXPECT_EQ(names->GetCount(), 0) << "queued, not loaded at once";
    GetAfterInitialization()->RunList(true);

    QFile expected(QStringLiteral(LUMIVOX_TEST_DATA "/ui/glass-names.txt"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList list = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(list.size(), 244);
    ASSERT_EQ(names->GetCount(), 244);
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].toStdString());
        // The last name of the list was added last and stands at index 0.
        EXPECT_EQ(names->GetName(243 - i), list[i].toUpper());
        const Ref<IBitmap32> image = store->GetImageByName(list[i]);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), 48);
        EXPECT_EQ(image->GetResamplerKind(), 5);
    }
    for (const char *name : {"PAGE", "FOLDER", "DISC", "ABORT", "INFOBLUE", "QUESTIONMARK", "ARROWLEFT",
                             "ARROWRIGHT", "ARROWTOPRIGHT", "TOOLS", "PRINT"})
        EXPECT_GE(store->IndexOf(QString::fromLatin1(name)), 0) << name;
    units.finalize();
}

} // namespace
