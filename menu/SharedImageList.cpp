/*
 * Shows the images of a source list at this list's own size. Rebuild renders the source's names
 * into this list, while bitmaps, icons and drawing are passed on to the source. Without a source,
 * Rebuild and drawing do nothing and the getters answer null or an empty icon.
 */
#include "menu/SharedImageList.h"
#include "menu/MenuLog.h"
#include "core/base/Guarded.h"

#include "ui/images/SubImageList.h"

namespace lumivox {

TSharedImageList::TSharedImageList(QObject *owner) : TCustomImageList(owner) {}

TSharedImageList::TSharedImageList(int width, int height, QObject *owner) : TCustomImageList(width, height, owner) {}

TSharedImageList::~TSharedImageList()
{
    source_.clear();
}

void TSharedImageList::SetImageList(TSubImageList *source)
{
    source_ = source;
}

void TSharedImageList::Rebuild(bool clear)
{
    TSubImageList *source = source_.data();
    if (!source) return;
    const int names = source->ImageNames().Count();
    BeginUpdate();
    // More images than names means the list no longer fits its source, so it starts over.
    // Otherwise only the tail is rendered: with 10 names and 7 images, names 7 to 9.
    if (clear || Count() > names) Clear();
    int skipped = 0;
    while (Count() + skipped < names) {
        try {
            const QString name = source->ImageNames().Get(Count() + skipped);
            Add(source->RenderName(name, Width(), Height()));
        } catch (...) {
            logFailure(lcMenu(), "TSharedImageList::Rebuild");
            // Moves the loop past a name that failed, which would otherwise be tried forever: if
            // name 1 of 4 fails, the next index is 1 + 1 = 2.
            ++skipped;
        }
    }
    // One change notification, also when nothing was missing.
    EndUpdate();
}

bool TSharedImageList::DoUpdateNow()
{
    Rebuild(false);
    return true;
}

void TSharedImageList::SetDoUpdateNow(bool)
{
    // The argument is ignored; either value triggers the same catching up.
    Rebuild(false);
}

Ref<IBitmap32> TSharedImageList::GetImageBitmap32(int index)
{
    return source_ ? source_->GetImageBitmap32(index) : Ref<IBitmap32>();
}

IInterface *TSharedImageList::delegateFor(const Guid &)
{
    return source_ ? source_->identity() : nullptr;
}

QIcon TSharedImageList::Icon(int index)
{
    return source_ ? source_->Icon(index) : QIcon();
}

void TSharedImageList::DoDraw(int index, QPainter &canvas, int x, int y, unsigned style, bool enabled)
{
    if (source_) source_->DrawImage(index, canvas, x, y, style, Width(), Height(), enabled);
}

} // namespace lumivox
