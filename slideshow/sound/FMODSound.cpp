/*
 * Plays one sound through the library's function slots: a song, a stream or a DSP unit, told apart
 * by which of three handles is non-zero. An open method fills a handle and AfterOpen derives
 * Capabilities from it. Play gets a stream its channel, and the stream's volume, pause and playing
 * state go through that channel, so they have no effect before Play. Each library function is
 * fetched with slotOf and skipped when its slot is empty. Volume changes end in ApplyVolume, which
 * sends the product of the sound's, the list's and the tree items' volumes.
 */
#include "slideshow/sound/FMODSound.h"

#include "core/base/Guarded.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListTree.h"
#include "slideshow/sound/SoundWaveData.h"

#include <cmath>

namespace lumivox {

namespace {

// The slot of the binder, or none when there is no binder.
template <class F>
F slotOf(const TFMOD *fmod, F TFMOD::*member)
{
    // A missing binder and a missing export both give null, so callers need one test for the two
    // cases.
    return fmod ? fmod->*member : nullptr;
}

} // namespace

QString SoundFileExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // "a.b/song" has its last dot before the last slash and gives an empty string; "x/song.mid"
    // gives ".mid". With neither character both positions are -1 and the result is empty as well.
    return dot > slash ? fileName.mid(dot) : QString();
}

TFMODSound::TFMODSound() : ownerLink_(make<THasOwnerImplement>()) {}

TFMODSound::~TFMODSound()
{
    guardedStep(lcSlideShow(), "~TFMODSound", [this] {
        // Stop comes first because Close zeroes the handles that Stop works on. In a destructor
        // both calls reach this class's versions, not an override's.
        Stop();
        Close();
    });
    // A list that still holds the sound must not reach it any more.
    if (SoundList) guardedStep(lcSlideShow(), "~TFMODSound (list)", [this] { SoundList->Remove(this); });
}

bool TFMODSound::silent() const
{
    // Without a binder the answer is false; callers then go on and are held back by slotOf's null.
    return FMOD && FMOD->IsSilent();
}

void TFMODSound::SetVolume(std::int32_t value)
{
    if (silent()) return;
    // While silent the new value is dropped, not kept for later.
    Volume = value;
    ApplyVolume();
}

std::int32_t TFMODSound::GetPlayingVolume()
{
    if (silent()) return 0;
    // The condition covers song or playing stream together. The answer is the sound's own Volume,
    // without the list's and tree's share.
    return Song || (Stream && Channel >= 0) ? Volume : 0;
}

std::int32_t TFMODSound::GetPosition()
{
    if (silent()) return 0;
    if (Stream) {
        auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_GetTime);
        return f ? f(Stream) : 0;
    }
    if (Song) {
        auto f = slotOf(FMOD, &TFMOD::FMUSIC_GetTime);
        return f ? f(Song) : 0;
    }
    return 0;
}

void TFMODSound::SetPosition(std::int32_t milliseconds)
{
    if (silent() || !Stream) return;
    if (auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_SetTime)) f(Stream, milliseconds);
}

std::int32_t TFMODSound::GetLength()
{
    if (silent() || !Stream) return -1;
    auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_GetLengthMs);
    // An empty slot also gives -1, which keeps an unknown length apart from a length of 0.
    return f ? f(Stream) : -1;
}

void TFMODSound::AfterOpen(const QString &fileName)
{
    if (silent()) return;
    Capabilities = CapabilityOpened;
    if (Stream) Capabilities = CapabilityStream;
    // 24 shares no bits with 1 or 7, so adding works like or: an analysable song gets 25, an
    // analysable stream 31.
    if ((Stream || Song) && TSoundWaveData::CanAnalyse(fileName)) Capabilities += CapabilityWaveform;
    if (DSP) Capabilities = 0;
}

std::int32_t TFMODSound::EffectiveVolume()
{
    if (silent()) return 0;
    double x = Volume;
    if (SoundList) {
        if (SoundList->Muted) return 0;
        x = x * SoundList->Volume / 255.0;
        // Starts at the item that holds the list and climbs to the root; a list without an item
        // counts with its own volume only. The product stays a double until the end, so it is
        // rounded once: Volume 200, list 128 and one item at 128 give 100.39, then 50.39, and 50
        // is returned.
        for (TSoundListTreeItem *item = SoundList->GetOwnerItem(); item; item = item->ParentSoundItem())
            x = x * item->Volume / 255.0;
    }
    return static_cast<std::int32_t>(std::nearbyint(x));
}

void TFMODSound::ApplyVolume()
{
    if (silent()) return;
    if (Song)
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_SetMasterVolume)) f(Song, EffectiveVolume());
    // Before Play there is no channel to set, so a stream's volume is only stored; Play sends it.
    if (Stream && Channel >= 0)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_SetVolume)) f(Channel, EffectiveVolume());
}

bool TFMODSound::Open(const QString &fileName, bool /*reserved*/, bool loop)
{
    // A sound opened again lets go of what it held (the handles would
    // otherwise stay in the library until it closes).
    if (!silent()) {
        if (Song)
            if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_FreeSong)) f(Song);
        if (Stream)
            if (auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_Close)) f(Stream);
    }
    // Cleared even while silent, so a failed open leaves no old song or stream handle behind.
    Song = 0;
    Stream = 0;
    Channel = -1;
    if (silent()) return false;
    // Opening resets the volume to full, so a caller's SetVolume must come after Open.
    Volume = 255;
    // The bytes must live in a local, since the library gets a bare pointer into them.
    const QByteArray name = fileName.toUtf8();
    if (SoundFileExtension(fileName) != QLatin1String(".mid")) {
        if (auto open = slotOf(FMOD, &TFMOD::FSOUND_Stream_Open))
            Stream = open(name.constData(), loop ? StreamModeLoop : StreamModeOnce, 0, 0);
        if (Stream) {
            if (auto setMode = slotOf(FMOD, &TFMOD::FSOUND_Sample_SetMode)) setMode(Stream, LVSOUND_MODE_LOOP_OFF);
        }
    }
    // Reached for ".mid" files and for streams that failed. The extension test is case-sensitive,
    // so ".MID" is tried as a stream first.
    if (!Stream)
        if (auto load = slotOf(FMOD, &TFMOD::FMUSIC_LoadSong)) Song = load(name.constData());
    AfterOpen(fileName);
    return Stream || Song;
}

bool TFMODSound::OpenDSP(LvSoundDSPCallback callback, std::int32_t priority, void *userValue)
{
    if (silent()) return false;
    Volume = 255;
    DSP = 0;
    if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_Create)) DSP = f(callback, priority, userValue);
    AfterOpen(QString());
    return DSP != 0;
}

bool TFMODSound::OpenUserStream(LvSoundStreamCallback callback, unsigned mode, std::int32_t sampleRate,
                                void *userValue, std::int32_t lengthBytes)
{
    if (silent()) return false;
    Volume = 255;
    Stream = 0;
    // At a sampleRate of 44100 a lengthBytes of 0 becomes 352800.
    const std::int32_t length = lengthBytes ? lengthBytes : sampleRate * 8;
    if (auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_Create)) Stream = f(callback, length, mode, sampleRate, userValue);
    AfterOpen(QString());
    return Stream != 0;
}

void TFMODSound::Close()
{
    if (silent()) return;
    if (Song) {
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_FreeSong)) f(Song);
        // Zeroed even when the slot is empty, so a second Close finds nothing to free.
        Song = 0;
    }
    if (Stream) {
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_Close)) f(Stream);
        Stream = 0;
        // The channel was the stream's; keeping it would aim later calls at a channel this sound
        // no longer plays on.
        Channel = -1;
    }
    if (DSP) {
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_Free)) f(DSP);
        DSP = 0;
    }
}

void TFMODSound::Play()
{
    if (silent()) return;
    if (Song) {
        auto f = slotOf(FMOD, &TFMOD::FMUSIC_PlaySong);
        if (f && f(Song)) ApplyVolume();
    }
    if (Stream) {
        auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_Play);
        // The channel is known only now, so the volume has to follow the start. Without the slot
        // it is -1 and the channel calls are skipped.
        Channel = f ? f(LVSOUND_FREE_CHANNEL, Stream) : -1;
        ApplyVolume();
    }
    if (DSP) {
        ApplyVolume();
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_SetActive)) f(DSP, 1);
    }
}

void TFMODSound::Stop()
{
    if (silent()) return;
    if (Song)
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_StopSong)) f(Song);
    if (Stream)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_Stream_Stop)) f(Stream);
    // A DSP unit is stopped by making it inactive. The resume below leaves it out, because
    // IsPaused is true for an inactive unit and Resume would start it again.
    if (DSP) Pause();
    // The next Play starts unpaused.
    if (!DSP && IsPaused()) Resume();
}

void TFMODSound::Pause()
{
    if (silent()) return;
    if (Song)
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_SetPaused)) f(Song, 1);
    if (Stream && Channel >= 0)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_SetPaused)) f(Channel, 1);
    if (DSP)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_SetActive)) f(DSP, 0);
}

bool TFMODSound::IsOpen()
{
    return Song || Stream || DSP;
}

bool TFMODSound::IsPlaying()
{
    if (silent()) return false;
    bool result = false;
    // Each later check overwrites result, so a DSP unit's answer outranks a stream's, and a
    // stream's a song's.
    if (Song)
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_IsPlaying)) result = f(Song) != 0;
    if (Stream && Channel >= 0)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_IsPlaying)) result = f(Channel) != 0;
    if (DSP)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_GetActive)) result = f(DSP) != 0;
    return result;
}

bool TFMODSound::IsPaused()
{
    if (silent()) return false;
    bool result = false;
    if (Song)
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_GetPaused)) result = f(Song) != 0;
    if (Stream && Channel >= 0)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_GetPaused)) result = f(Channel) != 0;
    // For a DSP unit paused simply means not active, the opposite of its answer in IsPlaying.
    if (DSP)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_GetActive)) result = f(DSP) == 0;
    return result;
}

void TFMODSound::Resume()
{
    if (silent()) return;
    if (Song)
        if (auto f = slotOf(FMOD, &TFMOD::FMUSIC_SetPaused)) f(Song, 0);
    if (Stream && Channel >= 0)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_SetPaused)) f(Channel, 0);
    if (DSP)
        if (auto f = slotOf(FMOD, &TFMOD::FSOUND_DSP_SetActive)) f(DSP, 1);
}

std::int32_t TFMODSound::VolumeAt(std::int32_t /*time*/)
{
    // A plain sound has no curve, so time does not matter; TRubberbandSound overrides this and
    // also sends the new level.
    return Volume;
}

void TFMODSound::UpdateVolume()
{
    // TSoundList::SetVolume calls this: the sound's own Volume is unchanged, but the product in
    // EffectiveVolume is not.
    ApplyVolume();
}

} // namespace lumivox
