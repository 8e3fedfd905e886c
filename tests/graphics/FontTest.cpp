#include "graphics/FontImp.h"

#include "support/TestSupport.h"

using namespace lumivox;

TEST(Font, SizeAndHeightRounding)
{
    struct Case {
        int ppi;
        int size;
        int height;     // after SetSize
        int sizeBack;   // Size read back
    };
    // Height = -MulDiv(Size, PPI, 72), Size = -MulDiv(Height, 72, PPI), halves away from zero.
    const Case cases[] = {
        {96, 8, -11, 8},   // 10.67 → 11; 8.25 → 8
        {96, 12, -16, 12},
        {120, 12, -20, 12},
        {120, 10, -17, 10}, // 16.67 → 17; 10.2 → 10
        {96, 9, -12, 9},
        {144, 7, -14, 7},
        {96, -9, 12, -9},   // positive heights count the cell
        {72, 5, -5, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ppi << " ppi, size " << c.size);
        TFont f;
        f.SetPixelsPerInch(c.ppi);
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height);
        EXPECT_EQ(f.Size(), c.sizeBack);
    }
    TFont f;
    f.SetHeight(-15); // 11.25 pt
    EXPECT_EQ(f.Size(), 11);
    f.SetHeight(-14); // 10.5 pt: away from zero
    EXPECT_EQ(f.Size(), 11);
}

TEST(Font, AssignKeepsTheSourcesPixelHeight)
{
    TFont sourceFont;
    TFont targetFont;
    sourceFont.SetName(QStringLiteral("DejaVu Serif"));
    sourceFont.SetSize(12); // at 96 ppi: height -16
    sourceFont.SetStyle(fsBold | fsUnderline);
    sourceFont.SetColor(clRed);
    sourceFont.SetPitch(fpFixed);
    sourceFont.SetCharset(238);
    targetFont.SetPixelsPerInch(120);
    Ref<IFont> source = make<TFontImp>(&sourceFont);
    Ref<IFont> target = make<TFontImp>(&targetFont);

    target->Assign(source.get());
    EXPECT_EQ(target->GetHeight(), -16);
    EXPECT_EQ(target->GetPixelsPerInch(), 96);
    EXPECT_EQ(target->GetSize(), 12);
    EXPECT_EQ(target->GetName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(target->GetStyle(), fsBold | fsUnderline);
    EXPECT_EQ(target->GetColor(), clRed);
    EXPECT_EQ(target->GetPitch(), fpFixed);
    EXPECT_EQ(target->GetCharset(), 238);
    // The copied PixelsPerInch applies to later size changes.
    target->SetSize(9);
    EXPECT_EQ(target->GetHeight(), -12);
    target->Assign(nullptr); // nothing to copy
    EXPECT_EQ(target->GetHeight(), -12);
}

TEST(Font, PixelsPerInchIsStoredWithoutRecomputing)
{
    TFont font;
    Ref<IFont> f = make<TFontImp>(&font);
    f->SetSize(12);
    ASSERT_EQ(f->GetHeight(), -16);
    f->SetPixelsPerInch(144);
    EXPECT_EQ(f->GetHeight(), -16);
    EXPECT_EQ(f->GetSize(), 8);
    f->SetSize(12);
    EXPECT_EQ(f->GetHeight(), -24);
    // The handle draws at the pixel height, bold when asked.
    f->SetStyle(fsBold);
    EXPECT_EQ(f->GetHandle().pixelSize(), 24);
    EXPECT_TRUE(f->GetHandle().bold());
}
