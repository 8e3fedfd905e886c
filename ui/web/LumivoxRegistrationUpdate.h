#pragma once

#include "core/object/Units.h"
#include "ui/web/VelmorinRegistrationUpdate.h"

#include <span>

namespace lumivox {

// Lumivox's auto-update: a found update is announced (the main window
// shows its Update button) and nothing more.
class TLumivoxAutoUpdate : public TAutoUpdate {
    LV_CLASS(TLumivoxAutoUpdate, TAutoUpdate)
public:
    using TAutoUpdate::TAutoUpdate;
    bool AfterUpdateFound() override;
    bool ShouldRunAfterFound() override;
};

class TLumivoxRegistrationUpdate : public TVelmorinRegistrationUpdate {
    LV_CLASS(TLumivoxRegistrationUpdate, TVelmorinRegistrationUpdate)
public:
    std::unique_ptr<TAutoUpdate> CreateAutoUpdate() override;
};

// The unit "LumivoxRegistrationUpdate": makes a TLumivoxRegistrationUpdate
// the program-wide update service.
const UnitEntry &LumivoxRegistrationUpdateUnit();

// The units of the update check in link order (the authoring program
// lists them after the GUI toolkit's).
std::span<const UnitEntry> updateUnits();

} // namespace lumivox
