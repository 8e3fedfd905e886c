#include "ui/UiUnits.h"

#include "ui/DontShowAgainDialog.h"
#include "ui/ImWorkingImp.h"
#include "ui/LanguagePropertyEditorFrame.h"
#include "ui/TranslateableShortcuts.h"
#include "ui/TempPropertyEditorFrame.h"

namespace lumivox {

std::span<const UnitEntry> uiUnits()
{
    static const UnitEntry units[] = {
        TranslateableShortcutsUnit(),
        DontShowAgainDialogUnit(),
        TempPropertyEditorFrameUnit(),
        LanguagePropertyEditorFrameUnit(),
        {"ImWorkingImp", nullptr, &FreeWorkProgress},
    };
    return units;
}

} // namespace lumivox
