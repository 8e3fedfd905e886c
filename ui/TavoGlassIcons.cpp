/*
 * Registers this module's image resources at start-up and queues the loading of its image list
 * until initialization is over; finalization removes the resources again.
 */
#include "ui/TavoGlassIcons.h"

#include "ui/ImageListLoader.h"
#include "core/object/AfterInitialization.h"
#include "core/object/ModuleResources.h"

namespace lumivox {

void LoadTavoGlassIcons()
{
    LoadImageListFromResource(QStringLiteral("TavoGlassImageList"), QStringLiteral("TavoGlass"), 0);
}

namespace {

void initTavoGlassIcons()
{
    RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
    // Only the function pointer is queued; the resources it reads are registered by the line
    // above.
    GetAfterInitialization()->Add(&LoadTavoGlassIcons);
}

void finalizeTavoGlassIcons()
{
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
}

const UnitEntry unit{"TavoGlassIcons", &initTavoGlassIcons, &finalizeTavoGlassIcons};

} // namespace

const UnitEntry &TavoGlassIconsUnit()
{
    return unit;
}

} // namespace lumivox
