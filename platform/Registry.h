#pragma once

#include "platform/RegistryHive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace lumivox {

// The two hives the system uses.
enum HKEY : std::uint32_t {
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

// The hive files: the user's under $XDG_CONFIG_HOME (default ~/.config),
// the machine's under the first folder of $XDG_CONFIG_DIRS (default
// /etc/xdg), each followed by "Velmorin/registry.db". The machine's hive
// is never written.
QString registryHiveFile(HKEY root);

// Opens the connection to the user's hive, when its file exists, as the
// first reading of a key would (connections are kept, see RegistryHive):
// for a thread that prepares the program's start.
void OpenUserHive();

// Access to registry keys in the manner of the Delphi registry wrapper:
// choose a root, open a key by its backslash path (absolute with a leading
// backslash, else relative to the open key), then read and write values.
// Reads never throw: a missing value, or one of another type, reads as the
// given default. Writes answer whether they were stored.
class TRegistry {
public:
    TRegistry() = default;
    explicit TRegistry(HKEY root) : root_(root) {}

    HKEY RootKey() const { return root_; }
    // Closes the open key.
    void SetRootKey(HKEY root);

    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    bool CreateKey(const QString &key);
    bool KeyExists(const QString &key);
    // Deletes the key with all its sub-keys and values.
    bool DeleteKey(const QString &key);
    void CloseKey();
    // The open key's path without leading backslash; empty at the root.
    QString CurrentPath() const { return path_.join(QLatin1Char('\\')); }
    bool HasCurrentKey() const { return hive_ != nullptr; }

    QStringList GetKeyNames();
    QStringList GetValueNames();
    bool HasSubKeys();

    bool ValueExists(const QString &name);
    // REG_NONE when the value does not exist.
    RegValueType GetDataType(const QString &name);
    // The size in bytes as the Windows registry gives it (UTF-16 with the
    // terminating zero for strings); -1 when the value does not exist.
    int GetDataSize(const QString &name);
    bool DeleteValue(const QString &name);

    // REG_SZ or REG_EXPAND_SZ (not expanded).
    QString ReadString(const QString &name, const QString &defaultValue = QString());
    bool WriteString(const QString &name, const QString &value);
    bool WriteExpandString(const QString &name, const QString &value);
    // REG_DWORD.
    std::int32_t ReadInteger(const QString &name, std::int32_t defaultValue = 0);
    bool WriteInteger(const QString &name, std::int32_t value);
    // REG_QWORD.
    std::int64_t ReadInt64(const QString &name, std::int64_t defaultValue = 0);
    bool WriteInt64(const QString &name, std::int64_t value);
    // REG_BINARY; false (and data empty) when missing or of another type.
    bool ReadBinaryData(const QString &name, QByteArray &data);
    QByteArray ReadBinaryData(const QString &name);
    bool WriteBinaryData(const QString &name, const QByteArray &data);

private:
    bool openKey(const QString &key, bool canCreate, bool readOnly);
    std::shared_ptr<RegistryHive> hiveFor(bool writable) const;
    QStringList absolutePath(const QString &key) const;
    std::optional<RegValue> read(const QString &name);
    bool write(const QString &name, const RegValue &value);

    HKEY root_ = HKEY_CURRENT_USER;
    std::shared_ptr<RegistryHive> hive_;
    RegistryHive::KeyId key_ = RegistryHive::NoKey;
    QStringList path_;
    bool readOnly_ = false;
};

} // namespace lumivox
