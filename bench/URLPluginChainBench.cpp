// The menu window offers every link to the link handlers before the
// browser follows it. This measures that chain (fresh handlers per link, as
// the window does) over 1000 mixed links, with the default startable types
// and with 10, 100 and 1000 of them (the cost must grow linearly), in turn
// with the floor: the same expressions compiled once, matched the same way.
#include "core/object/InterfaceFactoryInt.h"
#include "core/threads/TimerManagerImp.h"
#include "menu/LumivoxMainApplicationInt.h"
#include "menu/LumivoxURLPlugins.h"
#include "menu/MenuUnits.h"
#include "platform/ProgramStart.h"
#include "ui/dialogs/MessageBox.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "menu/URLPluginImp.h"

#include "menu/IdleMainApplication.h"

#include "PairedRatio.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

using namespace lumivox;

namespace {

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

// One side of the comparison: the window's chain (fresh handlers per link)
// or the floor, the four handlers' expressions built and compiled once and
// each link matched against them in the handlers' order until one matches
// (the file handlers on the link's local text, as the handlers do).
class TURLSides {
public:
    explicit TURLSides(std::int64_t types)
    {
        AppendMenuProgramUnits(units_);
        units_.initialize();
        app_ = make<TIdleMainApplication>();
        app_->GetMenuProject()->MenuConfig()->StartableTypes = startableTypes(types);
        GetInterfaceFactory()->RegisterSingleton(ILumivoxMainApplication::iid, Ref<IInterface>(app_), thisModuleHandle());
        SetProgramStartHook([](const ProgramStartRequest &) { return 0; });
        SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });
        const Ref<TExecuteURLPlugin> exe = make<TExecuteURLPlugin>();
        const Ref<TCommandPlugin> command = make<TCommandPlugin>();
        const Ref<TLumivoxURLPlugin> typesPlugin = make<TLumivoxURLPlugin>();
        const Ref<TNVSURLPlugin> nvs = make<TNVSURLPlugin>();
        const QString word = exe->GetWordChars();
        for (const QString &e : {exe->GetExpression(), command->GetExpression(), typesPlugin->GetExpression(),
                                 nvs->GetExpression()})
            exprs_.push_back(QRegularExpression(ExpandWordClass(e, word)));
        for (QRegularExpression &e : exprs_) e.optimize();
    }
    ~TURLSides()
    {
        SetProgramStartHook({});
        SetMessageBoxHook({});
        app_ = nullptr;
        units_.finalize();
        WaitForTimerThreads();
    }

    int Chain()
    {
        int handled = 0;
        for (const QString &link : links_) handled += OfferURLToPlugins(link) ? 1 : 0;
        return handled;
    }
    int Floor()
    {
        static constexpr bool onLocalText[] = {true, false, true, true};
        int matched = 0;
        for (const QString &link : links_) {
            QString local;
            const bool isLocal = LocalLinkText(link, local);
            for (std::size_t i = 0; i < exprs_.size(); ++i) {
                if (onLocalText[i] && !isLocal) continue;
                if (exprs_[i].match(onLocalText[i] ? local : link).hasMatch()) {
                    ++matched;
                    break;
                }
            }
        }
        return matched;
    }
    int Links() const { return int(links_.size()); }

private:
    UnitList units_;
    Ref<TIdleMainApplication> app_;
    std::vector<QRegularExpression> exprs_;
    const QStringList links_ = mixedLinks();
};

// The chain against its floor over 1000 mixed links, the two alternated
// (15 pairs per iteration); the counters give each side's median time per
// link and the ratios chain/floor. Argument 0: the default types, else that
// many types (the chain's time must grow linearly with them).
void BM_URLPluginChainVsCompiledOnce_1000MixedLinks(benchmark::State &state)
{
    // As in the window, the handlers answer first and the starts they
    // queue run afterwards from the event loop: those run outside the
    // timing, after each round of links.
    static int argc = 1;
    static char name[] = "lumivox_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    TURLSides sides(state.range(0));
    bench::PairedRatio ratio;
    int sink = 0;
    for (auto _ : state) {
        for (int pair = 0; pair < 15; ++pair) {
            const double chain = bench::PairedRatio::time([&] { sink += sides.Chain(); });
            QCoreApplication::processEvents();
            const double floor = bench::PairedRatio::time([&] { sink += sides.Floor(); });
            ratio.add(chain, floor);
        }
    }
    benchmark::DoNotOptimize(sink);
    // "chain_ms" and "floor_ms" are the medians per 1000 links: µs per link.
    ratio.report(state, "chain", "floor");
}
BENCHMARK(BM_URLPluginChainVsCompiledOnce_1000MixedLinks)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
