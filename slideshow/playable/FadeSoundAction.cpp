/*
 * Turns a fired event into a sound fade. Execute takes volume, duration and target from the
 * action's settings and passes the fade either to the object that fired the event or to the player
 * given as context.
 */
#include "slideshow/playable/FadeSoundAction.h"

#include "slideshow/SlideShowStrings.h"
#include "slideshow/playable/FadeSoundProperties.h"
#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/playable/SoundFadeTargetInt.h"
#include "slideshow/player/SlideShowPlayer.h"

namespace lumivox {

QString TFadeSoundAction::Caption()
{
    return SlideShowStrings::FadeSoundCaption;
}

QString TFadeSoundAction::Description()
{
    return SlideShowStrings::FadeSoundDescription;
}

const MetaClass *TFadeSoundAction::GetSettingsClass() const
{
    return &TFadeSoundProperties::staticClass();
}

TEventClassList TFadeSoundAction::GetSupportedEventClasses() const
{
    TEventClassList classes = TSlideShowObjectEventAction::GetSupportedEventClasses();
    classes.push_back(&TSlideShowObjectEvent::staticClass());
    return classes;
}

TFadeSoundProperties *TFadeSoundAction::FadeSettings() const
{
    // Settings of another class give null just like missing ones, so callers need only one check.
    return dynamic_cast<TFadeSoundProperties *>(ActionSettings);
}

void TFadeSoundAction::Execute(TObject *context, TPlayableSlideShowObject *object, TSlideShowObjectEvent *)
{
    // Stored data may hold an action without settings: it does nothing.
    const TFadeSoundProperties *settings = FadeSettings();
    if (!settings) return;
    const std::int32_t volume = settings->Volume;
    const std::int32_t duration = settings->FadeDuration;
    // The object's own sound is handled before the player cast, since this path needs no player:
    // context is only handed on. An object that does not offer ISoundFadeTarget is left alone.
    if (settings->FadeTarget == FadeTarget::OwnSound) {
        if (!object) return;
        if (const Ref<ISoundFadeTarget> target = query<ISoundFadeTarget>(object->identity()))
            target->FadeSound(context, volume, duration);
        return;
    }
    auto *player = dynamic_cast<TSlideShowPlayer *>(context);
    if (!player) return;
    switch (settings->FadeTarget) {
    case FadeTarget::Effects: player->FadeEffects(volume, duration); break;
    case FadeTarget::Music: player->FadeMusic(volume, duration); break;
    case FadeTarget::All: player->FadeAllSounds(volume, duration); break;
    // The target comes from a stored byte and may lie outside 0 to 3; a 7, for instance, fades
    // nothing.
    default: break;
    }
}

} // namespace lumivox
