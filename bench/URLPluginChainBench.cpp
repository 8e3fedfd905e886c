// The menu window offers every link to the link handlers before the
// browser follows it. This measures that chain (fresh handlers and fresh
// regular expressions per link, as the window does) over 1000 mixed links.
#include "core/object/InterfaceFactoryInt.h"
#include "core/threads/TimerManagerImp.h"
#include "menu/LumivoxMainApplicationInt.h"
#include "menu/LumivoxURLPlugins.h"
#include "menu/MenuUnits.h"
#include "platform/ProgramStart.h"
#include "ui/MessageBox.h"
#include "project/MenuProject.h"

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

void BM_URLPluginChain_1000MixedLinks(benchmark::State &state)
{
    UnitList units;
    AppendMenuProgramUnits(units);
    units.initialize();
    GetInterfaceFactory()->RegisterSingleton(ILumivoxMainApplication::iid,
                                             Ref<IInterface>(make<TBenchMainApplication>()), thisModuleHandle());
    SetProgramStartHook([](const ProgramStartRequest &) { return 0; });
    SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });

    const QStringList links = mixedLinks();
    int handled = 0;
    for (auto _ : state)
        for (const QString &link : links) handled += OfferURLToPlugins(link) ? 1 : 0;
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
BENCHMARK(BM_URLPluginChain_1000MixedLinks)->Unit(benchmark::kMillisecond);

} // namespace
