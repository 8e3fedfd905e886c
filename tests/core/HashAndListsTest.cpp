/*
 * Checks MD5 digests against known values and the index rules of the integer list. Each MD5 text
 * goes through both the string function and the raw buffer function, which must agree on the hex
 * form. The list test fills one path, copies it to another and reads the copy.
 */
#include "core/base/IntegerList.h"
#include "core/base/Exception.h"
#include "core/base/MD5.h"

#include <cstring>

#include "support/TestSupport.h"

using namespace lumivox;

TEST(MD5, Rfc1321Vectors)
{
    struct Case {
        const char *text, *digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MD5String(QString::fromLatin1(c.text)), QString::fromLatin1(c.digest));
        TMD5Digest d;
        MD5Buffer(c.text, std::strlen(c.text), d);
        EXPECT_EQ(MD5DigestToHex(d), QString::fromLatin1(c.digest));
    }
    // The bytes are hashed as they are: letter case and UTF-8 matter.
    EXPECT_NE(MD5String(QStringLiteral("ABC")), MD5String(QStringLiteral("abc")));
    EXPECT_EQ(MD5String(QStringLiteral("ä")), QStringLiteral("8419b71c87a225a2c70b50486fbee545"));
}

TEST(IntegerList, AddInsertGetAndPathAssign)
{
    TPath p;
    EXPECT_EQ(p.Add(3), 0);
    EXPECT_EQ(p.Add(-1), 1);
    p.Insert(0, 7);
    p.Insert(3, 9);
    TPath q;
    q.Add(42);
    // p holds 7, 3, -1, 9 here: inserting 7 at 0 shifts 3 and -1 up, and inserting 9 at index 3,
    // equal to the count, appends. The earlier 42 in q must vanish.
    q.Assign(p);
    ASSERT_EQ(q.Count(), 4);
    EXPECT_EQ(q.Get(0), 7);
    EXPECT_EQ(q.Get(1), 3);
    EXPECT_EQ(q.Get(2), -1);
    EXPECT_EQ(q.Get(3), 9);
    EXPECT_THROW(q.Get(4), Exception);
    // With four items, 4 is still a valid insert position but not a valid one for Get; 6 lies
    // beyond both.
    EXPECT_THROW(q.Insert(6, 1), Exception);
}
