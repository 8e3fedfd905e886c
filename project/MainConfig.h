#pragma once

#include "core/settings/PropertyImp.h"

#include <QString>
#include <cstdint>

namespace lumivox {

// The authoring program's own settings of a menu project: where and how
// the export writes the disc folder. Owner-held, like TMenuConfig.
class TMainConfig : public TObjectProperty {
    LV_CLASS(TMainConfig, TObjectProperty)
public:
    TMainConfig();

    void SetDefaults();

    // Index of a language choice; stored, not used.
    std::int32_t Language = 0;
    // Export target; the export page stores it with a trailing "/".
    QString DestinationFolder;
    bool CopyPlayer = false;
    bool StartAfterExport = false;

protected:
    bool ReadData(IVQFStream *stream, TPropertyHeader &header) override;
    bool WriteData(IVQFStream *stream, TPropertyHeader &header) override;
};

} // namespace lumivox
