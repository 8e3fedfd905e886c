/*
 * Offers a module's glass icons as resources and loads them into the global image store once
 * initialisation is over, using a lookup begun earlier by the unit's start-up function.
 */
#include "ui/images/TavoGlassIcons.h"

#include "ui/images/ImageListLoader.h"
#include "core/object/AfterInitialization.h"
#include "core/object/ModuleResources.h"

namespace lumivox {

namespace {

const QString ListName = QStringLiteral("TavoGlassImageList");
const QString Prefix = QStringLiteral("TavoGlass");

} // namespace

void LoadTavoGlassIcons()
{
    LoadImageListFromResource(ListName, Prefix, 0);
}

namespace {

// The resources are registered first, since the prefetch looks them up; its arguments match those
// of LoadTavoGlassIcons.
void initTavoGlassIcons()
{
    RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
    GetAfterInitialization()->Add(&LoadTavoGlassIcons);
    // The icons' resources are looked up while the program sets itself up.
    PrefetchImageListFromResource(ListName, Prefix, 0);
}

void finalizeTavoGlassIcons()
{
    DropPrefetchedImageLists();
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
}

const UnitEntry unit{"TavoGlassIcons", &initTavoGlassIcons, &finalizeTavoGlassIcons};

} // namespace

const UnitEntry &TavoGlassIconsUnit()
{
    return unit;
}

} // namespace lumivox
