#include "ui/ImageListLoader.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "graphics/Bitmap32Imp.h"
#include "graphics/GraphicFormats.h"
#include "ui/ImageListInt.h"
#include "core/base/AnsiText.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ModuleResources.h"
#include "core/base/StringList.h"

#include <QFileInfo>

namespace lumivox {

namespace {

inline constexpr std::uint8_t LanczosKind = 5;

class TImageListLoader {
public:
    TImageListLoader(Ref<IImageList> store, QString prefix, ModuleHandle instance)
        : store_(std::move(store)), prefix_(std::move(prefix)), instance_(instance)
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
        const Ref<IBitmap32> bitmap = LoadBitmap32FromResource(instance_, prefix_ + name, extension, dmBlend);
        if (!bitmap) return;
        bitmap->SetResamplerKind(LanczosKind);
        store_->Add(bitmap.get(), name);
    }

private:
    Ref<IImageList> store_;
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
