#include "platform/RegistryHive.h"

#include "platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace lumivox {

namespace {

// Long enough for another process's write to finish, short enough that a
// stuck process does not hang the program for ever.
constexpr int BusyTimeoutMs = 30000;

const char *const Schema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " UNIQUE(parent, name));"
    "CREATE TABLE IF NOT EXISTS vals("
    " key INTEGER NOT NULL,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " type INTEGER NOT NULL,"
    " data,"
    " UNIQUE(key, name));";

bool exec(sqlite3 *db, const char *sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool isBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs sql until it gets through or the busy timeout is spent. Some steps
// answer "busy" at once instead of waiting in SQLite's busy handler: the
// switch of a fresh database to WAL while another process creates the same
// file is one of them.
int execWaiting(sqlite3 *db, const char *sql)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // A batch that stopped inside its transaction starts again from the top.
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        if (!isBusy(rc) || Clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// Whether a connection can read the hive: reading the schema starts a read
// transaction, which in WAL mode needs the hive's shared-memory file.
int probeRead(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

} // namespace

// A prepared statement. A fixed query's statement comes from the
// connection's cache and goes back to it reset; any other is finalised on
// every path.
class RegistryHive::Statement {
public:
    // sql is a query of fixed text (a literal): its statement is kept.
    Statement(RegistryHive &hive, const char *sql) : cached_(nullptr)
    {
        if (!hive.db_) return;
        auto &entry = hive.statements_[sql];
        if (entry.inUse) {
            sqlite3_prepare_v2(hive.db_, sql, -1, &stmt_, nullptr);
            return;
        }
        if (!entry.stmt) sqlite3_prepare_v3(hive.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &entry.stmt, nullptr);
        stmt_ = entry.stmt;
        if (stmt_) {
            entry.inUse = true;
            cached_ = &entry;
        }
    }
    // A query made up at run time, prepared for this use only.
    Statement(sqlite3 *db, const QByteArray &sql) : cached_(nullptr)
    {
        if (db) sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt_, nullptr);
    }
    ~Statement()
    {
        if (!cached_) {
            sqlite3_finalize(stmt_);
            return;
        }
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        cached_->inUse = false;
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement &bind(int i, std::int64_t v)
    {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement &bind(int i, const QString &v)
    {
        const QByteArray u = v.toUtf8();
        if (stmt_) sqlite3_bind_text(stmt_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bindBlob(int i, const QByteArray &v)
    {
        // A zero-length blob must still be a blob, not NULL.
        if (stmt_) sqlite3_bind_blob(stmt_, i, v.constData() ? v.constData() : "", int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    bool run() { return step() == SQLITE_DONE; }

    std::int64_t int64(int col) const { return sqlite3_column_int64(stmt_, col); }
    int type(int col) const { return sqlite3_column_type(stmt_, col); }
    QString text(int col) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col));
    }
    QByteArray blob(int col) const
    {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(stmt_, col));
        return QByteArray(p, sqlite3_column_bytes(stmt_, col));
    }

private:
    sqlite3_stmt *stmt_ = nullptr;
    CachedStatement *cached_;
};

// BEGIN IMMEDIATE takes the write lock up front (waiting through the busy
// timeout), so a transaction never fails half-way for a lock.
class RegistryHive::Transaction {
public:
    explicit Transaction(sqlite3 *db) : db_(db), active_(exec(db, "BEGIN IMMEDIATE")) {}
    ~Transaction()
    {
        if (active_) exec(db_, "ROLLBACK");
    }
    bool active() const { return active_; }
    bool commit()
    {
        if (!active_) return false;
        active_ = false;
        if (exec(db_, "COMMIT")) return true;
        exec(db_, "ROLLBACK");
        return false;
    }

private:
    sqlite3 *db_;
    bool active_;
};

RegistryHive::FileIdentity RegistryHive::identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), true,
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

std::shared_ptr<RegistryHive> RegistryHive::open(const QString &file, bool writable)
{
    // Connections stay open for the program's life: a program reads and
    // writes its hive many times, and each new connection would pay the
    // file's opening, the WAL set-up and the schema's parse again.
    static std::mutex cacheLock;
    static std::map<std::pair<QString, bool>, std::shared_ptr<RegistryHive>> cache;

    const QString path = QFileInfo(file).absoluteFilePath();
    std::lock_guard<std::mutex> guard(cacheLock);
    auto &slot = cache[{path, writable}];
    if (slot) {
        // A file removed or replaced behind our back gets a fresh connection
        // rather than the old, unlinked database; a hive that could not be
        // opened, or not for writing as asked, is tried again.
        // A snapshot of a hive this process cannot lock is taken again when
        // the file changed (another user wrote it).
        const FileIdentity now = identityOf(path);
        if (slot->db_ && slot->writable_ == writable && slot->identity_.sameFile(now)
            && (!slot->snapshot_ || slot->identity_ == now))
            return slot;
    }
    // A connection is made only here: connections to files that are gone
    // or replaced go with it (a program that uses many hive files, as the
    // tests do, keeps no connection to a deleted one).
    std::erase_if(cache, [&](const auto &entry) {
        return entry.second && entry.first.first != path && !entry.second->identity_.sameFile(identityOf(entry.first.first));
    });
    std::shared_ptr<RegistryHive> hive(new RegistryHive(path, writable));
    hive->openDatabase();
    hive->identity_ = identityOf(path);
    slot = hive;
    return hive;
}

RegistryHive::RegistryHive(QString file, bool writable) : file_(std::move(file)), writable_(writable) {}

RegistryHive::~RegistryHive()
{
    closeDatabase();
}

void RegistryHive::closeDatabase()
{
    for (auto &[sql, entry] : statements_) sqlite3_finalize(entry.stmt);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool RegistryHive::openDatabase()
{
    const QByteArray name = QFile::encodeName(file_);
    snapshot_ = false;
    if (writable_) {
        QDir().mkpath(QFileInfo(file_).absolutePath());
        int rc = sqlite3_open_v2(name.constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, BusyTimeoutMs);
            rc = setUpSchema();
            // A file opened for reading only (a read-only file system, a file
            // of another user) is no writable hive either.
            if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) rc = SQLITE_READONLY;
            if (rc == SQLITE_OK) return true;
        }
        const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        closeDatabase();
        // A hive that stayed locked for the whole timeout stays closed: as a
        // read-only hive it would drop every write of this process without a
        // word. Only a file that refuses writing as such is still read.
        if (isBusy(rc)) {
            qCWarning(lcPlatform).noquote() << "settings hive" << file_ << "stayed locked; not opened:" << why;
            return false;
        }
        writable_ = false;
        // Said once per file: every open of the hive tries to write it again.
        static std::mutex warnedLock;
        static std::map<QString, bool> warned;
        std::lock_guard<std::mutex> warnedGuard(warnedLock);
        if (QFileInfo::exists(file_) && !std::exchange(warned[file_], true))
            qCWarning(lcPlatform).noquote() << "settings hive" << file_ << "cannot be written (" + why
                                                   + "); it is read only, and changes of settings are not kept";
    }
    if (!QFileInfo::exists(file_)) return false;
    if (openReadOnly(false) == SQLITE_OK) return true;
    // A WAL hive is read through its shared-memory file beside it, which a
    // process that cannot write the folder (the machine's hive read by a
    // user, a read-only file system) or a full disk cannot make. Such a hive
    // is read as the file stands, without locks or side files: everything
    // committed and checkpointed is there, as it is once its writers closed.
    const int rc = openReadOnly(true);
    if (rc == SQLITE_OK) {
        snapshot_ = true;
        qCInfo(lcPlatform).noquote() << "settings hive" << file_ << "read without locking (its folder cannot take "
                                                                    "the shared-memory file)";
        return true;
    }
    qCWarning(lcPlatform).noquote() << "settings hive" << file_ << "cannot be read:" << sqlite3_errstr(rc);
    return false;
}

int RegistryHive::openReadOnly(bool snapshot)
{
    // A URI names the file so that the snapshot can ask for "immutable".
    QByteArray uri = "file:" + QUrl::toPercentEncoding(file_, "/");
    if (snapshot) uri += "?immutable=1";
    int rc = sqlite3_open_v2(uri.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, BusyTimeoutMs);
        rc = probeRead(db_);
    }
    if (rc != SQLITE_OK) closeDatabase();
    return rc;
}

int RegistryHive::setUpSchema()
{
    // WAL lets readers go on while another process writes; FULL sync keeps
    // a committed setting even when the machine goes down right after.
    int rc = execWaiting(db_, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return rc;
    exec(db_, "PRAGMA synchronous=FULL");
    // A hive that has its tables needs no write lock to make sure of them.
    {
        Statement tables(db_, QByteArray("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('keys', 'vals')"));
        if (tables.step() == SQLITE_ROW && tables.int64(0) == 2) return SQLITE_OK;
    }
    const QByteArray create = QByteArray("BEGIN IMMEDIATE;") + Schema + "COMMIT;";
    return execWaiting(db_, create.constData());
}

RegistryHive::KeyId RegistryHive::findKey(KeyId parent, const QStringList &path)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!db_) return path.isEmpty() && parent == Root ? Root : NoKey;
    if (parent != Root && !keyExists(parent)) return NoKey;
    KeyId id = parent;
    for (const QString &part : path) {
        Statement s(*this, "SELECT id FROM keys WHERE parent=?1 AND name=?2");
        s.bind(1, id).bind(2, part);
        if (s.step() != SQLITE_ROW) return NoKey;
        id = s.int64(0);
    }
    return id;
}

RegistryHive::KeyId RegistryHive::createKey(KeyId parent, const QStringList &path)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const auto failed = [&] {
        writeFailed("key not created", path.join(QLatin1Char('\\')));
        return NoKey;
    };
    if (!isWritable()) return failed();
    Transaction t(db_);
    if (!t.active()) return failed();
    if (parent != Root && !keyExists(parent)) return NoKey;
    KeyId id = parent;
    for (const QString &part : path) {
        Statement find(*this, "SELECT id FROM keys WHERE parent=?1 AND name=?2");
        find.bind(1, id).bind(2, part);
        if (find.step() == SQLITE_ROW) {
            id = find.int64(0);
            continue;
        }
        Statement add(*this, "INSERT INTO keys(parent, name) VALUES(?1, ?2)");
        add.bind(1, id).bind(2, part);
        if (!add.run()) return failed();
        id = sqlite3_last_insert_rowid(db_);
    }
    return t.commit() ? id : failed();
}

bool RegistryHive::keyExists(KeyId key)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (key == Root) return true;
    if (!db_ || key < 0) return false;
    Statement s(*this, "SELECT 1 FROM keys WHERE id=?1");
    s.bind(1, key);
    return s.step() == SQLITE_ROW;
}

bool RegistryHive::deleteKey(KeyId key)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (key <= Root) return false;
    const auto failed = [&] {
        writeFailed("key not deleted", QString::number(key));
        return false;
    };
    if (!isWritable()) return failed();
    Transaction t(db_);
    if (!t.active()) return failed();
    if (!keyExists(key)) return false;
    const char *subtree = "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL "
                          "SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id) ";
    Statement vals(db_, QByteArray(subtree) + "DELETE FROM vals WHERE key IN (SELECT id FROM sub)");
    if (!vals.bind(1, key).run()) return false;
    Statement keys(db_, QByteArray(subtree) + "DELETE FROM keys WHERE id IN (SELECT id FROM sub)");
    if (!keys.bind(1, key).run() || !t.commit()) return failed();
    return true;
}

QStringList RegistryHive::keyNames(KeyId key)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    QStringList names;
    Statement s(*this, "SELECT name FROM keys WHERE parent=?1 ORDER BY name");
    s.bind(1, key);
    while (s.step() == SQLITE_ROW) names << s.text(0);
    return names;
}

QStringList RegistryHive::valueNames(KeyId key)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    QStringList names;
    Statement s(*this, "SELECT name FROM vals WHERE key=?1 ORDER BY rowid");
    s.bind(1, key);
    while (s.step() == SQLITE_ROW) names << s.text(0);
    return names;
}

bool RegistryHive::hasSubKeys(KeyId key)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    Statement s(*this, "SELECT 1 FROM keys WHERE parent=?1 LIMIT 1");
    s.bind(1, key);
    return s.step() == SQLITE_ROW;
}

std::optional<RegValue> RegistryHive::readValue(KeyId key, const QString &name)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    Statement s(*this, "SELECT type, data FROM vals WHERE key=?1 AND name=?2");
    s.bind(1, key).bind(2, name);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    RegValue v;
    v.type = static_cast<RegValueType>(s.int64(0));
    switch (s.type(1)) {
    case SQLITE_INTEGER: v.number = s.int64(1); break;
    case SQLITE_TEXT: v.text = s.text(1); break;
    case SQLITE_BLOB: v.bytes = s.blob(1); break;
    default: break;
    }
    return v;
}

bool RegistryHive::writeValue(KeyId key, const QString &name, const RegValue &value)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (key < 0) return false;
    const auto failed = [&] {
        writeFailed("value not written", name);
        return false;
    };
    if (!isWritable()) return failed();
    Transaction t(db_);
    if (!t.active()) return failed();
    if (!keyExists(key)) return false;
    // The upsert keeps the case of a name that exists already.
    Statement s(*this, "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(key, name) DO UPDATE SET type=excluded.type, data=excluded.data");
    s.bind(1, key).bind(2, name).bind(3, std::int64_t(value.type));
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: s.bind(4, value.text); break;
    case REG_DWORD:
    case REG_QWORD: s.bind(4, value.number); break;
    default: s.bindBlob(4, value.bytes); break;
    }
    if (!s.run() || !t.commit()) return failed();
    return true;
}

bool RegistryHive::deleteValue(KeyId key, const QString &name)
{
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (key < 0) return false;
    const auto failed = [&] {
        writeFailed("value not deleted", name);
        return false;
    };
    if (!isWritable()) return failed();
    Transaction t(db_);
    if (!t.active()) return failed();
    Statement s(*this, "DELETE FROM vals WHERE key=?1 AND name=?2");
    s.bind(1, key).bind(2, name);
    if (!s.run()) return failed();
    if (sqlite3_changes(db_) == 0) return false;
    if (!t.commit()) return failed();
    return true;
}

void RegistryHive::writeFailed(const char *what, const QString &name)
{
    const QString why = !db_ ? QStringLiteral("the hive could not be opened")
                        : !writable_ ? QStringLiteral("the hive is read only")
                                     : QString::fromUtf8(sqlite3_errmsg(db_));
    qCWarning(lcPlatform).noquote() << "settings hive" << file_ << QLatin1String(what) << name << "-" << why
                                    << "(the stored values stay as they were)";
}

} // namespace lumivox
