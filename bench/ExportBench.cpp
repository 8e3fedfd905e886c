// The export of a disc folder with a 200 MB player installation, side by
// side with "cp -r" of the same files: a folder holding exactly what the
// export writes (the menu program, the icon, "autorun.inf", "autorun.sh"
// and the player's files in "Player") is copied by cp, started directly
// (no shell). Both sides are run in turn, 9 pairs: once with the same
// durability (the export syncs its destination's file system once at its
// end; cp is followed by one syncfs() of its target) and once with neither
// syncing. The export runs without its one-second pause. The counters give
// the ratios export/cp.
#include "core/object/ChangeNotifier.h"
#include "core/services/DirManagerImp.h"
#include "core/services/ErrorCounterImp.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/Units.h"
#include "platform/Registry.h"
#include "ui/shell/ImWorkingImp.h"
#include "wizard/LumivoxExportWizard.h"
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include "PairedRatio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace lumivox;

namespace {

class NoPauseExport : public TLumivoxExportWizard {
public:
    explicit NoPauseExport(bool sync) : sync_(sync) {}

protected:
    void WaitBeforeFinish() override {}
    bool SyncDestination(const QString &folder) override
    {
        return !sync_ || TLumivoxExportWizard::SyncDestination(folder);
    }

private:
    bool sync_;
};

// Runs a program with arguments, without a shell; true when it exits with 0.
bool run(const std::vector<QByteArray> &args)
{
    std::vector<char *> argv;
    for (const QByteArray &a : args) argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool syncFileSystemOf(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = syncfs(fd) == 0;
    close(fd);
    return ok;
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "lumivox_bench";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void writeFile(const QString &path, qint64 size)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator rng(42);
    rng.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    for (qint64 left = size; left > 0; left -= block.size()) f.write(block.constData(), std::min<qint64>(left, block.size()));
}

void BM_ExportWith200MBPlayer(benchmark::State &state)
{
    application();
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    // A fake machine hive naming a fake player installation of 200 MB.
    const QString install = root + "Norvika/";
    QDir().mkpath(install);
    const struct { const char *name; qint64 mb; } files[] = {
        {"norvika.jpg", 10}, {"fmod.dll", 20}, {"lwf215p.dll", 40}, {"lwf_jp2.dll", 30},
        {"player.cfg", 0},   {"Player.exe", 100}};
    for (const auto &f : files) writeFile(install + f.name, f.mb << 20);
    const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME"), oldDirs = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_HOME", (root + "machine").toUtf8());
    {
        TRegistry seed;
        seed.OpenKey("\\SOFTWARE\\Velmorin\\Norvika Quorra\\7.x", true);
        seed.WriteString("InstallDir", install);
    }
    qputenv("XDG_CONFIG_HOME", (root + "user").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + "machine").toUtf8());

    UnitList units;
    units.append(coreUnits());
    units.initialize();
    const Ref<TDirManager> dirs = make<TDirManager>();
    GetInterfaceFactory()->RegisterSingleton(IDirManager::iid, dirs, thisModuleHandle());
    GetInterfaceFactory()->RegisterCreator(IChangeNotifier::iid, make<TIChangeNotifierCreator>(), thisModuleHandle());
    QDir().mkpath(root + "program");
    writeFile(root + "program/Lumivox", 8 << 20);
    writeFile(root + "menu.ico", 4096);
    dirs->SetDir("HomeDir", root + "program/", 0);

    TMenuProject *project = create<TMenuProject>();
    project->MenuConfig()->StartPage = "index.html";
    project->MenuConfig()->Icon = root + "menu.ico";
    project->MainConfig()->DestinationFolder = root + "disc/";
    project->MainConfig()->CopyPlayer = true;
    const bool sync = state.range(0) != 0;

    // One export, then a folder holding exactly what it wrote, for cp.
    const auto exportOnce = [&] {
        QDir(root + "disc").removeRecursively();
        const Ref<TErrorCounterImp> counter = make<TErrorCounterImp>();
        NoPauseExport exporter(sync);
        exporter.Execute(project, counter.get());
        return !counter->HasCriticalErrors();
    };
    bool ok = exportOnce();
    ok = ok && run({"cp", "-r", QFile::encodeName(root + "disc"), QFile::encodeName(root + "mirror")});
    const QByteArray mirror = QFile::encodeName(root + "mirror");
    const QByteArray copy = QFile::encodeName(root + "copy");

    bench::PairedRatio pairs;
    for (auto _ : state) {
        for (int i = 0; i < 9 && ok; ++i) {
            QDir(root + "disc").removeRecursively();
            QDir(root + "copy").removeRecursively();
            const double e = bench::PairedRatio::time([&] {
                const Ref<TErrorCounterImp> counter = make<TErrorCounterImp>();
                NoPauseExport exporter(sync);
                exporter.Execute(project, counter.get());
                ok = ok && !counter->HasCriticalErrors();
            });
            const double c = bench::PairedRatio::time([&] {
                ok = ok && run({"cp", "-r", mirror, copy});
                if (sync) ok = ok && syncFileSystemOf(root + "copy");
            });
            pairs.add(e, c);
        }
    }
    pairs.report(state, "export", "cp_r");
    if (!ok) state.SkipWithError("export or cp -r failed");

    freeAndNil(project);
    FreeWorkProgress();
    units.finalize();
    qputenv("XDG_CONFIG_HOME", oldHome);
    qputenv("XDG_CONFIG_DIRS", oldDirs);
}
// Argument: 1 both sides durable (one sync each), 0 neither syncs.
BENCHMARK(BM_ExportWith200MBPlayer)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
