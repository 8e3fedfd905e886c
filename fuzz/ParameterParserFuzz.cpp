// Feeds any text to the command-line parser: parsing must end, every
// lookup must answer, and a token list joined as a command line must cut
// back into the same tokens.
#include "core/base/ParameterParser.h"

#include <cstdint>
#include <cstdlib>

using lumivox::TParameterParser;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 8192) return 0;
    static TParameterParser program(false);
    static TParameterParser plain(true);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    for (TParameterParser *p : {&program, &plain}) {
        p->Text = text;
        p->Parse();
        qsizetype chars = 0;
        for (int i = 0; i < p->Tokens.Count(); ++i) chars += p->GetParam(i).size();
        check(chars <= text.size());
        check(p->Tokens.Count() <= text.size() + 1);
        for (const char letter : {'a', 'L', 'p', 'c', '-', '/', ' '}) {
            const QString token = p->GetSwitch(QLatin1Char(letter));
            check(p->HasSwitch(QLatin1Char(letter)) == !token.isEmpty());
            check(p->GetSwitchValue(QLatin1Char(letter)) == token.mid(2));
            check(token.isEmpty() || token.startsWith(QLatin1Char('-')));
        }
        for (int i = 0; i <= 3; ++i) {
            const QString param = p->GetPlainParam(i);
            check(param.isEmpty() || !param.startsWith(QLatin1Char('-')));
        }
    }

    // Tokens holding both quote characters cannot be written back.
    const QStringList tokens = plain.Tokens.toStringList();
    for (const QString &t : tokens)
        if (t.contains(QLatin1Char('"')) && t.contains(QLatin1Char('\''))) return 0;
    plain.Text = TParameterParser::JoinCommandLine(tokens);
    plain.Parse();
    check(plain.Tokens.toStringList() == tokens);
    return 0;
}
