// The menu window offers every link to the link handlers before the
// browser follows it. This measures that chain (fresh handlers per link, as
// the window does) over 1000 mixed links, with the default startable types
// and with 10, 100 and 1000 of them (the cost must grow linearly), next to
// the floor: the same expressions compiled once, matched the same way.
#include "core/object/InterfaceFactoryInt.h"
#include "core/threads/TimerManagerImp.h"
#include "menu/LumivoxMainApplicationInt.h"
#include "menu/LumivoxURLPlugins.h"
#include "menu/MenuUnits.h"
#include "platform/ProgramStart.h"
#include "ui/MessageBox.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "menu/URLPluginImp.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace lumivox;

namespace {

class TBenchMainApplication : public Implements<TInterfaceImp, ILumivoxMainApplication> {
public:
    TBenchMainApplication() : project_(create<TMenuProject>()) {}
    ~TBenchMainApplication() override { project_->free(); }
    void GoBack() override {}
    void GoForward() override {}
    void GoHome() override {}
    void ShowInfoPage() override {}
    void PrintPage() override {}
    void ShowOptions() override {}
    void CloseMenu() override {}
    TMenuProject *GetMenuProject() override { return project_; }

private:
    TMenuProject *project_;
};

// Pages, programs, documents, slide shows, commands and web addresses in
// the proportions of a typical menu.
QStringList mixedLinks()
{
    const QStringList kinds = {
        "file:///media/cdrom/seiten/kapitel%d.html",
        "file:///media/cdrom/seiten/bilder/foto%d.jpg",
        "file:///media/cdrom/index.html#abschnitt%d",
        "file:///media/cdrom/tools/setup%d.exe",
        "file:///media/cdrom/tools/tool%d.exe%20-x%20'a%20b'",
        "file:///media/cdrom/docs/Handbuch%20Teil%d.pdf",
        "file:///media/cdrom/docs/brief%d.doc",
        "file:///media/cdrom/shows/Urlaub%20%d.nvs",
        "command:home",
        "command:unknown%d",
        "http://www.velmorin.de/download/setup%d.exe",
        "https://www.velmorin.de/seite%d.html",
    };
    QStringList links;
    for (int i = 0; i < 1000; ++i) links << QString(kinds[i % kinds.size()]).replace("%d", QString::number(i));
    return links;
}

// Argument 0: the default types ("exe;pdf;chm;hlp;doc"); else that many.
QString startableTypes(std::int64_t count)
{
    if (count == 0) return QStringLiteral("exe;pdf;chm;hlp;doc");
    QStringList types{QStringLiteral("pdf"), QStringLiteral("doc")};
    for (std::int64_t i = types.size(); i < count; ++i) types << QStringLiteral("typ%1").arg(i);
    return types.join(QLatin1Char(';'));
}

void BM_URLPluginChain_1000MixedLinks(benchmark::State &state)
{
    UnitList units;
    AppendMenuProgramUnits(units);
    units.initialize();
    const Ref<TBenchMainApplication> app = make<TBenchMainApplication>();
    app->GetMenuProject()->MenuConfig()->StartableTypes = startableTypes(state.range(0));
    GetInterfaceFactory()->RegisterSingleton(ILumivoxMainApplication::iid, Ref<IInterface>(app), thisModuleHandle());
    SetProgramStartHook([](const ProgramStartRequest &) { return 0; });
    SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });

    // As in the window, the handlers answer first and the starts they
    // queue run afterwards from the event loop: those run outside the
    // timing, after each round of links.
    static int argc = 1;
    static char name[] = "lumivox_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    const QStringList links = mixedLinks();
    int handled = 0;
    for (auto _ : state) {
        for (const QString &link : links) handled += OfferURLToPlugins(link) ? 1 : 0;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * links.size());
    // Seconds per link (printed with an SI prefix, e.g. "140us").
    state.counters["time_per_link"] = benchmark::Counter(double(state.iterations() * links.size()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    SetProgramStartHook({});
    SetMessageBoxHook({});
    units.finalize();
    WaitForTimerThreads();
}
BENCHMARK(BM_URLPluginChain_1000MixedLinks)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor: the four handlers' expressions built and compiled once, each
// link matched against them in the handlers' order until one matches (the
// file handlers on the link's local text, as the handlers do).
void BM_URLExpressionsCompiledOnce_1000MixedLinks(benchmark::State &state)
{
    UnitList units;
    AppendMenuProgramUnits(units);
    units.initialize();
    const Ref<TBenchMainApplication> app = make<TBenchMainApplication>();
    app->GetMenuProject()->MenuConfig()->StartableTypes = startableTypes(state.range(0));
    GetInterfaceFactory()->RegisterSingleton(ILumivoxMainApplication::iid, Ref<IInterface>(app), thisModuleHandle());
    const Ref<TExecuteURLPlugin> exe = make<TExecuteURLPlugin>();
    const Ref<TCommandPlugin> command = make<TCommandPlugin>();
    const Ref<TLumivoxURLPlugin> types = make<TLumivoxURLPlugin>();
    const Ref<TNVSURLPlugin> nvs = make<TNVSURLPlugin>();
    const QString word = exe->GetWordChars();
    const QRegularExpression exprs[] = {
        QRegularExpression(ExpandWordClass(exe->GetExpression(), word)),
        QRegularExpression(ExpandWordClass(command->GetExpression(), word)),
        QRegularExpression(ExpandWordClass(types->GetExpression(), word)),
        QRegularExpression(ExpandWordClass(nvs->GetExpression(), word))};
    const bool onLocalText[] = {true, false, true, true};
    const QStringList links = mixedLinks();
    int matched = 0;
    for (auto _ : state)
        for (const QString &link : links) {
            QString local;
            const bool isLocal = LocalLinkText(link, local);
            for (int i = 0; i < 4; ++i) {
                if (onLocalText[i] && !isLocal) continue;
                if (exprs[i].match(onLocalText[i] ? local : link).hasMatch()) {
                    ++matched;
                    break;
                }
            }
        }
    benchmark::DoNotOptimize(matched);
    state.SetItemsProcessed(state.iterations() * links.size());
    state.counters["time_per_link"] = benchmark::Counter(double(state.iterations() * links.size()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    units.finalize();
    WaitForTimerThreads();
}
BENCHMARK(BM_URLExpressionsCompiledOnce_1000MixedLinks)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
