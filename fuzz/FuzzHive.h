#pragma once

// A settings hive in a scratch folder with one key whose values the fuzz
// targets replace directly: the registry commits every write with a full
// sync, which the loop need not wait for. The programs' readers then read
// the key through the registry as they do at start.
#include "platform/Registry.h"

#include "fuzz/FuzzScratch.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumivox::fuzz {

class ScratchHive {
public:
    // Makes the scratch folder the settings and temporary folder (the locks
    // of temporary roots included) and makes key under HKEY_CURRENT_USER.
    explicit ScratchHive(const QString &key)
    {
        const std::string scratch = scratchFolder("lvhive");
        setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
        setenv("TMPDIR", scratch.c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        // The registry makes the hive and the key with one binary value,
        // whose row gives the key's id and the binary type's number.
        TRegistry reg(HKEY_CURRENT_USER);
        ensure(reg.OpenKey(key, true));
        ensure(reg.WriteBinaryData(QStringLiteral("Seed"), QByteArray("x")));
        const QByteArray file = registryHiveFile(HKEY_CURRENT_USER).toLocal8Bit();
        ensure(sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA synchronous=OFF");
        sqlite3_stmt *stmt = nullptr;
        ensure(sqlite3_prepare_v2(db_, "SELECT key, type FROM vals WHERE name='Seed'", -1, &stmt, nullptr) ==
               SQLITE_OK);
        ensure(sqlite3_step(stmt) == SQLITE_ROW);
        key_ = sqlite3_column_int64(stmt, 0);
        binary_ = sqlite3_column_int64(stmt, 1);
        sqlite3_finalize(stmt);
    }
    ~ScratchHive() { sqlite3_close(db_); }
    ScratchHive(const ScratchHive &) = delete;
    ScratchHive &operator=(const ScratchHive &) = delete;

    // The key holds name as its only value, a binary one holding data.
    void store(const QString &name, const void *data, int length)
    {
        exec("BEGIN IMMEDIATE");
        sqlite3_stmt *stmt = nullptr;
        ensure(sqlite3_prepare_v2(db_, "DELETE FROM vals WHERE key=?1", -1, &stmt, nullptr) == SQLITE_OK);
        sqlite3_bind_int64(stmt, 1, key_);
        ensure(sqlite3_step(stmt) == SQLITE_DONE);
        sqlite3_finalize(stmt);
        ensure(sqlite3_prepare_v2(db_, "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4)", -1, &stmt,
                                  nullptr) == SQLITE_OK);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_int64(stmt, 1, key_);
        sqlite3_bind_text(stmt, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 3, binary_);
        sqlite3_bind_blob(stmt, 4, length > 0 ? data : "", length, SQLITE_TRANSIENT);
        ensure(sqlite3_step(stmt) == SQLITE_DONE);
        sqlite3_finalize(stmt);
        exec("COMMIT");
    }

private:
    static void ensure(bool ok, int line = __builtin_LINE())
    {
        if (ok) return;
        std::fprintf(stderr, "scratch hive: step in line %d failed\n", line);
        std::abort();
    }
    void exec(const char *sql) { ensure(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK); }

    sqlite3 *db_ = nullptr;
    std::int64_t key_ = 0;
    std::int64_t binary_ = 0;
};

} // namespace lumivox::fuzz
