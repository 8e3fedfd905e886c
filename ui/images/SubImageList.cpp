/*
 * Keeps a list of image names next to the rendered images of the base list, with the same index
 * meaning the same picture in both. Edits change the name first and then render and place its
 * image through RenderName, which takes the picture from the store in source_. Controls take
 * another path: an icon engine asks Pixmap, which renders at the wanted size and caches the result
 * under the name. Direct drawing goes from DoDraw to DrawImage and bypasses both the kept images
 * and the cache.
 */
#include "ui/images/SubImageList.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "graphics/Bitmap32Imp.h"
#include "core/object/InterfaceFactoryInt.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace lumivox {

namespace {

Ref<IImageList> globalStore()
{
    return query<IImageList>(tryGetInterface<IGlobalImageList>().get());
}

// Paints the name that stands at an index of a sub image list when asked,
// through the list's pixmap cache.
class TSubImageIconEngine : public QIconEngine {
public:
    TSubImageIconEngine(TSubImageList *list, int index) : list_(list), index_(index) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Without a paint device the ratio falls back to 1.0, so logical and device pixels are
        // then the same.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = scaledPixmap(rect.size(), mode, state, dpr);
        if (!pm.isNull()) painter->drawPixmap(rect, pm);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (!list_ || size.isEmpty()) return {};
        // Renders in device pixels: 16 x 16 at a scale of 1.5 asks for a 24 x 24 pixmap, which the
        // ratio set below brings back to 16 x 16 logical pixels.
        const QSize device = (QSizeF(size) * scale).toSize();
        // Only the disabled mode changes the rendering; the normal, active and selected modes look
        // alike.
        QPixmap pm = list_->Pixmap(index_, device, mode != QIcon::Disabled);
        // QPixmap is implicitly shared and detaches here, so the pixmap in the list's cache keeps
        // its own ratio.
        pm.setDevicePixelRatio(scale);
        return pm;
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        if (!list_) return {};
        return {QSize(list_->Width(), list_->Height())};
    }
    bool isNull() override { return !list_ || index_ < 0 || index_ >= list_->ImageNames().Count(); }
    QString key() const override { return QStringLiteral("TSubImageIconEngine"); }
    QIconEngine *clone() const override { return new TSubImageIconEngine(list_, index_); }

private:
    // A QIcon can outlive the list it came from; the pointer then turns null and the engine paints
    // nothing.
    QPointer<TSubImageList> list_;
    int index_;
};

} // namespace

TSubImageList::TSubImageList(QObject *owner) : TSubImageList(16, 16, owner) {}

TSubImageList::TSubImageList(int width, int height, QObject *owner)
    : TCustomImageList(width, height, owner), source_(globalStore())
{
}

TSubImageList::~TSubImageList() = default;

void TSubImageList::SetImageNames(const QStringList &names)
{
    names_.Clear();
    names_.AddStrings(names);
    Rebuild();
}

void TSubImageList::SetAutoDisable(bool value)
{
    if (autoDisable_ == value) return;
    autoDisable_ = value;
    cache_.clear();
    Change();
}

// The greyed look is made on a clone, because the store's image may be in use elsewhere and must
// keep its colours. Master alpha 128 of 255 leaves it about half opaque.
Ref<IBitmap32> TSubImageList::sizedImage(const QString &name, int width, int height, bool enabled)
{
    if (!source_) return {};
    Ref<IBitmap32> image = source_->GetImageSized(name, width, height, true, false, 0);
    if (!image || enabled || !autoDisable_) return image;
    Ref<IBitmap32> disabled = image->Clone();
    SetBitmap32Saturation(disabled.get(), -50, false);
    disabled->SetMasterAlpha(128);
    return disabled;
}

QImage TSubImageList::RenderName(const QString &name, int width, int height, bool enabled)
{
    // A QImage with a zero side would be null and could not be painted on, so each side is at
    // least 1.
    QImage target(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    const Ref<IBitmap32> image = sizedImage(name, width, height, enabled);
    if (image) {
        const int w = image->GetWidth();
        const int h = image->GetHeight();
        QPainter painter(&target);
        // Centres the fitted image: one of 16 x 10 in a 16 x 16 target starts at row (16 - 10) / 2
        // = 3 and leaves three rows free above and below.
        DrawBitmap32ToDC(painter, TRect{(width - w) / 2, (height - h) / 2, (width - w) / 2 + w, (height - h) / 2 + h},
                         image.get());
    }
    return target.convertToFormat(QImage::Format_ARGB32);
}

int TSubImageList::Add(const QString &name)
{
    const int index = names_.Add(name);
    TCustomImageList::Add(RenderName(name, Width(), Height()));
    return index;
}

void TSubImageList::Insert(int index, const QString &name)
{
    names_.Insert(index, name);
    // The image goes where its name went, so that names and images keep
    // their pairing.
    const QImage image = RenderName(name, Width(), Height());
    // The images can be fewer than the names when ImageNames was changed without a Rebuild; the
    // image then goes to the end.
    if (index <= TCustomImageList::Count())
        TCustomImageList::Insert(index, image);
    else
        TCustomImageList::Add(image);
}

void TSubImageList::Delete(int index)
{
    names_.Delete(index);
    if (index < TCustomImageList::Count()) TCustomImageList::Delete(index);
}

// newIndex is the final position, counted after the removal: moving 0 to 2 in A, B, C first leaves
// B, C and then gives B, C, A.
void TSubImageList::Move(int curIndex, int newIndex)
{
    const QString name = names_.Get(curIndex);
    names_.Get(newIndex); // range check before anything changes
    names_.Delete(curIndex);
    names_.Insert(newIndex, name);
    if (curIndex < TCustomImageList::Count() && newIndex < TCustomImageList::Count())
        TCustomImageList::Move(curIndex, newIndex);
    else
        Change();
}

int TSubImageList::IndexOf(const QString &name)
{
    return names_.IndexOf(name);
}

void TSubImageList::SetName(int index, const QString &name)
{
    names_.Put(index, name);
    const QImage image = RenderName(name, Width(), Height());
    // A name without an image yet has nothing to replace; Rebuild then appends the missing images,
    // this one among them.
    if (index < TCustomImageList::Count())
        TCustomImageList::Replace(index, image);
    else
        Rebuild();
}

void TSubImageList::Rebuild()
{
    BeginUpdate();
    if (names_.Count() < TCustomImageList::Count()) TCustomImageList::Clear();
    // Renders just the names beyond the last image: with five names and three images, those at 3
    // and 4.
    while (TCustomImageList::Count() < names_.Count()) {
        const QString name = names_.Get(TCustomImageList::Count());
        QImage image;
        try {
            image = RenderName(name, Width(), Height());
        } catch (...) {
            logFailure(lcUi(), "TSubImageList::Rebuild");
            // An empty image keeps the later names at their indexes.
            image = QImage();
        }
        TCustomImageList::Add(image);
    }
    EndUpdate();
}

void TSubImageList::SetImageList(IImageList *value)
{
    source_ = value;
    // The new store's change count may equal the old one's, so dropCacheIfStale alone could miss
    // the switch.
    cache_.clear();
}

Ref<IBitmap32> TSubImageList::GetImageBitmap32(int index)
{
    const QString name = names_.Get(index);
    return source_ ? source_->GetImageByName(name) : Ref<IBitmap32>();
}

void TSubImageList::DoDraw(int index, QPainter &canvas, int x, int y, unsigned style, bool enabled)
{
    DrawImage(index, canvas, x, y, style, Width(), Height(), enabled);
}

void TSubImageList::DrawImage(int index, QPainter &canvas, int x, int y, unsigned, int width, int height,
                              bool enabled)
{
    if (!source_) return;
    if (index < 0 || index >= names_.Count()) {
        // An index outside the names shows up as its number, in a rectangle large enough not to
        // clip it.
        canvas.drawText(QRect(x, y, 0x7FFF, 0x7FFF), Qt::AlignLeft | Qt::AlignTop, QString::number(index));
        return;
    }
    const Ref<IBitmap32> image = sizedImage(names_.Get(index), width, height, enabled);
    if (!image) return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    x += (width - w) / 2;
    y += (height - h) / 2;
    DrawBitmap32ToDC(canvas, TRect{x, y, x + w, y + h}, image.get());
}

void TSubImageList::dropCacheIfStale()
{
    const Ref<IImageListChanges> changes = query<IImageListChanges>(source_.get());
    const std::uint64_t count = changes ? changes->GetChangeCount() : 0;
    if (count != cacheChangeCount_) {
        cache_.clear();
        cacheChangeCount_ = count;
    }
}

// Entries are keyed by name and not by index, so moving or renaming entries leaves the cache
// valid. The upper-case form lets names that differ just in case share one entry.
QPixmap TSubImageList::Pixmap(int index, const QSize &size, bool enabled)
{
    if (index < 0 || index >= names_.Count() || size.isEmpty()) return {};
    const QString name = names_.Get(index).toUpper();
    // With AutoDisable off both states look the same, so they share the enabled entry.
    enabled = enabled || !autoDisable_;
    // A store that cannot tell its changes is not cached.
    if (!query<IImageListChanges>(source_.get()))
        return QPixmap::fromImage(RenderName(name, size.width(), size.height(), enabled));
    dropCacheIfStale();
    const CacheKey key{name, size.width(), size.height(), enabled};
    const auto it = cache_.constFind(key);
    if (it != cache_.constEnd()) return it.value();
    QPixmap pm = QPixmap::fromImage(RenderName(name, size.width(), size.height(), enabled));
    cache_.insert(key, pm);
    return pm;
}

QIcon TSubImageList::Icon(int index)
{
    return QIcon(new TSubImageIconEngine(this, index));
}

} // namespace lumivox
