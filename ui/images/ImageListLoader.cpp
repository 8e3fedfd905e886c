#include "ui/images/ImageListLoader.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "graphics/Bitmap32Imp.h"
#include "graphics/GraphicFormats.h"
#include "graphics/PngFormat.h"
#include "ui/images/ImageListInt.h"
#include "core/base/AnsiText.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ModuleResources.h"
#include "core/base/StringList.h"
#include "core/threads/Prefetch.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace lumivox {

namespace {

inline constexpr std::uint8_t LanczosKind = 5;

// A PNG whose chunks are all complete, with their checksums, from the
// header with a size to the end chunk: what a decoder needs to find, without
// inflating the pixels. A picture that passes is left to be decoded when it
// is first drawn; one that does not is left out at once.
bool pngComplete(const std::uint8_t *data, std::int64_t size)
{
    std::uint32_t width = 0, height = 0;
    return PngChunksComplete(data, size, true, width, height) && width != 0 && height != 0;
}

// One line of an image list, with what a look at its resource found.
struct TListedImage {
    QString name;
    QString extension;
    // A PNG picture whose resource is there with complete chunks.
    bool completePng = false;
    // Decoded with the scan: a picture the first window draws at once.
    std::shared_ptr<TBitmap32> decoded;
};

// The images a list names, in its order, and for PNG pictures whether they
// can be decoded later: everything of the loading that needs no store, so it
// can run ahead on another thread.
struct TImageListScan {
    std::vector<TListedImage> images;
};

// The images a program's first window draws (DecodeAheadOfFirstWindow).
QStringList &namesOfFirstWindow()
{
    static QStringList names;
    return names;
}

TImageListScan ScanImageList(const QString &listResName, const QString &prefix, ModuleHandle instance,
                             const QStringList &decodeAhead = {})
{
    TImageListScan scan;
    TModuleResource res;
    if (!FindModuleResource(instance, QString::fromLatin1(RT_RCDATA), listResName, res)) return scan;
    TStringList lines;
    lines.SetText(DecodeAnsiText(QByteArrayView(res.data, res.size)));
    for (int i = 0; i < lines.Count(); ++i) {
        // A broken line is left out; the others still load.
        guardedStep(lcUi(), "LoadImageListFromResource", [&] {
            const QString line = lines.Get(i);
            if (!line.contains(QLatin1Char('\t'))) return;
            const QString name = line.section(QLatin1Char('\t'), 1, 1).trimmed();
            if (name.isEmpty()) return;
            // Paths of the list may use either separator.
            QString path = line.section(QLatin1Char('\t'), 0, 0);
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            TListedImage image{name, QFileInfo(path).suffix().toUpper(), false, {}};
            if (image.extension == QLatin1String("PNG")) {
                TModuleResource picture;
                image.completePng = FindModuleResource(instance, QString::fromLatin1(RT_RCDATA), prefix + name, picture) &&
                                    pngComplete(picture.data, picture.size);
                if (image.completePng && decodeAhead.contains(name, Qt::CaseInsensitive))
                    image.decoded = LoadPNGFromResource(instance, prefix + name);
            }
            scan.images.push_back(std::move(image));
        });
    }
    return scan;
}

Ref<IBitmap32> LoadResourceImage(ModuleHandle instance, const QString &resName, const QString &extension)
{
    Ref<IBitmap32> bitmap = LoadBitmap32FromResource(instance, resName, extension, dmBlend);
    if (bitmap) bitmap->SetResamplerKind(LanczosKind);
    return bitmap;
}

// A picture decoded with the scan, as LoadResourceImage would have made it;
// the store takes its pixels. Null (the pixels left) when no such bitmap
// can be made.
Ref<IBitmap32> ImageFromDecoded(TBitmap32 &decoded)
{
    Ref<IBitmap32> bitmap = NewBitmap32();
    const Ref<IGetTBitmap32> pixels = query<IGetTBitmap32>(bitmap.get());
    if (!pixels) return {};
    pixels->GetTBitmap32()->TakePixels(decoded);
    bitmap->SetDrawMode(dmBlend);
    bitmap->SetResamplerKind(LanczosKind);
    return bitmap;
}

// Lists scanned ahead (PrefetchImageListFromResource), by their arguments.
struct TScanKey {
    QString listResName, prefix;
    ModuleHandle instance;
    bool operator==(const TScanKey &) const = default;
};

TPrefetch<TScanKey, TImageListScan> &prefetchedScans()
{
    static TPrefetch<TScanKey, TImageListScan> p;
    return p;
}

} // namespace

void PrefetchImageListFromResource(const QString &listResName, const QString &prefix, ModuleHandle instance)
{
    prefetchedScans().Start({listResName, prefix, instance}, [=, decodeAhead = namesOfFirstWindow()] {
        return ScanImageList(listResName, prefix, instance, decodeAhead);
    });
}

void DropPrefetchedImageLists()
{
    prefetchedScans().Drop();
}

void DecodeAheadOfFirstWindow(const QStringList &names)
{
    namesOfFirstWindow() = names;
}

void LoadImageListFromResource(const QString &listResName, const QString &prefix, ModuleHandle instance)
{
    try {
        const Ref<IImageList> store = query<IImageList>(tryGetInterface<IGlobalImageList>().get());
        if (!store) return;
        std::optional<TImageListScan> scanned = prefetchedScans().Take({listResName, prefix, instance});
        const TImageListScan scan = scanned ? std::move(*scanned) : ScanImageList(listResName, prefix, instance);
        const Ref<IDeferredImageList> deferred = query<IDeferredImageList>(store.get());
        for (const TListedImage &image : scan.images) {
            // A damaged image is left out; the others still load.
            guardedStep(lcUi(), "LoadImageListFromResource", [&] {
                const QString resName = prefix + image.name;
                // PNG pictures (the icon sets) are decoded when first drawn.
                if (deferred && image.extension == QLatin1String("PNG")) {
                    if (!image.completePng) return;
                    deferred->AddDeferred(image.name, [instance, resName, extension = image.extension,
                                                       decoded = image.decoded] {
                        if (decoded && !decoded->Empty())
                            if (Ref<IBitmap32> bitmap = ImageFromDecoded(*decoded)) return bitmap;
                        return LoadResourceImage(instance, resName, extension);
                    });
                    return;
                }
                if (const Ref<IBitmap32> bitmap = LoadResourceImage(instance, resName, image.extension))
                    store->Add(bitmap.get(), image.name);
            });
        }
    } catch (...) {
        logFailure(lcUi(), "LoadImageListFromResource");
        // Loading ends silently: the program runs with the icons it has.
    }
}

std::unique_ptr<TBitmap32> LoadPNGFromResource(ModuleHandle instance, const QString &name)
{
    try {
        TModuleResource res;
        if (!FindModuleResource(instance, QString::fromLatin1(RT_RCDATA), name, res)) return nullptr;
        auto bitmap = std::make_unique<TBitmap32>();
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(res.data), res.size);
        if (!detail::DecodePng(data, *bitmap)) return nullptr;
        return bitmap;
    } catch (...) {
        logFailure(lcUi(), "LoadPNGFromResource");
        return nullptr;
    }
}

} // namespace lumivox
