#pragma once

#include "slideshow/playable/PlaceholderInt.h"
#include "slideshow/playable/PlayableSlideShowObject.h"

namespace lumivox {

// The placeholder: a playable object that shows nothing and stays active
// for its duration, so that events can hang on a point of the time line.
// The player uses one to fade all sound out after the show's last object.
class TDummySlideShowObject
    : public Implements<TPlayableSlideShowObject, IPlaceholderDefaults, IPlaceholderTitle> {
    LV_CLASS(TDummySlideShowObject, TPlayableSlideShowObject)
public:
    TDummySlideShowObject() = default;

    QString Title;

    static QString Caption();
    static QString Description();

    // The playable settings, and the title when source is a placeholder.
    void AssignSettings(TSlideShowObject *source) override;
    void GetCategory(QString &category) override;
    // The title when there is one.
    void GetDisplayNameEx(QString &name) override;
    // Drawn blended over the list's background.
    TBitmap32 *GetSmallBitmap() override;
    // The playable data, then a sub-chunk holding the title.
    bool SaveToVQFStream(IVQFStream *stream) override;
    // The title only from data of version 773 on; older data keeps it.
    bool LoadFromVQFStream(IVQFStream *stream) override;
    // Started; stays active for its whole duration.
    std::int32_t Start(TObject *player, bool finishing) override;
    bool IsInitialized() override { return true; }
    void GetPropertyFrameClassName(QString &name) override;

    // IPlaceholderDefaults
    void GetDefaultTitle(QString &title) override;
    // IPlaceholderTitle
    void SetTitle(const QString &title) override;
    void GetTitle(QString &title) override { title = Title; }
};

} // namespace lumivox
