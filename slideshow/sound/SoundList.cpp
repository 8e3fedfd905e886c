/*
 * Holds sounds and passes volume, stop, pause and curve time on to them. Notify keeps each sound's
 * SoundList pointer in step with its place in the list, and through that pointer the sound reads
 * the list's volume and mute switch.
 */
#include "slideshow/sound/SoundList.h"

#include "slideshow/sound/FMODSound.h"

namespace lumivox {

TSoundList::~TSoundList()
{
    // Sounds that outlive a list they were left in forget it.
    for (TObject *obj : items())
        if (auto *sound = dynamic_cast<TFMODSound *>(obj); sound && sound->SoundList == this) sound->SoundList = nullptr;
}

void TSoundList::SetVolume(std::int32_t value)
{
    if (value == Volume) return;
    // Stored before the loop, because UpdateVolume reads it back through the sound's SoundList.
    Volume = value;
    for (int i = 0; i < Count(); ++i)
        if (TFMODSound *sound = GetSound(i)) sound->UpdateVolume();
}

int TSoundList::Add(TFMODSound *sound)
{
    if (!sound) return -1;
    return TObjectListEvent::Add(sound);
}

void TSoundList::Insert(int index, TFMODSound *sound)
{
    TObjectListEvent::Insert(index, sound);
}

TFMODSound *TSoundList::First()
{
    return Count() > 0 ? GetSound(0) : nullptr;
}

TFMODSound *TSoundList::Last()
{
    return Count() > 0 ? GetSound(Count() - 1) : nullptr;
}

bool TSoundList::Remove(TFMODSound *sound)
{
    // The base answers with an index, negative when the sound was not there.
    return sound && TObjectListEvent::Remove(sound) >= 0;
}

void TSoundList::StopAll()
{
    for (int i = 0; i < Count(); ++i)
        if (TFMODSound *sound = GetSound(i)) sound->Stop();
}

void TSoundList::PauseAll(bool pause)
{
    for (int i = 0; i < Count(); ++i) {
        TFMODSound *sound = GetSound(i);
        if (!sound) continue;
        if (pause)
            sound->Pause();
        else
            sound->Resume();
    }
}

void TSoundList::ApplyCurvesAt(std::int32_t time)
{
    // The returned volume is dropped; the call is made for curve sounds, which send their new
    // level in it.
    for (int i = 0; i < Count(); ++i)
        if (TFMODSound *sound = GetSound(i)) sound->VolumeAt(time);
}

TFMODSound *TSoundList::GetSound(int index) const
{
    // The unchecked cast relies on Add and Insert accepting nothing but TFMODSound.
    return static_cast<TFMODSound *>(GetItem(index));
}

void TSoundList::ClearSounds(bool closeFirst)
{
    // Closing has to come before Clear, after which the list no longer reaches the sounds.
    if (closeFirst)
        for (int i = 0; i < Count(); ++i)
            if (TFMODSound *sound = GetSound(i)) sound->Close();
    Clear();
}

void TSoundList::Notify(TObject *obj, TListNotification action)
{
    if (auto *sound = dynamic_cast<TFMODSound *>(obj)) {
        // A sound added to a second list points to the newer one, and leaving the older list does
        // not clear that. The IndexOf test keeps the link while another entry of the same sound
        // remains.
        if (action == TListNotification::Added)
            sound->SoundList = this;
        else if (sound->SoundList == this && IndexOf(obj) < 0)
            sound->SoundList = nullptr;
    }
    // Called last, so the link is settled before the base class deals with obj.
    TOwnerList::Notify(obj, action);
}

} // namespace lumivox
