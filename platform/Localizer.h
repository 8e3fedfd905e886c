#pragma once

#include "platform/LocaleIds.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QTranslator;

namespace lumivox::platform {

// The localization kit: the program's texts are German source strings in
// Qt's translation system; a language is installed when its compiled
// translation "<program>.<ABBR>.lng" lies in the language folder. Switching
// replaces the installed translators, which sends QEvent::LanguageChange to
// every widget; forms set their texts again there. GUI thread only.
class Localizer {
public:
    // Why a switch failed.
    enum class SwitchError { None, NotInstalled, Unreadable };

    static Localizer &instance();

    // The locale of the program's own texts (German).
    static constexpr LocaleId SourceLocale = 1031;

    LocaleId CurrentLocale() const { return current_; }

    // The folder of the compiled translations, with a trailing "/".
    void SetLanguageFolder(const QString &folder);
    QString LanguageFolder() const { return languageFolder_; }
    // The per-user folder of compiled language files (kept for the caller).
    void SetModuleLanguageFolder(const QString &folder) { moduleLanguageFolder_ = folder; }
    QString ModuleLanguageFolder() const { return moduleLanguageFolder_; }
    // The program name of the language files; by default the running program's file name.
    void SetProgramName(const QString &name) { programName_ = name; }
    QString ProgramName() const;

    // The installed languages, in the order of their file names.
    std::vector<LocaleId> InstalledLanguages() const;
    // The installed language of locale (the same language, see SameLanguage); 0 when none.
    LocaleId InstalledLanguageOf(LocaleId locale) const;
    // The file of an installed language; empty when there is none.
    QString LanguageFile(LocaleId locale) const;

    // Translates the program to locale. The source language needs no file.
    // On failure nothing changes and fileName names the file concerned.
    SwitchError SwitchTo(LocaleId locale, QString *fileName = nullptr);
    // Qt retranslates every widget on a switch: nothing to do per module.
    bool TranslateModule(std::uintptr_t) { return true; }

    // Back to the source language, no folders (tests, program end).
    void Reset();

private:
    Localizer() = default;
    void removeTranslators();

    LocaleId current_ = SourceLocale;
    QString languageFolder_;
    QString moduleLanguageFolder_;
    QString programName_;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> qtTranslator_;
};

} // namespace lumivox::platform
