#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <mutex>

namespace lumivox::platform {

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
    QByteArray statusLine; // of the last answer (after redirects)
};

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
    static const char safe[] = "-._~:/?#[]@!$&'()*+,;=%";
    for (const char *p = safe; *p; ++p)
        if (c == static_cast<unsigned char>(*p)) return true;
    return false;
}

struct CurlHandle {
    CURL *h = curl_easy_init();
    ~CurlHandle()
    {
        if (h) curl_easy_cleanup(h);
    }
};

} // namespace

QByteArray EscapeUnsafeUrlBytes(const QString &url)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : url.toUtf8()) {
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
    initCurlOnce();
    CurlHandle curl;
    if (!curl.h) throw EHttpError(QStringLiteral("curl_easy_init failed"));
    Transfer t;
    t.limit = MaxAnswerBytes;
    const QByteArray target = EscapeUnsafeUrlBytes(url);
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.h, CURLOPT_URL, target.constData());
    curl_easy_setopt(curl.h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl.h, CURLOPT_NOSIGNAL, 1L);
    // Only the web's own schemes, also for redirects: an answer can never
    // make the client read a local file or talk another protocol.
    curl_easy_setopt(curl.h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.h, CURLOPT_MAXREDIRS, long(MaxRedirects));
    curl_easy_setopt(curl.h, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    curl_easy_setopt(curl.h, CURLOPT_TIMEOUT_MS, long(TotalTimeoutMs));
    curl_easy_setopt(curl.h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MaxAnswerBytes));
    curl_easy_setopt(curl.h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(curl.h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl.h, CURLOPT_HEADERFUNCTION, &readHeader);
    curl_easy_setopt(curl.h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl.h, CURLOPT_USERAGENT, "Lumivox");

    const CURLcode rc = curl_easy_perform(curl.h);
    const QString detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc));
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
    long status = 0;
    curl_easy_getinfo(curl.h, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) {
        const QString line = t.statusLine.isEmpty() ? QStringLiteral("HTTP %1").arg(status)
                                                     : QString::fromLatin1(t.statusLine);
        throw EHttpProtocolError(int(status), line);
    }
    return t.body;
}

} // namespace lumivox::platform
