#include "project/AutoRunInf.h"
#include "project/ProjectLog.h"
#include "core/base/Guarded.h"

#include "project/MenuConfig.h"

#include "platform/IniFile.h"

#include <QFileInfo>

namespace lumivox {

bool WriteAutoRunInf(TMenuConfig *config, const QString &iniFileName, const QString &openCommand)
{
    if (!config) return false;
    try {
        // The file is read first and written back whole: sections and keys
        // written by hand or by an earlier export stay.
        TIniFile ini(iniFileName);
        if (ini.ReadFailed()) return false;

        const QString autoRun = QString::fromUtf8(AutoRunInf::AutoRunSection);
        ini.WriteString(autoRun, QString::fromUtf8(AutoRunInf::OpenKey), openCommand);
        ini.WriteString(autoRun, QString::fromUtf8(AutoRunInf::IconKey),
                        config->Icon.isEmpty() ? QString() : QFileInfo(config->Icon).fileName());

        // Text values with line breaks are written with blanks instead
        // (TIniFile::WriteString): a raw break would add keys or sections.
        const QString section = QString::fromUtf8(AutoRunInf::ProductSection);
        const auto text = [&](const char *key, const QString &value) {
            ini.WriteString(section, QString::fromUtf8(key), value);
        };
        const auto flag = [&](const char *key, bool value) { ini.WriteBool(section, QString::fromUtf8(key), value); };
        const auto number = [&](const char *key, std::int32_t value) {
            ini.WriteInteger(section, QString::fromUtf8(key), value);
        };
        // ShowCloseButton and ExitMessage are not written: the menu program
        // reads them with their defaults unless the file is edited by hand.
        text("Title", config->Title);
        flag("ShowBorder", config->ShowBorder);
        flag("FullScreen", config->FullScreen);
        number("Width", config->Width);
        number("Height", config->Height);
        number("Style", config->Style);
        flag("CanResize", config->CanResize);
        flag("ShowToolBar", config->ShowToolBar);
        flag("LargeToolBar", config->LargeToolBar);
        flag("ShowForward", config->ShowForward);
        flag("ShowBackward", config->ShowBackward);
        flag("ShowHomePage", config->ShowHomePage);
        flag("ShowAbout", config->ShowAbout);
        flag("ShowPrint", config->ShowPrint);
        flag("ShowExit", config->ShowExit);
        flag("ShowOptions", config->ShowOptions);
        text("StartPage", config->StartPage);
        text("InfoPage", config->InfoPage);
        flag("ShowBrowserContextMenu", config->ShowBrowserContextMenu);
        flag("ShowBrowserStatusBar", config->ShowBrowserStatusBar);
        flag("StartNorvikas", config->StartNorvikas);
        text("BaseDir", config->BaseDir);
        text("StartableTypes", config->StartableTypes);
        return ini.UpdateFile();
    } catch (...) {
        logFailure(lcProject(), "WriteAutoRunInf");
        return false;
    }
}

} // namespace lumivox
