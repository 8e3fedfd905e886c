#pragma once

#include "platform/LocaleIds.h"

#include <QLocale>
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
    // The per-user folder of the language files the program reads: copies
    // of the language folder's files named "<program>.<ABBR>", as a
    // compiled language file of the module "<program>" is named, so that
    // the start can drop those of a changed program (SyncLanguageFiles).
    void SetModuleLanguageFolder(const QString &folder);
    QString ModuleLanguageFolder() const { return moduleLanguageFolder_; }
    // The per-user copy of locale's language file; empty without the folder.
    QString ModuleLanguageFile(LocaleId locale) const;
    // Copies each language file of languageFolder into the per-user folder
    // where the copy is missing, of another size or older than the file.
    // Answers how many files were copied.
    int CopyModuleLanguageFiles(const QString &languageFolder);
    // The program name of the language files; by default the running program's file name.
    void SetProgramName(const QString &name) { programName_ = name; }
    QString ProgramName() const;

    // The installed languages, in the order of their file names.
    std::vector<LocaleId> InstalledLanguages() const;
    // The installed language of locale (the same language, see SameLanguage); 0 when none.
    LocaleId InstalledLanguageOf(LocaleId locale) const;
    // The file of an installed language; empty when there is none.
    QString LanguageFile(LocaleId locale) const;

    // Translates the program to locale, from the per-user copy of its file
    // (made when missing) or else from the language folder. The source
    // language needs no file. On failure nothing changes and fileName names
    // the file concerned.
    SwitchError SwitchTo(LocaleId locale, QString *fileName = nullptr);
    // Qt's own texts (standard buttons, dialogs) in locale's language, from
    // the translations the system installs with Qt; they replace those
    // installed before, also by a switch. False when the language has none
    // (Qt then speaks English).
    bool InstallQtTranslations(const QLocale &locale);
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
