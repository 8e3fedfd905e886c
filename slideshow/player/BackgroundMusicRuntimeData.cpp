/*
 * Ties a music fade's lifetime to its play-list item: the destructor and the scheduler both end it
 * through DropFade, and Of accepts an item without data, or none at all.
 */
#include "slideshow/player/BackgroundMusicRuntimeData.h"

#include "slideshow/music/MusicPlayListItem.h"
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"


namespace lumivox {

TBackgroundMusicRuntimeData::~TBackgroundMusicRuntimeData()
{
    DropFade();
}

void TBackgroundMusicRuntimeData::DropFade()
{
    DropHighPriorityEvent(FadeEvent);
    FadingIn = false;
    FadingOut = false;
}

TBackgroundMusicRuntimeData *TBackgroundMusicRuntimeData::Of(const TMusicPlayListItem *item)
{
    return item ? dynamic_cast<TBackgroundMusicRuntimeData *>(item->RuntimeData) : nullptr;
}

} // namespace lumivox
