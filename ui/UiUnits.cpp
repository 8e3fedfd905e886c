/*
 * Gathers the toolkit's units in one table.
 */
#include "ui/UiUnits.h"

#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/shell/ImWorkingImp.h"
#include "ui/dialogs/LanguagePropertyEditorFrame.h"
#include "ui/controls/TranslateableShortcuts.h"
#include "ui/dialogs/TempPropertyEditorFrame.h"

namespace lumivox {

std::span<const UnitEntry> uiUnits()
{
    // Static, because the returned span only points at the array, which is filled on the first
    // call. The last entry has no start function, only FreeWorkProgress for the end.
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
