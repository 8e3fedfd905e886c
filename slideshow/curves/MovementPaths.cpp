/*
 * Enters the movement-path settings into the program settings when the unit starts and names their
 * editor page. The category is set at once and again from a queued callback.
 */
#include "slideshow/curves/MovementPaths.h"

#include "core/object/AfterInitialization.h"
#include "core/settings/ProgramProperties.h"

namespace lumivox {

void TMovementPathProperties::EditorFrameClassNames(QString &names)
{
    // The inherited page names come first; the own page is appended behind the separator.
    TProperties::EditorFrameClassNames(names);
    names += QString::fromLatin1(EditorFrameNameSeparator) + QStringLiteral("TMovementPathPropertyEditorFrame");
}

namespace {
void setMovementPathCategory()
{
    // Runs later than the registration, so the settings are fetched and tested anew.
    if (TProgramProperties *props = GetProgramProperties())
        props->SetCategory(TMovementPathProperties::staticClass(), BasicSettingsCategory());
}

void initMovementPaths()
{
    TProgramProperties *props = GetProgramProperties();
    if (!props) return;
    props->AddClass(&TMovementPathProperties::staticClass(), TMovementPathProperties::staticClass(), true,
                    BasicSettingsCategory());
    GetAfterInitialization()->Add(&setMovementPathCategory);
}
} // namespace

const UnitEntry &MovementPathsUnit()
{
    static const UnitEntry unit{"MovementPaths", &initMovementPaths, nullptr};
    return unit;
}

} // namespace lumivox
