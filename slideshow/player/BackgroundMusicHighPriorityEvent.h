#pragma once

#include "slideshow/player/HighPriorityEvent.h"

#include <cstdint>
#include <vector>

namespace lumivox {

class TMusicPlayList;
class TMusicPlayListItem;
class TSlideShow;
class TSoundList;

// The background-music scheduler: in every frame it plays the items of
// the show's play list that are due at the music time within the current
// pass of the list, fades them in and out, ends them, and starts the list
// again when a pass ends and the list repeats. Finished when the music is
// off, the list is empty or has no length, or a pass ends without repeat.
class TBackgroundMusicHighPriorityEvent : public THighPriorityEvent {
    LV_CLASS(TBackgroundMusicHighPriorityEvent, THighPriorityEvent)
public:
    using THighPriorityEvent::THighPriorityEvent;

    bool Execute() override;

    // Opens the item's sound from the file the show finds for its name;
    // the stored name stays as it is.
    static void OpenItemSound(TSlideShow *show, TMusicPlayListItem *item);
    // The end of an item within a pass; -1 when its length is not known.
    static std::int32_t ItemEnd(const TMusicPlayListItem *item);
    // Starts every item due at t (ms within the pass) that is not playing.
    void StartDueItems(std::int32_t t);
    // Plays the item's sound from position (ms within its file).
    void StartItem(TMusicPlayListItem *item, std::int32_t position);
    // Fades out and ends the playing items at t.
    void UpdateItems(std::int32_t t);
    void StopItem(TMusicPlayListItem *item);
    void StopAllItems();

    std::vector<TMusicPlayListItem *> ActiveItems; // not owned
    std::int32_t PassLength = -2; // -2: not taken yet
    std::int32_t LastPass = 0;

private:
    // Set while Execute holds the locks.
    TMusicPlayList *playList_ = nullptr;
    TSoundList *musicList_ = nullptr;
};

} // namespace lumivox
