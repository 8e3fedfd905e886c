#include "platform/BrowserEngine.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <mutex>
#include <unistd.h>

namespace lumivox {

namespace {

const char *const SandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";

} // namespace

void PrepareBrowserEngine()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Widgets and the engine share one GL context; must be said before
        // the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // The engine takes its language from the default locale when it
        // starts, and loads its own translated pages for it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (geteuid() == 0 && !qEnvironmentVariableIsSet(SandboxVariable)) {
            qputenv(SandboxVariable, "1");
            qCWarning(lcBrowser, "Running as root: the web engine's sandbox is switched off "
                                 "(%s=1); run the program as a normal user to keep it.",
                      SandboxVariable);
        }
    });
}

bool InstallGermanTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return false;
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [app] {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const QLocale german(QLocale::German, QLocale::Germany);
        installed = true;
        // "qt" pulls in the base texts; the engine's menu texts come apart.
        for (const char *catalogue : {"qt", "qtbase", "qtwebengine"}) {
            auto *translator = new QTranslator(app);
            if (translator->load(german, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
                QCoreApplication::installTranslator(translator);
            } else {
                delete translator;
                installed = false;
                qCWarning(lcBrowser, "No German translations \"%s\" in %s", catalogue, qPrintable(folder));
            }
        }
    });
    return installed;
}

} // namespace lumivox
