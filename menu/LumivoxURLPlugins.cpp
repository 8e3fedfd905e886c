#include "menu/LumivoxURLPlugins.h"

#include "menu/CreatorImplement.h"
#include "menu/LumivoxMainApplicationInt.h"
#include "menu/MenuLog.h"
#include "menu/MenuStrings.h"

#include "core/base/FileNameCase.h"
#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "platform/ProgramStart.h"
#include "project/LumivoxTools.h"
#include "programshell/SystemError.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/dialogs/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <functional>

namespace lumivox {

namespace {

// The menu window, through the raising lookup: the handlers work only
// while the window is registered.
Ref<ILumivoxMainApplication> mainApplication()
{
    const Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    if (!factory) raiseInterfaceNotCreated(ILumivoxMainApplication::iid);
    Ref<ILumivoxMainApplication> app;
    factory->GetAs(ILumivoxMainApplication::iid, app.put());
    return app;
}

TMenuConfig *menuConfig()
{
    TMenuProject *project = mainApplication()->GetMenuProject();
    return project ? project->MenuConfig() : nullptr;
}

Ref<IStringList> listWith(Ref<IStringList> list, const QString &extension)
{
    list->Add(extension);
    return list;
}

// The folder of the pages: the menu window makes it the current folder.
QString baseFolder()
{
    return IncludeTrailingPathDelimiterEx(QDir::currentPath());
}

QString playerProgram(const QString &base)
{
    const QString player = ResolveFileNameCase(base, QStringLiteral("Player/Player"));
    const QFileInfo info(player);
    if (info.isFile() && info.isExecutable()) return player;
    return ResolveFileNameCase(base, QStringLiteral("Player/Player.exe"));
}

// The browser's engine waits inside its navigation callback for the
// handlers' answer, and a start (a document's handler above all) may take a
// while: every start runs afterwards from the event loop, as the window's
// commands do. A failure is reported then.
void queueStart(std::function<void()> start)
{
    QObject *loop = QCoreApplication::instance();
    if (!loop) {
        start();
        return;
    }
    QMetaObject::invokeMethod(loop, std::move(start), Qt::QueuedConnection);
}



} // namespace

QStringList SplitStartableTypes(const QString &types)
{
    // The rest is walked by position, not copied once per entry.
    const auto trimmed = [](QStringView v) {
        while (!v.isEmpty() && v.back().unicode() <= 32) v.chop(1);
        while (!v.isEmpty() && v.front().unicode() <= 32) v = v.mid(1);
        return v;
    };
    QStringList out;
    const QString all = TrimBoth(types);
    QStringView rest(all);
    while (!trimmed(rest).isEmpty()) {
        const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
        if (semicolon < 0) {
            out << trimmed(rest).toString();
            break;
        }
        out << trimmed(rest.left(semicolon)).toString();
        rest = rest.mid(semicolon + 1);
    }
    return out;
}

// --- TNVSURLPlugin ---

Ref<IStringList> TNVSURLPlugin::GetExtensions()
{
    return listWith(TFileFormatURLPlugin::GetExtensions(), QStringLiteral("nvs"));
}

bool TNVSURLPlugin::HandleMatch(const QRegularExpressionMatch &match)
{
    const TMenuConfig *config = menuConfig();
    if (!config || !config->StartNorvikas) return false;
    return TFileFormatURLPlugin::HandleMatch(match);
}

void TNVSURLPlugin::OpenFile(const QString &path, const QString &)
{
    // The show exists; a failure concerns the player, which is named. The
    // player is looked for in the folder that is current now.
    queueStart([path, base = baseFolder()] {
        const QString player = playerProgram(base);
        const QStringList arguments{ResolveLinkedFileName(path), QStringLiteral("-s")};
        if (const int rc = StartProgram(player, arguments); rc != 0) ShowSystemError(player, rc);
    });
}

// --- TLumivoxURLPlugin ---

Ref<IStringList> TLumivoxURLPlugin::GetExtensions()
{
    Ref<IStringList> list = TFileFormatURLPlugin::GetExtensions();
    if (const TMenuConfig *config = menuConfig())
        for (const QString &type : SplitStartableTypes(config->StartableTypes)) list->Add(type);
    return list;
}

namespace {

// The desktop's handler answered rc for file. A file that is there but that
// nothing opens (or whose handler is missing itself) is said as such, not
// as a missing file.
void reportDocumentOpen(const QString &file, int rc)
{
    if (rc == 0) return;
    qCWarning(lcMenu).noquote() << "document not opened:" << file << "error" << rc;
    if (rc == ENOEXEC || (rc == ENOENT && QFileInfo(file).isFile()))
        ShowMessageBox(QString::fromUtf8(MenuStrings::NoProgramForDocument).arg(file), {}, MB_ICONERROR);
    else
        ShowSystemError(file, rc);
}

} // namespace

void TLumivoxURLPlugin::OpenFile(const QString &path, const QString &)
{
    queueStart([path] {
        const QString file = ResolveLinkedFileName(path);
        // The handler may answer long after (a loaded machine, a desktop
        // that asks around first): its answer is reported whenever it comes.
        OpenDocumentThen(file, QCoreApplication::instance(), [file](int rc) { reportDocumentOpen(file, rc); });
    });
}

// --- TExecuteURLPlugin ---

Ref<IStringList> TExecuteURLPlugin::GetExtensions()
{
    return listWith(TFileFormatURLPlugin::GetExtensions(), QStringLiteral("exe"));
}

void TExecuteURLPlugin::OpenFile(const QString &path, const QString &params)
{
    queueStart([path, params] {
        const QString program = ResolveLinkedFileName(path);
        if (const int rc = StartProgram(program, QProcess::splitCommand(params)); rc != 0)
            ShowSystemError(program, rc);
    });
}

// --- TCommandPlugin ---

QString TCommandPlugin::GetExpression()
{
    // Only a link whose scheme is "command": the word anywhere else in a
    // link (a query or fragment of a web address) is no command.
    return QStringLiteral("(?i)^command:(\\w+)");
}

bool TCommandPlugin::HandleMatch(const QRegularExpressionMatch &match)
{
    const QString command = match.captured(1).toUpper();
    const Ref<ILumivoxMainApplication> app = mainApplication();
    if (command == QLatin1String("BACK"))
        app->GoBack();
    else if (command == QLatin1String("NEXT"))
        app->GoForward();
    else if (command == QLatin1String("INFO"))
        app->ShowInfoPage();
    else if (command == QLatin1String("HOME"))
        app->GoHome();
    else if (command == QLatin1String("OPTIONS"))
        app->ShowOptions();
    else if (command == QLatin1String("PRINT"))
        app->PrintPage();
    else if (command == QLatin1String("CLOSE"))
        app->CloseMenu();
    else
        return false;
    return true;
}

// --- registration ---

void RegisterLumivoxURLPlugins()
{
    const Ref<IPluginInterfaceFactory> plugins = GetPluginInterfaceFactory();
    if (!plugins) return;
    const MetaClass *classes[] = {&TNVSURLPlugin::staticClass(), &TLumivoxURLPlugin::staticClass(),
                                  &TCommandPlugin::staticClass(), &TExecuteURLPlugin::staticClass()};
    for (const MetaClass *cls : classes)
        plugins->RegisterCreator(IURLPlugin::iid, make<TCreatorImplement>(*cls), nullptr, thisModuleHandle());
}

Ref<IURLPlugin> OfferURLToPlugins(const QString &url)
{
    const Ref<IPluginInterfaceFactory> plugins = GetPluginInterfaceFactory();
    if (!plugins) return {};
    const Ref<IInterfaceList> handlers = plugins->GetCreatedInstances(IURLPlugin::iid);
    for (int i = 0; i < handlers->Count(); ++i) {
        const Ref<IURLPlugin> handler = query<IURLPlugin>(handlers->Get(i));
        if (handler && handler->HandleURL(url)) return handler;
    }
    return {};
}

} // namespace lumivox
