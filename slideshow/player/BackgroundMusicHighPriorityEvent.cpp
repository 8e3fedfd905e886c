/*
 * Plays the background music by comparing the music time with each item's place in one pass of the
 * play list. Execute takes the locks, works out the pass and the time within it, then calls
 * StartDueItems and UpdateItems with that time. ActiveItems records what has been started and not
 * yet ended, while start times and fades live in each item's runtime data. StartDueItems,
 * StartItem, UpdateItems and the stop methods rely on pointers that are set only during Execute,
 * so they must run inside it.
 */
#include "slideshow/player/BackgroundMusicHighPriorityEvent.h"

#include "slideshow/curves/MathTools.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListLock.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/player/BackgroundMusicRuntimeData.h"
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"

#include <algorithm>

namespace lumivox {

void TBackgroundMusicHighPriorityEvent::OpenItemSound(TSlideShow *show, TMusicPlayListItem *item)
{
    const QString stored = item->FileName;
    const QString resolved = show ? show->ResolveFileName(stored) : QString();
    // When the show finds no file, the stored name itself is tried.
    item->OpenSound(resolved.isEmpty() ? stored : resolved, true);
    item->FileName = stored;
}

std::int32_t TBackgroundMusicHighPriorityEvent::ItemEnd(const TMusicPlayListItem *item)
{
    const std::int32_t duration = item->PlayDuration();
    if (duration == -1) return -1;
    const TBackgroundMusicRuntimeData *data = TBackgroundMusicRuntimeData::Of(item);
    const std::int64_t start = data ? data->StartTime : -1;
    // The sum is formed in 64 bits and then clamped, so a late start plus a long duration cannot
    // wrap to a negative end.
    return ClampToInt32(start + duration);
}

bool TBackgroundMusicHighPriorityEvent::Execute()
{
    TSlideShow *show = Player ? Player->Show : nullptr;
    TMusicProperties *music = show ? show->MusicProperties : nullptr;
    if (!music || !music->PlayList) return false;
    TMusicPlayList *playList = music->PlayList;
    const TMusicPlayListLock lock(playList, Player->GetSoundSystem());
    playList_ = playList;
    musicList_ = lock.SoundLists() ? lock.SoundLists()->GetMusicList() : nullptr;
    // Declared after the lock, so it is destroyed first: the pointers are cleared while the lists
    // are still locked, also on the early returns.
    struct Forget {
        TBackgroundMusicHighPriorityEvent *self;
        ~Forget()
        {
            self->playList_ = nullptr;
            self->musicList_ = nullptr;
        }
    } forget{this};

    if (!music->MusicEnabled || playList->Count() == 0) return true;
    // Taken once and then kept, so the pass boundaries stay put for the life of this event.
    if (PassLength == -2) PassLength = playList->TotalDuration();
    // A list whose length is not known (or is nothing) has no passes.
    if (PassLength <= 0) return true;

    const std::int32_t now = Player->GetMusicTime();
    // With a PassLength of 60000, a music time of 125000 gives pass 2 and, below, t = 5000.
    const std::int32_t pass = now / PassLength;
    if (pass > LastPass) {
        LastPass = pass;
        StopAllItems();
        if (!music->RepeatPlayList) return true;
        // The new pass starts in this frame.
    }
    // A seek reset the list: the playing items stop, the items due at the
    // new time start below, and the pass seeked to is the current one, so
    // that its end is seen again also after a seek backwards.
    if (playList->CurrentIndex == -1) {
        if (!ActiveItems.empty()) StopAllItems();
        LastPass = pass;
    }
    const std::int32_t t = now % PassLength;
    // Starting comes before updating, so an item entered within its fade-out, after a seek for
    // example, begins that fade in the same frame.
    StartDueItems(t);
    UpdateItems(t);
    return false;
}

void TBackgroundMusicHighPriorityEvent::StartDueItems(std::int32_t t)
{
    TMusicPlayList *playList = playList_;
    for (int i = 0; i < playList->Count(); ++i) {
        TMusicPlayListItem *item = playList->Items(i);
        const TBackgroundMusicRuntimeData *data = TBackgroundMusicRuntimeData::Of(item);
        // Items the schedule did not reach (after one of unknown length) never start.
        if (!data || data->StartTime == -1) continue;
        // The start belongs to the item and the end does not, so of two adjoining items only the
        // later is due at the boundary. An unknown length gives end -1, which also skips the item.
        if (data->StartTime > t || t >= ItemEnd(item)) continue;
        if (std::find(ActiveItems.begin(), ActiveItems.end(), item) != ActiveItems.end()) continue;
        // Entered before StartItem is tried, so an item whose sound cannot be opened is not tried
        // again in every frame; its time passes in silence.
        ActiveItems.push_back(item);
        // An item starting at 10000 with StartPosition 2000, reached at t = 13000, plays from 5000
        // in its file.
        StartItem(item, ClampToInt32(std::int64_t(t) - data->StartTime + item->StartPosition));
        playList->CurrentIndex = std::max(playList->CurrentIndex, i);
    }
}

void TBackgroundMusicHighPriorityEvent::StartItem(TMusicPlayListItem *item, std::int32_t position)
{
    if (!item->Sound) OpenItemSound(Player->Show, item);
    TSlideShowSound *sound = item->Sound;
    if (!sound || !musicList_ || musicList_->Add(sound) == -1) return;
    sound->VolumeCurve = item->VolumeCurve;
    // This is the music time at which position 0 of the file would fall: at 125000 with position
    // 5000 it is 120000.
    sound->TimeOffset = Player->GetMusicTime() - position;
    const TMusicProperties *music = Player->Show->MusicProperties;
    // The item's volume is scaled by the music volume out of 255: 128 and 200 give 100.
    const std::int32_t volume = RoundToInt32(static_cast<long double>(music->MusicVolume) / 255.0L * item->Volume);
    auto *data = TBackgroundMusicRuntimeData::Of(item);
    if (item->FadeIn <= 0 || !data) {
        sound->Play();
        sound->SetVolume(volume);
        if (position != 0) sound->SetPosition(position);
        return;
    }
    // Any earlier fade must go before FadeEvent is overwritten, or it would stay in the player's
    // list with no owner.
    data->DropFade();
    data->FadeEvent = Player->CreateFade(FadeKind::Sound, sound, volume, item->FadeIn);
    Player->HighPriorityEvents->Add(data->FadeEvent);
    data->FadingIn = true;
    sound->Play();
    // The fade takes its start volume from the sound when it first runs, so 0 here makes it rise
    // from silence.
    sound->SetVolume(0);
    if (position != 0) sound->SetPosition(position);
}

void TBackgroundMusicHighPriorityEvent::UpdateItems(std::int32_t t)
{
    // Runs backwards because ended items are erased on the way.
    for (std::ptrdiff_t i = std::ptrdiff_t(ActiveItems.size()) - 1; i >= 0; --i) {
        TMusicPlayListItem *item = ActiveItems[std::size_t(i)];
        auto *data = TBackgroundMusicRuntimeData::Of(item);
        const std::int64_t end = ItemEnd(item);
        // With an end of 60000 and a FadeOut of 5000, the fade begins at t = 55000.
        if (data && item->FadeOut > 0 && t >= end - item->FadeOut) {
            // The fade-out replaces a fade-in still running.
            if (!data->FadingOut && data->FadeEvent) data->DropFade();
            // A fade-out already made is still held here, so later frames do not make a second
            // one.
            if (!data->FadeEvent) {
                data->FadeEvent = Player->CreateFade(FadeKind::Sound, item->Sound, 0, item->FadeOut);
                Player->HighPriorityEvents->Add(data->FadeEvent);
                data->FadingOut = true;
            }
        }
        if (t >= end) {
            // The fade points to the sound without owning it, so it goes before StopItem frees the
            // sound.
            if (data) data->DropFade();
            StopItem(item);
            ActiveItems.erase(ActiveItems.begin() + i);
        }
    }
}

void TBackgroundMusicHighPriorityEvent::StopItem(TMusicPlayListItem *item)
{
    if (item->Sound && musicList_) musicList_->Remove(item->Sound);
    item->FreeSound();
}

void TBackgroundMusicHighPriorityEvent::StopAllItems()
{
    for (std::ptrdiff_t i = std::ptrdiff_t(ActiveItems.size()) - 1; i >= 0; --i) StopItem(ActiveItems[std::size_t(i)]);
    ActiveItems.clear();
    // Goes through the whole play list, not just the active items, so that no fade outlives the
    // pass.
    for (int i = 0; i < playList_->Count(); ++i)
        if (auto *data = TBackgroundMusicRuntimeData::Of(playList_->Items(i)); data && data->FadeEvent)
            data->DropFade();
}

} // namespace lumivox
