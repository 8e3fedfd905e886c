#pragma once

#include "core/object/ObjectListEvent.h"

#include <cstdint>

namespace lumivox {

class TFMODSound;
class TSoundListTreeItem;

// A list of sounds with a volume and a mute switch, held by an item of the
// sound system's list tree (lists made by tree items do not own their
// sounds). A sound in the list knows it (TFMODSound::SoundList) until it
// leaves the list, so neither can reach the other once it is gone.
// Owner-held after construction.
class TSoundList : public TOwnerList {
    LV_CLASS(TSoundList, TOwnerList)
public:
    TSoundList() : TSoundList(true) {}
    explicit TSoundList(bool ownsObjects) : TOwnerList(ownsObjects) {}
    ~TSoundList() override;

    // A changed volume reaches every sound at once.
    virtual void SetVolume(std::int32_t value);
    // -1 for none.
    virtual int Add(TFMODSound *sound);
    virtual void Insert(int index, TFMODSound *sound);
    virtual TFMODSound *First();
    virtual TFMODSound *Last();
    // True when the sound was in the list.
    virtual bool Remove(TFMODSound *sound);
    virtual void StopAll();
    // Pause or Resume on every sound.
    virtual void PauseAll(bool pause);
    // VolumeAt(time) on every sound: curve sounds follow their curves.
    virtual void ApplyCurvesAt(std::int32_t time);

    TFMODSound *GetSound(int index) const;
    // Empties the list, closing every sound first when asked.
    void ClearSounds(bool closeFirst);
    TSoundListTreeItem *GetOwnerItem() const { return OwnerItem; }
    void SetOwnerItem(TSoundListTreeItem *item) { OwnerItem = item; }

    std::int32_t Volume = 255;
    bool Muted = false;
    TSoundListTreeItem *OwnerItem = nullptr; // not owned

protected:
    void Notify(TObject *obj, TListNotification action) override;
};

} // namespace lumivox
