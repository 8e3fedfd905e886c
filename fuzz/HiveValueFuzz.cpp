// Stores any bytes as a value of the user's settings hive, under any type
// number and as any of SQLite's storage classes (a hive written by another
// program, or damaged), and reads it back through every reader of the
// registry wrapper: each must answer without a crash, and a read of the
// wrong type gives the default.
//
// The input: byte 0 picks the storage class (integer, text, blob, real,
// null), bytes 1-4 the type number (little-endian), the rest the data.
//
//   HiveValueFuzz corpus/ fuzz/corpus/hive_value
#include "core/object/Units.h"
#include "platform/Registry.h"

#include "fuzz/FuzzScratch.h"

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

const QString Key = QStringLiteral("\\Software\\Velmorin\\Fuzz");
sqlite3 *g_db = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    const std::string scratch = fuzz::scratchFolder("lvhivefuzz");
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    setenv("TMPDIR", scratch.c_str(), 1);
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    // The value exists once; each input then replaces its row directly.
    TRegistry reg(HKEY_CURRENT_USER);
    check(reg.OpenKey(Key, true));
    check(reg.WriteString(QStringLiteral("Value"), QStringLiteral("x")));
    const QByteArray file = registryHiveFile(HKEY_CURRENT_USER).toLocal8Bit();
    check(sqlite3_open_v2(file.constData(), &g_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
    sqlite3_busy_timeout(g_db, 10000);
    // Closed before the scratch folder goes (registered later, runs earlier).
    std::atexit([] { sqlite3_close(g_db); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5 || size > 65536) return 0;
    std::int32_t type = 0;
    std::memcpy(&type, data + 1, 4);
    const char *payload = reinterpret_cast<const char *>(data + 5);
    const int length = int(size - 5);
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(g_db, "UPDATE vals SET type=?1, data=?2 WHERE name='Value'", -1, &stmt, nullptr)
          == SQLITE_OK);
    sqlite3_bind_int64(stmt, 1, type);
    switch (data[0] % 5) {
    case 0: {
        std::int64_t number = 0;
        std::memcpy(&number, payload, std::min<std::size_t>(size - 5, sizeof number));
        sqlite3_bind_int64(stmt, 2, number);
        break;
    }
    case 1: sqlite3_bind_text(stmt, 2, payload, length, SQLITE_TRANSIENT); break;
    case 2: sqlite3_bind_blob(stmt, 2, payload, length, SQLITE_TRANSIENT); break;
    case 3: {
        double real = 0;
        std::memcpy(&real, payload, std::min<std::size_t>(size - 5, sizeof real));
        sqlite3_bind_double(stmt, 2, real);
        break;
    }
    default: sqlite3_bind_null(stmt, 2); break;
    }
    check(sqlite3_step(stmt) == SQLITE_DONE);
    sqlite3_finalize(stmt);

    TRegistry reg(HKEY_CURRENT_USER);
    check(reg.OpenKeyReadOnly(Key));
    const QString name = QStringLiteral("VALUE");
    check(reg.ValueExists(name));
    const RegValueType stored = reg.GetDataType(name);
    reg.GetDataSize(name);
    const QString text = reg.ReadString(name, QStringLiteral("<default>"));
    const std::int32_t number = reg.ReadInteger(name, -7);
    const std::int64_t wide = reg.ReadInt64(name, -7);
    QByteArray bytes;
    const bool binary = reg.ReadBinaryData(name, bytes);
    // A reader of another type answers its default.
    if (stored != REG_SZ && stored != REG_EXPAND_SZ) check(text == QStringLiteral("<default>"));
    if (stored != REG_DWORD) check(number == -7);
    if (stored != REG_QWORD) check(wide == -7);
    if (stored != REG_BINARY) check(!binary && bytes.isEmpty());
    reg.GetValueNames();
    reg.GetKeyNames();
    return 0;
}
