/*
 * Ties the icon set to the life of its unit: initialisation registers the resource root,
 * finalisation withdraws the same root for the same module, and LoadMenuIcons fills the image list
 * in between.
 */
#include "menu/MenuIcons.h"

#include "core/object/ModuleResources.h"
#include "ui/images/ImageListLoader.h"

namespace lumivox {

void LoadMenuIcons()
{
    LoadImageListFromResource(QStringLiteral("MenuIconsImageList"), QStringLiteral("MenuIcons"), 0);
}

namespace {

void initMenuIcons()
{
    RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(MenuIconsResourceRoot));
}

void finalizeMenuIcons()
{
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(MenuIconsResourceRoot));
}

const UnitEntry unit{"MenuIcons", &initMenuIcons, &finalizeMenuIcons};

} // namespace

const UnitEntry &MenuIconsUnit()
{
    return unit;
}

} // namespace lumivox
