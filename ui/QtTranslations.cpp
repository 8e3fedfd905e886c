/*
 * Loads Qt's own texts for a locale and installs them in the application, replacing the set that
 * an earlier call installed.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumivox {

bool InstallQtTranslations(const QLocale &locale)
{
    // Owned by the application object, so it goes with it.
    static QTranslator *installed = nullptr;
    if (!QCoreApplication::instance()) return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The prefix, the separator and the locale form the file name, such as qtbase_de for German.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Reached only after a successful load, so a failure keeps the earlier translator installed.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace lumivox
