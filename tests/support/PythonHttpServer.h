#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lumivox::test {

// The test HTTP server (support/test_http_server.py) on 127.0.0.1, in a
// process of its own with a folder of its own: the answer of the update
// service is the file "answer", pages are files of the folder, and every
// request line is logged.
class PythonHttpServer {
public:
    PythonHttpServer()
    {
        process_.setProgram(QStringLiteral(LUMIVOX_PYTHON));
        process_.setArguments({QStringLiteral(LUMIVOX_TEST_SERVER), folder_.path()});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(30000)) {
            ADD_FAILURE() << "test server did not start";
            return;
        }
        QByteArray line;
        while (!line.contains('\n') && process_.waitForReadyRead(30000)) line += process_.readAll();
        if (line.startsWith("PORT ")) port_ = line.mid(5).trimmed().toInt();
        if (port_ == 0) ADD_FAILURE() << "test server gave no port: " << line.constData();
    }
    ~PythonHttpServer()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    PythonHttpServer(const PythonHttpServer &) = delete;
    PythonHttpServer &operator=(const PythonHttpServer &) = delete;

    int port() const { return port_; }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
    QString folder() const { return folder_.path(); }

    // The update service's next answers.
    void setAnswer(const QByteArray &body) const { writeFile(QStringLiteral("answer"), body); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(QDir(folder_.path()).filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << name.toStdString();
        f.write(bytes);
    }
    QStringList requests() const
    {
        QFile f(QDir(folder_.path()).filePath(QStringLiteral("requests.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearRequests() const { QFile::remove(QDir(folder_.path()).filePath(QStringLiteral("requests.log"))); }

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

} // namespace lumivox::test
