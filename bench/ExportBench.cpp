// The export of a disc folder with a 200 MB player installation, side by
// side with "cp -r" of the same player files. The export runs without its
// one-second pause; the counters give both times and their ratio.
#include "core/object/ChangeNotifier.h"
#include "core/services/DirManagerImp.h"
#include "core/services/ErrorCounterImp.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/Units.h"
#include "platform/Registry.h"
#include "ui/ImWorkingImp.h"
#include "wizard/LumivoxExportWizard.h"
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

using namespace lumivox;

namespace {

class NoPauseExport : public TLumivoxExportWizard {
protected:
    void WaitBeforeFinish() override {}
};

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

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    const QByteArray cp = ("cp -r '" + install + "' '" + root + "copy/Player'").toUtf8();

    double exportTotal = 0, cpTotal = 0;
    bool ok = true;
    for (auto _ : state) {
        QDir(root + "disc").removeRecursively();
        QDir(root + "copy").removeRecursively();
        QDir().mkpath(root + "copy");
        const Ref<TErrorCounterImp> counter = make<TErrorCounterImp>();
        const double e = secondsOf([&] {
            NoPauseExport exporter;
            exporter.Execute(project, counter.get());
        });
        ok = ok && !counter->HasCriticalErrors();
        const double c = secondsOf([&] { ok = ok && std::system(cp.constData()) == 0; });
        state.SetIterationTime(e);
        exportTotal += e;
        cpTotal += c;
    }
    state.counters["export_s"] = exportTotal / double(state.iterations());
    state.counters["cp_r_s"] = cpTotal / double(state.iterations());
    state.counters["export_per_cp_r"] = exportTotal / cpTotal;
    if (!ok) state.SkipWithError("export or cp -r failed");

    freeAndNil(project);
    FreeWorkProgress();
    units.finalize();
    qputenv("XDG_CONFIG_HOME", oldHome);
    qputenv("XDG_CONFIG_DIRS", oldDirs);
}
BENCHMARK(BM_ExportWith200MBPlayer)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
