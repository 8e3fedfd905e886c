#include "ui/ImageListLoader.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "graphics/Bitmap32Imp.h"
#include "graphics/GraphicFormats.h"
#include "graphics/PngFormat.h"
#include "ui/ImageListInt.h"
#include "core/base/AnsiText.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ModuleResources.h"
#include "core/base/StringList.h"

#include <QFileInfo>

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

class TImageListLoader {
public:
    TImageListLoader(Ref<IImageList> store, QString prefix, ModuleHandle instance)
        : store_(std::move(store)), deferred_(query<IDeferredImageList>(store_.get())), prefix_(std::move(prefix)),
          instance_(instance)
    {
    }

    void AddImageListLine(const QString &line)
    {
        if (!line.contains(QLatin1Char('\t'))) return;
        const QString name = line.section(QLatin1Char('\t'), 1, 1).trimmed();
        if (name.isEmpty()) return;
        // Paths of the list may use either separator.
        QString path = line.section(QLatin1Char('\t'), 0, 0);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        AddResourceImage(name, QFileInfo(path).suffix().toUpper());
    }

    void AddResourceImage(const QString &name, const QString &extension)
    {
        const QString resName = prefix_ + name;
        // PNG pictures (the icon sets) are decoded when first drawn.
        if (deferred_ && extension == QLatin1String("PNG")) {
            TModuleResource res;
            if (!FindModuleResource(instance_, QString::fromLatin1(RT_RCDATA), resName, res) ||
                !pngComplete(res.data, res.size))
                return;
            deferred_->AddDeferred(name, [instance = instance_, resName, extension] {
                return LoadResourceImage(instance, resName, extension);
            });
            return;
        }
        if (const Ref<IBitmap32> bitmap = LoadResourceImage(instance_, resName, extension))
            store_->Add(bitmap.get(), name);
    }

private:
    static Ref<IBitmap32> LoadResourceImage(ModuleHandle instance, const QString &resName, const QString &extension)
    {
        Ref<IBitmap32> bitmap = LoadBitmap32FromResource(instance, resName, extension, dmBlend);
        if (bitmap) bitmap->SetResamplerKind(LanczosKind);
        return bitmap;
    }

    Ref<IImageList> store_;
    Ref<IDeferredImageList> deferred_;
    QString prefix_;
    ModuleHandle instance_;
};

} // namespace

void LoadImageListFromResource(const QString &listResName, const QString &prefix, ModuleHandle instance)
{
    try {
        const Ref<IImageList> store = query<IImageList>(tryGetInterface<IGlobalImageList>().get());
        if (!store) return;
        TModuleResource res;
        if (!FindModuleResource(instance, QString::fromLatin1(RT_RCDATA), listResName, res)) return;
        TStringList lines;
        lines.SetText(DecodeAnsiText(QByteArrayView(res.data, res.size)));
        TImageListLoader loader(store, prefix, instance);
        for (int i = 0; i < lines.Count(); ++i) {
            try {
                loader.AddImageListLine(lines.Get(i));
            } catch (...) {
                logFailure(lcUi(), "LoadImageListFromResource");
                // This image is left out; the others still load.
            }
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
