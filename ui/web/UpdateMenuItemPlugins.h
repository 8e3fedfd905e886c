#pragma once

#include "core/object/MenuItemPlugin.h"

namespace lumivox {

// "Produkt aktualisieren": the on-demand check of the update service.
class TVelmorinUpdateOnlineMenuItemPlugin : public TMenuItemPlugin {
    LV_CLASS(TVelmorinUpdateOnlineMenuItemPlugin, TMenuItemPlugin)
public:
    static QString Caption();
    static QString Description();
    static QString GlyphSmallResourceName() { return QStringLiteral("UpdateIcon"); }
    static QString AnchorItemName() { return QStringLiteral("HelpUpdateAnchor"); }
    bool Execute() override;
};

// "Zusätzliche Plug-ins ...": the maker's page of plug-ins for the program.
class TBuyPluginsMenuItemPlugin : public TMenuItemPlugin {
    LV_CLASS(TBuyPluginsMenuItemPlugin, TMenuItemPlugin)
public:
    static QString Caption();
    static QString Description();
    static QString AnchorItemName() { return QStringLiteral("HelpUpdateAnchor"); }
    bool Execute() override;
    // The page with the query app, version and lang.
    static QString PluginsPageURL();
};

} // namespace lumivox
