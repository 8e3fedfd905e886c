/*
 * Installs an update service whose found updates start nothing: both hooks answer true and do no
 * work of their own. updateUnits lists the base unit first, because that unit creates the settings
 * object this service hands to each TLumivoxAutoUpdate.
 */
#include "ui/web/LumivoxRegistrationUpdate.h"

#include "ui/web/AutoUpdateProperties.h"

namespace lumivox {

bool TLumivoxAutoUpdate::AfterUpdateFound()
{
    return true;
}

bool TLumivoxAutoUpdate::ShouldRunAfterFound()
{
    return true;
}

std::unique_ptr<TAutoUpdate> TLumivoxRegistrationUpdate::CreateAutoUpdate()
{
    return std::make_unique<TLumivoxAutoUpdate>(GetSettings());
}

namespace {

void initLumivoxRegistrationUpdate()
{
    SetRegistrationUpdate(Ref<IRegistrationUpdate>(make<TLumivoxRegistrationUpdate>()));
}

void finalizeLumivoxRegistrationUpdate()
{
    // The empty reference takes the service away, so users of GetRegistrationUpdate test it before
    // calling.
    SetRegistrationUpdate({});
}

} // namespace

const UnitEntry &LumivoxRegistrationUpdateUnit()
{
    static const UnitEntry entry{"LumivoxRegistrationUpdate", &initLumivoxRegistrationUpdate,
                                 &finalizeLumivoxRegistrationUpdate};
    return entry;
}

std::span<const UnitEntry> updateUnits()
{
    static const UnitEntry units[] = {VelmorinRegistrationUpdateUnit(), LumivoxRegistrationUpdateUnit()};
    return units;
}

} // namespace lumivox
