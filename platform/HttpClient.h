#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace lumivox::platform {

// Failures of THttpClient. The kinds are those a caller tells apart: the
// server answered with an HTTP error, no connection could be made (or it
// timed out), the peer closed the connection, or anything else.
class EHttpError : public std::runtime_error {
public:
    explicit EHttpError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
// The server answered with a status of 400 or above.
class EHttpProtocolError : public EHttpError {
public:
    EHttpProtocolError(int status, const QString &message) : EHttpError(message), Status(status) {}
    const int Status;
};
// No connection: the name does not resolve, the port refuses, the
// connection or the whole request timed out.
class EHttpSocketError : public EHttpError {
public:
    using EHttpError::EHttpError;
};
// The peer closed the connection before the answer was complete.
class EHttpConnectionClosed : public EHttpError {
public:
    using EHttpError::EHttpError;
};

// libcurl's runtime library could not be loaded, or lacks a function the
// client uses. The message names the file and the loader's reason.
class EHttpLibraryError : public EHttpError {
public:
    EHttpLibraryError(const QString &library, const QString &message) : EHttpError(message), Library(library) {}
    const QString Library;
};

// A small HTTP client over libcurl for one GET at a time: redirects are
// followed, the connection and the whole request have time-outs, and the
// answer is capped (a longer one is an error, never kept in memory).
// Blocking: run it off the GUI thread.
//
// libcurl (and its TLS, Kerberos and LDAP libraries) is loaded at the first
// request, not at the program's start: the runtime library named by
// LibraryName is opened once per process and kept.
class THttpClient {
public:
    // The runtime library of libcurl, as the dynamic loader looks it up.
    static constexpr const char *DefaultLibrary = "libcurl.so.4";

    QString LibraryName = QString::fromLatin1(DefaultLibrary);
    int ConnectTimeoutMs = 10000;
    int TotalTimeoutMs = 30000;
    int MaxRedirects = 10;
    qint64 MaxAnswerBytes = 1024 * 1024;

    // The body of the answer; raises one of the errors above
    // (EHttpLibraryError when libcurl cannot be loaded). The URL is sent as
    // it is: only bytes outside the URL-safe set are escaped.
    QByteArray Get(const QString &url) const;
};

// The URL with every byte outside the printable ASCII set (and the blank)
// escaped as %XX; escapes already in the text stay as they are.
QByteArray EscapeUnsafeUrlBytes(const QString &url);

} // namespace lumivox::platform
