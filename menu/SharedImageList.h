#pragma once

#include "ui/images/SubImageList.h"

#include <QPointer>

namespace lumivox {

// An image list without image data of its own: it mirrors a source
// TSubImageList, rendering the source's names at its own size, and draws
// through the source. The menu window's large toolbar images are one,
// 32 x 32, over the window's 16 x 16 list.
//
// Like a component it belongs to its owner (the Qt parent): its interface
// does not count references. The source is not owned; when the source goes
// first, the list behaves as one without source.
class TSharedImageList : public TCustomImageList,
                         public Implements<TComponentInterface, IGetImageBitmap32, Delegated<ISubImageList>> {
    Q_OBJECT
public:
    explicit TSharedImageList(QObject *owner = nullptr);
    TSharedImageList(int width, int height, QObject *owner = nullptr);
    ~TSharedImageList() override;

    TSubImageList *ImageList() const { return source_; }
    // Sets the source; nothing is rendered until Rebuild (or Loaded).
    void SetImageList(TSubImageList *source);

    // Without a source nothing happens. With clear the list starts over;
    // without, it starts over only when it holds more images than the
    // source has names. Then the missing names are rendered and appended
    // in order; a name whose rendering fails is left out (the ones after it
    // move down). The list's change notification follows once.
    void Rebuild(bool clear);
    // Reading rebuilds (without clearing) and answers true; writing any
    // value rebuilds.
    bool DoUpdateNow();
    void SetDoUpdateNow(bool);
    // What the holder calls once it is set up, as after loading a form.
    void Loaded() { Rebuild(false); }

    // The source's stored image of the name at index (at its own size);
    // null without a source.
    Ref<IBitmap32> GetImageBitmap32(int index) override;
    // Answers ISubImageList with the source's implementation.
    IInterface *delegateFor(const Guid &iid) override;

    // The source's icon of the same index (rendered at the size a control
    // asks for); an empty icon without a source.
    QIcon Icon(int index) override;

protected:
    // Draws through the source at this list's size; nothing without a source.
    void DoDraw(int index, QPainter &canvas, int x, int y, unsigned style, bool enabled) override;

private:
    QPointer<TSubImageList> source_;
};

} // namespace lumivox
