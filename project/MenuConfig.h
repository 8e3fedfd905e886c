#pragma once

#include "core/settings/PropertyImp.h"

#include <QString>
#include <cstdint>

namespace lumivox {

class TIniFile;

// The settings of one autorun menu that travel to the disc: window,
// toolbar, pages and the file types links may start. Stored in the project
// file as a property value; read by the menu program from "AutoRun.inf".
// Owner-held: the project creates it with create<> and frees it.
class TMenuConfig : public TObjectProperty {
    LV_CLASS(TMenuConfig, TObjectProperty)
public:
    TMenuConfig();

    // Every field except BaseDir back to the value of a new menu.
    void SetDefaults();

    // Fills the fields from the keys of "AutoRun.inf" (sections "AutoRun"
    // and "Lumivox"); a missing file or key keeps the field's current
    // value (the icon becomes empty). Always true.
    bool LoadFromIni(const QString &iniFileName);
    bool LoadFromIni(const TIniFile &ini);

    QString Title;
    QString Icon;
    bool ShowBorder = true;
    // Kept and stored; nothing depends on it.
    bool ShowCloseButton = true;
    bool CanResize = true;
    bool FullScreen = false;
    std::int32_t Width = 640;
    std::int32_t Height = 480;
    // Toolbar look, 1 to 4.
    std::int32_t Style = 3;
    bool ShowToolBar = true;
    bool LargeToolBar = false;
    // Kept in memory only: neither the project file nor "AutoRun.inf"
    // written by the export carries it.
    bool ExitMessage = true;
    bool ShowForward = true;
    bool ShowBackward = true;
    bool ShowHomePage = true;
    bool ShowAbout = true;
    bool ShowExit = true;
    bool ShowPrint = true;
    bool ShowOptions = true;
    bool ShowBrowserContextMenu = true;
    bool ShowBrowserStatusBar = true;
    // First page, relative to BaseDir.
    QString StartPage;
    QString InfoPage;
    // Folder of the pages, relative to the folder of "AutoRun.inf"; empty
    // means that folder.
    QString BaseDir;
    // Slide-show project files may be started from the menu.
    bool StartNorvikas = true;
    // Extensions separated by ";" that links may open.
    QString StartableTypes;

protected:
    bool ReadData(IVQFStream *stream, TPropertyHeader &header) override;
    bool WriteData(IVQFStream *stream, TPropertyHeader &header) override;
};

} // namespace lumivox
