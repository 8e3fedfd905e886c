#include "ui/UiUnits.h"

#include "ui/DontShowAgainDialog.h"
#include "ui/ImWorkingImp.h"

namespace lumivox {

std::span<const UnitEntry> uiUnits()
{
    static const UnitEntry units[] = {
        DontShowAgainDialogUnit(),
        {"ImWorkingImp", nullptr, &FreeWorkProgress},
    };
    return units;
}

} // namespace lumivox
