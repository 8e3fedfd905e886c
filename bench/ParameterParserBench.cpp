#include "core/base/ParameterParser.h"

#include <benchmark/benchmark.h>

using namespace lumivox;

namespace {

// A command line of n tokens as a shell script or a drop of many files
// gives it: plain names, switches, names in double quotes and apostrophes.
QString commandLine(int n)
{
    QString text = QStringLiteral("\"/opt/Lumivox Disc/Lumivox\"");
    for (int i = 1; i < n; ++i) {
        switch (i % 4) {
        case 0: text += QStringLiteral(" plain%1.lvm").arg(i); break;
        case 1: text += QStringLiteral(" \"with blank %1.lvm\"").arg(i); break;
        case 2: text += QStringLiteral(" -x%1").arg(i); break;
        default: text += QStringLiteral(" 'it is %1'").arg(i); break;
        }
    }
    return text;
}

// Parse must stay linear in the length of the text: the menu program
// parses its command line before it opens its window.
void BM_ParameterParserParse(benchmark::State &state)
{
    TParameterParser parser(true);
    parser.Text = commandLine(int(state.range(0)));
    for (auto _ : state) {
        parser.Parse();
        benchmark::DoNotOptimize(parser.Tokens.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParameterParserParse)
    ->Arg(10000)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
