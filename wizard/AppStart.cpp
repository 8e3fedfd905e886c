/*
 * Carries out the program's start sequence and stores its settings. Run fills in the missing
 * services, loads the settings, settles the language, shows the logo, loads plug-ins, runs the
 * after-initialization list and then loads the settings again. SetupLanguage has to precede
 * ApplyLanguage, as it gives the localizer its folders and settles the language that ApplyLanguage
 * switches to. StartApplication runs one such object with the given switches, while
 * SaveStartSettings makes another, without running it, for its key and format values.
 */
#include "wizard/AppStart.h"
#include "wizard/WizardLog.h"

#include "core/base/FileTools.h"
#include "core/base/Guarded.h"
#include "core/base/ParameterParser.h"
#include "core/base/SystemTools.h"
#include "core/language/LanguageAccess.h"
#include "core/language/LanguageFiles.h"
#include "core/language/LanguageProperties.h"
#include "core/language/SimpleTranslation.h"
#include "platform/LocaleIds.h"
#include "platform/Localizer.h"
#include "ui/dialogs/StartLanguageSelectionForm.h"
#include "core/object/AfterInitialization.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/plugins/ExternalPluginProperties.h"
#include "core/plugins/PluginPackage.h"
#include "core/services/DirManagerInt.h"
#include "core/settings/ProgramProperties.h"
#include "platform/Registry.h"
#include "wizard/LogoForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>
#include <random>
#include <vector>

namespace lumivox {

namespace {

constexpr int LogoDuration = 5000;

} // namespace

// AppInfo and ProgramProperties stay empty here; Run fills them only where a caller has not set
// them already.
TAppStart::TAppStart() : PluginManager(ExternalPluginManager()), CommandLine(&Parameters()) {}

void TAppStart::GetPluginFolder(QString &folder)
{
    GetProgramFolder(folder);
    folder += QStringLiteral("Plugins/");
}

void TAppStart::GetProgramFolder(QString &folder)
{
    folder = IncludeTrailingPathDelimiterEx(QFileInfo(GetProgramFileName()).absolutePath());
}

void TAppStart::GetLanguageFolder(QString &folder)
{
    // The translations are data: they lie in the data folder, which is the
    // program's folder in the build tree.
    QString home;
    // Without a directory manager, or with an empty "HomeDir", the program's folder takes over in
    // the next step.
    if (const Ref<IDirManager> dirs = TryGetDirManager()) home = dirs->Dir(QStringLiteral("HomeDir"));
    if (home.isEmpty()) GetProgramFolder(home);
    folder = IncludeTrailingPathDelimiterEx(home) + QStringLiteral("Lang/");
}

void TAppStart::ShowLogo()
{
    ShowLogoForm(&TLogoForm::Create, false, LogoDuration, nullptr, nullptr, nullptr, true);
}

QString TAppStart::SettingsKey()
{
    // Without AppInfo the key is the bare "ProgProperties", so AppInfo has to be set before
    // settings are loaded or saved.
    return (AppInfo ? AppInfo->GetRegistryKey() : QString()) + QStringLiteral("ProgProperties");
}

std::int32_t TAppStart::FirstInstalledLanguage()
{
    QString folder;
    GetLanguageFolder(folder);
    // Sorted by name, so "first" means first in file name order, whatever order the file system
    // reports.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.*lng")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // "LumivoxWizard.DEU.lng": the name without its last extension, and
        // that name's extension.
        const QString name = file.left(file.lastIndexOf(QLatin1Char('.')));
        // "LumivoxWizard.DEU" yields "DEU". A file such as "Plain.xlng" has no dot left in "Plain"
        // and is skipped, as is an abbreviation that gives no locale.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) continue;
        if (const platform::LocaleId id = platform::LocaleFromAbbreviation(name.mid(dot + 1)))
            return std::int32_t(id);
    }
    return 0;
}

void TAppStart::LoadSettings()
{
    TLanguageProperties *language = GetLanguageProperties();
    std::int32_t preset = 0;
    const Ref<ILanguageInfo> info = LanguageInfoAssigned() ? GetLanguageInfo() : Ref<ILanguageInfo>();
    if (info) {
        preset = info->GetPresetLanguage();
        // A preset of -1 asks for the first installed language in place of a fixed one.
        if (preset == -1) preset = FirstInstalledLanguage();
        // Set before the registry is read, so that it can serve as the starting value.
        if (preset > 0 && language) language->Language = preset;
    }
    if (ProgramProperties) {
        // The machine's values come first so that the user's, read next into the same list,
        // replace them.
        ProgramProperties->LoadFromRegistry(SettingsKey(), GetSettingsFormatId(), HKEY_LOCAL_MACHINE,
                                            GetSettingsFormatVersion());
        ProgramProperties->LoadFromRegistry(SettingsKey(), GetSettingsFormatId(), HKEY_CURRENT_USER,
                                            GetSettingsFormatVersion());
    }
    // A preset overrides the stored choice.
    if (info && info->GetPresetLanguage() != 0 && language) language->Language = preset;
}

void TAppStart::LoadExternalPlugins()
{
    QString folder;
    GetPluginFolder(folder);
    LoadPluginsFromFolders({folder});
}

void TAppStart::SaveSettings(TPropertiesList *list)
{
    // Before Run has set ProgramProperties a null list has no fallback, and nothing is written.
    if (!list) list = ProgramProperties;
    if (!list) return;
    if (!list->SaveToRegistry(SettingsKey(), GetSettingsFormatId(), HKEY_CURRENT_USER, GetSettingsFormatVersion()))
        qCWarning(lcStart) << "the settings could not be written to" << SettingsKey();
}

void TAppStart::SetupLanguage()
{
    const Ref<ILanguageInfo> info = LanguageInfoAssigned() ? GetLanguageInfo() : Ref<ILanguageInfo>();
    // Without language information the per-user folder is the application data folder itself.
    const QString perUserFolder =
        IncludeTrailingPathDelimiterEx(GetAppDataPath()) + (info ? info->GetLanguageDLLFolder() : QString());
    QString languageFolder, programFolder, pluginFolder;
    GetLanguageFolder(languageFolder);
    GetProgramFolder(programFolder);
    GetPluginFolder(pluginFolder);

    const Ref<TLanguageAccess> access = make<TLanguageAccess>(languageFolder, perUserFolder);
    // Registered before the localizer steps, which use the folder this object works out.
    SetLanguageAccess(Ref<ILanguageAccess>(static_cast<ILanguageAccess *>(access.get())));
    platform::Localizer &kit = platform::Localizer::instance();
    // The kit's module-language folder; its failure is ignored.
    guardedStep(lcStart(), "handing the module-language folder to the localizer",
                [&] { kit.SetModuleLanguageFolder(access->ModuleLanguageFolder); });
    const QString stampsKey = (AppInfo ? AppInfo->GetRegistryKey() : QString()) + QStringLiteral("LangDLL");
    // The lambda's true is reached only when every step returns normally. A failure rules out the
    // dialog below, but a language named by the switch is still taken.
    LanguageSetupFailed = !guarded(lcStart(), "synchronising the language files", [&] {
        // The per-user copies of the language files, which the kit reads:
        // made where missing or older, then dropped again by the sync where
        // the program changed since they were stamped (the kit copies anew
        // when it switches).
        kit.CopyModuleLanguageFiles(languageFolder);
        // Both passes work on the same per-user copies and share one stamps key, first for the
        // program's folder and then for the plug-ins.
        SyncLanguageFiles(access->ModuleLanguageFolder, programFolder, stampsKey);
        SyncLanguageFiles(access->ModuleLanguageFolder, pluginFolder, stampsKey);
        kit.SetLanguageFolder(languageFolder);
        return true;
    });

    TLanguageProperties *language = GetLanguageProperties();
    // Where the language may not be changed, both the dialog and the switch are ignored and the
    // loaded value stands.
    if (language && info && info->CanChangeLanguage()) {
        // Upper case makes the comparison with "DIALOG" and the lookup of abbreviations
        // independent of how the user typed them.
        const QString value = CommandLine->GetSwitchValue(GetLanguageSwitch()).toUpper();
        const bool dialogAsked = value == QLatin1String("DIALOG");
        // The dialog opens either because the stored setting and the product both want it, or
        // because the switch asks for it; a failed set-up or LanguageDialogAllowed being off
        // prevents both.
        if (!LanguageSetupFailed && LanguageDialogAllowed &&
            ((language->ShowLanguageDialog && info->ShowMoreLanguages()) || dialogAsked)) {
            // A dialog asked for by the switch starts with its show-at-start choice off, whatever
            // is stored.
            bool showAtStart = dialogAsked ? false : language->ShowLanguageDialog;
            // A language named on the command line ("-lENU") is the one the
            // dialog offers first and speaks.
            std::int32_t offered = language->Language;
            // With "-lDEU" the dialog offers German even if English is stored; an unknown
            // abbreviation gives 0 and leaves the stored language on offer.
            if (!dialogAsked && CommandLine->HasSwitch(GetLanguageSwitch()))
                if (const auto id = std::int32_t(platform::LocaleFromAbbreviation(value))) offered = id;
            std::int32_t chosen = offered;
            TLanguageSet extra;
            extra.set(0);
            TStartLanguageSelectionForm::ShowStartLanguageSelection(offered, info->GetLanguageDownloadURL(), chosen,
                                                                    showAtStart, extra);
            language->Language = chosen;
            language->ShowLanguageDialog = showAtStart;
            // Saved at once because Run loads the settings a second time, which would otherwise
            // bring back the earlier language from the registry.
            SaveSettings(nullptr);
        } else if (CommandLine->HasSwitch(GetLanguageSwitch())) {
            // Reached when no dialog is shown. A known language is stored only if it differs from
            // the current one, so repeating the same switch writes nothing.
            const auto id = std::int32_t(platform::LocaleFromAbbreviation(value));
            if (id != 0 && id != language->Language) {
                language->Language = id;
                SaveSettings(nullptr);
            } else if (id == 0) {
                qCWarning(lcStart) << "unknown language on the command line:" << value;
            }
        }
    }
    // Outside the block above, so the plug-in manager learns the language even when it could not
    // be changed.
    if (PluginManager && language) PluginManager->LanguageId = language->Language;
}

void TAppStart::ApplyLanguage()
{
    if (TLanguageProperties *language = GetLanguageProperties()) {
        platform::Localizer &kit = platform::Localizer::instance();
        const auto wanted = platform::LocaleId(language->Language);
        // An error leaves the program in the kit's current language.
        if (wanted != kit.CurrentLocale()) {
            QString file;
            const auto error = kit.SwitchTo(wanted, &file);
            if (error != platform::Localizer::SwitchError::None)
                qCWarning(lcStart) << "the language" << wanted << "could not be switched to:" << file;
        }
    }
    QString name;
    // The base class answers with an empty name, so a simple translation is loaded only if a
    // subclass names a file.
    GetSimpleTranslationFile(name);
    if (!name.isEmpty()) SimpleTranslation().LoadFile(name, false, false);
}

void TAppStart::GetSimpleTranslationFile(QString &name)
{
    name.clear();
}

// Loading and saving both pass this value and the version below, so an override changes the two
// sides together.
std::int32_t TAppStart::GetSettingsFormatId()
{
    return 0;
}

std::int32_t TAppStart::GetSettingsFormatVersion()
{
    return 0;
}

QChar TAppStart::GetLanguageSwitch()
{
    return QLatin1Char('l');
}

bool TAppStart::Run()
{
    if (!AppInfo) AppInfo = GetApplicationInfo();
    if (!ProgramProperties) ProgramProperties = GetProgramProperties();
    // Needs ProgramProperties from the step before; the cast leaves a null pointer if the entry
    // found is of another class.
    if (!PluginSettings && ProgramProperties)
        PluginSettings = dynamic_cast<TExternalPluginProperties *>(
            ProgramProperties->FindByClass(TExternalPluginProperties::staticClass()));
    // Must come before LoadSettings, which takes the preset language from this object.
    if (!LanguageInfoAssigned())
        if (const Ref<ILanguageInfo> info = query<ILanguageInfo>(AppInfo)) SetLanguageInfo(info);

    // Seeds the C library's generator that older code draws from.
    std::srand(QRandomGenerator::system()->generate());
    DisableWindowsGhosting();

    LoadSettings();
    if (SetupLanguageEnabled) {
        SetupLanguage();
        ApplyLanguage();
    }
    if (ShowLogoEnabled) ShowLogo();
    if (LoadPluginsEnabled) LoadExternalPlugins();
    // Runs after the plug-ins are loaded, so callbacks they have added by then are included.
    GetAfterInitialization()->RunList(true);
    // Settings classes registered by the callbacks get their stored values.
    LoadSettings();
    if (LoadPluginsEnabled) {
        // The switch "p": packages to load, split like a command line.
        TParameterParser packages(false);
        packages.Text = CommandLine->GetSwitchValue(QLatin1Char('p'));
        packages.Parse();
        TExternalPluginManager *manager = PluginManager;
        // Without a plug-in manager the loop ends before its first package.
        for (int i = 0; manager && i < packages.Tokens.Count(); ++i) {
            // A package stays loaded until the program ends.
            QString error;
            RegisterPackagePlugins(packages.Tokens.Get(i), manager->Plugins(), error);
            // A package that reports an error is logged and the loop goes on, so the start still
            // succeeds.
            if (!error.isEmpty()) qCWarning(lcStart) << error;
        }
    }
    return true;
}

bool StartApplication(bool loadPlugins, bool setupLanguage, bool showLogo, bool languageDialog)
{
    const Ref<TAppStart> start = make<TAppStart>();
    start->LoadPluginsEnabled = loadPlugins;
    start->SetupLanguageEnabled = setupLanguage;
    start->ShowLogoEnabled = showLogo;
    start->LanguageDialogAllowed = languageDialog;
    const bool result = as<IAppStart>(Ref<IInterface>(static_cast<IAppStart *>(start.get())))->Run();
    // Run fills AppInfo, so the name can be set only afterwards; start still holds the object
    // here.
    if (start->AppInfo)
        QCoreApplication::setApplicationName(start->AppInfo->GetProductName() + QLatin1Char(' ') +
                                             start->AppInfo->GetVersion());
    return result;
}

bool SaveStartSettings()
{
    const Ref<TAppStart> start = make<TAppStart>();
    // Asked for without insisting: if the information or the settings list is absent, the function
    // answers false and writes nothing.
    start->AppInfo = TryGetApplicationInfo();
    TProgramProperties *list = GetProgramProperties();
    return start->AppInfo && list &&
           list->SaveToRegistry(start->SettingsKey(), start->GetSettingsFormatId(), HKEY_CURRENT_USER,
                                start->GetSettingsFormatVersion());
}

} // namespace lumivox
