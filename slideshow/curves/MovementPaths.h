#pragma once

#include "core/object/Units.h"
#include "core/settings/Properties.h"

namespace lumivox {

// The program settings of movement paths. They hold no data yet; their
// page "TMovementPathPropertyEditorFrame" is named but not supplied, and
// the options dialog passes over a page name that resolves to no class.
class TMovementPathProperties : public TProperties {
    LV_CLASS(TMovementPathProperties, TProperties)
public:
    TMovementPathProperties() = default;
    void EditorFrameClassNames(QString &names) override;
};

// Adds the settings to the program settings under "Grundeinstellungen" and
// queues the category's re-caption in the language chosen at start-up.
// The entry stays until the program settings go.
const UnitEntry &MovementPathsUnit();

} // namespace lumivox
