#include "ui/UiUnits.h"

#include "ui/DontShowAgainDialog.h"
#include "ui/ImWorkingImp.h"
#include "ui/TranslateableShortcuts.h"

namespace lumivox {

std::span<const UnitEntry> uiUnits()
{
    static const UnitEntry units[] = {
        TranslateableShortcutsUnit(),
        DontShowAgainDialogUnit(),
        {"ImWorkingImp", nullptr, &FreeWorkProgress},
    };
    return units;
}

} // namespace lumivox
