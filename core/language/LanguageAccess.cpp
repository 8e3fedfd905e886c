/*
 * Answers questions about the interface language, builds and finds localized file names, and
 * switches the language, all through the process-wide Localizer. Two function-local statics hold
 * the shared state: the language access, empty until it is set, and the callbacks through which a
 * switch shows itself. Localized names use the abbreviation of the locale that the Localizer
 * reports at the time of the call.
 */
#include "core/language/LanguageAccess.h"

#include "core/base/CoreStrings.h"
#include "core/base/FileTools.h"
#include "platform/Localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumivox {

namespace {
// An empty folder stays empty, because a slash alone would turn an unset folder into the file
// system root.
QString withSlash(const QString &folder)
{
    return folder.isEmpty() ? folder : IncludeTrailingPathDelimiterEx(folder);
}

Ref<ILanguageAccess> &languageAccessHolder()
{
    static Ref<ILanguageAccess> holder;
    return holder;
}

TLanguageSwitchFeedback &switchFeedback()
{
    static TLanguageSwitchFeedback feedback;
    return feedback;
}

} // namespace

TLanguageAccess::TLanguageAccess(const QString &languageFolder, const QString &moduleLanguageFolder)
    : LanguageFolder(withSlash(languageFolder)), ModuleLanguageFolder(withSlash(moduleLanguageFolder))
{
    if (!ModuleLanguageFolder.isEmpty()) QDir().mkpath(ModuleLanguageFolder);
}

LocaleIdent TLanguageAccess::GetCurrentLocale()
{
    return platform::Localizer::instance().CurrentLocale();
}

bool TLanguageAccess::TranslateModule(std::uintptr_t module)
{
    try {
        platform::Localizer::instance().TranslateModule(module);
    } catch (...) {
    }
    return true;
}

void TLanguageAccess::GetLocalizedFileName(const QString &fileName, bool inLangFolder, bool langBeforeExt,
                                           QString &result)
{
    const QString abbreviation = CurrentLanguageAbbreviation();
    const QFileInfo info(fileName);
    // suffix() is the part after the last dot, so "a.tar.gz" splits into "a.tar" and ".gz". The
    // dot belongs to ext, so cutting ext's length leaves no dot behind.
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString base = fileName.left(fileName.size() - ext.size());
    if (inLangFolder) {
        const QString name = info.fileName();
        base = LanguageFolder + name.left(name.size() - ext.size());
    }
    // With the abbreviation DEU, "/p/app.txt" becomes "/p/app.txt.DEU", or "/p/app.DEU.txt" with
    // langBeforeExt.
    result = langBeforeExt ? base + QLatin1Char('.') + abbreviation + ext
                           : base + ext + QLatin1Char('.') + abbreviation;
}

void TLanguageAccess::FindLocalizedFileName(const QString &fileName, bool inLangFolder, bool langBeforeExt,
                                            QString &result)
{
    GetLocalizedFileName(fileName, inLangFolder, langBeforeExt, result);
    const QFileInfo info(result);
    if (!info.exists() || info.isDir()) result.clear();
}

bool TLanguageAccess::HasLanguageChoice()
{
    return platform::Localizer::instance().InstalledLanguages().size() > 1;
}

void TLanguageAccess::SwitchLanguage(LocaleIdent locale)
{
    // A copy, so that installing other callbacks during the switch cannot part ShowWorking from
    // its matching HideWorking.
    const TLanguageSwitchFeedback feedback = switchFeedback();
    if (feedback.ShowWorking) feedback.ShowWorking(CoreStrings::Translate(CoreStrings::LanguageSwitching));
    QString file;
    // The starting value matters when SwitchTo throws: error is then never assigned, and the
    // switch is still reported as failed. The file named in the message is whatever SwitchTo had
    // stored by then.
    platform::Localizer::SwitchError error = platform::Localizer::SwitchError::Unreadable;
    try {
        error = platform::Localizer::instance().SwitchTo(locale, &file);
    } catch (...) {
    }
    // Reached after success, failure and a caught exception alike, so the busy display does not
    // stay up behind the message.
    if (feedback.HideWorking) feedback.HideWorking();
    QString message;
    switch (error) {
    case platform::Localizer::SwitchError::None: message = CoreStrings::Translate(CoreStrings::LanguageSwitchRestart); break;
    case platform::Localizer::SwitchError::NotInstalled:
        message = CoreStrings::Translate(CoreStrings::LanguageSwitchFailed) + QStringLiteral(" (") +
                  CoreStrings::Translate(CoreStrings::LanguageNotInstalled).arg(file) + QLatin1Char(')');
        break;
    case platform::Localizer::SwitchError::Unreadable:
        message = CoreStrings::Translate(CoreStrings::LanguageSwitchFailed) + QStringLiteral(" (") +
                  CoreStrings::Translate(CoreStrings::LanguageFileUnreadable).arg(file) + QLatin1Char(')');
        break;
    }
    if (feedback.ShowMessage) feedback.ShowMessage(message);
}

void TLanguageAccess::GetModuleLanguageFolder(QString &folder)
{
    folder = ModuleLanguageFolder;
}

QString CurrentLanguageAbbreviation()
{
    return platform::LocaleAbbreviation(platform::Localizer::instance().CurrentLocale());
}

Ref<ILanguageAccess> GetLanguageAccess()
{
    return languageAccessHolder();
}

// An empty reference removes the service again, which is how FinalizeLanguageAccess uses it.
void SetLanguageAccess(const Ref<ILanguageAccess> &access)
{
    languageAccessHolder() = access;
}

// Replaces all three callbacks together; a default-constructed value turns the feedback off.
void SetLanguageSwitchFeedback(const TLanguageSwitchFeedback &feedback)
{
    switchFeedback() = feedback;
}

} // namespace lumivox
