#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace lumivox::test {

// A small HTTP/1.0 server on 127.0.0.1 that runs in the test's own event
// loop: every path answers what the test put there (a page, or a redirect),
// anything else 404. Each request's path (with its query) is logged, so a
// page can signal "I got this far" by fetching a marker.
class LoopbackHttpServer : public QObject {
public:
    LoopbackHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool listening() const { return server_.isListening(); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

    void page(const QString &path, const QByteArray &html) { routes_[path] = {200, html, {}}; }
    void redirect(const QString &path, const QString &location) { routes_[path] = {302, {}, location}; }

    // Paths requested so far, with their queries, in order.
    QStringList requests;

private:
    struct Route {
        int status = 404;
        QByteArray body;
        QString location;
    };

    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        requests << target;
        const QString path = QUrl(target).path();
        const Route route = routes_.value(path);
        QByteArray reply;
        if (route.status == 302) {
            reply = "HTTP/1.0 302 Found\r\nLocation: " + route.location.toUtf8() + "\r\nContent-Length: 0\r\n";
        } else if (route.status == 200) {
            reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                    + QByteArray::number(route.body.size()) + "\r\n";
        } else {
            reply = "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n";
        }
        reply += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
        if (route.status == 200) reply += route.body;
        if (route.status == 404) reply += "not found";
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QString, Route> routes_;
    QMap<QTcpSocket *, QByteArray> buffers_;
};

} // namespace lumivox::test
