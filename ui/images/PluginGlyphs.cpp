/*
 * Turns the bitmap resources of plugin classes into entries of two shared image lists, 16 x 16 and
 * 100 x 100. PluginObjectImageIndex first asks the index cache; on a miss it loads the glyph and
 * has it padded, resampled and masked into the list, then records the index. Lists and caches are
 * made at first use and freed when the unit ends, after the provider has been withdrawn.
 */
#include "ui/images/PluginGlyphs.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"
#include "graphics/GraphicFormats.h"
#include "graphics/RectTools.h"
#include "core/object/ModuleResources.h"

#include <QGuiApplication>
#include <QPalette>

namespace lumivox {

QRgb TGlyphBitmap::EffectiveTransparentColor() const
{
    // Unless the colour is fixed, the bottom-left pixel decides. A null image has no such pixel
    // and falls back to the stored colour.
    if (TransparentColorFixed || Image.isNull()) return TransparentColor;
    return Image.pixel(0, Image.height() - 1) & 0x00FFFFFFu;
}

std::unique_ptr<TGlyphBitmap> MenuItemPluginGlyph(const TMenuItemPluginClass &cls, bool small)
{
    try {
        const QString name = small ? cls.GlyphSmallResourceName() : cls.GlyphResourceName();
        if (name.isEmpty()) return nullptr;
        TModuleResource res;
        if (!FindModuleResource(cls.module(), QString::fromLatin1(RT_BITMAP), name, res)) return nullptr;
        TBitmap32 decoded;
        // The resource bytes are wrapped, not copied, so this array must not outlive them.
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(res.data), res.size);
        if (!detail::DecodeBmp(data, decoded) || decoded.Empty()) return nullptr;
        auto glyph = std::make_unique<TGlyphBitmap>();
        // RGB32 carries no alpha; from here on transparency rests on the Transparent flag and a
        // key colour.
        glyph->Image = decoded.image().convertToFormat(QImage::Format_RGB32);
        glyph->Transparent = small ? cls.GlyphSmallTransparent() : cls.GlyphTransparent();
        return glyph;
    } catch (...) {
        logFailure(lcUi(), "MenuItemPluginGlyph");
        return nullptr;
    }
}

int TImageIndexList::Find(const MetaClass *key) const
{
    // Classes are matched by address, and the first match wins, because Add appends without
    // looking for the key.
    for (const auto &item : items_)
        if (item.first == key) return item.second;
    return -1;
}

void TImageIndexList::Add(const MetaClass *key, int imageIndex)
{
    items_.emplace_back(key, imageIndex);
}

namespace {

struct GlyphCaches {
    std::unique_ptr<TCustomImageList> list16;
    std::unique_ptr<TImageIndexList> index16;
    std::unique_ptr<TCustomImageList> list100;
    std::unique_ptr<TImageIndexList> index100;
};

GlyphCaches &caches()
{
    static GlyphCaches c;
    return c;
}

void freeCaches()
{
    GlyphCaches &c = caches();
    c.index100.reset();
    c.list100.reset();
    c.index16.reset();
    c.list16.reset();
}

int roundHalfEvenAtLeastOne(double v)
{
    // A very flat list must not give an empty canvas: for a 100 x 1 list and a glyph 16 wide, 0.16
    // becomes 1.
    return std::max(1, RoundHalfEven(v));
}

class TPluginGlyphProvider : public PluginGlyphProvider {
public:
    int imageIndex(const TMenuItemPluginClass &cls, bool small) override { return PluginObjectImageIndex(cls, small); }
};

TPluginGlyphProvider provider;

void initPluginGlyphs()
{
    setPluginGlyphProvider(&provider);
}

void finalizePluginGlyphs()
{
    // The provider goes first, so that no request through it can fill the caches again once they
    // are freed.
    setPluginGlyphProvider(nullptr);
    freeCaches();
}

const UnitEntry unit{"PluginGlyphs", &initPluginGlyphs, &finalizePluginGlyphs};

} // namespace

// The list stays owned by the caches. The pointer is good until the unit ends; a call after that
// would make a new, empty list.
TCustomImageList *GetPluginImageList16()
{
    auto &l = caches().list16;
    if (!l) l = std::make_unique<TCustomImageList>(16, 16);
    return l.get();
}

TCustomImageList *GetPluginImageList100()
{
    auto &l = caches().list100;
    if (!l) l = std::make_unique<TCustomImageList>(100, 100);
    return l.get();
}

TImageIndexList *GetPluginImageIndexList16()
{
    auto &l = caches().index16;
    if (!l) l = std::make_unique<TImageIndexList>();
    return l.get();
}

TImageIndexList *GetPluginImageIndexList100()
{
    auto &l = caches().index100;
    if (!l) l = std::make_unique<TImageIndexList>();
    return l.get();
}

int PluginObjectImageIndex(const TMenuItemPluginClass &cls, bool small)
{
    TImageIndexList *indexes = small ? GetPluginImageIndexList16() : GetPluginImageIndexList100();
    const int known = indexes->Find(&cls);
    if (known >= 0) return known;
    int result = -1;
    if (const std::unique_ptr<TGlyphBitmap> glyph = MenuItemPluginGlyph(cls, small)) {
        // The system window colour, as behind the glyph in a list.
        const QRgb window = QGuiApplication::palette().color(QPalette::Base).rgb();
        result = AddGlyphToImageList(glyph.get(), small ? *GetPluginImageList16() : *GetPluginImageList100(), true,
                                     window);
    }
    // Failures are not recorded, so a class without a usable glyph has its resource looked up
    // again at each call.
    if (result != -1) indexes->Add(&cls, result);
    return result;
}

TGlyphBitmap PadGlyphToAspect(const TGlyphBitmap &bitmap, int listWidth, int listHeight, QRgb maskColor)
{
    const int bw = bitmap.Image.width();
    const int bh = bitmap.Image.height();
    int cw = bw;
    int ch = roundHalfEvenAtLeastOne(double(listHeight) / listWidth * bw);
    // The width is kept if the matching height holds the glyph, otherwise the height is. For a 16
    // x 16 list, a 24 x 16 glyph gets a 24 x 24 canvas with four rows above and below, and a 16 x
    // 24 glyph gets the same canvas with four columns on each side.
    if (ch < bh) {
        cw = roundHalfEvenAtLeastOne(double(listWidth) / listHeight * bh);
        ch = bh;
    }
    TGlyphBitmap padded;
    padded.Image = QImage(cw, ch, QImage::Format_RGB32);
    padded.Image.fill(maskColor | 0xFF000000u);
    padded.Transparent = true;
    padded.TransparentColorFixed = true;
    // Read while the canvas holds nothing but the fill, so this is the mask colour. Being fixed,
    // it stays the key after the image has been resampled.
    padded.TransparentColor = padded.Image.pixel(0, ch - 1) & 0x00FFFFFFu;
    // Drawing a transparent bitmap leaves out its transparent colour.
    const int ox = (cw - bw) / 2;
    const int oy = (ch - bh) / 2;
    const QRgb skip = bitmap.EffectiveTransparentColor();
    for (int y = 0; y < bh; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(bitmap.Image.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(padded.Image.scanLine(y + oy));
        // Skipped pixels keep the fill, which exchanges the glyph's own transparent colour for the
        // mask colour.
        for (int x = 0; x < bw; ++x)
            if (!bitmap.Transparent || (src[x] & 0x00FFFFFFu) != skip) dst[x + ox] = src[x] | 0xFF000000u;
    }
    return padded;
}

int AddGlyphToImageList(const TGlyphBitmap *bitmap, TCustomImageList &imageList, bool fit, QRgb color)
{
    if (bitmap == nullptr || bitmap->Image.isNull()) return -1;
    QRgb mask = color & 0x00FFFFFFu;
    const TGlyphBitmap *use = bitmap;
    TGlyphBitmap fitted;
    // Without fit, a glyph of another size is cut or left with a margin by the list: a 32 x 32 one
    // in a 16 x 16 list shows its top-left quarter.
    if (fit && (bitmap->Image.width() != imageList.Width() || bitmap->Image.height() != imageList.Height())) {
        const TGlyphBitmap padded = PadGlyphToAspect(*bitmap, imageList.Width(), imageList.Height(), mask);
        TBitmap32 source;
        source.SetSize(padded.Image.width(), padded.Image.height());
        for (int y = 0; y < padded.Image.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb *>(padded.Image.constScanLine(y)), padded.Image.width(),
                        source.ScanLine(y));
        SetResamplerKind(&source, 6); // Mitchell
        TBitmap32 target;
        target.SetSize(imageList.Width(), imageList.Height());
        // Resampling can mix glyph and mask colour along the edges. Such pixels no longer equal
        // the key and stay opaque, so the mask colour should suit the background the glyph is
        // shown on.
        source.DrawTo(&target, target.BoundsRect());
        fitted = padded;
        fitted.Image = Bitmap32ToBitmap(&target).convertToFormat(QImage::Format_RGB32);
        use = &fitted;
    }
    // A padded glyph is always marked transparent and brings its own key. The caller's colour
    // remains the key just for an opaque bitmap used as it is, whose pixels of that colour then
    // turn transparent.
    if (use->Transparent) mask = use->EffectiveTransparentColor();
    return imageList.AddMasked(use->Image, mask);
}

const UnitEntry &PluginGlyphsUnit()
{
    return unit;
}

} // namespace lumivox
