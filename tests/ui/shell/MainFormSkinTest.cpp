#include "support/SettingsFixture.h"

#include "core/object/ModuleResources.h"
#include "core/services/ApplicationInfoImp.h"
#include "ui/shell/BaseOutlookAppMainForm.h"
#include "ui/shell/MainFormSkin.h"
#include "ui/controls/PaintBox32.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace lumivox;
using namespace lumivox::test;

namespace {

class TDummyProjectPage : public TBaseOutlookAppFrame {
    Q_OBJECT
public:
    explicit TDummyProjectPage(QWidget *owner) : TBaseOutlookAppFrame(owner)
    {
        (new QLabel(QStringLiteral("Startseite: index.html"), this))->move(16, 16);
    }
    static QString GetPageCaption() { return QStringLiteral("Projekt"); }
};

class TDummyExportPage : public TBaseOutlookAppFrame {
    Q_OBJECT
public:
    explicit TDummyExportPage(QWidget *owner) : TBaseOutlookAppFrame(owner) {}
    static QString GetPageCaption() { return QStringLiteral("Erstellen/Export"); }
};

class TSkinTestForm : public TBaseOutlookAppMainForm {
public:
    TSkinTestForm()
    {
        AddPage(PageClassOf<TDummyProjectPage>(), 0);
        AddPage(PageClassOf<TDummyExportPage>(), 1);
        AfterConstruction();
    }
    ~TSkinTestForm() override { BeforeDestruction(); }
};

class MainFormSkinTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        RegisterApplicationInfo();
        RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
        skin.Load(thisModuleHandle());
        ASSERT_TRUE(skin.HasRequired());
    }
    void TearDown() override
    {
        UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
        SettingsFixture::TearDown();
    }
    TMainFormSkin skin;
};

// The colour of a picture's pixel blended over nothing: a picture drawn
// opaque at scale 1 gives its own pixels.
TColor32 pixelOf(const TBitmap32 *b, int x, int y) { return b->GetPixel(x, y); }

} // namespace

// The shell with two dummy pages, offscreen, kept as a picture for
// reviewers, and the header band checked pixel by pixel.
TEST_F(MainFormSkinTest, ShellRendersWithItsHeaderBandAndStippledRows)
{
    TSkinTestForm form;
    form.show();
    QTRY_VERIFY(form.CurrentPage() != nullptr);
    QTest::qWait(1);
    const QImage shot = form.grab().toImage();
    QDir().mkpath(QStringLiteral(LUMIVOX_ARTEFACT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMIVOX_ARTEFACT_DIR "/main-window-shell.png")));

    const TBitmap32 *left = skin.Image(TMainFormSkin::BgLeft);
    const TBitmap32 *tile = skin.Image(TMainFormSkin::BgRepeat);
    EXPECT_EQ(form.Panel3->height(), left->Height());
    EXPECT_EQ(form.Panel1->width(), skin.Image(TMainFormSkin::BgMenuTop)->Width());

    TBitmap32 *band = form.PaintBox321->Buffer();
    const int w = band->Width();
    const int h = band->Height();
    ASSERT_GT(w, left->Width() + 2 * tile->Width());
    // BGLEFT at the top left, unscaled in a band of its height.
    for (const QPoint p : {QPoint(0, 0), QPoint(3, 4), QPoint(left->Width() - 1, 2), QPoint(60, 40)})
        EXPECT_EQ(band->GetPixel(p.x(), p.y()), pixelOf(left, p.x(), p.y())) << p.x() << "," << p.y();
    // BGREPEAT tiled from BGLEFT's right edge to the band's right edge (the
    // top rows, above the logo's disc).
    for (int x = left->Width(); x < w; x += 7) {
        const int tx = (x - left->Width()) % tile->Width();
        ASSERT_EQ(band->GetPixel(x, 1), pixelOf(tile, tx, 1)) << x;
    }
    EXPECT_EQ(band->GetPixel(w - 1, 1), pixelOf(tile, (w - 1 - left->Width()) % tile->Width(), 1));

    // The stippled highlight rows over BGLEFT: the last row alternates
    // untouched and opaque highlight from one pixel left of the bar's edge,
    // the row above repeats untouched, half, opaque, half from the bar's edge.
    const int bar = form.MenuPaintBox->width();
    const TColor32 highlight = SetAlpha(Color32(clBtnHighlight), 255);
    for (int i = 0; i < 8; ++i) {
        const int x = bar - 1 + i;
        const TColor32 under = pixelOf(left, x, h - 1);
        EXPECT_EQ(band->GetPixel(x, h - 1), i % 2 ? highlight : under) << "last row, x " << x;
    }
    for (int i = 0; i < 8; ++i) {
        const int x = bar + i;
        const TColor32 under = pixelOf(left, x, h - 2);
        if (i % 4 == 0) {
            EXPECT_EQ(band->GetPixel(x, h - 2), under) << x;
        }
        if (i % 4 == 2) {
            EXPECT_EQ(band->GetPixel(x, h - 2), highlight) << x;
        }
        if (i % 2 == 1) {
            EXPECT_NE(band->GetPixel(x, h - 2), under) << x;
            EXPECT_NE(band->GetPixel(x, h - 2), highlight) << x;
        }
    }
    // Left of the bar's edge the band is untouched.
    EXPECT_EQ(band->GetPixel(bar - 2, h - 1), pixelOf(left, bar - 2, h - 1));
    EXPECT_EQ(band->GetPixel(bar - 1, h - 2), pixelOf(left, bar - 1, h - 2));
}

TEST_F(MainFormSkinTest, HeaderScalesBGLEFTDownInANarrowBandAndTheTitleFollowsTheCompany)
{
    const TBitmap32 *left = skin.Image(TMainFormSkin::BgLeft);
    TBitmap32 band;
    // Half the picture's height: BGLEFT is scaled to half its size.
    const int half = left->Width() / 2;
    band.SetSize(half + 40, left->Height() / 2);
    band.Clear(clTransparent32);
    TMainFormSkin onlyBand;
    for (int i : {TMainFormSkin::BgLeft, TMainFormSkin::BgRepeat}) {
        onlyBand.Images[i] = std::make_unique<TBitmap32>();
        onlyBand.Images[i]->Assign(skin.Images[i].get());
    }
    PaintMainFormHeader(band, onlyBand, 0);
    // The tiles start right after the scaled picture, at the top.
    const TBitmap32 *tile = skin.Image(TMainFormSkin::BgRepeat);
    EXPECT_EQ(band.GetPixel(half, 3), tile->GetPixel(0, 3));
    EXPECT_EQ(band.GetPixel(half + 17, 20), tile->GetPixel(17 % tile->Width(), 20));
    EXPECT_NE(band.GetPixel(half - 1, 3), tile->GetPixel(0, 3));
    // Without BGAPPCOMPANY the title picture starts at x = 120.
    band.SetSize(400, left->Height());
    band.Clear(clTransparent32);
    TMainFormSkin titleOnly;
    titleOnly.Images[TMainFormSkin::BgAppTitle] = std::make_unique<TBitmap32>();
    titleOnly.Images[TMainFormSkin::BgAppTitle]->Assign(skin.Image(TMainFormSkin::BgAppTitle));
    const TBitmap32 *title = titleOnly.Image(TMainFormSkin::BgAppTitle);
    TBitmap32 bare;
    bare.SetSize(400, left->Height());
    bare.Clear(0xFF000000u);
    band.Clear(0xFF000000u);
    PaintMainFormHeader(band, titleOnly, 0);
    PaintMainFormHeader(bare, TMainFormSkin(), 0);
    int firstChanged = -1;
    for (int x = 0; x < 400 && firstChanged < 0; ++x)
        for (int y = 0; y < left->Height() - 2; ++y)
            if (band.GetPixel(x, y) != bare.GetPixel(x, y)) {
                firstChanged = x;
                break;
            }
    EXPECT_GE(firstChanged, 120);
    EXPECT_LT(firstChanged, 120 + title->Width() / 4);
}

TEST_F(MainFormSkinTest, BarIsFilledWithWholeTileRowsBelowItsTop)
{
    const TBitmap32 *top = skin.Image(TMainFormSkin::BgMenuTop);
    const TBitmap32 *tile = skin.Image(TMainFormSkin::BgMenuRepeat);
    TBitmap32 bar;
    const int h = top->Height() + 2 * tile->Height() + 5;
    bar.SetSize(top->Width(), h);
    bar.Clear(clTransparent32);
    PaintMainFormMenuBar(bar, skin);
    EXPECT_EQ(bar.GetPixel(10, 10), top->GetPixel(10, 10));
    EXPECT_EQ(bar.GetPixel(10, top->Height()), tile->GetPixel(10, 0));
    EXPECT_EQ(bar.GetPixel(10, top->Height() + tile->Height() + 3), tile->GetPixel(10, 3));
    // The last row is cut at the bottom edge.
    EXPECT_EQ(bar.GetPixel(10, h - 1), tile->GetPixel(10, 4));
    // The highlight column: untouched, then opaque, alternating.
    const TColor32 highlight = SetAlpha(Color32(clBtnHighlight), 255);
    EXPECT_EQ(bar.GetPixel(top->Width() - 1, 1), highlight);
    EXPECT_EQ(bar.GetPixel(top->Width() - 1, 0), top->GetPixel(top->Width() - 1, 0));
}

#include "MainFormSkinTest.moc"
