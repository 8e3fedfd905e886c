#include "platform/Localizer.h"

#include <QCoreApplication>
#include <QDir>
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
    if (!languageFolder_.isEmpty() && !languageFolder_.endsWith(QLatin1Char('/'))) languageFolder_ += QLatin1Char('/');
}

QString Localizer::ProgramName() const
{
    if (!programName_.isEmpty()) return programName_;
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
}

std::vector<LocaleId> Localizer::InstalledLanguages() const
{
    std::vector<LocaleId> ids;
    if (languageFolder_.isEmpty()) return ids;
    const QString prefix = ProgramName() + QLatin1Char('.');
    const QStringList files = QDir(languageFolder_).entryList({prefix + QStringLiteral("*.lng")},
                                                              QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        const QString abbreviation = file.mid(prefix.size()).chopped(4);
        const LocaleId id = LocaleFromAbbreviation(abbreviation);
        if (id != 0 && abbreviation.size() == 3 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

LocaleId Localizer::InstalledLanguageOf(LocaleId locale) const
{
    const std::vector<LocaleId> ids = InstalledLanguages();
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
    return languageFolder_ + ProgramName() + QLatin1Char('.') + LocaleAbbreviation(id) + QStringLiteral(".lng");
}

void Localizer::removeTranslators()
{
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    translator_.reset();
    qtTranslator_.reset();
}

Localizer::SwitchError Localizer::SwitchTo(LocaleId locale, QString *fileName)
{
    const QString file = LanguageFile(locale);
    if (fileName) *fileName = file;
    auto translator = std::make_unique<QTranslator>();
    if (file.isEmpty()) {
        if (!SameLanguage(locale, SourceLocale) && !SameLanguage(PrimaryLanguage(SourceLocale), locale)) {
            if (fileName)
                *fileName = languageFolder_ + ProgramName() + QLatin1Char('.') + LocaleAbbreviation(locale) +
                            QStringLiteral(".lng");
            return SwitchError::NotInstalled;
        }
        translator.reset();
    } else if (!translator->load(file)) {
        return SwitchError::Unreadable;
    }
    removeTranslators();
    const QLocale qlocale = QLocaleOf(locale);
    QLocale::setDefault(qlocale);
    // Qt's own texts (standard buttons, dialogs) in the same language.
    auto qtTranslator = std::make_unique<QTranslator>();
    if (qtTranslator->load(qlocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qtTranslator_ = std::move(qtTranslator);
        QCoreApplication::installTranslator(qtTranslator_.get());
    }
    if (translator) {
        translator_ = std::move(translator);
        QCoreApplication::installTranslator(translator_.get());
    } else {
        // No translator of ours changes nothing Qt would announce.
        if (QCoreApplication::instance()) {
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        }
    }
    current_ = locale;
    return SwitchError::None;
}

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
