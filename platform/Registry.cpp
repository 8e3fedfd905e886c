/*
 * Maps backslash key paths and typed values onto SQLite hive files, one for the user and one for
 * the machine. Opening a key resolves its path from the hive's root and keeps the hive, key id and
 * path as the object's state, which the value methods then work on. Value reads and writes go
 * through read and write, which answer nothing or false while no key is open. Creating, deleting
 * or testing a key works by path and leaves the open key as it is.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace lumivox {

namespace {

const char *const HiveFolder = "Velmorin";
const char *const HiveName = "registry.db";

// An XDG variable counts only when it holds an absolute path.
QString absoluteOr(const QString &value, const QString &fallback)
{
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : fallback;
}

// Empty parts are dropped, so "\A\\B\" and "A\B" both give A, B.
QStringList splitKey(const QString &key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

} // namespace

QString registryHiveFile(HKEY root)
{
    QString base;
    if (root == HKEY_LOCAL_MACHINE) {
        // Only the first folder counts: "/a:/b" gives /a, and a relative first entry falls back to
        // /etc/xdg, not to the second.
        const QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'));
        base = absoluteOr(dirs.value(0), QStringLiteral("/etc/xdg"));
    } else {
        base = absoluteOr(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath() + QStringLiteral("/.config"));
    }
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(HiveFolder) + QLatin1Char('/')
                           + QLatin1String(HiveName));
}

void OpenUserHive()
{
    TRegistry reg;
    // The answer is not needed: the lookup puts the connection into RegistryHive's cache, which
    // outlives reg.
    reg.KeyExists(QStringLiteral("\\Software"));
}

void TRegistry::SetRootKey(HKEY root)
{
    // Setting the same root again keeps the open key.
    if (root == root_) return;
    CloseKey();
    root_ = root;
}

std::shared_ptr<RegistryHive> TRegistry::hiveFor(bool writable) const
{
    const QString file = registryHiveFile(root_);
    if (root_ == HKEY_LOCAL_MACHINE) return RegistryHive::open(file, false);
    // Reading a user hive that was never written must not create it.
    if (!writable && !QFileInfo::exists(file)) return RegistryHive::open(file, false);
    // An existing user hive is opened for writing even to read it, so reads and writes share one
    // cached connection.
    return RegistryHive::open(file, true);
}

QStringList TRegistry::absolutePath(const QString &key) const
{
    // With Software\App open, "Sub" gives Software, App, Sub, but "\Sub" gives just Sub. With no
    // key open, a relative path counts from the root.
    if (key.startsWith(QLatin1Char('\\')) || !hive_) return splitKey(key);
    return path_ + splitKey(key);
}

bool TRegistry::openKey(const QString &key, bool canCreate, bool readOnly)
{
    const QStringList path = absolutePath(key);
    auto hive = hiveFor(canCreate);
    RegistryHive::KeyId id = hive->findKey(RegistryHive::Root, path);
    if (id == RegistryHive::NoKey && canCreate) id = hive->createKey(RegistryHive::Root, path);
    if (id == RegistryHive::NoKey) return false;
    // State changes only from here on, so a failed open leaves the former key open.
    hive_ = std::move(hive);
    key_ = id;
    path_ = path;
    readOnly_ = readOnly;
    return true;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    return openKey(key, canCreate, false);
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    return openKey(key, false, true);
}

bool TRegistry::CreateKey(const QString &key)
{
    return hiveFor(true)->createKey(RegistryHive::Root, absolutePath(key)) != RegistryHive::NoKey;
}

bool TRegistry::KeyExists(const QString &key)
{
    return hiveFor(false)->findKey(RegistryHive::Root, absolutePath(key)) != RegistryHive::NoKey;
}

bool TRegistry::DeleteKey(const QString &key)
{
    const QStringList path = absolutePath(key);
    // The root itself cannot be deleted.
    if (path.isEmpty()) return false;
    auto hive = hiveFor(false);
    return hive->deleteKey(hive->findKey(RegistryHive::Root, path));
}

void TRegistry::CloseKey()
{
    hive_.reset();
    key_ = RegistryHive::NoKey;
    path_.clear();
    readOnly_ = false;
}

QStringList TRegistry::GetKeyNames()
{
    return hive_ ? hive_->keyNames(key_) : QStringList();
}

QStringList TRegistry::GetValueNames()
{
    return hive_ ? hive_->valueNames(key_) : QStringList();
}

bool TRegistry::HasSubKeys()
{
    return hive_ && hive_->hasSubKeys(key_);
}

std::optional<RegValue> TRegistry::read(const QString &name)
{
    if (!hive_) return std::nullopt;
    return hive_->readValue(key_, name);
}

bool TRegistry::write(const QString &name, const RegValue &value)
{
    // The connection may be writable even for a key opened read-only, so this flag is what refuses
    // the write.
    if (!hive_ || readOnly_) return false;
    return hive_->writeValue(key_, name, value);
}

bool TRegistry::ValueExists(const QString &name)
{
    return read(name).has_value();
}

RegValueType TRegistry::GetDataType(const QString &name)
{
    const auto v = read(name);
    return v ? v->type : REG_NONE;
}

int TRegistry::GetDataSize(const QString &name)
{
    const auto v = read(name);
    if (!v) return -1;
    switch (v->type) {
    case REG_SZ:
    // Counts UTF-16 units plus the terminating zero: "abc" gives (3 + 1) * 2 = 8.
    case REG_EXPAND_SZ: return int(v->text.size() + 1) * 2;
    case REG_DWORD: return 4;
    case REG_QWORD: return 8;
    default: return int(v->bytes.size());
    }
}

bool TRegistry::DeleteValue(const QString &name)
{
    if (!hive_ || readOnly_) return false;
    return hive_->deleteValue(key_, name);
}

QString TRegistry::ReadString(const QString &name, const QString &defaultValue)
{
    const auto v = read(name);
    if (!v || (v->type != REG_SZ && v->type != REG_EXPAND_SZ)) return defaultValue;
    return v->text;
}

bool TRegistry::WriteString(const QString &name, const QString &value)
{
    RegValue v;
    v.type = REG_SZ;
    v.text = value;
    return write(name, v);
}

bool TRegistry::WriteExpandString(const QString &name, const QString &value)
{
    RegValue v;
    v.type = REG_EXPAND_SZ;
    v.text = value;
    return write(name, v);
}

std::int32_t TRegistry::ReadInteger(const QString &name, std::int32_t defaultValue)
{
    const auto v = read(name);
    if (!v || v->type != REG_DWORD) return defaultValue;
    // Only the low 32 bits count, so a stored 4294967295 and a stored -1 both read as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v->number));
}

bool TRegistry::WriteInteger(const QString &name, std::int32_t value)
{
    RegValue v;
    v.type = REG_DWORD;
    v.number = value;
    return write(name, v);
}

std::int64_t TRegistry::ReadInt64(const QString &name, std::int64_t defaultValue)
{
    const auto v = read(name);
    if (!v || v->type != REG_QWORD) return defaultValue;
    return v->number;
}

bool TRegistry::WriteInt64(const QString &name, std::int64_t value)
{
    RegValue v;
    v.type = REG_QWORD;
    v.number = value;
    return write(name, v);
}

bool TRegistry::ReadBinaryData(const QString &name, QByteArray &data)
{
    // Cleared first, so that no earlier content survives a failed read.
    data.clear();
    const auto v = read(name);
    if (!v || v->type != REG_BINARY) return false;
    data = v->bytes;
    return true;
}

// A missing value and an empty one look alike here; the other overload tells them apart.
QByteArray TRegistry::ReadBinaryData(const QString &name)
{
    QByteArray data;
    ReadBinaryData(name, data);
    return data;
}

bool TRegistry::WriteBinaryData(const QString &name, const QByteArray &data)
{
    RegValue v;
    v.type = REG_BINARY;
    v.bytes = data;
    return write(name, v);
}

} // namespace lumivox
