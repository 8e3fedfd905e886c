#pragma once

#include "core/settings/Properties.h"
#include "core/stream/Stream.h"

namespace lumivox {

// The descriptive texts of a show and an opaque block of data that travels
// with it. The show offers the texts in the order InfoText1 to InfoText4.
class TSlideShowInfoProperties : public TProperties {
    LV_CLASS(TSlideShowInfoProperties, TProperties)
public:
    TSlideShowInfoProperties() = default;

    void EditorFrameClassNames(QString &names) override;
    bool SaveToVQF(TVQFStream *stream) override;
    // A stored block without data keeps the block the object has.
    bool LoadFromVQF(TVQFStream *stream) override;

    // Null until data is loaded or set.
    OwnedPtr<TMemoryStream> InfoData;
    QString InfoText2;
    QString InfoText3;
    QString InfoText4;
    QString InfoText1;
};

} // namespace lumivox
