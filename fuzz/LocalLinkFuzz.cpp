// Offers any text as a link of a local page to the menu program's four
// link handlers (slide shows, startable documents, commands, programs), as
// the browser does before it follows a link. Programs and documents are not
// started: the start hook records them. Each handler must answer without a
// crash or a hang, and anything it would start must be a local file named
// by the link, never a web address.
//
//   LocalLinkFuzz corpus/ fuzz/corpus/local_link
#include "menu/LumivoxMainApplicationInt.h"
#include "menu/LumivoxURLPlugins.h"
#include "menu/MenuUnits.h"

#include "core/base/Exception.h"
#include "core/object/InterfaceFactoryInt.h"
#include "platform/ProgramStart.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/dialogs/MessageBox.h"

#include "menu/IdleMainApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <exception>

using namespace lumivox;

namespace {

void touch(const QString &path, bool executable)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("#!/bin/true\n");
    file.close();
    if (executable) file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings hives and temporary files of a scratch folder.
    char settings[] = "/tmp/lvlinkfuzz-home-XXXXXX";
    if (!mkdtemp(settings)) std::abort();
    setenv("XDG_CONFIG_HOME", settings, 1);
    setenv("TMPDIR", settings, 1);
    static QApplication app(*argc, *argv);
    // Never finalised: at exit the statics that the units' finalisation
    // would touch (module resources made after this list) are gone already.
    static UnitList *units = new UnitList;
    AppendMenuProgramUnits(*units);
    units->initialize();
    static Ref<TIdleMainApplication> window = make<TIdleMainApplication>();
    GetInterfaceFactory()->RegisterSingleton(ILumivoxMainApplication::iid, Ref<IInterface>(window),
                                             thisModuleHandle());
    TMenuConfig *config = window->GetMenuProject()->MenuConfig();
    config->StartNorvikas = true;
    config->StartableTypes = QStringLiteral("pdf;TXT;c++; ;doc");
    // A disc in a scratch folder: a program, documents, a show, the player.
    char pattern[] = "/tmp/lvlinkfuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    const QString root = QString::fromLocal8Bit(pattern);
    touch(root + QStringLiteral("/Setup.exe"), true);
    touch(root + QStringLiteral("/Sub/Read Me.pdf"), false);
    touch(root + QStringLiteral("/Sub/notes.txt"), false);
    touch(root + QStringLiteral("/Show.nvs"), false);
    touch(root + QStringLiteral("/Player/Player"), true);
    QDir::setCurrent(root);
    // Nothing is started and no message waits for a user.
    SetProgramStartHook([](const ProgramStartRequest &r) {
        // A web address never becomes something started.
        if (r.target.contains(QLatin1String("://"))) std::abort();
        return 0;
    });
    SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 4096) return 0;
    const QString url = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        OfferURLToPlugins(url);
    } catch (const Exception &) {
        // A handler's failure reaches the window as a message: no finding.
    }
    return 0;
}
