#pragma once

#include "core/object/Object.h"

#include <cstdint>

namespace lumivox {

class TFadeBackgroundMusicHighPriorityEvent;
class TMusicPlayListItem;

// What the player keeps with a play-list item while a show plays: where
// the item starts within one pass of the list, and its fade. Held and
// freed by the item (its RuntimeData).
class TBackgroundMusicRuntimeData : public TObject {
    LV_CLASS(TBackgroundMusicRuntimeData, TObject)
public:
    TBackgroundMusicRuntimeData() = default;
    // Drops the fade: a fade still in its player's list leaves it first.
    ~TBackgroundMusicRuntimeData() override;

    // Takes the fade out of its player's list, frees it and clears both
    // fade flags.
    void DropFade();
    // The item's runtime data; none when it has none of this class.
    static TBackgroundMusicRuntimeData *Of(const TMusicPlayListItem *item);

    std::int32_t StartTime = -1; // within one pass; -1: not scheduled
    TFadeBackgroundMusicHighPriorityEvent *FadeEvent = nullptr; // owned
    bool FadingIn = false;
    bool FadingOut = false;
};

} // namespace lumivox
