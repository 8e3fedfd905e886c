/*
 * Decodes the main window's skin pictures from module resources and paints the header band and the
 * button bar from them. Unit start registers the resources and begins decoding in the background;
 * Load takes that result or decodes afresh, and a picture that failed leaves its slot null. The
 * paint functions only read the skin, so the pictures appear only after Load. Both paint from back
 * to front: a plain fill if a background picture is lacking, the fitted corner picture, the tiles,
 * and last the stippled highlight lines.
 */
#include "ui/shell/MainFormSkin.h"
#include "ui/UiLog.h"

#include "graphics/RectTools.h"
#include "graphics/Resamplers.h"
#include "ui/images/ImageListLoader.h"
#include "core/object/ModuleResources.h"
#include "core/threads/Prefetch.h"

#include <QLoggingCategory>
#include <cmath>
#include <optional>

namespace lumivox {

namespace {

// What shows where a required picture is missing.
constexpr TColor32 PlainBandColor = 0xFF1C3354u;

// Indexed by TMainFormSkin::Index, so the order here must follow the enum; a swapped pair would
// load pictures into each other's slots.
constexpr const char *ResourceNames[TMainFormSkin::Count] = {
    "bgleft", "bgrepeat", "bgapptitle", "bgappcompany", "bglogoright", "bgmenutop", "bgmenurepeat",
};

bool required(TMainFormSkin::Index i)
{
    return i == TMainFormSkin::BgLeft || i == TMainFormSkin::BgRepeat || i == TMainFormSkin::BgMenuTop
           || i == TMainFormSkin::BgMenuRepeat;
}

// An empty bitmap counts as missing, like a null one: its zero size would give no band height or
// bar width and would stall the tiling loops.
bool usable(const TBitmap32 *b) { return b && !b->Empty(); }

// The colour of a two-entry stipple at a counter position: between two
// entries the colours are mixed by the counter's fraction.
TColor32 stippleColor(const TColor32 pattern[2], double counter)
{
    // With the counter in [0, 2), prev is the entry at or below it and weight is that entry's
    // share of 255. Counter 0.5 gives prev 0 and weight 127, so alpha 0 and 255 mix to 128;
    // counter 1.5 starts from entry 1 and wraps round to entry 0, giving 127.
    const int prev = RoundHalfEven(counter - 0.5);
    const int weight = 255 - RoundHalfEven(255.0 * (counter - prev));
    const TColor32 x = pattern[prev & 1];
    if (weight >= 255) return x;
    const TColor32 y = pattern[(prev + 1) & 1];
    TColor32 r = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Each of the four bytes is mixed separately; adding 127 before dividing by 255 rounds to
        // nearest, so equal bytes in both entries come out unchanged.
        const int cx = int((x >> shift) & 0xFF);
        const int cy = int((y >> shift) & 0xFF);
        r |= TColor32((cx * weight + cy * (255 - weight) + 127) / 255) << shift;
    }
    return r;
}

// Walks from..to inclusive and hands each position with its colour to put; nothing happens when
// from exceeds to. Positions outside the buffer are still counted, and put drops them, so clipping
// does not shift the pattern.
template <class Put>
void stipple(int from, int to, TColor32 highlight, double step, Put put)
{
    // Both entries share the highlight's colour bytes and differ in alpha alone, so mixing them
    // changes only the opacity.
    const TColor32 pattern[2] = {SetAlpha(highlight, 0), SetAlpha(highlight, 255)};
    double counter = 0;
    for (int i = from; i <= to; ++i) {
        // Wrapping at 2 keeps the counter within the two entries. Step 1.0 gives alpha 0, 255, 0,
        // 255; step 0.5 gives 0, 128, 255, 127 and repeats.
        counter = std::fmod(counter, 2.0);
        put(i, stippleColor(pattern, counter));
        counter += step;
    }
}

TColor32 highlightColor() { return Color32(clBtnHighlight); }

using Pictures = std::array<std::unique_ptr<TBitmap32>, TMainFormSkin::Count>;

Pictures decodePictures(ModuleHandle module)
{
    // May run on the prefetch thread or on Load's caller, so the result is built in a local array
    // and handed over whole.
    Pictures pictures;
    for (int i = 0; i < TMainFormSkin::Count; ++i)
        pictures[i] = LoadPNGFromResource(module, QString::fromLatin1(ResourceNames[i]));
    return pictures;
}

// The skin's pictures are decoded on a thread of their own from the unit's
// start, while the program sets itself up; the first window that loads the
// skin takes them, later ones decode their own.
TPrefetch<ModuleHandle, Pictures> &prefetchedPictures()
{
    static TPrefetch<ModuleHandle, Pictures> p;
    return p;
}

} // namespace

const char *MainFormSkinResourceName(TMainFormSkin::Index i) { return ResourceNames[i]; }

void TMainFormSkin::Load(ModuleHandle module)
{
    std::optional<Pictures> pictures = prefetchedPictures().Take(module);
    if (!pictures) pictures = decodePictures(module);
    for (int i = 0; i < Count; ++i) {
        // Replaces whatever the slot held, also with null, so pointers obtained from Image before
        // a second Load are no longer valid.
        Images[i] = std::move((*pictures)[i]);
        if (Images[i]) {
            Images[i]->SetResampler(create<TLinearResampler>());
            // Title, company and logo lie over the background and need blending; the four
            // background pictures keep their default draw mode.
            if (i != BgLeft && i != BgRepeat && i != BgMenuTop && i != BgMenuRepeat)
                Images[i]->SetDrawMode(dmBlend);
        } else if (required(Index(i))) {
            qCWarning(lcSkin) << "required skin picture missing or damaged:" << ResourceNames[i];
        }
    }
}

bool TMainFormSkin::HasRequired() const
{
    for (int i = 0; i < Count; ++i)
        if (required(Index(i)) && !usable(Images[i].get())) return false;
    return true;
}

int TMainFormSkin::BandHeight(int designHeight) const
{
    return usable(Image(BgLeft)) ? Image(BgLeft)->Height() : designHeight;
}

int TMainFormSkin::BarWidth(int designWidth) const
{
    return usable(Image(BgMenuTop)) ? Image(BgMenuTop)->Width() : designWidth;
}

void StippleHorzLine(TBitmap32 &buffer, int x1, int y, int x2, TColor32 highlight, double step)
{
    if (y < 0 || y >= buffer.Height()) return;
    stipple(x1, x2, highlight, step, [&](int x, TColor32 c) {
        if (x >= 0 && x < buffer.Width()) buffer.SetPixelT(x, y, c);
    });
}

void StippleVertLine(TBitmap32 &buffer, int x, int y1, int y2, TColor32 highlight, double step)
{
    if (x < 0 || x >= buffer.Width()) return;
    stipple(y1, y2, highlight, step, [&](int y, TColor32 c) {
        if (y >= 0 && y < buffer.Height()) buffer.SetPixelT(x, y, c);
    });
}

void PaintMainFormHeader(TBitmap32 &buffer, const TMainFormSkin &skin, int menuWidth)
{
    const int w = buffer.Width();
    const int h = buffer.Height();
    if (w <= 0 || h <= 0) return;
    const TBitmap32 *left = skin.Image(TMainFormSkin::BgLeft);
    const TBitmap32 *tile = skin.Image(TMainFormSkin::BgRepeat);
    // One missing picture is enough for the fill, since the other alone leaves part of the band
    // unpainted; whichever exists is then drawn over it.
    if (!usable(left) || !usable(tile)) buffer.FillRect(0, 0, w, h, PlainBandColor);

    int x = 0;
    if (usable(left)) {
        TRect r;
        FitRectProportional(left->BoundsRect(), buffer.BoundsRect(), false, r);
        buffer.Draw(r, left->BoundsRect(), left);
        // Tiling starts where the fitted picture ends, or at 0 without one; the last tile may run
        // past the right edge.
        x = r.Right - r.Left;
    }
    if (usable(tile)) {
        // A tile of zero width would never reach the edge.
        for (; x < w; x += tile->Width()) buffer.Draw(x, 0, tile);
    }
    if (const TBitmap32 *logo = skin.Image(TMainFormSkin::BgLogoRight); usable(logo))
        buffer.Draw(w - logo->Width(), 0, logo);
    // The title follows the company picture directly: a company 80 wide puts it at 200, no company
    // leaves it at 120.
    int next = 120;
    if (const TBitmap32 *company = skin.Image(TMainFormSkin::BgAppCompany); usable(company)) {
        buffer.Draw(120, (h - company->Height()) / 2, company);
        next = 120 + company->Width();
    }
    if (const TBitmap32 *title = skin.Image(TMainFormSkin::BgAppTitle); usable(title))
        buffer.Draw(next, (h - title->Height()) / 2, title);

    const TColor32 highlight = highlightColor();
    // The upper line starts one pixel further right than the lower one. In a band one pixel high
    // its row is -1, which StippleHorzLine skips.
    StippleHorzLine(buffer, menuWidth, h - 2, w - 1, highlight, 0.5);
    StippleHorzLine(buffer, menuWidth - 1, h - 1, w - 1, highlight, 1.0);
}

void PaintMainFormMenuBar(TBitmap32 &buffer, const TMainFormSkin &skin)
{
    const int w = buffer.Width();
    const int h = buffer.Height();
    if (w <= 0 || h <= 0) return;
    const TBitmap32 *top = skin.Image(TMainFormSkin::BgMenuTop);
    const TBitmap32 *tile = skin.Image(TMainFormSkin::BgMenuRepeat);
    if (!usable(top) || !usable(tile)) buffer.FillRect(0, 0, w, h, PlainBandColor);

    int y = 0;
    if (usable(top)) {
        TRect r;
        FitRectProportional(top->BoundsRect(), buffer.BoundsRect(), false, r);
        buffer.Draw(r, top->BoundsRect(), top);
        y = r.Bottom - r.Top;
    }
    if (usable(tile)) {
        // Rows start below the fitted top picture, and a tile narrower than the bar is also
        // repeated across it.
        for (; y < h; y += tile->Height())
            for (int x = 0; x < w; x += tile->Width()) buffer.Draw(x, y, tile);
    }
    const TColor32 highlight = highlightColor();
    StippleVertLine(buffer, w - 2, 0, h - 1, highlight, 0.5);
    StippleVertLine(buffer, w - 1, 0, h - 1, highlight, 1.0);
}

namespace {

void initMainFormSkin()
{
    // The resources must be registered before the prefetch starts, because its thread reads them
    // at once. The lambda copies module, as it can run after this function has returned.
    RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
    const ModuleHandle module = thisModuleHandle();
    prefetchedPictures().Start(module, [module] { return decodePictures(module); });
}

void finalizeMainFormSkin()
{
    // Dropped before the resources are unregistered, since the decoding depends on them.
    prefetchedPictures().Drop();
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
}

const UnitEntry unit{"MainFormSkin", &initMainFormSkin, &finalizeMainFormSkin};

} // namespace

const UnitEntry &MainFormSkinUnit() { return unit; }

} // namespace lumivox
