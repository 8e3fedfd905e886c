#pragma once

#include "slideshow/playable/SlideShowObjectEventAction.h"

namespace lumivox {

class TFadeSoundProperties;

// Fades a sound to a volume over a duration when its event occurs: the
// object's own sound, the effects, the music or all sound, as its
// settings (TFadeSoundProperties) say.
class TFadeSoundAction : public TSlideShowObjectEventAction {
    LV_CLASS(TFadeSoundAction, TSlideShowObjectEventAction)
public:
    static QString Caption();
    static QString Description();
    static std::pair<QString, QString> Version() { return {QStringLiteral("1.0"), QString()}; }

    const MetaClass *GetSettingsClass() const override;
    // Suits every event.
    TEventClassList GetSupportedEventClasses() const override;
    // context is the player that fires the event. Nothing without settings.
    void Execute(TObject *context, TPlayableSlideShowObject *object, TSlideShowObjectEvent *event) override;

    // The settings, none when the action has none of its class.
    TFadeSoundProperties *FadeSettings() const;
};

} // namespace lumivox
