#pragma once

#include "ui/images/CustomImageList.h"
#include "ui/images/ImageListInt.h"
#include "core/object/ComponentInterface.h"
#include "core/object/InterfaceImp.h"
#include "core/base/StringList.h"

#include <QHash>
#include <QPixmap>
#include <QSize>

namespace lumivox {

// An image list of controls (toolbars, menus, buttons, tree views) that
// holds only image names and renders each named image from a store at the
// list's size: proportions kept, centred, alpha kept, greyed when disabled.
// The source is the global store after construction.
//
// Drawing through the platform list (Draw → DrawImage) renders the name
// each time. Qt controls take Icon(index) or Pixmap(): those come from a
// cache of rendered pixmaps per name, size and state, which is dropped when
// the store changes or another source is set.
//
// Like a component it belongs to its owner (the Qt parent): its interfaces
// do not count references.
class TSubImageList : public TCustomImageList,
                      public Implements<TComponentInterface, ISubImageList, IGetImageBitmap32> {
    Q_OBJECT
public:
    explicit TSubImageList(QObject *owner = nullptr);
    TSubImageList(int width, int height, QObject *owner = nullptr);
    ~TSubImageList() override;

    // The names of the images in index order: the only image data a form
    // gives the list. After changing them directly, call Rebuild.
    TStringList &ImageNames() { return names_; }
    const TStringList &ImageNames() const { return names_; }
    // Assigns the names and rebuilds, as loading a form does.
    void SetImageNames(const QStringList &names);

    bool AutoDisable() const { return autoDisable_; }
    void SetAutoDisable(bool value);

    // ISubImageList
    int Add(const QString &name) override;
    void Insert(int index, const QString &name) override;
    void Delete(int index) override;
    void Move(int curIndex, int newIndex) override;
    int IndexOf(const QString &name) override;
    void SetName(int index, const QString &name) override;
    void Rebuild() override;
    int GetCount() override { return names_.Count(); }
    Ref<IImageList> GetImageList() override { return source_; }
    void SetImageList(IImageList *value) override;

    // IGetImageBitmap32
    Ref<IBitmap32> GetImageBitmap32(int index) override;

    // Draws the image at index fitted into Width x Height (see the source).
    virtual void DrawImage(int index, QPainter &canvas, int x, int y, unsigned style, int width, int height,
                           bool enabled);

    // Renders a name at a size: a transparent width x height image with the
    // stored image fitted in and centred; empty (transparent) when the name
    // is absent. Disabled (with AutoDisable): the disabled look.
    QImage RenderName(const QString &name, int width, int height, bool enabled = true);

    // The cached rendering of the name at index; a null pixmap outside the names.
    QPixmap Pixmap(int index, const QSize &size, bool enabled = true);
    // An icon that follows the index: it shows whatever name stands there
    // when it is painted, at the size asked for.
    QIcon Icon(int index) override;

protected:
    void DoDraw(int index, QPainter &canvas, int x, int y, unsigned style, bool enabled) override;

private:
    // The image in the store fitted into width x height (Fit, not centred), or null.
    Ref<IBitmap32> sizedImage(const QString &name, int width, int height, bool enabled);
    void dropCacheIfStale();

    TStringList names_;
    bool autoDisable_ = true;
    Ref<IImageList> source_;

    struct CacheKey {
        QString name;
        int width;
        int height;
        bool enabled;
        friend bool operator==(const CacheKey &a, const CacheKey &b)
        {
            return a.width == b.width && a.height == b.height && a.enabled == b.enabled && a.name == b.name;
        }
        friend size_t qHash(const CacheKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.name, k.width, k.height, k.enabled);
        }
    };
    QHash<CacheKey, QPixmap> cache_;
    std::uint64_t cacheChangeCount_ = 0;
};

} // namespace lumivox
