#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace lumivox::test {

// The file's bytes; missing when it cannot be read.
inline QByteArray readFile(const QString &path, const QByteArray &missing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

// Writes bytes to path, making its folders and replacing the file; a
// failure is reported to the running test and answers false.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    if (!ok) ADD_FAILURE() << "cannot write " << path.toStdString();
    return ok;
}

// The same, with the file's permissions set afterwards.
inline bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    if (!writeFile(path, bytes)) return false;
    const bool ok = QFile::setPermissions(path, permissions);
    if (!ok) ADD_FAILURE() << "cannot set the permissions of " << path.toStdString();
    return ok;
}

} // namespace lumivox::test
