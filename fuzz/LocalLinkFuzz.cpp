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

#include "fuzz/FuzzScratch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// The handlers look for the disc in the current folder, so the target moves
// there before it runs the first input; libFuzzer reads its arguments only
// after this initialisation. Paths given relative to the folder the run
// started in (corpus folders, inputs, the flags that name files) are made
// absolute first, and findings are written there too rather than to the
// disc (libFuzzer's default is "./"). A process that only runs others (-jobs,
// -fork, -merge, -minimize_crash) never moves: it starts them by the
// program's name as given and finds their logs where the run started.
void absoluteArguments(int *argc, char ***argv)
{
    const std::filesystem::path start = std::filesystem::current_path();
    const auto absolute = [&](std::string_view path) {
        return path.empty() || path.front() == '/' ? std::string(path) : (start / path).string();
    };
    static const std::string_view PathFlags[] = {"artifact_prefix",   "exact_artifact_path", "dict",
                                                 "merge_control_file", "features_dir",       "mutation_graph_file",
                                                 "data_flow_trace",    "collect_data_flow"};
    // Kept for the whole run: libFuzzer holds on to the pointers.
    static auto *args = new std::vector<std::string>;
    static auto *pointers = new std::vector<char *>;
    bool prefixGiven = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i == 0) {
            // libFuzzer checks that the program's name stays as it was.
        } else if (arg.empty() || arg.front() != '-') {
            arg = absolute(arg);
        } else if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            // Copies, not views: arg is replaced below while they are still compared.
            const std::string name = arg.substr(1, equals - 1);
            const std::string value = arg.substr(equals + 1);
            prefixGiven = prefixGiven || name == "artifact_prefix";
            if (name == "seed_inputs") {
                // A comma-separated list of files, or "@" and a file that lists them.
                std::string list;
                if (!value.empty() && value.front() == '@') {
                    list = "@" + absolute(value.substr(1));
                } else {
                    for (std::size_t from = 0; from <= value.size();) {
                        const std::size_t comma = std::min(value.find(',', from), value.size());
                        if (from > 0) list += ',';
                        list += absolute(value.substr(from, comma - from));
                        from = comma + 1;
                    }
                }
                arg = "-seed_inputs=" + list;
            } else {
                for (const std::string_view flag : PathFlags)
                    if (name == flag) arg = "-" + name + "=" + absolute(value);
            }
        }
        args->push_back(arg);
    }
    if (!prefixGiven) args->push_back("-artifact_prefix=" + (start / "").string());
    for (std::string &arg : *args) pointers->push_back(arg.data());
    pointers->push_back(nullptr);
    *argc = int(args->size());
    *argv = pointers->data();
}

QString disc;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    absoluteArguments(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings hives and temporary files of a scratch folder; the disc in another.
    const std::string settings = fuzz::scratchFolder("lvlinkfuzz-home");
    disc = QString::fromStdString(fuzz::scratchFolder("lvlinkfuzz"));
    const QString &root = disc;
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    setenv("TMPDIR", settings.c_str(), 1);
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
    // The disc: a program, documents, a show, the player.
    touch(root + QStringLiteral("/Setup.exe"), true);
    touch(root + QStringLiteral("/Sub/Read Me.pdf"), false);
    touch(root + QStringLiteral("/Sub/notes.txt"), false);
    touch(root + QStringLiteral("/Show.nvs"), false);
    touch(root + QStringLiteral("/Player/Player"), true);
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
    static const bool onTheDisc = QDir::setCurrent(disc);
    if (!onTheDisc) std::abort();
    if (size > 4096) return 0;
    const QString url = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        OfferURLToPlugins(url);
    } catch (const Exception &) {
        // A handler's failure reaches the window as a message: no finding.
    }
    return 0;
}
