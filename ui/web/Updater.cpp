/*
 * Asks the update service over HTTP whether a newer version exists and tells the user the outcome.
 * Execute drives Check, which turns QueryPieces into an address, fetches it on a worker and hands
 * the bytes to ParseAnswer; that fills DownloadUrl, the display name and the announcement page
 * fields. Failures go through Record into ErrorCounter and lastRecord_, where Execute finds the
 * text for a manual check. ManualCheck has to be set before Execute, since it shapes both the
 * query and the message.
 */
#include "ui/web/Updater.h"
#include "ui/web/WebUiLog.h"

#include "core/base/FileTools.h"
#include "core/base/MD5.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/ErrorCounterImp.h"
#include "platform/DesktopOpen.h"
#include "platform/HttpClient.h"
#include "platform/Localizer.h"
#include "ui/shell/ImWorkingImp.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/UiStrings.h"
#include "ui/web/HTMLDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

namespace lumivox {

namespace {

using nlohmann::json;

// How deep the answer's values may nest (the answer itself is level 0).
constexpr int MaxAnswerDepth = 8;

std::mutex hookLock;
std::function<QString()> &computerNameHook()
{
    static std::function<QString()> hook;
    return hook;
}
std::function<int()> &localeProvider()
{
    static std::function<int()> provider;
    return provider;
}

QString ui(const TableText &text)
{
    return text.text();
}

bool isNullText(const QString &s)
{
    return s.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

// A text value of the answer; missing, JSON null, any value that is not a
// string and the text "null" all count as absent (empty).
QString textOf(const json &obj, const char *key)
{
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return {};
    const QString value = QString::fromStdString(it->get<std::string>());
    return isNullText(value) ? QString() : value;
}

// A flag may arrive as a boolean, a number (non-zero is true) or the text "1" or "true" in either
// case. Missing and null values, arrays, objects and other texts such as "yes" give false.
bool boolOf(const json &obj, const char *key)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number_integer()) return it->get<long long>() != 0;
    if (it->is_number_float()) return it->get<double>() != 0;
    if (it->is_string()) {
        const QString s = QString::fromStdString(it->get<std::string>()).trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    return false;
}

int intOf(const json &obj, const char *key)
{
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return 0;
    if (it->is_number_integer()) {
        const long long v = it->get<long long>();
        // Clamped before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a
        // negative number.
        return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // NaN is unequal to itself; it leaves here because converting it to int is undefined.
        if (!(v == v)) return 0;
        return int(std::clamp<double>(v, INT32_MIN, INT32_MAX));
    }
    // Text that is not a whole decimal number, such as "12px", gives 0, like a missing value.
    if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed().toInt();
    return 0;
}

// The details of a record are the markup of the HTML label; a message box
// shows plain text.
QString plainRecordText(QString text)
{
    return text.remove(ui(UiStrings::UpdateDetailsStyle));
}

// The answer as JSON; discarded when it is not JSON or nested too deeply.
json parseAnswerJson(const QByteArray &answer)
{
    // The answer is one flat object; anything nested deeper is refused while
    // it is read (the parser itself keeps no recursion), so that nothing
    // later walks a structure deep enough to exhaust the stack.
    bool tooDeep = false;
    // The root opens at depth 0, so containers at depths 0 to 7 pass and one at depth 8 sets
    // tooDeep. From then on every event is refused, which keeps the rest of the answer from being
    // stored.
    const json::parser_callback_t depthLimit = [&tooDeep](int depth, json::parse_event_t event, json &) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
            && depth >= MaxAnswerDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    // The last two arguments turn exceptions off, so bad syntax yields a discarded value, and let
    // comments in the text be skipped.
    json parsed = json::parse(answer.constData(), answer.constData() + answer.size(), depthLimit, false, true);
    if (tooDeep) return json(json::value_t::discarded);
    return parsed;
}

} // namespace

// --- functions of the unit ----------------------------------------------------

QString PercentEncode(const QString &s)
{
    // Each listed character lies below U+0100, so two hex digits suffice: "ä" (U+00E4) becomes
    // "%E4". The percent sign is listed too, so encoding twice is not neutral: a blank becomes
    // "%20" and then "%2520".
    static const QString encoded = QStringLiteral(" öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%:");
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (encoded.contains(c))
            out += QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString VersionQueryValue(const QString &versionText)
{
    const QString encoded = PercentEncode(versionText);
    // Traced with "2.1 3": encoded is "2.1%203", the suffix "3" is padded to "03", and the part
    // before the percent sign gives "2.1.03". A longer suffix stays as it is, so "2.1 12" gives
    // "2.1.12".
    const qsizetype blank = versionText.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) return encoded;
    QString suffix = versionText.mid(blank + 1).trimmed();
    if (suffix.size() == 1) suffix.prepend(QLatin1Char('0'));
    // The blank found above was encoded, so a percent sign exists. The cut is at the first one:
    // "2.1 beta 3" loses its middle word and gives "2.1.03".
    const qsizetype percent = encoded.indexOf(QLatin1Char('%'));
    return encoded.left(percent) + QLatin1Char('.') + suffix;
}

QString GetProductIDForQuery()
{
    const Ref<IProductIdInfo> info = query<IProductIdInfo>(GetApplicationInfo());
    if (!info) return QStringLiteral("0");
    // Keeps the low 16 bits: 65537 is sent as 1.
    return QString::number(info->GetProductId() & 0xFFFF);
}

QString GetComputerNameText()
{
    std::function<QString()> hook;
    {
        std::lock_guard guard(hookLock);
        // Copied so that the hook runs after the lock is released; a hook that itself calls
        // SetComputerNameHook would otherwise deadlock on the non-recursive mutex.
        hook = computerNameHook();
    }
    QByteArray name;
    if (hook) {
        name = hook().toUtf8();
    } else {
        char buffer[256] = {};
        // The length passed spares the last byte of the zeroed buffer, so even a cut-off name ends
        // in NUL for the QByteArray below. During a check the throw is caught and recorded by
        // Check, which builds the query inside its try block.
        if (gethostname(buffer, sizeof buffer - 1) != 0) throw std::system_error(errno, std::generic_category());
        name = QByteArray(buffer);
    }
    // A computer name has at most 15 characters.
    return QString::fromUtf8(name.left(15));
}

QString GetSystemID()
{
    return MD5String(GetComputerNameText());
}

int GetCurrentLocaleForQuery()
{
    std::function<int()> provider;
    {
        std::lock_guard guard(hookLock);
        provider = localeProvider();
    }
    // The language the program runs in, as the localization kit knows it.
    return provider ? provider() : int(platform::Localizer::instance().CurrentLocale());
}

void SetComputerNameHook(std::function<QString()> hook)
{
    std::lock_guard guard(hookLock);
    computerNameHook() = std::move(hook);
}

void SetCurrentLocaleProvider(std::function<int()> provider)
{
    std::lock_guard guard(hookLock);
    localeProvider() = std::move(provider);
}

bool IsWebAddress(const QString &url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return false;
    const QString scheme = u.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// --- TUpdater ---------------------------------------------------------------------

TUpdater::TUpdater()
{
    if (const Ref<IUpdateServiceInfo> info = query<IUpdateServiceInfo>(TryGetApplicationInfo()))
        ServiceURL = info->GetUpdateServiceURL();
}

TUpdater::~TUpdater() = default;

void TUpdater::SetErrorCounter(const Ref<IErrorCounter> &counter)
{
    ErrorCounter = counter;
}

void TUpdater::Record(const QString &text)
{
    // The counter is settled at the first failure: one given to SetErrorCounter wins, then the
    // factory's, then a new one, so AddError below has a target.
    if (!ErrorCounter) {
        if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory())
            ErrorCounter = query<IErrorCounter>(factory->TryGet(IErrorCounter::iid));
        if (!ErrorCounter) ErrorCounter = make<TErrorCounter>();
    }
    ErrorCounter->AddError(text, -1, etCriticalError);
    lastRecord_ = text;
    qCInfo(lcUpdate) << "update check:" << text;
}

QString TUpdater::BuildRequestURL(const QString &path, const QStringList &pieces) const
{
    static const QRegularExpression absolute(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    QString url = absolute.match(path).hasMatch() ? path : ServiceURL + path;
    // The pieces are joined as they come, so their values must be encoded beforehand: "a=1" and
    // "b=2" append "?a=1&b=2".
    if (!pieces.isEmpty()) url += QLatin1Char('?') + pieces.join(QLatin1Char('&'));
    return url;
}

std::unique_ptr<platform::THttpClient> TUpdater::CreateHTTP()
{
    return std::make_unique<platform::THttpClient>();
}

QStringList TUpdater::QueryPieces() const
{
    return {QStringLiteral("productID=") + GetProductIDForQuery(),
            QStringLiteral("version=") + VersionQueryValue(GetApplicationInfo()->GetFullVersion()),
            QStringLiteral("language=") + QString::number(GetCurrentLocaleForQuery()),
            QStringLiteral("sysID=") + GetSystemID(),
            QStringLiteral("manualCheck=") + QString::number(ManualCheck ? 1 : 0)};
}

bool TUpdater::Check(bool &mandatory)
{
    // Cleared first so that a failure leaves it false. It can still be true beside a false result,
    // when the answer sets it but offers no download, so test the result first.
    mandatory = false;
    try {
        std::unique_ptr<platform::THttpClient> http = CreateHTTP();
        const QString url = BuildRequestURL(ServiceURL, QueryPieces());
        QByteArray answer;
        // The request runs on a worker; the GUI keeps painting meanwhile.
        const bool busyCursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
        if (busyCursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on a throw too, before the catch block runs.
        const auto restore = qScopeGuard([busyCursor] {
            if (busyCursor) QGuiApplication::restoreOverrideCursor();
        });
        // The lambda uses answer and http by reference, so this call must not return before the
        // worker has finished.
        RunWithoutFreezing([&] { answer = http->Get(url); });
        return ParseAnswer(answer, mandatory);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

bool TUpdater::ParseAnswer(const QByteArray &answer, bool &mandatory)
{
    if (answer.isEmpty()) {
        Record(ui(UiStrings::UpdateNoAnswer));
        return false;
    }
    const QString text = QString::fromUtf8(answer);
    const json parsed = parseAnswerJson(answer);
    // Checked before a field is written: a refused answer leaves DownloadUrl and the announcement
    // fields as they were.
    if (!CheckAnswer(parsed, text)) return false;
    mandatory = boolOf(parsed, "IsMandatoryUpdate");
    DownloadUrl = textOf(parsed, "DownloadUrl");
    SetDisplayName(textOf(parsed, "ApplicationDisplayName"));
    SetAdChannelUrl(textOf(parsed, "AdChannelUrl"));
    AdChannelHeight = intOf(parsed, "AdChannelHeight");
    AdChannelWidth = intOf(parsed, "AdChannelWidth");
    // A set flag without an address counts as no update.
    return boolOf(parsed, "UpdateAvailable") && !DownloadUrl.isEmpty();
}

bool TUpdater::CheckAnswer(const json &answer, const QString &answerText)
{
    // A discarded parse result is not an object either, so bad syntax and too deep nesting end
    // here along with arrays and plain values.
    if (!answer.is_object()) {
        Record(ui(UiStrings::UpdateAnswerUnreadable).arg(answerText));
        return false;
    }
    const QString errorMessage = textOf(answer, "error_message");
    if (!errorMessage.isEmpty()) {
        Record(ui(UiStrings::UpdateServerErrorDetails).arg(errorMessage));
        return false;
    }
    const QString status = textOf(answer, "operation_status");
    // A missing status passes; a present one must match exactly, so "Success" is refused.
    if (!status.isEmpty() && status != QLatin1String("success")) {
        Record(ui(UiStrings::UpdateServerErrorDetails).arg(textOf(answer, "message")));
        return false;
    }
    return true;
}

// Rethrows the stored exception, which must not be null, to sort it by type. The first matching
// handler wins, so the specific HTTP kinds stand ahead of the general ones, which keep the
// unknown-error text and add details where they have them.
void TUpdater::HandleException(std::exception_ptr failure)
{
    QString text = ui(UiStrings::UpdateUnknownError);
    QString details;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::EHttpProtocolError &e) {
        text = ui(UiStrings::UpdateProtocolError);
        details = e.Message();
    } catch (const platform::EHttpSocketError &e) {
        text = ui(UiStrings::UpdateSocketError);
        details = e.Message();
    } catch (const platform::EHttpConnectionClosed &e) {
        text = ui(UiStrings::UpdateConnectionClosed);
        details = e.Message();
    } catch (const platform::EHttpLibraryError &e) {
        text = ui(UiStrings::UpdateLibraryMissing).arg(e.Library);
        details = e.Message();
    } catch (const Exception &e) {
        details = e.message();
    } catch (const std::exception &e) {
        details = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Not swallowed: recorded below as the unknown error, without details.
    }
    // The style markup is meant for HTML display; plainRecordText strips it for a message box.
    Record(text + QStringLiteral("\r\n") + ui(UiStrings::UpdateTryLater) + QStringLiteral("\r\n") +
           ui(UiStrings::UpdateDetailsStyle) + ui(UiStrings::UpdateDetailsLabel) + QStringLiteral(" ") + details);
}

void TUpdater::SetDisplayName(const QString &value)
{
    if (value.isEmpty() || isNullText(value)) {
        const Ref<IApplicationInfo> info = GetApplicationInfo();
        DisplayName = QStringLiteral("%1 %2").arg(info->GetCompanyName(), info->GetProductName());
        return;
    }
    DisplayName = value;
}

void TUpdater::SetAdChannelUrl(const QString &value)
{
    AdChannelUrl = value;
}

void TUpdater::ShowNoUpdate(const QString &msg)
{
    // Only a web address is shown: the page comes from the network.
    if (!AdChannelUrl.isEmpty() && !isNullText(AdChannelUrl) && IsWebAddress(AdChannelUrl)) {
        // With the check box off the empty key silences nothing, and msg keeps its markup because
        // it is shown as HTML above the page.
        ShowHTMLDontShowAgainDialog(DisplayName, AdChannelUrl, QString(), false, AdChannelWidth, AdChannelHeight, msg);
        return;
    }
    const QString product = GetApplicationInfo()->GetProductName();
    if (!msg.isEmpty()) {
        ShowMessageBox(plainRecordText(msg), product, MB_OK | MB_ICONWARNING);
        return;
    }
    ShowMessageBox(ui(UiStrings::UpdateNoNewerVersion).arg(product), product, MB_OK | MB_ICONINFORMATION);
}

void TUpdater::Execute()
{
    // Cleared so that the message shown below belongs to this run and not to an earlier one.
    lastRecord_.clear();
    bool mandatory = false;
    UpdateAvailable = Check(mandatory);
    if (!UpdateAvailable) {
        // Asked for by the user: a failed check says why, not that there is
        // no newer version.
        ShowNoUpdate(ManualCheck ? lastRecord_ : QString());
        return;
    }
    // The address comes from the network: only a web address reaches the
    // desktop, never a file or a program.
    if (IsWebAddress(DownloadUrl) && desktopOpen(DownloadUrl.trimmed())) return;
    // Reached when the address was refused or the desktop did not open it.
    ShowMessageBox(ui(UiStrings::UpdateUnknownError) + QStringLiteral("\r\n\r\n") + ui(UiStrings::UpdateManualDownload),
                   GetApplicationInfo()->GetProductName(), MB_OK | MB_ICONERROR);
}

} // namespace lumivox
