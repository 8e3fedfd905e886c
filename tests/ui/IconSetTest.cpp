/*
 * Checks loading of an icon list from module resources into an image store, and loading of single
 * PNG resources. The fixture registers a store and the test resource root before each test. The
 * tests then read the outcome back through two interfaces of the same store object, one for images
 * and one for names. Names come back in upper case and in reverse list order, because each image
 * is inserted at index 0. Loading errors have to show up as missing entries or null pointers, not
 * as exceptions.
 */
#include "support/ImageStoreSupport.h"
#include "support/TestSupport.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/ImageListImp.h"
#include "ui/ImageListLoader.h"
#include "ui/TavoGlassIcons.h"

#include "core/object/AfterInitialization.h"
#include "core/object/ModuleResources.h"

#include <QFile>

using namespace lumivox;

namespace {

const QString testRoot = QStringLiteral(":/lumivox-ui-tests");

class IconSetFixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // Both members are taken from this one object, so a load that names reports is also what
        // store hands out.
        const Ref<TImageListImp> imp = test::RegisterImageStore();
        store = as<IImageList>(imp.get());
        names = query<IImageListNames>(imp.get());
        RegisterModuleResources(thisModuleHandle(), testRoot);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the resource root goes first, then both references are dropped
        // while the core set up by the base class still stands, and the base class comes last.
        UnregisterModuleResources(thisModuleHandle(), testRoot);
        store = nullptr;
        names = nullptr;
        CoreFixture::TearDown();
    }

    Ref<IImageList> store;
    Ref<IImageListNames> names;
};

TEST_F(IconSetFixture, BrokenLineAndDamagedImageLeaveTheRestLoaded)
{
    LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0);
    // An assertion rather than an expectation, since the entries 0 to 2 are read next.
    ASSERT_EQ(names->GetCount(), 3);
    // Added in list order, each at index 0.
    EXPECT_EQ(names->GetName(0), QStringLiteral("GOOD2"));
    EXPECT_EQ(names->GetName(1), QStringLiteral("BMPIMAGE"));
    EXPECT_EQ(names->GetName(2), QStringLiteral("GOOD"));
    // The lookup ignores case: the name is kept as GOOD and asked for as Good.
    const Ref<IBitmap32> good = store->GetImageByName(QStringLiteral("Good"));
    EXPECT_EQ(good->GetWidth(), 24);
    EXPECT_EQ(good->GetHeight(), 16);
    EXPECT_EQ(good->GetDrawMode(), dmBlend);
    EXPECT_EQ(good->GetResamplerKind(), 5) << "Lanczos";
}

TEST_F(IconSetFixture, MissingListOrStoreLoadsNothingAndRaisesNothing)
{
    EXPECT_NO_THROW(LoadImageListFromResource(QStringLiteral("NoSuchList"), QStringLiteral("TestIcons"), 0));
    EXPECT_EQ(names->GetCount(), 0);
    // The loader now finds no store to fill. The member names still refers to the old object, so
    // its count can be read and must stay 0.
    GetInterfaceFactory()->Unregister(IGlobalImageList::iid);
    EXPECT_NO_THROW(LoadImageListFromResource(QStringLiteral("TestIconsImageList"), QStringLiteral("TestIcons"), 0));
    EXPECT_EQ(names->GetCount(), 0);
}

TEST_F(IconSetFixture, LoadPNGFromResourceGivesNullOnAnyFailure)
{
    const std::unique_ptr<TBitmap32> png = LoadPNGFromResource(0, QStringLiteral("TestIconsGood"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 24);
    // Null stands for three different causes: data that does not decode, data in another format,
    // and a name without a resource.
    EXPECT_FALSE(LoadPNGFromResource(0, QStringLiteral("TestIconsDamaged")));
    EXPECT_FALSE(LoadPNGFromResource(0, QStringLiteral("TestIconsBmpImage"))) << "not PNG data";
    EXPECT_FALSE(LoadPNGFromResource(0, QStringLiteral("Nothing")));
}

// The wizard's main window uses PAGE, FOLDER, DISC, ABORT, INFOBLUE and
// QUESTIONMARK; all of them are among the glass names.
TEST_F(IconSetFixture, GlassSetHoldsAll244NamesInListOrderAfterStartUp)
{
    UnitList units;
    // A list of just one unit, viewed through a span of length 1. Its initialization puts the icon
    // load off until the after-initialization list runs, so the count is checked on both sides of
    // RunList.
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
