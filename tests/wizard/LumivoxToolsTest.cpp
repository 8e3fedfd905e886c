/*
 * Checks the small text helpers the program shares, mostly with tables of input and expected
 * output, and captures the system error box through the message box hook.
 */
#include "project/LumivoxTools.h"
#include "programshell/SystemError.h"
#include "ui/dialogs/MessageBox.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

using namespace lumivox;

TEST(LumivoxToolsTest, TrimBothRemovesControlCharactersAndBlanks)
{
    struct Case { QString in; QString out; bool notBlank; };
    // Characters up to the blank go from both ends, while the blank inside "a b" stays. The
    // no-break space 0xA0 is above that limit, so it is kept and counts as content.
    const Case cases[] = {
        {"", "", false},
        {" \t\r\n", "", false},
        {"  a b \x01", "a b", true},
        {QString(QChar(0xA0)) + "x", QString(QChar(0xA0)) + "x", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(TrimBoth(c.in), c.out);
        EXPECT_EQ(IsNotBlank(c.in), c.notBlank);
    }
}

TEST(LumivoxToolsTest, ShowSystemErrorAddsTheSystemText)
{
    QStringList shown;
    SetMessageBoxHook([&](const MessageBoxRequest &r) { shown << r.text; return int(IDOK); });
    ShowSystemError("/x/Start", ENOENT);
    // Without a name the text is the system message alone, with no empty lines in front.
    ShowSystemError("", EACCES);
    // Removed before the assertions because ASSERT_EQ may leave the test, and the hook refers to
    // the local list.
    SetMessageBoxHook({});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QString("/x/Start\r\n\r\n") + QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(shown[1], QString::fromLocal8Bit(std::strerror(EACCES)));
}

TEST(LumivoxToolsTest, UnescapeURLCharsDecodesOnlyItsTableWithUpperCaseDigits)
{
    struct Case { QString in; QString out; };
    // Decoding "%25" earlier would turn "%2520" into "%20" and then into a blank; done last, the
    // result stays "%20".
    const Case cases[] = {
        {"a%20b", "a b"},
        {"x%E4y", QString::fromUtf8("xäy")},
        {"x%e4y", "x%e4y"},                       // lower-case digits stay
        {"%41", "%41"},                           // "A" is not in the table
        {"%DF%C4%D6%DC", QString::fromUtf8("ßÄÖÜ")},
        {"%23%21%2A%3C%3E%3F", "#!*<>?"},
        {"100%25", "100%"},
        {"%2520", "%20"},                         // the percent sign comes last
        {"%2", "%2"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(UnescapeURLChars(c.in), c.out);
    }
    EXPECT_EQ(QuoteString("a b"), "\"a b\"");
    EXPECT_EQ(QuoteString(""), "\"\"");
}
