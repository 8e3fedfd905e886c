#include "platform/browser/WebBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <mutex>

namespace lumivox {

namespace {

const QByteArray CommandScheme = QByteArrayLiteral("command");

// Requests for "command:" that are no navigation (an image source, a
// frame that a handler refused to take) are answered with a refusal, so
// the engine never looks for an external handler.
class TRefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void installSchemeHandlers(QWebEngineProfile *profile)
{
    if (profile->urlSchemeHandler(CommandScheme) == nullptr)
        profile->installUrlSchemeHandler(CommandScheme, new TRefusingSchemeHandler(profile));
}

std::mutex printHookLock;
PrintDialogHook &printHook()
{
    static PrintDialogHook h;
    return h;
}

bool askForPrinter(QPrinter &printer, QWidget *parent)
{
    PrintDialogHook hook;
    {
        std::lock_guard guard(printHookLock);
        hook = printHook();
    }
    if (hook) return hook(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool isRightButtonEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

TNavigationKind kindOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return TNavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped: return TNavigationKind::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return TNavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return TNavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload: return TNavigationKind::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return TNavigationKind::Redirect;
    default: return TNavigationKind::Other;
    }
}

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

bool isUserInputEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

// A page for a link that wants a new window: it takes the first
// navigation, refuses it and lets the page that asked go there instead.
// It never loads anything itself: a load by the program would skip the
// engine's checks of what the opening page may reach.
class TNewWindowPage : public QWebEnginePage {
public:
    TNewWindowPage(QWebEngineProfile *profile, TWebBrowser *target) : QWebEnginePage(profile, target), target_(target) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override
    {
        if (!taken_) {
            taken_ = true;
            if (target_->offerNewWindow(url, kindOf(type))) {
                QPointer<TWebBrowser> target = target_;
                QTimer::singleShot(0, target_, [target, url] {
                    if (target) target->FollowFromPage(url);
                });
            }
            deleteLater();
        }
        return false;
    }

private:
    TWebBrowser *target_;
    bool taken_ = false;
};

class TBrowserPage : public QWebEnginePage {
public:
    TBrowserPage(QWebEngineProfile *profile, TWebBrowser *owner) : QWebEnginePage(profile, owner), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return owner_->offerNavigation(
            url, kindOf(type), isMainFrame,
            owner_->navigationFromLocalPage(type == NavigationTypeRedirect, type == NavigationTypeTyped));
    }
    QWebEnginePage *createWindow(WebWindowType) override { return new TNewWindowPage(profile(), owner_); }

private:
    TWebBrowser *owner_;
};

void RegisterBrowserSchemes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        PrepareBrowserEngine();
        QWebEngineUrlScheme scheme(CommandScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // Only local pages may link to it: a page from the web cannot drive
        // the program.
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    });
}

bool IsBrowsableScheme(const QString &scheme)
{
    static const QStringList browsable = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                          QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob"),
                                          QStringLiteral("qrc")};
    return browsable.contains(scheme.toLower());
}

void SetPrintDialogHook(PrintDialogHook hook)
{
    std::lock_guard guard(printHookLock);
    printHook() = std::move(hook);
}

namespace {

QPointer<TWebBrowser> &startedBrowser()
{
    static QPointer<TWebBrowser> browser;
    return browser;
}

} // namespace

void StartBrowserEngine()
{
    if (startedBrowser() || !qApp) return;
    auto *browser = new TWebBrowser();
    startedBrowser() = browser;
    // Asking the page for its history makes the engine create the page's
    // web contents now, and with them the renderer process, which then
    // starts while the program sets itself up instead of at the first
    // navigation. Nothing is loaded and no history entry is made.
    (void)browser->view()->page()->history()->count();
}

void DiscardStartedBrowser()
{
    delete startedBrowser().data();
}

TWebBrowser *TWebBrowser::Create(QWidget *parent)
{
    if (TWebBrowser *browser = startedBrowser().data()) {
        startedBrowser() = nullptr;
        browser->setParent(parent);
        return browser;
    }
    return new TWebBrowser(parent);
}

TWebBrowser::TWebBrowser(QWidget *parent) : QWidget(parent)
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    installSchemeHandlers(profile);

    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("WebView"));
    page_ = new TBrowserPage(profile, this);
    view_->setPage(page_);
    // Links of schemes the engine does not know are refused, never handed
    // to the desktop, whether a user clicked them or a script followed them.
    page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);

    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        busy_ = true;
        emit downloadBegin();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        busy_ = false;
        emit downloadComplete();
        emit documentComplete(page_->url(), ok);
        reportCommandStates();
    });
    connect(page_, &QWebEnginePage::urlChanged, this, &TWebBrowser::navigateComplete);
    connect(page_, &QWebEnginePage::linkHovered, this, &TWebBrowser::statusTextChange);
    for (QWebEnginePage::WebAction a : {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Stop})
        connect(page_->action(a), &QAction::changed, this, &TWebBrowser::reportCommandStates);
    connect(view_, &QWebEngineView::printFinished, this, [this](bool ok) {
        printer_.reset();
        emit printFinished(ok);
    });
    // Watches the user's input on the view (the engine replaces its input
    // widget at will, so the filter sits on the application).
    qApp->installEventFilter(this);
}

TWebBrowser::~TWebBrowser()
{
    qApp->removeEventFilter(this);
    // The page refers to this widget; it goes before the view it shows in.
    view_->setPage(nullptr);
    delete page_;
    page_ = nullptr;
}

bool TWebBrowser::navigationFromLocalPage(bool redirect, bool typed)
{
    // The program's own loads (start page, home, info page) reach the
    // engine's check as typed navigations, in the order asked for.
    if (typed && programLoads_ > 0) {
        --programLoads_;
        return true;
    }
    const QUrl current = page_->url();
    if (!current.isLocalFile() || !current.host().isEmpty()) return false;
    // A server's redirect follows a request that went out to it; a page's
    // own redirect (a script or refresh while it loads) follows the load of
    // that local page.
    return !redirect || lastAcceptedLocal_;
}

void TWebBrowser::FollowFromPage(const QUrl &url)
{
    if (!url.isValid() || page_ == nullptr) return;
    // The string goes into the script as a JSON string literal.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)})
                                                  .toJson(QJsonDocument::Compact));
    page_->runJavaScript(QStringLiteral("location.assign(%1[0]);").arg(literal), QWebEngineScript::ApplicationWorld);
}

bool TWebBrowser::recentUserInput() const
{
    return lastUserInputMs_ >= 0 && monotonicMs() - lastUserInputMs_ <= 1000;
}

bool TWebBrowser::offerNewWindow(const QUrl &url, TNavigationKind kind)
{
    bool cancel = false;
    emit navigationRequested(TNavigationRequest{url, kind, true, true, recentUserInput()}, &cancel);
    return !cancel;
}

bool TWebBrowser::offerNavigation(const QUrl &url, TNavigationKind kind, bool mainFrame, bool fromLocalPage)
{
    bool cancel = false;
    emit navigationRequested(TNavigationRequest{url, kind, mainFrame, false, recentUserInput()}, &cancel);
    if (cancel) return false;
    emit beforeNavigate(url, fromLocalPage, &cancel);
    if (cancel || !IsBrowsableScheme(url.scheme())) return false;
    lastAcceptedLocal_ = url.isLocalFile() && url.host().isEmpty();
    return true;
}

void TWebBrowser::reportCommandStates()
{
    if (page_ == nullptr) return;
    const auto report = [this](int command, bool enabled, int &last) {
        if (last == int(enabled)) return;
        last = int(enabled);
        emit commandStateChange(command, enabled);
    };
    report(CSC_NAVIGATEBACK, CanGoBack(), lastBack_);
    report(CSC_NAVIGATEFORWARD, CanGoForward(), lastForward_);
    report(CSC_UPDATECOMMANDS, page_->action(QWebEnginePage::Stop)->isEnabled(), lastStop_);
}

void TWebBrowser::Navigate(const QString &target)
{
    if (target.isEmpty()) return;
    if (QDir::isAbsolutePath(target) && QFileInfo(target).isFile()) {
        Navigate(QUrl::fromLocalFile(target));
        return;
    }
    Navigate(QUrl::fromUserInput(target));
}

void TWebBrowser::Navigate(const QUrl &url)
{
    if (!url.isValid()) return;
    ++programLoads_;
    page_->load(url);
}

void TWebBrowser::GoBack() { page_->triggerAction(QWebEnginePage::Back); }
void TWebBrowser::GoForward() { page_->triggerAction(QWebEnginePage::Forward); }
void TWebBrowser::Stop() { page_->triggerAction(QWebEnginePage::Stop); }
bool TWebBrowser::CanGoBack() const { return page_->action(QWebEnginePage::Back)->isEnabled(); }
bool TWebBrowser::CanGoForward() const { return page_->action(QWebEnginePage::Forward)->isEnabled(); }
QUrl TWebBrowser::LocationURL() const { return page_->url(); }

void TWebBrowser::ExecScript(const QString &script)
{
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void TWebBrowser::PrintWithDialog()
{
    if (printer_) return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!askForPrinter(*printer, window())) return;
    printer_ = std::move(printer);
    view_->print(printer_.get());
}

void TWebBrowser::SetOfferUnknownSchemes(bool offer)
{
    // The engine asks acceptNavigationRequest before it would hand such a
    // link to the desktop; offerNavigation refuses every scheme it does not
    // browse, so the engine never does.
    page_->settings()->setUnknownUrlSchemePolicy(offer ? QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction
                                                       : QWebEngineSettings::DisallowUnknownUrlSchemes);
}

void TWebBrowser::SetContextMenuEnabled(bool enabled)
{
    if (enabled == contextMenu_) return;
    contextMenu_ = enabled;
    view_->setContextMenuPolicy(enabled ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    // Like a mouse hook of the GUI thread: the application's filter (see
    // the constructor) swallows right clicks while the menu is off.
}

bool TWebBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here, also those of the
    // engine's own objects (built without type information): the event is
    // looked at first, and the receiver only compared by address.
    const bool rightClick = !contextMenu_ && isRightButtonEvent(event);
    if (rightClick || isUserInputEvent(event)) {
        bool inView = watched == static_cast<QObject *>(view_);
        if (!inView)
            for (QWidget *w : view_->findChildren<QWidget *>())
                if (static_cast<QObject *>(w) == watched) {
                    inView = true;
                    break;
                }
        if (inView && rightClick) return true;
        if (inView) lastUserInputMs_ = monotonicMs();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumivox
