#pragma once

#include "core/language/LanguageAccessInt.h"
#include "core/object/InterfaceImp.h"

namespace lumivox {

// The language service over the localization kit (platform/Localizer).
class TLanguageAccess : public Implements<TInterfaceImp, ILanguageAccess> {
    LV_CLASS(TLanguageAccess, TInterfaceImp)
public:
    // Both folders get a trailing "/" (empty stays empty); the module
    // language folder is created with its missing parents.
    TLanguageAccess(const QString &languageFolder, const QString &moduleLanguageFolder);

    LocaleIdent GetCurrentLocale() override;
    bool TranslateModule(std::uintptr_t module) override;
    void GetLocalizedFileName(const QString &fileName, bool inLangFolder, bool langBeforeExt,
                              QString &result) override;
    void FindLocalizedFileName(const QString &fileName, bool inLangFolder, bool langBeforeExt,
                               QString &result) override;
    bool HasLanguageChoice() override;
    void SwitchLanguage(LocaleIdent locale) override;
    void GetModuleLanguageFolder(QString &folder) override;

    const QString LanguageFolder;
    const QString ModuleLanguageFolder;
};

// The abbreviation of the kit's current language (DEU; two letters for a neutral locale).
QString CurrentLanguageAbbreviation();

// The process-wide language access (none until the start-up sets it).
Ref<ILanguageAccess> GetLanguageAccess();
void SetLanguageAccess(const Ref<ILanguageAccess> &access);

// How a language switch shows itself; the GUI toolkit installs the busy
// window and its message box here. Without them nothing is shown.
struct TLanguageSwitchFeedback {
    void (*ShowWorking)(const QString &caption) = nullptr;
    void (*HideWorking)() = nullptr;
    void (*ShowMessage)(const QString &text) = nullptr;
};
void SetLanguageSwitchFeedback(const TLanguageSwitchFeedback &feedback);

} // namespace lumivox
