#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace lumivox {

// The value types of the Windows registry that the system stores.
enum RegValueType : std::int32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_QWORD = 11,
};

// One stored value: strings as text, DWORD/QWORD as numbers, binary as bytes.
struct RegValue {
    RegValueType type = REG_NONE;
    QString text;
    std::int64_t number = 0;
    QByteArray bytes;
};

// One registry hive in a SQLite database. Keys form a tree of rows (id 0 is
// the hive's root); key and value names compare without regard to ASCII
// case and keep the case they were created with. Each write is one
// IMMEDIATE transaction in WAL mode with a busy timeout, so several
// processes can write the same hive at once without losing anything.
// Connections are shared per file within the process and serialised by a
// lock; a key id that another process deleted simply stops answering.
class RegistryHive {
public:
    using KeyId = std::int64_t;
    static constexpr KeyId Root = 0;
    static constexpr KeyId NoKey = -1;

    // The shared connection to a hive file. Writable hives create the file
    // (and its folder) when missing, waiting through the busy timeout while
    // other processes create it too; a writable hive whose file refuses
    // writing is read only, and every write answers false. A read-only hive
    // that does not exist, or any hive that cannot be opened, answers as an
    // empty hive (and is tried again on the next open).
    static std::shared_ptr<RegistryHive> open(const QString &file, bool writable);

    ~RegistryHive();
    RegistryHive(const RegistryHive &) = delete;
    RegistryHive &operator=(const RegistryHive &) = delete;

    const QString &file() const { return file_; }
    bool isWritable() const { return db_ != nullptr && writable_; }

    // The key below parent named by path (no separators inside the parts);
    // NoKey when a part is missing.
    KeyId findKey(KeyId parent, const QStringList &path);
    // As findKey, creating the missing parts in one transaction.
    KeyId createKey(KeyId parent, const QStringList &path);
    bool keyExists(KeyId key);
    // Deletes the key with all its sub-keys and values.
    bool deleteKey(KeyId key);

    QStringList keyNames(KeyId key);
    QStringList valueNames(KeyId key);
    bool hasSubKeys(KeyId key);

    std::optional<RegValue> readValue(KeyId key, const QString &name);
    bool writeValue(KeyId key, const QString &name, const RegValue &value);
    bool deleteValue(KeyId key, const QString &name);

private:
    RegistryHive(QString file, bool writable);
    bool openDatabase();
    // Opens the file for reading and makes sure it can be read; a snapshot
    // reads it with no lock and no side file. An SQLite result code.
    int openReadOnly(bool snapshot);
    // Logs why a write did not happen.
    void writeFailed(const char *what, const QString &name);
    // Finalises the kept statements and closes the connection.
    void closeDatabase();
    // An SQLite result code: SQLITE_OK, or why the hive cannot be written.
    int setUpSchema();
    class Transaction;
    class Statement;
    // Prepared statements of the fixed queries, kept per connection and
    // keyed by their text's address; one in use is not handed out twice.
    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    std::unordered_map<const char *, CachedStatement> statements_;

    QString file_;
    bool writable_;
    sqlite3 *db_ = nullptr;
    // The file's identity, to tell a hive file replaced behind our back (or
    // removed) from the one the connection was opened on.
    struct FileIdentity {
        unsigned long long device = 0, inode = 0;
        bool exists = false;
        long long size = 0, modified = 0;
        bool operator==(const FileIdentity &) const = default;
        bool sameFile(const FileIdentity &o) const
        {
            return device == o.device && inode == o.inode && exists == o.exists;
        }
    };
    static FileIdentity identityOf(const QString &path);
    FileIdentity identity_;
    // Read without locks: the process could not use the hive's WAL files.
    bool snapshot_ = false;
    std::recursive_mutex lock_;
};

} // namespace lumivox
