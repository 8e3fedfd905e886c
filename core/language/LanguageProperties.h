#pragma once

#include "core/settings/Properties.h"

#include <cstdint>

namespace lumivox {

// The language settings: the user-interface language (a locale identifier,
// German by default) and whether the first-start language dialog is shown
// at the next start. Stored as one sub-chunk: Language (4 bytes) and
// ShowLanguageDialog (1 byte).
class TLanguageProperties : public TProperties {
    LV_CLASS(TLanguageProperties, TProperties)
public:
    TLanguageProperties() = default;

    bool SaveToVQF(TVQFStream *stream) override;
    bool LoadFromVQF(TVQFStream *stream) override;
    // The language page, only when there is more than one language to
    // choose and the application allows changing it.
    void EditorFrameClassNames(QString &names) override;
    // Switches the program to Language through the language access.
    virtual void ApplyLanguage();

    std::int32_t Language = 7;
    bool ShowLanguageDialog = true;
};

// The program's language settings (owned by the program settings list);
// none before the unit ran.
TLanguageProperties *GetLanguageProperties();
void InitLanguageProperties();
void FinalizeLanguageProperties();
// Lets go of the process-wide language access at the program's end.
void FinalizeLanguageAccess();

} // namespace lumivox
