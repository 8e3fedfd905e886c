#pragma once

#include "menu/URLPluginImp.h"

namespace lumivox {

// Slide-show project files (".nvs"), handed to the slide-show player while
// the menu settings allow it (StartNorvikas).
class TNVSURLPlugin : public TFileFormatURLPlugin {
    LV_CLASS(TNVSURLPlugin, TFileFormatURLPlugin)
public:
    Ref<IStringList> GetExtensions() override;
    // False (the browser follows the link) while StartNorvikas is off.
    bool HandleMatch(const QRegularExpressionMatch &match) override;
    // Starts the player "Player/Player" below the base folder, else
    // "Player/Player.exe", with the arguments path and "-s"; params are not
    // used. A failed start shows the path and the system's error text.
    void OpenFile(const QString &path, const QString &params) override;
};

// Files of the menu's startable types (StartableTypes, separated by ";"),
// opened with the desktop's handler.
class TLumivoxURLPlugin : public TFileFormatURLPlugin {
    LV_CLASS(TLumivoxURLPlugin, TFileFormatURLPlugin)
public:
    Ref<IStringList> GetExtensions() override;
    // The desktop's handler takes a file only, so params are not passed on.
    void OpenFile(const QString &path, const QString &params) override;
};

// Programs (".exe"), started without a shell with the link's parameters
// split as a command line.
class TExecuteURLPlugin : public TFileFormatURLPlugin {
    LV_CLASS(TExecuteURLPlugin, TFileFormatURLPlugin)
public:
    Ref<IStringList> GetExtensions() override;
    void OpenFile(const QString &path, const QString &params) override;
};

// "command:" links: back, next, info, home, options, print and close of
// the menu window.
class TCommandPlugin : public TRegExpURLPlugin {
    LV_CLASS(TCommandPlugin, TRegExpURLPlugin)
public:
    QString GetExpression() override;
    // True for the known commands (in any letter case), false otherwise.
    bool HandleMatch(const QRegularExpressionMatch &match) override;
};

// Splits StartableTypes into entries: trimmed, at ";", a trailing ";"
// adding nothing; blank entries are kept (the handlers leave them out).
QStringList SplitStartableTypes(const QString &types);

// Registers a creator for each handler class in the plug-in factory under
// IURLPlugin, in the order TNVSURLPlugin, TLumivoxURLPlugin,
// TCommandPlugin, TExecuteURLPlugin; the factory hands them out in reverse.
void RegisterLumivoxURLPlugins();

// Offers url to a fresh instance of every link handler registered in the
// plug-in factory, in the factory's order, and answers the first handler
// that handled it (the browser must then not follow the link); null when
// none did. Exceptions of the handlers (no menu window registered) pass.
Ref<IURLPlugin> OfferURLToPlugins(const QString &url);

} // namespace lumivox
