/*
 * Answers a menu plug-in's image indexes by passing its metaclass to one shared glyph provider.
 */
#include "core/object/MenuItemPlugin.h"

#include "core/base/CoreStrings.h"

namespace lumivox {

namespace {
// Not owned: whoever installs the provider keeps it alive until it is replaced or reset to null.
PluginGlyphProvider *glyphProvider = nullptr;
}

void setPluginGlyphProvider(PluginGlyphProvider *provider) { glyphProvider = provider; }
PluginGlyphProvider *pluginGlyphProvider() { return glyphProvider; }

QString TMenuItemPlugin::Copyright()
{
    return CoreStrings::PluginCopyright;
}

int TMenuItemPlugin::ObjectSmallImageIndex()
{
    return glyphProvider ? glyphProvider->imageIndex(menuItemClass(), true) : -1;
}

int TMenuItemPlugin::ObjectImageIndex()
{
    return glyphProvider ? glyphProvider->imageIndex(menuItemClass(), false) : -1;
}

} // namespace lumivox
