/*
 * Checks the small system helpers: registry readers with defaults, thread naming, conversion of
 * key flags, platform answers and GUID creation. The registry test writes values of several types
 * under the fixture's configuration and reads them back through two spellings of the key. The
 * thread test does its naming inside a worker, because a name can be set just from the thread it
 * belongs to.
 */
#include "core/object/Object.h"
#include "core/base/SystemTools.h"

#include "support/TestSupport.h"
#include "support/XdgConfigFixture.h"

#include <pthread.h>
#include <thread>

using namespace lumivox;

namespace {

// Exists for its class name, which NameThreadByClassName takes as the thread's name.
class TNamedWorker : public TObject {
    LV_CLASS(TNamedWorker, TObject)
};

QString currentThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return QString::fromUtf8(name);
}

} // namespace

class RegReaders : public test::XdgConfigFixture {};

TEST_F(RegReaders, ReadTheTypedValueOrTheDefault)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x"), true));
        reg.WriteInteger(QStringLiteral("Count"), 42);
        // The embedded NUL ends the value for the reader, which returns "Lumi".
        reg.WriteString(QStringLiteral("Name"), QStringLiteral("Lumi") + QChar(0) + QStringLiteral("vox"));
        reg.WriteExpandString(QStringLiteral("Path"), QStringLiteral("%HOME%"));
        reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("ab"));
    }
    const HKEY cu = HKEY_CURRENT_USER;
    // The key is found with or without the backslashes at its start and end.
    for (const char *key : {"\\Software\\Velmorin\\Lumivox\\2.x\\", "Software\\Velmorin\\Lumivox\\2.x"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        // Value names match without regard to case: "count" finds "Count".
        EXPECT_EQ(RegReadInteger(cu, k, QStringLiteral("count"), -1), 42);
        // A value of another type counts as missing, so the default comes back. The string reader
        // treats the integer and the binary value alike.
        EXPECT_EQ(RegReadInteger(cu, k, QStringLiteral("Name"), -1), -1);
        EXPECT_EQ(RegReadInteger(cu, k, QStringLiteral("Missing"), -1), -1);
        EXPECT_EQ(RegReadString(cu, k, QStringLiteral("Name"), QStringLiteral("d")), QStringLiteral("Lumi"));
        // The reader returns the stored text and does not expand the variable.
        EXPECT_EQ(RegReadString(cu, k, QStringLiteral("Path"), QStringLiteral("d")), QStringLiteral("%HOME%"));
        EXPECT_EQ(RegReadString(cu, k, QStringLiteral("Count"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(RegReadString(cu, k, QStringLiteral("Blob"), QStringLiteral("d")), QStringLiteral("d"));
    }
    EXPECT_EQ(RegReadInteger(cu, QStringLiteral("\\Software\\Nobody"), QStringLiteral("Count"), 7), 7);
    EXPECT_EQ(RegReadInteger(HKEY_LOCAL_MACHINE, QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x"),
                             QStringLiteral("Count"), 7),
              7);
}

TEST(SystemTools, ThreadNamesOnlyFromTheThreadItself)
{
    std::thread worker([] {
        SetThreadName(std::this_thread::get_id(), QStringLiteral("Zeitgeberfaden-Überlänge"));
        // Linux keeps 15 bytes of a thread name plus the terminator, and "Zeitgeberfaden-" is
        // exactly 15. The "Ü" that follows falls away whole.
        EXPECT_EQ(currentThreadName(), QStringLiteral("Zeitgeberfaden-"));
        const TNamedWorker obj;
        NameThreadByClassName(std::this_thread::get_id(), obj);
        EXPECT_EQ(currentThreadName(), QStringLiteral("TNamedWorker"));
    });
    // Taken before join(), after which get_id() would return the empty id.
    const std::thread::id other = worker.get_id();
    worker.join();
    const QString before = currentThreadName();
    // The id belongs to another thread, so the call must leave the name of the calling thread
    // alone.
    SetThreadName(other, QStringLiteral("not me"));
    EXPECT_EQ(currentThreadName(), before);
}

TEST(SystemTools, ShiftStatesVersionsAndGuids)
{
    EXPECT_EQ(KeysToShiftStateEx(0), TShiftState());
    // Several flags in one value each set their own member of the result.
    EXPECT_EQ(KeysToShiftStateEx(MK_SHIFT | MK_LBUTTON), TShiftState(ssShift | ssLeft));
    EXPECT_EQ(KeysToShiftStateEx(MK_CONTROL | MK_RBUTTON | MK_MBUTTON), TShiftState(ssCtrl | ssRight | ssMiddle));
    EXPECT_FALSE(IsWindowsNT4OrOlder());
    EXPECT_TRUE(IsWinXPOrLater());
    DisableWindowsGhosting();

    Guid a, b;
    EXPECT_EQ(CreateGUID(a), S_OK);
    EXPECT_EQ(CreateGUID(b), S_OK);
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    // The version is in the top four bits of data3: 0x4ABC shifted right by 12 gives 4.
    EXPECT_EQ(a.data3 >> 12, 4); // a random (version 4) GUID
}
