#include "wizard/project/LumivoxTools.h"
#include "ui/MessageBox.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

using namespace lumivox;

TEST(LumivoxToolsTest, TrimBothRemovesControlCharactersAndBlanks)
{
    struct Case { QString in; QString out; bool notBlank; };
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
    ShowSystemError("", EACCES);
    SetMessageBoxHook({});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QString("/x/Start\r\n\r\n") + QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(shown[1], QString::fromLocal8Bit(std::strerror(EACCES)));
}
