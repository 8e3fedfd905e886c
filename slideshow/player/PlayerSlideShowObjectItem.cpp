/*
 * Keeps a player's scheduling cursors, each pointing at a show object it does not own, and can
 * reset those objects as the list is emptied.
 */
#include "slideshow/player/PlayerSlideShowObjectItem.h"

#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowObject.h"

namespace lumivox {

void TNextSlideShowObjectItem::ResetObject()
{
    if (!Object) return;
    if (const Ref<IPlayable> playable = query<IPlayable>(Object->identity())) {
        playable->Reset();
        playable->ResetHook();
    }
}

TNextSlideShowObjectItem *TPlayerSlideShowObjectItemList::Items(int index) const
{
    return itemAs<TNextSlideShowObjectItem>(index);
}

TNextSlideShowObjectItem *TPlayerSlideShowObjectItemList::AddCursor(TSlideShowObject *object)
{
    auto *item = create<TNextSlideShowObjectItem>(object);
    Add(item);
    return item;
}

void TPlayerSlideShowObjectItemList::Clear(bool resetObjects)
{
    // The reset has to precede the base Clear: that frees the owned cursors, and with them the
    // pointers to the objects.
    if (resetObjects)
        for (int i = 0; i < Count(); ++i)
            if (TNextSlideShowObjectItem *item = Items(i)) item->ResetObject();
    TObjectList::Clear();
}

} // namespace lumivox
