#pragma once

#include "core/object/InterfacedPlugin.h"
#include "core/object/ObjectListEvent.h"
#include "platform/sound/SoundApi.h"

#include <QString>
#include <cstdint>

namespace lumivox {

class TFMOD;
class TSoundList;

// One sound of the sound system: a stream, a song (".mid" files and what
// the library cannot open as a stream) or a DSP unit that only receives
// the mix. Its audible volume is its own scaled by its list's and by every
// tree item's above the list. While the sound system is silent every
// operation does nothing and answers its neutral value.
//
// Owner-held after construction like every plug-in; an owning list that
// takes it in becomes its owner (IHasOwner through a link object of its
// own).
class TFMODSound : public Implements<TInterfacedPlugin, Delegated<IHasOwner>> {
    LV_CLASS(TFMODSound, TInterfacedPlugin)
public:
    // Capabilities after opening (see AfterOpen).
    static constexpr std::uint8_t CapabilityOpened = 1;
    static constexpr std::uint8_t CapabilityStream = 7;
    static constexpr std::uint8_t CapabilityWaveform = 24;
    // Stream modes of Open, with and without looping.
    static constexpr unsigned StreamModeLoop = 131377;
    static constexpr unsigned StreamModeOnce = 305;

    TFMODSound();
    ~TFMODSound() override;

    virtual void SetVolume(std::int32_t value);
    // Volume while a song is loaded or a stream has a channel, else 0.
    virtual std::int32_t GetPlayingVolume();
    // Milliseconds: the stream's time, else the song's, else 0.
    virtual std::int32_t GetPosition();
    // Sets the stream's time; songs cannot seek.
    virtual void SetPosition(std::int32_t milliseconds);
    // The stream's length in milliseconds; -1 without a stream.
    virtual std::int32_t GetLength();
    virtual void AfterOpen(const QString &fileName);
    // Volume × the list's volume / 255 × each tree item's volume / 255 up to
    // the root, rounded halves to even; 0 in a muted list.
    virtual std::int32_t EffectiveVolume();
    virtual void ApplyVolume();
    // Opens the file as a stream (not for the extension ".mid") and else as
    // a song. False, with no handle, when neither opens. reserved is unused.
    virtual bool Open(const QString &fileName, bool reserved, bool loop);
    virtual bool OpenDSP(LvSoundDSPCallback callback, std::int32_t priority, void *userValue);
    // lengthBytes 0 means sampleRate × 8.
    virtual bool OpenUserStream(LvSoundStreamCallback callback, unsigned mode, std::int32_t sampleRate,
                                void *userValue, std::int32_t lengthBytes);
    virtual void Close();
    virtual void Play();
    // Stops; a stopped stream is left unpaused for the next Play.
    virtual void Stop();
    virtual void Pause();
    // Checked also while silent.
    virtual bool IsOpen();
    virtual bool IsPlaying();
    virtual bool IsPaused();
    virtual void Resume();
    // The volume to play at time; Volume here.
    virtual std::int32_t VolumeAt(std::int32_t time);
    virtual void UpdateVolume();

    std::int32_t Channel = -1;
    LvSoundHandle Song = 0;
    LvSoundHandle Stream = 0;
    LvSoundHandle DSP = 0;
    TSoundList *SoundList = nullptr; // not owned; kept by the list
    std::uint8_t Capabilities = 0;
    std::int32_t Volume = 255;
    TFMOD *FMOD = nullptr; // the binder of the sound system; set before use

    // IHasOwner: the owner link.
    Ref<IHasOwner> OwnerLink() const { return ownerLink_; }

protected:
    IInterface *delegateFor(const Guid &) override { return ownerLink_.get(); }
    bool silent() const;

private:
    Ref<IHasOwner> ownerLink_;
};

// Delphi's ExtractFileExt: the last element's extension with its dot, or
// empty.
QString SoundFileExtension(const QString &fileName);

} // namespace lumivox
