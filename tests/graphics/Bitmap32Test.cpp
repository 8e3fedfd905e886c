/*
 * Runs the bitmap code through the IBitmap32 interface, and through TBitmap32 itself where events
 * or files are checked. The fixture registers a bitmap creator before each of its tests, which
 * NewBitmap32 relies on; the HSV test works on plain numbers and does without it. The first tests
 * settle who ends an object, the last reference for a counted bitmap and free() for an uncounted
 * one, and watch a shared destructor counter. The later ones paint known pixels, run one operation
 * and compare pixels, sizes or error texts.
 */
#include "graphics/Bitmap32Imp.h"
#include "graphics/Bitmap32Tools.h"
#include "graphics/GraphicFormats.h"
#include "core/object/ModuleResources.h"

#include "support/FileHelpers.h"
#include "support/FullFileSystem.h"
#include "support/NamedPipe.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace lumivox;

namespace {

// Destructor runs of TCountingBitmap since the last SetUp. It is global because the objects to be
// observed are gone by the time it is read.
int destroyed = 0;

// Makes the end of a bitmap visible to a test, which could not ask the object itself once it has
// been destroyed.
class TCountingBitmap : public TBitmap32Imp {
    LV_CLASS(TCountingBitmap, TBitmap32Imp)
public:
    TCountingBitmap() = default;
    // With counted false the object belongs to its creator: references may come and go, and free()
    // ends it.
    explicit TCountingBitmap(bool counted) : TBitmap32Imp(counted) {}
    ~TCountingBitmap() override { ++destroyed; }

protected:
    // Gives a clone the class of its source. Without it the clone would not raise the destructor
    // counter, and the ownership test below could not see it go.
    TBitmap32Imp *CreateSameClass(bool counted) const override { return create<TCountingBitmap>(counted); }
};

// Each test starts with a registered bitmap creator and a destructor count of 0.
class Bitmap32Fixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The module handle passed here is the one a new bitmap later reports through
        // IInterfaceModuleHandle.
        GetInterfaceFactory()->RegisterCreator(IBitmap32::iid, make<TIBitmap32Creator>(), thisModuleHandle());
        destroyed = 0;
    }
};

// Reaches the members the interface does not offer, such as free() and refCount(). The cast is
// unchecked, so it holds only for bitmaps built on TBitmap32Imp. The result is a plain pointer and
// leaves the reference count alone.
TBitmap32Imp *impOf(IBitmap32 *b)
{
    return static_cast<TBitmap32Imp *>(PlatformBitmap(b));
}

// Channels may differ by one from rounding.
void expectNear(TColor32 got, TColor32 want, int tolerance = 1)
{
    // Each byte is compared by itself, since a rounding step in a high channel is a large step in
    // the whole number: 0xFFFF8080 and 0xFFFF7F7F pass although they are 257 apart.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), tolerance)
            << std::hex << "got " << got << " want " << want;
}

} // namespace

TEST_F(Bitmap32Fixture, CountedBitmapVetoesFreeWhileReferencedAndGoesWithItsLastReference)
{
    Ref<IBitmap32> ref = make<TCountingBitmap>();
    TBitmap32Imp *imp = impOf(ref.get());
    try {
        // One reference is out, held by ref, as the plain pointer imp does not count. That 1
        // appears in the message, followed by the class name.
        imp->free();
        FAIL() << "free() with a reference out must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface wird noch referenziert! 1 TCountingBitmap"));
    }
    // The refusal comes before destruction starts, so the object is still whole for the SetSize
    // below.
    EXPECT_EQ(destroyed, 0);
    ref->SetSize(3, 3); // still alive and usable
    ref.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Bitmap32Fixture, VetoMessageNamesTheClass)
{
    // Same refusal as above on the base class: the name in the text follows the actual class of
    // the object.
    Ref<IBitmap32> ref = NewBitmap32();
    try {
        impOf(ref.get())->free();
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface wird noch referenziert! 1 TBitmap32Imp"));
    }
}

TEST_F(Bitmap32Fixture, OwnerHeldBitmapOutlivesReferencesAndItsCloneIsCounted)
{
    // Uncounted, so the two references to come cannot end it; the test has to call free() itself.
    auto *owned = create<TCountingBitmap>(false);
    owned->SetSize(4, 2);
    owned->ClearTo(0xFF112233);
    owned->SetDrawMode(dmBlend);
    owned->SetCombineMode(cmMerge);
    owned->SetResamplerKind(5);
    {
        Ref<IBitmap32> borrowed(static_cast<IBitmap32 *>(owned));
        Ref<IBitmap32> clone = borrowed->Clone();
        // The clone is counted although its source is not. Its only owner is the reference
        // returned, and nobody would call free() on it.
        EXPECT_TRUE(impOf(clone.get())->isCounted());
        EXPECT_EQ(impOf(clone.get())->refCount(), 1);
        EXPECT_EQ(clone->GetWidth(), 4);
        EXPECT_EQ(clone->GetPixel(3, 1), 0xFF112233u);
        EXPECT_EQ(clone->GetDrawMode(), dmBlend);
        EXPECT_EQ(clone->GetCombineMode(), cmMerge);
        EXPECT_EQ(clone->GetResamplerKind(), 5);
        // Writing to the clone and then reading the original shows that they do not share pixel
        // memory.
        clone->SetPixel(0, 0, 0);
        EXPECT_EQ(owned->GetPixel(0, 0), 0xFF112233u); // a copy, not a view
    }
    EXPECT_EQ(destroyed, 1); // the clone went with its reference; the original lives on
    // Both references ended with the block above, so nothing stands in the way of free() now.
    owned->free();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(Bitmap32Fixture, CreatorHandsOutNewCountedBitmaps)
{
    Ref<IBitmap32> a = NewBitmap32();
    Ref<IBitmap32> b = NewBitmap32();
    // The creator makes a fresh object for each request instead of sharing one.
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(impOf(a.get())->isCounted());
    EXPECT_TRUE(a->Empty());
    EXPECT_EQ(a->GetDrawMode(), dmOpaque);
    EXPECT_EQ(a->GetResamplerKind(), 0);
    EXPECT_TRUE(query<IBitmapHandles>(a));
    EXPECT_TRUE(query<IInterfaceModuleHandle>(a));
    EXPECT_EQ(query<IInterfaceModuleHandle>(a)->GetModuleHandle(), thisModuleHandle());
    // The size is set through the interface and read from the bitmap's own font object; a wrapper
    // over a copy would leave the latter unchanged.
    Ref<IFont> font = a->GetFont();
    font->SetSize(20);
    EXPECT_EQ(impOf(a.get())->Font()->Size(), 20); // the wrapper is over the bitmap's own font
}

TEST_F(Bitmap32Fixture, AssignCopiesSizeAndPixels)
{
    Ref<IBitmap32> a = NewBitmap32();
    Ref<IBitmap32> b = NewBitmap32();
    a->SetSize(5, 7);
    a->ClearTo(0x80402010);
    a->SetDrawMode(dmBlend);
    b->Assign(a.get());
    EXPECT_EQ(b->GetWidth(), 5);
    EXPECT_EQ(b->GetHeight(), 7);
    // (4, 6) is the last pixel of a 5 x 7 bitmap, so a copy that stops short is noticed.
    EXPECT_EQ(b->GetPixel(4, 6), 0x80402010u);
    // Assigning null empties the target, which the next SetSize depends on: it finds 0 x 0 and has
    // nothing to change.
    b->Assign(nullptr);
    EXPECT_TRUE(b->Empty());
    EXPECT_FALSE(b->SetSize(-3, 0)); // negatives count as 0: unchanged
    EXPECT_TRUE(b->SetSize(2, 1));
    // Ten thousand million pixels are more than a 32-bit count can hold. The request raises, and
    // the 2 x 1 bitmap from before stays.
    EXPECT_THROW(b->SetSize(100000, 100000), Exception);
    EXPECT_EQ(b->GetWidth(), 2);
}

TEST(HSV, ConversionTable)
{
    // Serves both directions: the first table feeds r, g, b and expects h, s, v, the second the
    // other way round.
    struct Case {
        int r, g, b, h, s, v;
    };
    // Worked rows: (255, 128, 0) has hue 60 * 128 / 255 = 30.1, kept as 30. (100, 50, 50) has
    // saturation 255 * 50 / 100 = 127.5, cut to 127, not rounded up.
    const Case toHsv[] = {
        {255, 0, 0, 360, 255, 255}, // pure red: hue 360, since 0 means "no hue"
        {0, 255, 0, 120, 255, 255},
        {0, 0, 255, 240, 255, 255},
        {0, 0, 0, 0, 0, 0},
        {128, 128, 128, 0, 0, 128},
        {255, 128, 0, 30, 255, 255},
        {255, 0, 128, 330, 255, 255},
        {100, 50, 50, 360, 127, 100},
    };
    for (const Case &c : toHsv) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        int h, s, v;
        RGBToHSV(c.r, c.g, c.b, h, s, v);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(v, c.v);
    }
    // Hue 0 wins over a full saturation and gives grey, and a hue above 360 gives black even at
    // full V. With saturation 0 the hue does not matter: (200, 0, 77) becomes 77 in all three
    // channels.
    const Case toRgb[] = {
        {255, 0, 0, 360, 255, 255},
        {255, 255, 255, 0, 255, 255}, // hue 0: no hue, grey at V
        {0, 255, 0, 120, 255, 255},
        {255, 128, 0, 30, 255, 255},
        {0, 0, 0, 400, 255, 255},     // beyond 360
        {77, 77, 77, 200, 0, 77},
    };
    for (const Case &c : toRgb) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.s << "," << c.v);
        int r, g, b;
        HSVToRGB(c.h, c.s, c.v, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

TEST_F(Bitmap32Fixture, SaturationFilter)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(3, 1);
    bmp->SetPixel(0, 0, 0x80FF0000); // saturated red, half transparent
    bmp->SetPixel(1, 0, 0xFF808080); // grey
    bmp->SetPixel(2, 0, 0xFF00FF00);
    // With false as the last argument the number is a change: red goes from S 255 to 205, and the
    // lower channels rise to 255 * 50 / 255 = 50, which is 0x32. Grey has no hue to strengthen or
    // weaken.
    SetBitmap32Saturation(bmp.get(), -50, false);
    EXPECT_EQ(bmp->GetPixel(0, 0), 0x80FF3232u); // S 205: (255, 50, 50), alpha kept
    EXPECT_EQ(bmp->GetPixel(1, 0), 0xFF808080u); // grey stays grey
    // With true the number is the new saturation itself. At 0 the red pixel, whose largest channel
    // is still 255, turns white.
    SetBitmap32Saturation(bmp.get(), 0, true);
    EXPECT_EQ(bmp->GetPixel(0, 0), 0x80FFFFFFu); // R = G = B = V
    EXPECT_EQ(bmp->GetPixel(2, 0), 0xFFFFFFFFu);
    // A null bitmap is accepted and nothing happens.
    SetBitmap32Saturation(nullptr, 10, false);
}

TEST_F(Bitmap32Fixture, StretchBitmap32IntoGeometry)
{
    Ref<IBitmap32> src = NewBitmap32();
    Ref<IBitmap32> dst = NewBitmap32();
    src->SetSize(200, 100);
    src->ClearTo(clRed32);

    // A width of 0 is worked out from the height by the proportions of the source: 200 * 50 / 100
    // = 100.
    StretchBitmap32Into(src.get(), dst.get(), clBlue32, 0, 50, false, false);
    EXPECT_EQ(dst->BoundsRect(), (TRect{0, 0, 100, 50}));
    // Likewise for a height of 0: 100 * 40 / 200 = 20.
    StretchBitmap32Into(src.get(), dst.get(), clBlue32, 40, 0, false, false);
    EXPECT_EQ(dst->BoundsRect(), (TRect{0, 0, 40, 20}));
    // With both sides given the smaller scale decides: 40 / 200 is below 40 / 100, so the picture
    // becomes 40 x 20.
    StretchBitmap32Into(src.get(), dst.get(), clBlue32, 40, 40, true, false);
    EXPECT_EQ(dst->BoundsRect(), (TRect{0, 0, 40, 20})); // without Center: just the fitted size

    // Centred, the target keeps the full 40 x 40. The 20 picture rows start at (40 - 20) / 2 = 10
    // and end before 30, and the bands above and below take the fill colour.
    StretchBitmap32Into(src.get(), dst.get(), clBlue32, 40, 40, true, true);
    ASSERT_EQ(dst->BoundsRect(), (TRect{0, 0, 40, 40}));
    for (int y = 0; y < 40; ++y) {
        SCOPED_TRACE(y);
        const TColor32 want = (y < 10 || y >= 30) ? clBlue32 : clRed32;
        EXPECT_EQ(dst->GetPixel(0, y), want);
        EXPECT_EQ(dst->GetPixel(39, y), want);
    }

    // A source with transparency is drawn onto a cleared target.
    src->SetDrawMode(dmBlend);
    src->ClearTo(0x00000000);
    StretchBitmap32Into(src.get(), dst.get(), clBlue32, 40, 40, true, true);
    // The point lies inside the picture area, so the blue comes from the fill beneath the
    // transparent source and not from a band.
    EXPECT_EQ(dst->GetPixel(20, 20), clBlue32);

    // A tiny source still gives a target of at least one pixel.
    src->SetSize(0, 0);
    // The 0 x 0 source is treated like one of 1 x 1, which gives a width of 8 for the height of 8.
    StretchBitmap32Into(src.get(), dst.get(), clBlue32, 0, 8, false, false);
    EXPECT_EQ(dst->BoundsRect(), (TRect{0, 0, 8, 8}));
}

TEST_F(Bitmap32Fixture, ResamplerKindsRoundTripAndUnknownKindsChangeNothing)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    // 0 to 6 are the valid kinds; 7 further down is the first one outside and leaves the kind at
    // 5.
    for (std::uint8_t kind = 0; kind <= 6; ++kind) {
        bmp->SetResamplerKind(kind);
        EXPECT_EQ(bmp->GetResamplerKind(), kind);
    }
    bmp->SetResamplerKind(5);
    bmp->SetResamplerKind(7);
    EXPECT_EQ(bmp->GetResamplerKind(), 5);
    TBitmap32 *p = PlatformBitmap(bmp.get());
    EXPECT_EQ(p->ResamplerClassName(), QStringLiteral("TKernelResampler"));
    // Kind 5 stands for a class and a kernel mode together. The cast relies on the class name
    // checked just before.
    EXPECT_EQ(static_cast<TKernelResampler *>(p->Resampler())->KernelMode, kmTableNearest);
    // The kernel does take effect, but as no number describes it the kind reads as 0, the same as
    // the default.
    SetKernelResampler(create<TBoxKernel>(), p); // a kernel without a number
    EXPECT_EQ(bmp->GetResamplerKind(), 0);
    EXPECT_FALSE(p->SetResamplerClassName(QStringLiteral("TNoSuchResampler")));
    // Class names are matched without regard to case. Choosing by name also updates the number,
    // here to 2.
    EXPECT_TRUE(p->SetResamplerClassName(QStringLiteral("tlinearresampler")));
    EXPECT_EQ(bmp->GetResamplerKind(), 2);
}

TEST_F(Bitmap32Fixture, DrawModesCompositeOverTheTarget)
{
    Ref<IBitmap32> src = NewBitmap32();
    Ref<IBitmap32> dst = NewBitmap32();
    src->SetSize(2, 1);
    src->SetPixel(0, 0, 0x80FF0000);
    src->SetPixel(1, 0, 0xFF00FF00);

    struct Case {
        const char *name;
        TDrawMode mode;
        unsigned master;
        TColor32 background;
        TColor32 want0, want1;
    };
    // The master row in numbers: the source alpha becomes 128 * 128 / 255 = 64, so red over black
    // gives 255 * 64 / 255 = 64, or 0x40. The opaque green pixel keeps 128 of 255, or 0x80.
    const Case cases[] = {
        {"opaque copies raw pixels", dmOpaque, 255, 0xFFFFFFFF, 0x80FF0000, 0xFF00FF00},
        {"blend over white", dmBlend, 255, 0xFFFFFFFF, 0xFFFF7F7F, 0xFF00FF00},
        // Porter-Duff over: drawn onto a transparent bitmap the icon keeps its transparency.
        {"blend over transparent", dmBlend, 255, 0x00000000, 0x80FF0000, 0xFF00FF00},
        {"blend over half transparent blue", dmBlend, 255, 0x800000FF, 0xBFAA0055, 0xFF00FF00},
        {"master alpha halves", dmBlend, 128, 0xFF000000, 0xFF400000, 0xFF008000},
        {"transparent colour skipped", dmTransparent, 255, 0xFF123456, 0x80FF0000, 0xFF123456},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        src->SetDrawMode(c.mode);
        src->SetMasterAlpha(c.master);
        // The second source pixel has exactly this colour. That makes dmTransparent leave the
        // target there, while the other modes draw it as usual.
        src->SetOuterColor(0xFF00FF00);
        dst->SetSize(2, 1);
        // The target is cleared for each case, because drawing changes it and the next case needs
        // its own background.
        dst->ClearTo(c.background);
        dst->Draw(0, 0, src.get());
        expectNear(dst->GetPixel(0, 0), c.want0);
        expectNear(dst->GetPixel(1, 0), c.want1);
    }

    src->SetDrawMode(dmCustom);
    // The callback gets source, target and master alpha, and writes its result through the target
    // reference. XOR lets all three show in the result: 0x80FF0000 over 0 with 255 gives
    // 0x80FF00FF.
    src->SetOnPixelCombine([](TColor32 f, TColor32 &b, TColor32 m) { b = f ^ b ^ m; });
    src->SetMasterAlpha(255);
    dst->ClearTo(0);
    dst->Draw(0, 0, src.get());
    EXPECT_EQ(dst->GetPixel(0, 0), 0x80FF0000u ^ 255u);
}

TEST_F(Bitmap32Fixture, DrawingIsClippedToTargetAndClipRect)
{
    Ref<IBitmap32> src = NewBitmap32();
    Ref<IBitmap32> dst = NewBitmap32();
    src->SetSize(4, 4);
    src->ClearTo(clRed32);
    dst->SetSize(6, 6);
    dst->ClearTo(clBlack32);
    // Source columns 2 and 3 land on target columns 0 and 1, and source rows 0 and 1 on rows 4 and
    // 5. The count of 4 shows that nothing spilled elsewhere.
    dst->Draw(-2, 4, src.get()); // only the top-right 2 x 2 of src lands
    int red = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) red += dst->GetPixel(x, y) == clRed32;
    EXPECT_EQ(red, 4);
    EXPECT_EQ(dst->GetPixel(1, 5), clRed32);

    dst->ClearTo(clBlack32);
    // Right and bottom are excluded, so the clip covers pixels 1 and 2 in both directions and (3,
    // 3) is already outside.
    dst->SetClipRect({1, 1, 3, 3});
    dst->DrawStretched({0, 0, 6, 6}, src->BoundsRect(), src.get());
    EXPECT_EQ(dst->GetPixel(1, 1), clRed32);
    EXPECT_EQ(dst->GetPixel(0, 0), clBlack32);
    EXPECT_EQ(dst->GetPixel(3, 3), clBlack32);
    EXPECT_TRUE(dst->GetClipping());
    dst->ResetClipRect();
    EXPECT_FALSE(dst->GetClipping());

    // A bitmap drawn onto itself reads the original pixels.
    dst->ClearTo(clBlack32);
    dst->SetPixel(0, 0, clRed32);
    // Shifts the first row right by one within the same bitmap. Reading pixels already written
    // would drag the red on to (2, 0) and beyond.
    dst->DrawPart(1, 0, {0, 0, 5, 1}, dst.get());
    EXPECT_EQ(dst->GetPixel(1, 0), clRed32);
    EXPECT_EQ(dst->GetPixel(2, 0), clBlack32);

    src->DrawToRect(nullptr, {0, 0, 1, 1}); // a null target draws nothing
    dst->Draw(0, 0, nullptr);
}

TEST_F(Bitmap32Fixture, CopyBitmap32FlattensTransparentSources)
{
    Ref<IBitmap32> src = NewBitmap32();
    Ref<IBitmap32> dst = NewBitmap32();
    src->SetSize(2, 1);
    src->SetPixel(0, 0, 0x00FF0000);
    src->SetPixel(1, 0, 0x80FF0000);
    src->SetDrawMode(dmBlend);
    // The last argument is the background: a pixel with alpha 0 becomes that blue, and half red
    // mixes with it to about 0xFF80007F.
    CopyBitmap32(src.get(), dst.get(), 0xFF0000FF);
    // After flattening no transparency is left to blend, so the copy is marked opaque even though
    // its source blends.
    EXPECT_EQ(dst->GetDrawMode(), dmOpaque);
    EXPECT_EQ(dst->GetPixel(0, 0), 0xFF0000FFu);
    expectNear(dst->GetPixel(1, 0), 0xFF80007F);
    src->SetDrawMode(dmOpaque);
    CopyBitmap32(src.get(), dst.get(), 0xFF0000FF);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FF0000u); // opaque mode: a plain copy
}

TEST_F(Bitmap32Fixture, FlipsAndRotations)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(3, 2);
    // Each pixel holds its own index, giving the rows 0 1 2 and 3 4 5, so a value tells where a
    // pixel came from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) bmp->SetPixel(x, y, TColor32(y * 3 + x));
    Ref<IBitmap32> out = NewBitmap32();
    bmp->Rotate90(out.get()); // clockwise: the left column becomes the top row, read bottom-up
    ASSERT_EQ(out->BoundsRect(), (TRect{0, 0, 2, 3}));
    EXPECT_EQ(out->GetPixel(0, 0), 3u);
    EXPECT_EQ(out->GetPixel(1, 0), 0u);
    EXPECT_EQ(out->GetPixel(0, 2), 5u);
    // Counter-clockwise the rows are 2 5, then 1 4, then 0 3. The source was not changed by the
    // first rotation, as the result went to another bitmap.
    bmp->Rotate270(out.get());
    EXPECT_EQ(out->GetPixel(0, 0), 2u);
    EXPECT_EQ(out->GetPixel(1, 2), 3u);
    bmp->Rotate180(nullptr); // in place
    EXPECT_EQ(bmp->GetPixel(0, 0), 5u);
    // Works on the half-turned rows 5 4 3 and 2 1 0, and makes them 3 4 5 and 0 1 2.
    bmp->FlipHorz(nullptr);
    EXPECT_EQ(bmp->GetPixel(0, 0), 3u);
    // The result goes to out, so bmp still begins with 3 for the Roll below.
    bmp->FlipVert(out.get());
    EXPECT_EQ(out->GetPixel(0, 0), 0u);
    // Moves the pixels right by one and fills the freed column with 9: the first row 3 4 5 becomes
    // 9 3 4.
    bmp->Roll(1, 0, true, 9);
    EXPECT_EQ(bmp->GetPixel(0, 0), 9u);
    EXPECT_EQ(bmp->GetPixel(1, 0), 3u);
}

TEST_F(Bitmap32Fixture, LinesAndRectanglesStayInside)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(8, 8);
    bmp->ClearTo(0);
    // The frame covers columns 1 to 4 and rows 1 to 3; the inside, such as (2, 2), is left alone.
    bmp->FrameRectS(1, 1, 5, 4, clWhite32);
    EXPECT_EQ(bmp->GetPixel(1, 1), clWhite32);
    EXPECT_EQ(bmp->GetPixel(4, 3), clWhite32);
    EXPECT_EQ(bmp->GetPixel(5, 3), 0u); // right and bottom excluded
    EXPECT_EQ(bmp->GetPixel(2, 2), 0u);
    bmp->Line(0, 7, 3, 7, clRed32, false);
    EXPECT_EQ(bmp->GetPixel(2, 7), clRed32);
    EXPECT_EQ(bmp->GetPixel(3, 7), 0u); // last point only with L
    bmp->Line(0, 6, 3, 6, clRed32, true);
    EXPECT_EQ(bmp->GetPixel(3, 6), clRed32);
    // Unclipped operations with coordinates far outside must not touch memory outside.
    bmp->HorzLine(-100, 0, 100, clBlue32);
    bmp->VertLine(7, -5, 50, clBlue32);
    bmp->FillRect(-10, -10, 1000, 2, clBlue32);
    bmp->Line(-1000, -1000, 1000, 1000, clBlue32, true);
    bmp->LineA(-1000, 3, 1000, 5, clBlue32, true);
    // The write outside is dropped, and reading the same place answers the outer colour.
    bmp->SetPixel(100, 100, clBlue32);
    EXPECT_EQ(bmp->GetPixel(100, 100), bmp->GetOuterColor());
    bmp->SetClipRect({2, 2, 4, 4});
    bmp->FillRectTS(0, 0, 8, 8, 0x80FFFFFF);
    // (0, 7) lies within the bitmap and holds red from the first line, but the clip rectangle
    // excludes it, and this read goes by the clip.
    EXPECT_EQ(bmp->GetPixelS(0, 7), bmp->GetOuterColor());
    TColor32 *p = bmp->GetScanLine(0);
    // Writes through the pointer and moves it on by one pixel, so a caller can walk along a row.
    bmp->SetPixelTPtr(p, clRed32);
    EXPECT_EQ(bmp->GetPixel(0, 0), clRed32);
    EXPECT_EQ(p, bmp->GetScanLine(0) + 1);
}

TEST_F(Bitmap32Fixture, SubPixelAccess)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(2, 1);
    bmp->SetPixel(0, 0, 0xFF000000);
    bmp->SetPixel(1, 0, 0xFFFFFFFF);
    // Halfway between 0 and 255 is 127.5, hence a wanted 0x80 with one step of tolerance. The
    // fixed-point quarter below gives 63.75, or 0x40.
    expectNear(bmp->GetPixelF(0.5f, 0), 0xFF808080);
    expectNear(bmp->GetPixelX(FixedOne / 4, 0), 0xFF404040);
    // A fully transparent neighbour lowers the alpha but adds no colour, so the white stays
    // 0xFFFFFF instead of darkening to grey.
    bmp->SetOuterColor(0);
    // Half outside: half of the pixel, half of the transparent outer colour.
    expectNear(bmp->GetPixelFS(1.5f, 0), 0x80FFFFFF);
    bmp->ClearTo(0xFF000000);
    // The write is shared out by distance: at 0.5 each neighbour takes half of the white over its
    // black.
    bmp->SetPixelF(0.5f, 0, 0xFFFFFFFF);
    expectNear(bmp->GetPixel(0, 0), 0xFF808080);
    expectNear(bmp->GetPixel(1, 0), 0xFF808080);
}

TEST_F(Bitmap32Fixture, TextIsDrawnAndMeasured)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(80, 30);
    bmp->ClearTo(clWhite32);
    bmp->GetFont()->SetColor(clBlack);
    bmp->GetFont()->SetSize(12);
    const TSize extent = bmp->TextExtent(QStringLiteral("Lumivox"));
    // Only loose lower bounds, since the exact extent depends on the font installed.
    EXPECT_GT(extent.cx, 20);
    EXPECT_GT(extent.cy, 8);
    bmp->Textout(2, 2, QStringLiteral("Lumivox"));
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) dark += RedComponent(bmp->GetPixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
    bmp->ClearTo(0);
    bmp->RenderText(0, 0, QStringLiteral("Ag"), 2, 0x80FF0000);
    // Edge pixels of smoothed text are fainter, so the largest alpha found stands for a fully
    // covered pixel.
    TColor32 strongest = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) strongest = std::max(strongest, bmp->GetPixel(x, y) >> 24);
    EXPECT_NEAR(int(strongest), 128, 2); // the colour's own alpha, blended onto transparency
}

TEST_F(Bitmap32Fixture, DrawToPainterBlendsOverItsBackground)
{
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(2, 2);
    bmp->ClearTo(0x80FF0000);
    bmp->SetDrawMode(dmBlend);
    QImage target(4, 4, QImage::Format_ARGB32);
    target.fill(qRgb(0, 0, 255));
    {
        // The painter lives in an inner block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&target);
        DrawBitmap32ToDC(p, {0, 0, 4, 4}, bmp.get());
    }
    const QRgb c = target.pixel(2, 2);
    // Half red over opaque blue gives 255 * 128 / 255 = 128 red and leaves 127 blue; the image
    // stays opaque.
    EXPECT_NEAR(qRed(c), 128, 2);
    EXPECT_NEAR(qBlue(c), 127, 2);
    EXPECT_EQ(qAlpha(c), 255);

    bmp->SetDrawMode(dmOpaque);
    target.fill(qRgb(0, 0, 255));
    {
        QPainter p(&target);
        bmp->DrawToDC(p, 1, 1);
    }
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0)); // opaque: the colour alone
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));
}

// A picture read into a bitmap that has pixels already, of the same size
// (with a painter open on them) or of another, replaces them, and only the
// other size counts as a resize; taking pixels leaves the source empty.
TEST_F(Bitmap32Fixture, ALoadedPictureReplacesThePixelsThereWereBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TBitmap32 picture;
    picture.SetSize(3, 2);
    picture.Clear(0x80102030);
    const QString file = dir.filePath(QStringLiteral("a.bmp"));
    picture.SaveToFile(file);
    // The first size equals that of the file and the second differs, which is what decides whether
    // OnResize is called.
    for (const TSize before : {TSize{3, 2}, TSize{5, 4}}) {
        SCOPED_TRACE(before.cx);
        TBitmap32 target;
        target.SetSize(before.cx, before.cy);
        target.Clear(0xFF00FF00);
        // Allocates the canvas on the old pixels. The load has to drop it, or it would go on
        // drawing into memory that was replaced.
        target.Canvas();
        int resized = 0, handles = 0;
        // The handlers are set after SetSize and Clear, so they count just what the load causes.
        target.OnResize = [&](TObject *) { ++resized; };
        target.OnHandleChanged = [&](TObject *) { ++handles; };
        target.LoadFromFile(file);
        EXPECT_EQ(target.BoundsRect(), (TRect{0, 0, 3, 2}));
        EXPECT_EQ(target.ClipRect(), target.BoundsRect());
        EXPECT_EQ(target.GetPixel(2, 1), 0x80102030u);
        EXPECT_FALSE(target.CanvasAllocated());
        EXPECT_EQ(resized, before.cx == 3 ? 0 : 1);
        EXPECT_EQ(handles, 1);
    }
    TBitmap32 taker;
    taker.TakePixels(picture);
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Bits(), nullptr);
    EXPECT_EQ(taker.GetPixel(0, 0), 0x80102030u);
    // Taking from itself must not empty the bitmap first and lose the pixels.
    taker.TakePixels(taker);
    EXPECT_EQ(taker.GetPixel(0, 0), 0x80102030u);
}

TEST_F(Bitmap32Fixture, FilesRoundTripAsWindowsBitmapsWithAlpha)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(3, 2);
    bmp->ClearTo(0x80102030);
    // One odd pixel in the last corner reveals rows or columns stored the wrong way round.
    bmp->SetPixel(2, 1, 0xFFFFFFFF);
    const QString file = dir.filePath(QStringLiteral("a.bmp"));
    bmp->SaveToFile(file);
    Ref<IBitmap32> back = NewBitmap32();
    back->LoadFromFile(file);
    ASSERT_EQ(back->BoundsRect(), (TRect{0, 0, 3, 2}));
    EXPECT_EQ(back->GetPixel(0, 0), 0x80102030u);
    EXPECT_EQ(back->GetPixel(2, 1), 0xFFFFFFFFu);

    try {
        // No such file exists, yet the complaint is about the format: the extension is looked at
        // before the file, and is quoted in the case it was given.
        back->LoadFromFile(dir.filePath(QStringLiteral("a.XYZ")));
        FAIL();
    } catch (const EInvalidGraphic &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unbekanntes Dateiformat \"XYZ\""));
    }
    EXPECT_THROW(back->LoadFromFile(dir.filePath(QStringLiteral("missing.png"))), Exception);
    // A folder where the file should be: fails for root too; the folder stays.
    QDir(dir.path()).mkdir(QStringLiteral("taken.bmp"));
    EXPECT_THROW(bmp->SaveToFile(dir.filePath(QStringLiteral("taken.bmp"))), Exception);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.bmp"))).isDir());
    // The failed loads left the earlier picture in place.
    EXPECT_EQ(back->GetWidth(), 3);
}

// A picture saved onto a full disk is refused with the message naming it,
// and the picture saved there before stays whole.
TEST_F(Bitmap32Fixture, SavingOntoAFullDiskKeepsTheEarlierFile)
{
    test::FullFileSystem fs;
    LUMIVOX_REQUIRE_MOUNT(fs);
    TBitmap32 picture;
    picture.SetSize(3, 2);
    picture.Clear(0x80102030);
    const QString file = fs.filePath(QStringLiteral("a.bmp"));
    picture.SaveToFile(file);
    const QByteArray before = test::readFile(file);
    // Without a full disk the second save would succeed and the test would prove nothing.
    ASSERT_TRUE(fs.fill());

    // Other pixels than before, so a file overwritten even in part differs from the saved bytes.
    picture.Clear(0xFFFFFFFF);
    try {
        picture.SaveToFile(file);
        // Records the failure and goes on, so the file is still compared at the end.
        ADD_FAILURE() << "saved onto a full disk";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
    }
    EXPECT_EQ(test::readFile(file), before);
}

// A named pipe with a picture's name is refused with the message naming
// it, at once, instead of waiting for a writer.
TEST_F(Bitmap32Fixture, ANamedPipeIsNoPictureAndIsNotWaitedFor)
{
    QTemporaryDir dir;
    // The known extension gets the load past the format check and on to opening the file.
    const QString file = dir.filePath(QStringLiteral("pipe.png"));
    test::NamedPipe pipe(file);
    ASSERT_TRUE(pipe.made());
    TBitmap32 picture;
    try {
        picture.LoadFromFile(file);
        ADD_FAILURE() << "a pipe loaded as a picture";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Datei \"%1\" kann nicht geöffnet werden.").arg(file));
    }
    EXPECT_FALSE(pipe.freedAReader()) << "the load waited in the pipe until the watchdog wrote to it";
}

TEST_F(Bitmap32Fixture, StreamsCarryWindowsBitmapsAndNamedFormats)
{
    // The stream objects below come from the factory, so their creators have to be registered
    // first.
    test::registerStreamCreators();
    Ref<IBitmap32> a = NewBitmap32();
    a->SetSize(2, 2);
    a->ClearTo(0x80FF0000);
    Ref<IBitmap32> b = NewBitmap32();
    b->SetSize(3, 1);
    b->ClearTo(0xFF00FF00);
    const Ref<IMemoryStream> stream = getInterface<IMemoryStream>();
    a->SaveToStream(stream.get());
    b->SaveToStream(stream.get());
    // Marker bytes behind the second bitmap: reading them back intact proves that the loads
    // consumed exactly their own data.
    stream->WriteBuffer("tail", 4);

    // Each bitmap is read up to its own end; the stream goes on after it.
    stream->SetPosition(0);
    Ref<IBitmap32> back = NewBitmap32();
    back->LoadFromStream(stream.get());
    EXPECT_EQ(back->BoundsRect(), (TRect{0, 0, 2, 2}));
    EXPECT_EQ(back->GetPixel(1, 1), 0x80FF0000u);
    back->LoadFromStream(stream.get());
    EXPECT_EQ(back->BoundsRect(), (TRect{0, 0, 3, 1}));
    char tail[4] = {};
    stream->ReadBuffer(tail, 4);
    EXPECT_EQ(QByteArray(tail, 4), QByteArray("tail"));

    // Any format by its extension; damage leaves the bitmap as it was.
    const QByteArray png = test::testData(QStringLiteral("images/small.png"));
    ASSERT_FALSE(png.isEmpty());
    const Ref<IMemoryStream> pngStream = getInterface<IMemoryStream>();
    pngStream->WriteBuffer(png.constData(), std::int32_t(png.size()));
    pngStream->SetPosition(0);
    back->LoadFromStreamAs(pngStream.get(), QStringLiteral("PNG"));
    EXPECT_FALSE(back->Empty());
    EXPECT_NE(back->BoundsRect(), (TRect{0, 0, 3, 1}));
    const TRect loaded = back->BoundsRect();
    // Half of the file is cut off. Damaged data is passed over without an exception, whereas the
    // unknown extension below raises.
    pngStream->SetSize(png.size() / 2);
    pngStream->SetPosition(0);
    back->LoadFromStreamAs(pngStream.get(), QStringLiteral("png"));
    EXPECT_EQ(back->BoundsRect(), loaded);
    try {
        back->LoadFromStreamAs(pngStream.get(), QStringLiteral("XYZ"));
        FAIL();
    } catch (const EInvalidGraphic &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unbekanntes Dateiformat \"XYZ\""));
    }
}

TEST_F(Bitmap32Fixture, ResourcesLoadOrAnswerFalse)
{
    test::registerStreamCreators();
    RegisterModuleResources(thisModuleHandle(), QStringLiteral(":/lumivox-ui-tests"));
    // Takes the registration back however the test ends, also when an assertion returns early,
    // because it would otherwise outlast this test.
    struct Unregister {
        ~Unregister() { UnregisterModuleResources(thisModuleHandle()); }
    } unregister;

    Ref<IBitmap32> bmp = NewBitmap32();
    bmp->SetSize(5, 5);
    // A missing resource, data in another format than named, an unknown
    // extension: False, and the bitmap stays as it was.
    EXPECT_FALSE(bmp->LoadFromResource(thisModuleHandle(), QStringLiteral("MISSING"), QStringLiteral("png")));
    EXPECT_FALSE(bmp->LoadFromResource(thisModuleHandle(), QStringLiteral("PICTURE"), QStringLiteral("jpg")));
    EXPECT_FALSE(bmp->LoadFromResource(thisModuleHandle(), QStringLiteral("PICTURE"), QStringLiteral("xyz")));
    // The resources belong to one module handle; under another the same name finds nothing.
    EXPECT_FALSE(bmp->LoadFromResource(thisModuleHandle() + 1, QStringLiteral("PICTURE"), QStringLiteral("png")));
    EXPECT_EQ(bmp->BoundsRect(), (TRect{0, 0, 5, 5}));
    // The lower-case name finds the resource registered as PICTURE.
    EXPECT_TRUE(bmp->LoadFromResource(thisModuleHandle(), QStringLiteral("picture"), QStringLiteral("png")));
    EXPECT_NE(bmp->BoundsRect(), (TRect{0, 0, 5, 5}));

    Ref<IBitmap32> fromTool = LoadBitmap32FromResource(thisModuleHandle(), QStringLiteral("PICTURE"),
                                                       QStringLiteral("png"), dmBlend);
    ASSERT_TRUE(fromTool);
    EXPECT_EQ(fromTool->GetDrawMode(), dmBlend);
    EXPECT_FALSE(LoadBitmap32FromResource(thisModuleHandle(), QStringLiteral("MISSING"), QStringLiteral("png"), dmBlend));

    // Bitmap resources: by name or by number (its decimal text).
    Ref<IBitmap32> glyph = NewBitmap32();
    glyph->LoadFromResourceName(thisModuleHandle(), QStringLiteral("GLYPH"));
    EXPECT_FALSE(glyph->Empty());
    const TRect glyphRect = glyph->BoundsRect();
    // Shrunk first, so that the size compared next can only come from the load by number.
    glyph->SetSize(1, 1);
    glyph->LoadFromResourceID(thisModuleHandle(), 7);
    EXPECT_EQ(glyph->BoundsRect(), glyphRect);
    try {
        // The method raises for a missing bitmap resource, while the helper function below answers
        // with an empty reference.
        glyph->LoadFromResourceName(thisModuleHandle(), QStringLiteral("NOGLYPH"));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ressource \"NOGLYPH\" wurde nicht gefunden."));
    }
    EXPECT_TRUE(LoadBitmap32FromBitmapResource(thisModuleHandle(), QStringLiteral("GLYPH")));
    EXPECT_FALSE(LoadBitmap32FromBitmapResource(thisModuleHandle(), QStringLiteral("NOGLYPH")));
}
