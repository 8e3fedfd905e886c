#pragma once

#include "core/object/Object.h"
#include "core/services/ErrorCounterInt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace lumivox {

namespace platform {
class THttpClient;
}

// One request to the update service and what follows it: the service is
// asked with an HTTP GET whose query names product, version, language and
// computer; the answer is a JSON object. Failures never raise: they are
// recorded in ErrorCounter (critical, number -1) and the check answers
// false.
class TUpdater : public TObject {
    LV_CLASS(TUpdater, TObject)
public:
    // ServiceURL is the update service address of the application information.
    TUpdater();
    ~TUpdater() override;

    // The on-demand check: opens the download when there is an update,
    // else says there is none (or shows the service's announcement page).
    virtual void Execute();
    // Asks the service; true when an update is there to download.
    virtual bool Check(bool &mandatory);

    // path itself when it holds a scheme ("http://", "https://", any
    // "scheme://"), else ServiceURL followed by path; then "?" and the
    // pieces joined by "&" (nothing without pieces).
    QString BuildRequestURL(const QString &path, const QStringList &pieces) const;
    // The HTTP client of one request.
    virtual std::unique_ptr<platform::THttpClient> CreateHTTP();
    // An empty answer is recorded; any other is read as JSON and checked.
    bool ParseAnswer(const QByteArray &answer, bool &mandatory);
    // Whether the answer is an object without an error; records why not.
    bool CheckAnswer(const nlohmann::json &answer, const QString &answerText);
    // Records the failure with the text for its kind.
    void HandleException(std::exception_ptr failure);
    // An empty value or "null" gives company and product name.
    void SetDisplayName(const QString &value);
    void SetAdChannelUrl(const QString &value);
    void SetErrorCounter(const Ref<IErrorCounter> &counter);
    // The announcement page when the service named one, else the message
    // (msg, or that there is no newer version).
    void ShowNoUpdate(const QString &msg = {});
    // The query of a request: productID, version, language, sysID, manualCheck.
    QStringList QueryPieces() const;

    QString ServiceURL;
    bool ManualCheck = false;
    Ref<IErrorCounter> ErrorCounter;
    QString DownloadUrl;
    QString DisplayName;
    QString AdChannelUrl;
    int AdChannelWidth = 0;
    int AdChannelHeight = 0;
    bool UpdateAvailable = false;

private:
    void Record(const QString &text);
    QString lastRecord_;
};

// Each of the 40 characters " öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%:" becomes
// "%" and the two upper-case hex digits of its Windows-1252 byte.
QString PercentEncode(const QString &s);
// The version for the query: "2.1 3" gives "2.1.03"; text without a blank
// is only encoded.
QString VersionQueryValue(const QString &versionText);
// The product number of the application information, decimal.
QString GetProductIDForQuery();
// The MD5 of the computer name, 32 lower-case hex digits.
QString GetSystemID();
// The computer's host name, at most 15 bytes; raises when it cannot be read.
QString GetComputerNameText();
// The current locale number for the query: the language the program runs
// in (1031 German, 1033 English, ...).
int GetCurrentLocaleForQuery();

// Seams: the computer name, the current locale (without a provider the
// localization kit's current locale). Empty restores.
void SetComputerNameHook(std::function<QString()> hook);
void SetCurrentLocaleProvider(std::function<int()> provider);

// Whether an address from the network may be handed to the desktop: only
// http and https addresses.
bool IsWebAddress(const QString &url);

} // namespace lumivox
