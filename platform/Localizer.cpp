/*
 * Finds the program's language files, keeps per-user copies of them and switches the running
 * application between languages. The folder and the program name give the file names, from which
 * the installed languages are read anew on each query; nothing is cached, so a file added later is
 * seen at once. SwitchTo resolves the wanted locale to an installed one, loads its file and only
 * then replaces the two translators the object owns. The folders have to be set first: without a
 * language folder only the source language can be chosen.
 */
#include "platform/Localizer.h"
#include "platform/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumivox::platform {

Localizer &Localizer::instance()
{
    static Localizer localizer;
    return localizer;
}

void Localizer::SetLanguageFolder(const QString &folder)
{
    languageFolder_ = folder;
    // An empty folder stays empty, meaning "none"; a slash added to it would make it the root
    // folder.
    if (!languageFolder_.isEmpty() && !languageFolder_.endsWith(QLatin1Char('/'))) languageFolder_ += QLatin1Char('/');
}

QString Localizer::ProgramName() const
{
    if (!programName_.isEmpty()) return programName_;
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
}

namespace {
QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The language file "<program>.<ABBR>.lng" of id in folder.
QString languageFileIn(const QString &folder, const QString &program, LocaleId id)
{
    return folder + program + QLatin1Char('.') + LocaleAbbreviation(id) + QStringLiteral(".lng");
}

// The languages of the files "<program>.<ABBR>.lng" in folder, in name order.
std::vector<LocaleId> languagesIn(const QString &folder, const QString &program)
{
    std::vector<LocaleId> ids;
    // QDir would take an empty path for the current folder and list files from there.
    if (folder.isEmpty()) return ids;
    const QString prefix = program + QLatin1Char('.');
    const QStringList files =
        QDir(folder).entryList({prefix + QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        // The pattern guarantees the prefix and the four characters of ".lng": with program "app",
        // "app.DEU.lng" loses "app." and then ".lng", which leaves "DEU".
        const QString abbreviation = file.mid(prefix.size()).chopped(4);
        const LocaleId id = LocaleFromAbbreviation(abbreviation);
        // Two-letter names are passed over, so the list holds full identifiers only;
        // InstalledLanguageOf builds on that. Names that differ only in letter case give the same
        // identifier, which is listed once.
        if (id != 0 && abbreviation.size() == 3 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

// Copies source over target unless target is as large and not older.
bool refreshCopy(const QString &source, const QString &target)
{
    const QFileInfo from(source), to(target);
    if (!from.isFile()) return false;
    // False means that nothing was written, be it that the copy is current or that a step failed;
    // CopyModuleLanguageFiles counts only the true answers.
    if (to.isFile() && to.size() == from.size() && to.lastModified() >= from.lastModified()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    // A read that broke off may have returned part of the file, so this is checked before the old
    // copy is touched.
    if (in.error() != QFileDevice::NoError) return false;
    // The copy is the program's own: one that came read-only from its
    // source is removed rather than kept for ever.
    if (!mayReplaceFile(target)) QFile::remove(target);
    return saveFileContents(target, bytes);
}
} // namespace

void Localizer::SetModuleLanguageFolder(const QString &folder)
{
    moduleLanguageFolder_ = withSlash(folder);
}

QString Localizer::ModuleLanguageFile(LocaleId locale) const
{
    if (moduleLanguageFolder_.isEmpty() || locale == 0) return {};
    return moduleLanguageFolder_ + ProgramName() + QLatin1Char('.') + LocaleAbbreviation(locale);
}

int Localizer::CopyModuleLanguageFiles(const QString &languageFolder)
{
    if (moduleLanguageFolder_.isEmpty()) return 0;
    const QString folder = withSlash(languageFolder);
    const QString program = ProgramName();
    int copied = 0;
    // The files come from the folder passed in, not from languageFolder_; only the target depends
    // on the object's own settings.
    for (LocaleId id : languagesIn(folder, program))
        if (refreshCopy(languageFileIn(folder, program, id), ModuleLanguageFile(id))) ++copied;
    return copied;
}

std::vector<LocaleId> Localizer::InstalledLanguages() const
{
    return languagesIn(languageFolder_, ProgramName());
}

LocaleId Localizer::InstalledLanguageOf(LocaleId locale) const
{
    const std::vector<LocaleId> ids = InstalledLanguages();
    // A full identifier is settled here, since the list holds no neutral ones. The second loop
    // serves neutral locales and takes the first match in file name order: with DES and DEU
    // installed, 7 gives 2055.
    for (LocaleId id : ids)
        if (id == locale) return id;
    for (LocaleId id : ids)
        if (SameLanguage(id, locale)) return id;
    return 0;
}

QString Localizer::LanguageFile(LocaleId locale) const
{
    const LocaleId id = InstalledLanguageOf(locale);
    if (id == 0) return {};
    return languageFileIn(languageFolder_, ProgramName(), id);
}

void Localizer::removeTranslators()
{
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    translator_.reset();
    qtTranslator_.reset();
}

bool Localizer::InstallQtTranslations(const QLocale &locale)
{
    // The old translator goes even if the new one fails to load, so that Qt's texts do not stay in
    // the previous language.
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_.reset();
    auto translator = std::make_unique<QTranslator>();
    const bool loaded = translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Without an application object there is nothing to install into: the loaded translator is
    // dropped, yet the answer is still true.
    if (loaded && QCoreApplication::instance()) {
        qtTranslator_ = std::move(translator);
        QCoreApplication::installTranslator(qtTranslator_.get());
    }
    // English needs no file: it is the language of Qt's own texts.
    return loaded || locale.language() == QLocale::English || locale.language() == QLocale::C;
}

Localizer::SwitchError Localizer::SwitchTo(LocaleId locale, QString *fileName)
{
    const LocaleId installed = InstalledLanguageOf(locale);
    const QString file = installed == 0 ? QString() : languageFileIn(languageFolder_, ProgramName(), installed);
    if (fileName) *fileName = file;
    auto translator = std::make_unique<QTranslator>();
    // The per-user copy first (made now when the start had none or dropped
    // it), the language folder's file when the copy cannot be read.
    const QString copy = file.isEmpty() ? QString() : ModuleLanguageFile(installed);
    // Only a missing copy is made here; an existing one is not compared with its source. The
    // result can be ignored because the language folder's file is the fallback.
    if (!copy.isEmpty() && !QFileInfo::exists(copy)) refreshCopy(file, copy);
    if (file.isEmpty()) {
        // The second test compares with neutral 7 and so admits each German locale: 2055 without a
        // file of its own runs on the source texts, while 1033 is refused.
        if (!SameLanguage(locale, SourceLocale) && !SameLanguage(PrimaryLanguage(SourceLocale), locale)) {
            if (fileName) *fileName = languageFileIn(languageFolder_, ProgramName(), locale);
            return SwitchError::NotInstalled;
        }
        // From here on a null translator means "source texts, nothing to install".
        translator.reset();
    } else if (!(QFileInfo(copy).isFile() && translator->load(copy)) && !translator->load(file)) {
        return SwitchError::Unreadable;
    }
    // Every failure has returned by now. Removing the old translators any earlier would leave the
    // program untranslated after a failed switch.
    removeTranslators();
    const QLocale qlocale = QLocaleOf(locale);
    QLocale::setDefault(qlocale);
    // Qt's own texts (standard buttons, dialogs) in the same language.
    InstallQtTranslations(qlocale);
    if (translator) {
        translator_ = std::move(translator);
        // Installed after Qt's translator on purpose: Qt searches the latest one first, so the
        // program's own texts take precedence.
        QCoreApplication::installTranslator(translator_.get());
    } else {
        // No translator of ours changes nothing Qt would announce.
        if (QCoreApplication::instance()) {
            // Sent by hand so that the forms set their texts again. sendEvent delivers before it
            // returns, so the event can live on the stack.
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        }
    }
    // Keeps the locale asked for, not the installed one found for it: after SwitchTo(7) this is 7,
    // even though the file of 1031 was loaded.
    current_ = locale;
    return SwitchError::None;
}

// Clears the folders and the program name too, so they must be set again before another language
// can be chosen.
void Localizer::Reset()
{
    removeTranslators();
    QLocale::setDefault(QLocale::c());
    current_ = SourceLocale;
    languageFolder_.clear();
    moduleLanguageFolder_.clear();
    programName_.clear();
}

} // namespace lumivox::platform
