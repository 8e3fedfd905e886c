#include "core/base/ParameterParser.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <memory>

using namespace lumivox;

namespace {

std::unique_ptr<TParameterParser> parse(const QString &text, bool useEmptyText)
{
    auto p = std::make_unique<TParameterParser>(useEmptyText);
    p->Text = text;
    p->Parse();
    return p;
}

} // namespace

TEST(ParameterParser, CommandLineTable)
{
    struct Case {
        const char *text;
        bool useEmptyText;
        QStringList tokens;
        QChar letter;
        const char *switchValue; // nullptr: the switch is absent
        const char *plain1;
        const char *plain2;
    };
    const Case cases[] = {
        // A program path in quotes with a blank, then a switch.
        {"\"/opt/My Programs/Lumivox\" -lDE", false, {"/opt/My Programs/Lumivox", "-lDE"}, 'L', "DE", "", ""},
        {"\"/opt/My Programs/Lumivox\" -lDE", false, {"/opt/My Programs/Lumivox", "-lDE"}, 'x', nullptr, "", ""},
        // "/" begins a path here: an absolute path is a plain parameter.
        {"prog /media/cdrom/AutoRun.inf", false, {"prog", "/media/cdrom/AutoRun.inf"}, 'm', nullptr,
         "/media/cdrom/AutoRun.inf", ""},
        // A blank after the letter makes the value a plain parameter.
        {"prog -l DE", false, {"prog", "-l", "DE"}, 'l', "", "DE", ""},
        // Two blanks give an empty token, skipped by the plain count.
        {"a  b", true, {"a", "", "b"}, 'a', nullptr, "a", "b"},
        // Apostrophes; the character glued to the closing one is lost (and
        // the blank after it then ends an empty token).
        {"prog 'x y'z w", false, {"prog", "x y", "", "w"}, 'x', nullptr, "x y", "w"},
        // The program token is never a switch.
        {"-prog", false, {"-prog"}, 'p', nullptr, "", ""},
        {"prog", false, {"prog"}, 'p', nullptr, "", ""},
        // A switch-only text without program token.
        {"-x", true, {"-x"}, 'x', "", "", ""},
        {"prog -a1 -A2", false, {"prog", "-a1", "-A2"}, 'a', "1", "", ""},
        {"prog -cmy.inf \"/media/cd rom/AutoRun.inf\" x", false,
         {"prog", "-cmy.inf", "/media/cd rom/AutoRun.inf", "x"}, 'c', "my.inf", "/media/cd rom/AutoRun.inf", "x"},
        // A quote inside a token is an ordinary character.
        {"prog a\"b c\"d", false, {"prog", "a\"b", "c\"d"}, 'a', nullptr, "a\"b", "c\"d"},
        // Tabs separate nothing.
        {"prog a\tb", false, {"prog", "a\tb"}, 'a', nullptr, "a\tb", ""},
        // A quote without partner before a quoted token.
        {"prog 'abc \"x y\" z", false, {"prog", "'abc", "x y", "z"}, 'z', nullptr, "'abc", "x y"},
        {"", true, {}, 'a', nullptr, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto pp = parse(QString::fromUtf8(c.text), c.useEmptyText);
        EXPECT_EQ(pp->Tokens.toStringList(), c.tokens);
        EXPECT_EQ(pp->HasSwitch(c.letter), c.switchValue != nullptr);
        EXPECT_EQ(pp->GetSwitchValue(c.letter), QString::fromUtf8(c.switchValue ? c.switchValue : ""));
        EXPECT_EQ(pp->GetPlainParam(1), QString::fromUtf8(c.plain1));
        EXPECT_EQ(pp->GetPlainParam(2), QString::fromUtf8(c.plain2));
    }
}

TEST(ParameterParser, SwitchesParamsAndLongValues)
{
    TParameterParser p(true);
    EXPECT_EQ(p.Tokens.Count(), 0);
    EXPECT_FALSE(p.HasParams());
    p.Text = QStringLiteral("word");
    p.Parse();
    EXPECT_TRUE(p.HasParams());
    EXPECT_EQ(p.GetPlainParam(1), QStringLiteral("word"));
    EXPECT_EQ(p.GetPlainParam(0), QString());

    const QString longValue(1000, QLatin1Char('v'));
    const auto qq = parse(QStringLiteral("prog -p") + longValue, false);
    EXPECT_EQ(qq->GetSwitchValue('p'), longValue);
    EXPECT_EQ(qq->GetSwitch('P'), QStringLiteral("-p") + longValue);
    EXPECT_EQ(qq->GetParam(0), QStringLiteral("prog"));
    EXPECT_THROW(qq->GetParam(2), EStringListError);
    EXPECT_FALSE(parse(QStringLiteral("prog"), false)->HasParams());
}

TEST(ParameterParser, EndsOnEveryShortText)
{
    // Every text of up to seven characters over a small alphabet.
    const QString alphabet = QStringLiteral("a \"'-");
    const int base = int(alphabet.size());
    int total = 0;
    for (int len = 0; len <= 7; ++len) {
        int combos = 1;
        for (int i = 0; i < len; ++i) combos *= base;
        for (int n = 0; n < combos; ++n) {
            QString text;
            for (int i = 0, v = n; i < len; ++i, v /= base) text += alphabet[v % base];
            const auto pp = parse(text, true);
            qsizetype chars = 0;
            for (int i = 0; i < pp->Tokens.Count(); ++i) chars += pp->Tokens.Get(i).size();
            ASSERT_LE(chars, text.size()) << text.toStdString();
            ASSERT_LE(pp->Tokens.Count(), text.size() + 1) << text.toStdString();
            ++total;
        }
    }
    EXPECT_EQ(total, 97656);
}

TEST(ParameterParser, ProcessCommandLineComesBackAsItsArguments)
{
    const QStringList lists[] = {
        {"/usr/bin/Lumivox", "-lDE", "/media/cd rom/AutoRun.inf"},
        {"/opt/My Programs/LumivoxWizard", "", "it's", "say \"hi\"", "-pplug ins", "'quoted'"},
    };
    for (const QStringList &args : lists) {
        const auto pp = parse(TParameterParser::JoinCommandLine(args), false);
        EXPECT_EQ(pp->Tokens.toStringList(), args);
    }
    EXPECT_EQ(&Parameters(), &Parameters());
    EXPECT_FALSE(HasSwitch('q'));
    EXPECT_EQ(GetSwitch('q'), QString());
    EXPECT_EQ(GetSwitchValue('q'), QString());
}

// The process's command line is its argument vector: every argument is one
// token as it stands, also one that no quoting of the joined text could
// carry (both quote kinds, blanks at its ends).
TEST(ParameterParser, ProcessArgumentsAreTheTokensAsTheyStand)
{
    const QStringList args = {"/usr/bin/Lumivox", "Bob's \"best\".lvm", "trailing  ", "  leading", "",
                              "-c'it''s' \"x\"", "'quoted'"};
    const TParameterParser parser(args);
    EXPECT_EQ(parser.Tokens.toStringList(), args);
    EXPECT_FALSE(parser.UseEmptyText);
    EXPECT_EQ(parser.GetPlainParam(1), QStringLiteral("Bob's \"best\".lvm"));
    EXPECT_EQ(parser.GetSwitchValue('c'), QStringLiteral("'it''s' \"x\""));
    EXPECT_EQ(Parameters().Tokens.toStringList(), QCoreApplication::arguments());
}
