/*
 * Checks a store of named images: the newest entry stands at index 0, names are held in upper case
 * and compared without regard to case, and a null image is refused. The same store object is
 * reached through separate interfaces for images, names and deferred images, so a change made
 * through one shows in the others. Single rules are tested first; the last test runs random
 * changes against a plain list and compares both after every step.
 */
#include "support/TestSupport.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/images/ImageListImp.h"
#include "core/base/StringList.h"

#include <QStringList>
#include <vector>

using namespace lumivox;

namespace {

class ImageListFixture : public test::CoreFixture {
protected:
    // Every test starts with an empty store, and the bitmap creator is registered before a test
    // asks for a bitmap.
    void SetUp() override
    {
        CoreFixture::SetUp();
        GetInterfaceFactory()->RegisterCreator(IBitmap32::iid, make<TIBitmap32Creator>(), thisModuleHandle());
        store = make<TImageListImp>();
    }
    // The store is released while the base fixture is still set up.
    void TearDown() override
    {
        store = nullptr;
        CoreFixture::TearDown();
    }

    // The size is set before the fill, because ClearTo colours the pixels that exist at that
    // moment.
    static Ref<IBitmap32> bitmap(int w, int h, TColor32 color = clRed32)
    {
        Ref<IBitmap32> b = NewBitmap32();
        b->SetSize(w, h);
        b->ClearTo(color);
        return b;
    }
    // Builds a new list on each call, in index order and so newest first; a result kept by a
    // caller does not follow later changes.
    QStringList names() const
    {
        const Ref<IImageListNames> n = query<IImageListNames>(store.get());
        QStringList out;
        for (int i = 0; i < n->GetCount(); ++i) out << n->GetName(i);
        return out;
    }

    Ref<TImageListImp> store;
};

// An icon set's picture is decoded when it is first drawn: the maker runs
// at the first request, once, and its image is the stored one from then on.
TEST_F(ImageListFixture, ADeferredImageIsMadeOnceAtItsFirstRequest)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    const Ref<IDeferredImageList> deferred = as<IDeferredImageList>(store.get());
    int made = 0;
    // Shared by the makers below, so a pointer comparison can show that the store keeps the very
    // bitmap a maker returned.
    const Ref<IBitmap32> picture = bitmap(6, 3, clBlue32);
    EXPECT_EQ(deferred->AddDeferred(QStringLiteral("Disc"), [&] { ++made; return picture; }), 0);
    int failed = 0;
    // Returning a null reference is how a maker reports failure. The entry stays in the list under
    // its name.
    deferred->AddDeferred(QStringLiteral("Broken"), [&] { ++failed; return Ref<IBitmap32>(); });
    // An empty maker is turned away like a null image: -1 and no entry, which is why only two
    // names follow.
    EXPECT_EQ(deferred->AddDeferred(QStringLiteral("Nothing"), TImageMaker()), -1);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("BROKEN"), QStringLiteral("DISC")}));
    EXPECT_EQ(made, 0) << "nothing is made by adding or naming";

    const Ref<IBitmap32> sized = list->GetImageSized(QStringLiteral("disc"), 12, 6, false, false, clWhite32);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->GetWidth(), 12);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(list->GetImageByName(QStringLiteral("DISC")).get(), picture.get());
    EXPECT_TRUE(list->GetImageCopy(QStringLiteral("Disc"), clWhite32));
    EXPECT_EQ(made, 1) << "made once";

    // The first request runs the maker and gets null; the sized request after it must not run it
    // again, so failed stays at 1.
    EXPECT_FALSE(list->GetImage(list->IndexOf(QStringLiteral("broken"))));
    EXPECT_FALSE(list->GetImageSized(QStringLiteral("broken"), 4, 4, false, false, clWhite32));
    EXPECT_EQ(failed, 1) << "a maker that failed is not asked again";

    // Replacing or deleting an entry never makes its image.
    int replaced = 0;
    // Both makers from here on raise the same counter, so a final 0 covers replacing, deleting by
    // name and clearing.
    deferred->AddDeferred(QStringLiteral("Folder"), [&] { ++replaced; return picture; });
    list->Add(bitmap(2, 2).get(), QStringLiteral("folder"));
    deferred->AddDeferred(QStringLiteral("Page"), [&] { ++replaced; return picture; });
    EXPECT_TRUE(list->DeleteByName(QStringLiteral("page")));
    list->Clear();
    EXPECT_EQ(replaced, 0);
}

TEST_F(ImageListFixture, ReplacementIgnoresCaseAndLandsAtIndexZero)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    const Ref<IBitmap32> first = bitmap(4, 4);
    const Ref<IBitmap32> second = bitmap(8, 8);
    EXPECT_EQ(list->Add(first.get(), QStringLiteral("crop")), 0);
    EXPECT_EQ(list->Add(bitmap(2, 2).get(), QStringLiteral("Blur")), 0);
    // Adding CROP removes the old crop at index 1 and inserts the new one at 0, so the list is
    // CROP, BLUR and not three entries long.
    EXPECT_EQ(list->Add(second.get(), QStringLiteral("CROP")), 0);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("CROP"), QStringLiteral("BLUR")}));
    EXPECT_EQ(list->GetImage(0).get(), second.get()) << "the stored bitmap itself, the second one";
    EXPECT_EQ(list->IndexOf(QStringLiteral("cRoP")), 0);
    EXPECT_EQ(list->IndexOf(QStringLiteral("blur")), 1);
    EXPECT_EQ(list->IndexOf(QStringLiteral("none")), -1);
    EXPECT_EQ(list->Add(nullptr, QStringLiteral("Blur")), -1);
    EXPECT_EQ(list->IndexOf(QStringLiteral("blur")), 1) << "a null image changes nothing";
}

TEST_F(ImageListFixture, AddUnnamedNumbersFromZeroAndNullUsesUpANumber)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    QString name;
    EXPECT_EQ(list->AddUnnamed(bitmap(1, 1).get(), name), 0);
    EXPECT_EQ(name, QStringLiteral("0"));
    // The number is written to name and used up although nothing is stored, so the next image is
    // called 2 and no entry 1 exists.
    EXPECT_EQ(list->AddUnnamed(nullptr, name), -1);
    EXPECT_EQ(name, QStringLiteral("1"));
    EXPECT_EQ(list->AddUnnamed(bitmap(1, 1).get(), name), 0);
    EXPECT_EQ(name, QStringLiteral("2"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
}

TEST_F(ImageListFixture, DeleteClearAndRangeRules)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    const Ref<IBitmap32> held = bitmap(3, 3);
    list->Add(held.get(), QStringLiteral("a"));
    list->Add(bitmap(1, 1).get(), QStringLiteral("b"));
    list->Add(bitmap(1, 1).get(), QStringLiteral("c"));
    // The list is C, B, A at indices 0 to 2, so -1 and 3 lie just outside on either side and are
    // ignored.
    list->Delete(-1);
    list->Delete(3);
    EXPECT_EQ(names().size(), 3);
    EXPECT_FALSE(list->DeleteByName(QStringLiteral("x")));
    EXPECT_TRUE(list->DeleteByName(QStringLiteral("B")));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    // Index 2 was valid before the deletion. GetImage answers null past the end, whereas GetName
    // below throws.
    EXPECT_FALSE(list->GetImage(2));
    EXPECT_FALSE(list->GetImageByName(QStringLiteral("b")));
    list->Clear();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(held->GetWidth(), 3) << "the caller's reference outlives the entry";
    const Ref<IImageListNames> n = query<IImageListNames>(store.get());
    EXPECT_THROW(n->GetName(0), EStringListError);
}

TEST_F(ImageListFixture, StoreAnswersGlobalInterfaceWithSameObject)
{
    const Ref<IGlobalImageList> global = as<IGlobalImageList>(store.get());
    const Ref<IImageList> viaGlobal = as<IImageList>(global.get());
    // Compares object identity, since pointers to different interfaces of one object need not be
    // equal.
    EXPECT_TRUE(sameObject(global.get(), viaGlobal.get()));
    EXPECT_TRUE(TImageListImp::staticClass().declaresInterface(IImageList::iid));
}

TEST_F(ImageListFixture, GetImageSizedFitsWithoutCentering)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    const Ref<IBitmap32> wide = bitmap(48, 24);
    wide->SetDrawMode(dmBlend);
    list->Add(wide.get(), QStringLiteral("Wide"));
    // 48 x 24 has to shrink by 16/48, a third, to fit the width, which gives 16 x 8. The height
    // stays 8 and is not padded to the 16 asked for.
    const Ref<IBitmap32> sized = list->GetImageSized(QStringLiteral("wide"), 16, 16, true, false, 0);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->GetWidth(), 16);
    EXPECT_EQ(sized->GetHeight(), 8);
    EXPECT_EQ(sized->GetDrawMode(), dmBlend) << "takes the stored image's draw mode";
    EXPECT_NE(sized.get(), wide.get());
    EXPECT_FALSE(list->GetImageSized(QStringLiteral("none"), 16, 16, true, false, 0));
}

TEST_F(ImageListFixture, GetImageCopyFlattensOntoBackColor)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    // Alpha is 0, so blending leaves the back colour unchanged. The copy is opaque because its
    // transparency has already been worked in.
    const Ref<IBitmap32> clear = bitmap(2, 2, 0x00000000);
    clear->SetDrawMode(dmBlend);
    list->Add(clear.get(), QStringLiteral("Clear"));
    const Ref<IBitmap32> copy = list->GetImageCopy(QStringLiteral("clear"), clBlue32);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPixel(1, 1), clBlue32);
    EXPECT_EQ(copy->GetDrawMode(), dmOpaque);
    EXPECT_FALSE(list->GetImageCopy(QStringLiteral("none"), clBlue32));
}

} // namespace

// Random additions, replacements and deletions against a plain list that
// follows the rules directly (newest first, names compared in upper case):
// names, indices and images agree after every step.
TEST_F(ImageListFixture, IndexOfAndNamesFollowAPlainListThroughRandomChanges)
{
    const Ref<IImageList> list = as<IImageList>(store.get());
    struct Model {
        QString name;
        IBitmap32 *image;
    };
    std::vector<Model> model;
    // Keeps every bitmap alive to the end of the test. A freed one's address could be reused by a
    // later bitmap, and the raw pointer comparison would then accept a wrong image.
    std::vector<Ref<IBitmap32>> images;
    // A fixed seed repeats the same draws, so a failing step can be reached again.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps by definition. The result uses the upper 16 bits, as the low
        // bits of such a generator repeat quickly; it lies in 0 to n - 1, and n must not be 0.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const auto find = [&model](const QString &upper) {
        for (std::size_t i = 0; i < model.size(); ++i)
            if (model[i].name == upper) return int(i);
        return -1;
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        // Two spellings of 40 numbers make only 40 distinct names, so 600 steps bring many
        // replacements and successful deletions.
        const QString name = (next(2) ? QStringLiteral("icon") : QStringLiteral("ICON")) + QString::number(next(40));
        switch (next(4)) {
        case 0: {
            // Ranges from -1 to the size, so both ends are invalid: with 3 entries next(5) gives 0
            // to 4, and the index is -1 to 3.
            const int index = int(next(std::uint32_t(model.size()) + 2)) - 1;
            list->Delete(index);
            if (index >= 0 && index < int(model.size())) model.erase(model.begin() + index);
            break;
        }
        case 1:
            // The expected result is taken from the model before its entry is erased.
            EXPECT_EQ(list->DeleteByName(name), find(name.toUpper()) >= 0);
            if (const int i = find(name.toUpper()); i >= 0) model.erase(model.begin() + i);
            break;
        default: {
            images.push_back(bitmap(1, 1));
            EXPECT_EQ(list->Add(images.back().get(), name), 0);
            // The old entry goes before the new one is inserted; the other way round, find would
            // return the new entry at 0 and erase that.
            if (const int i = find(name.toUpper()); i >= 0) model.erase(model.begin() + i);
            model.insert(model.begin(), {name.toUpper(), images.back().get()});
        }
        }
        // Stops the test on a size mismatch, before the loop indexes names() by the model's
        // positions.
        ASSERT_EQ(names().size(), qsizetype(model.size()));
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(names()[qsizetype(i)], model[i].name);
            EXPECT_EQ(list->GetImage(int(i)).get(), model[i].image);
            EXPECT_EQ(list->IndexOf(model[i].name.toLower()), int(i));
        }
    }
    // The size is the first index past the end, so this holds for an empty list too.
    EXPECT_THROW(query<IImageListNames>(store.get())->GetName(int(model.size())), EStringListError);
}
