/*
 * Fetches one web address over libcurl, which is opened and initialised at the first request and
 * shared by later ones. Get takes the function table from curlLibrary, escapes the address, sets
 * the options on a fresh handle and runs the blocking transfer. Meanwhile libcurl hands body
 * pieces to writeBody and header lines to readHeader, which both fill the Transfer on Get's stack.
 * Afterwards Get turns libcurl's result code, then the HTTP status, into one of the error classes
 * or returns the body.
 */
#include "platform/HttpClient.h"
#include "platform/SharedObject.h"

#include <QFile>

// Only libcurl's declarations: the library itself is opened at the first
// request, so that the program's start does not map it and its
// chain of TLS, Kerberos, LDAP and compression libraries.
#include <curl/curl.h>
#include <map>
#include <mutex>

namespace lumivox::platform {

namespace {

// The few functions of libcurl the client calls, resolved by name.
struct CurlApi {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL *(*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL *) = nullptr;
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL *) = nullptr;
    CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...) = nullptr;
    const char *(*easy_strerror)(CURLcode) = nullptr;
};

// The library of that name, loaded and initialised once per process and
// never unloaded (libcurl's global state must outlive every transfer).
// A failure is not remembered: a later request tries again.
const CurlApi &curlLibrary(const QString &name)
{
    // The lock is held through loading and curl_global_init, so two first requests on different
    // threads cannot initialise the library twice.
    static std::mutex mutex;
    // Allocated and never deleted, so the table outlives static destruction at exit. A std::map
    // also keeps its entries in place, so a reference handed out earlier stays valid when another
    // library name is added.
    static std::map<QString, CurlApi> *loaded = new std::map<QString, CurlApi>;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = loaded->find(name); it != loaded->end()) return it->second;

    CurlApi api;
    QString reason;
    const char *missing = nullptr;
    SharedObject module = LoadFunctionTable(name,
                                            {{"curl_global_init", api.global_init},
                                             {"curl_easy_init", api.easy_init},
                                             {"curl_easy_cleanup", api.easy_cleanup},
                                             {"curl_easy_setopt", api.easy_setopt},
                                             {"curl_easy_perform", api.easy_perform},
                                             {"curl_easy_getinfo", api.easy_getinfo},
                                             {"curl_easy_strerror", api.easy_strerror}},
                                            reason, missing);
    if (missing)
        throw EHttpLibraryError(name, QStringLiteral("%1: undefined symbol %2").arg(name, QLatin1String(missing)));
    if (!module.loaded()) throw EHttpLibraryError(name, reason);
    if (const CURLcode rc = api.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        // The text is copied before the module is freed, because libcurl's message lies in the
        // library's own memory.
        const QString text = QString::fromUtf8(api.easy_strerror(rc));
        FreeSharedObject(module);
        throw EHttpLibraryError(name, QStringLiteral("%1: curl_global_init: %2").arg(name, text));
    }
    return loaded->emplace(name, api).first->second;
}

// What the callbacks share with Get. The limit must be set before the transfer starts: at its
// initial 0 the first byte of a body would be refused.
struct Transfer {
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
    QByteArray statusLine; // of the last answer (after redirects)
};

// Counts the bytes that really arrive and checks before appending, so body never exceeds the
// limit. With a limit of 1048576 and 1048000 bytes held, a piece of 576 still fits and one of 577
// ends the transfer.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    if (qint64(t->body.size()) + qint64(n) > t->limit) {
        t->tooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, qsizetype(n));
    return n;
}

// Called for each header line, the status line included. After a redirect "HTTP/1.1 302 Found" is
// overwritten by the next answer's "HTTP/1.1 200 OK". The full count must be returned, or libcurl
// aborts the transfer.
size_t readHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    if (line.startsWith("HTTP/")) t->statusLine = line;
    return n;
}

bool isSafeUrlByte(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    // The percent sign belongs to the set so that existing escapes are not escaped again. The loop
    // stops at the closing zero without comparing it, so a zero byte counts as unsafe and becomes
    // %00 instead of cutting the address short.
    static const char safe[] = "-._~:/?#[]@!$&'()*+,;=%";
    for (const char *p = safe; *p; ++p)
        if (c == static_cast<unsigned char>(*p)) return true;
    return false;
}

// Releases the handle on every way out of Get, the throws included. The order of the members
// matters: h is initialised through api.
struct CurlHandle {
    const CurlApi &api;
    CURL *h = api.easy_init();
    ~CurlHandle()
    {
        if (h) api.easy_cleanup(h);
    }
};

} // namespace

QByteArray EscapeUnsafeUrlBytes(const QString &url)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : url.toUtf8()) {
        // Unsigned, because a negative char would index hex out of bounds. "é" is C3 A9 in UTF-8:
        // C3 gives hex[12] and hex[3], so the result is "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (isSafeUrlByte(c)) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        }
    }
    return out;
}

QByteArray THttpClient::Get(const QString &url) const
{
    const CurlApi &api = curlLibrary(LibraryName);
    CurlHandle curl{api};
    if (!curl.h) throw EHttpError(QStringLiteral("curl_easy_init failed"));
    Transfer t;
    t.limit = MaxAnswerBytes;
    const QByteArray target = EscapeUnsafeUrlBytes(url);
    // Zero-filled, so that an empty first byte afterwards means libcurl wrote no detail and its
    // general text for the code is used.
    char error[CURL_ERROR_SIZE] = {};
    api.easy_setopt(curl.h, CURLOPT_URL, target.constData());
    api.easy_setopt(curl.h, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads. The option call is variadic and converts nothing, hence the exact long and
    // curl_off_t arguments here and below.
    api.easy_setopt(curl.h, CURLOPT_NOSIGNAL, 1L);
    // Only the web's own schemes, also for redirects: an answer can never
    // make the client read a local file or talk another protocol.
    api.easy_setopt(curl.h, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl.h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl.h, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl.h, CURLOPT_MAXREDIRS, long(MaxRedirects));
    api.easy_setopt(curl.h, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    api.easy_setopt(curl.h, CURLOPT_TIMEOUT_MS, long(TotalTimeoutMs));
    // Refuses an answer by the length the server announces; writeBody covers one that announces
    // none.
    api.easy_setopt(curl.h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MaxAnswerBytes));
    api.easy_setopt(curl.h, CURLOPT_WRITEFUNCTION, &writeBody);
    api.easy_setopt(curl.h, CURLOPT_WRITEDATA, &t);
    api.easy_setopt(curl.h, CURLOPT_HEADERFUNCTION, &readHeader);
    api.easy_setopt(curl.h, CURLOPT_HEADERDATA, &t);
    api.easy_setopt(curl.h, CURLOPT_USERAGENT, "Lumivox");

    const CURLcode rc = api.easy_perform(curl.h);
    const QString detail = QString::fromUtf8(error[0] ? error : api.easy_strerror(rc));
    // Tested before the switch: a refusal by writeBody comes back as a plain write error and would
    // otherwise end in the default case with a misleading text.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        throw EHttpError(QStringLiteral("Answer larger than %1 bytes").arg(MaxAnswerBytes));
    switch (rc) {
    case CURLE_OK:
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        throw EHttpSocketError(detail);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        throw EHttpConnectionClosed(detail);
    default:
        throw EHttpError(detail);
    }
    // Must be a long, as libcurl writes one through the pointer. An answer such as 404 still
    // counts as CURLE_OK, so HTTP errors show only here.
    long status = 0;
    api.easy_getinfo(curl.h, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        const QString line = t.statusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(status)
                                                     : QString::fromLatin1(t.statusLine);
        throw EHttpProtocolError(int(status), line);
    }
    return t.body;
}

} // namespace lumivox::platform
