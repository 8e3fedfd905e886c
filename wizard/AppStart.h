#pragma once

#include "core/object/InterfaceImp.h"
#include "core/services/ApplicationInfoInt.h"

#include <QChar>
#include <QString>
#include <cstdint>

namespace lumivox {

class TAppStart;
class TExternalPluginManager;
class TExternalPluginProperties;
class TParameterParser;
class TProgramProperties;
class TPropertiesList;

// The start object of the authoring program.
struct IAppStart : IInterface {
    static constexpr Guid iid = "{DA1A3DF7-755A-4B66-A979-1D5807E208D6}"_guid;
    virtual TAppStart *GetAppStart() = 0;
    virtual bool Run() = 0;
};

// Reads the stored settings, sets up the user-interface language, shows
// the logo and runs the after-initialization list, before the main window
// exists. Subclasses change a step by overriding it.
class TAppStart : public Implements<TInterfaceImp, IAppStart> {
    LV_CLASS(TAppStart, TInterfaceImp)
public:
    TAppStart();

    TAppStart *GetAppStart() override { return this; }
    bool Run() override;

    // The program's folder + "Plugins/".
    virtual void GetPluginFolder(QString &folder);
    // The folder of the program file, with a trailing "/".
    virtual void GetProgramFolder(QString &folder);
    // The data folder ("HomeDir") + "Lang/": the compiled translations.
    virtual void GetLanguageFolder(QString &folder);
    // The logo window for 5 seconds, not modal, freeing itself.
    virtual void ShowLogo();
    // The stored program settings: the preset or first installed language,
    // then the machine's values and the user's over them.
    virtual void LoadSettings();
    // Every plug-in module of the plug-in folder.
    virtual void LoadExternalPlugins();
    // Switches the program to the stored language and loads the simple
    // translation file, if one is named.
    virtual void ApplyLanguage();
    // Writes list (null: ProgramProperties) to the user's hive.
    virtual void SaveSettings(TPropertiesList *list);
    // The language access, the language files and the language choice
    // (first-start dialog or the switch "l").
    virtual void SetupLanguage();
    virtual void GetSimpleTranslationFile(QString &name);
    virtual std::int32_t GetSettingsFormatId();
    virtual std::int32_t GetSettingsFormatVersion();
    virtual QChar GetLanguageSwitch();

    // The registry key of the start's settings: the product key followed
    // by "ProgProperties".
    QString SettingsKey();
    // The first installed language of the language folder; 0 when none.
    std::int32_t FirstInstalledLanguage();

    bool LanguageDialogAllowed = true;
    bool SetupLanguageEnabled = true;
    bool LoadPluginsEnabled = true;
    Ref<IApplicationInfo> AppInfo;
    TExternalPluginProperties *PluginSettings = nullptr;
    TProgramProperties *ProgramProperties = nullptr;
    TExternalPluginManager *PluginManager;
    bool ShowLogoEnabled = true;
    // The command line whose switches the start reads; the process's own
    // unless a caller hands in another.
    const TParameterParser *CommandLine;
    // Whether the language set-up failed (no first-start dialog then).
    bool LanguageSetupFailed = false;
};

// Runs a start object with the four switches and then names the
// application after the product and its version. True when the start ran.
bool StartApplication(bool loadPlugins, bool setupLanguage, bool showLogo, bool languageDialog);

// The start's settings written to the user's hive under the start's key
// (what the language step writes), for the program's end.
bool SaveStartSettings();

} // namespace lumivox
