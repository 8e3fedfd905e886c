#pragma once

#include "platform/BrowserEngine.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
class QWebEngineView;

namespace lumivox {

// Registers the URL schemes that pages may link to beyond the web's own
// ("command", whose links drive the program). Must run before the
// application object exists; running it again does nothing.
void RegisterBrowserSchemes();

// PrepareBrowserEngine (BrowserEngine.h) readies the engine before the
// application object exists; RegisterBrowserSchemes does it too.

// Starts the engine ahead of the window that will show it: the engine's
// own start and its helper processes come up while the program sets itself
// up, and the next TWebBrowser::Create takes the browser made here. Needs
// the application object; running it again does nothing. A browser that no
// window took is deleted by DiscardStartedBrowser, before the application
// object goes.
void StartBrowserEngine();
void DiscardStartedBrowser();

// Whether the browser itself may follow a link of this scheme when no
// handler of the program took it: file, http(s), data, about, blob, qrc.
// Every other scheme is refused, never handed to the desktop.
bool IsBrowsableScheme(const QString &scheme);

// Asks the user for a printer. Tests replace the dialog with a hook that
// fills the printer (a PDF file, say) and answers whether to print.
using PrintDialogHook = std::function<bool(QPrinter &)>;
void SetPrintDialogHook(PrintDialogHook hook);

class TBrowserPage;
class TNewWindowPage;

// What kind of navigation a frame is about to make.
enum class TNavigationKind { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

// A navigation as the engine reports it, with what the browser knows of it.
struct TNavigationRequest {
    QUrl url;
    TNavigationKind kind = TNavigationKind::Other;
    bool mainFrame = true;
    // The first navigation of a link that asked for a new window.
    bool newWindow = false;
    // The user pressed a mouse button or a key in the view just before
    // (within a second): the navigation follows from the user's action.
    bool userGesture = false;
};

// The browser control: a web view that reports what a page is about to do
// and offers the commands of the browser control the program was designed
// for (navigate, back, forward, stop, print with the print dialog).
//
// Every navigation of a frame is offered through beforeNavigate first; a
// handler that sets *cancel keeps the browser where it is. Links that open
// a new window are followed in this one: the page that opened it navigates
// there itself, so the engine's own checks and beforeNavigate see the
// navigation exactly as any other from that page.
class TWebBrowser : public QWidget {
    Q_OBJECT
public:
    // The commands whose enabled state commandStateChange reports.
    enum Command : int {
        CSC_UPDATECOMMANDS = -1, // stop: a load is running
        CSC_NAVIGATEFORWARD = 1,
        CSC_NAVIGATEBACK = 2,
    };

    explicit TWebBrowser(QWidget *parent = nullptr);
    ~TWebBrowser() override;

    // The browser a window shows: the one StartBrowserEngine made ahead,
    // given to parent, or else a new one.
    static TWebBrowser *Create(QWidget *parent);

    // An existing local file by its path, anything else as the user would
    // type it into an address bar (a URL, a host name).
    void Navigate(const QString &target);
    void Navigate(const QUrl &url);
    void GoBack();
    void GoForward();
    void Stop();
    bool CanGoBack() const;
    bool CanGoForward() const;
    // A load of the main frame is running.
    bool Busy() const { return busy_; }
    QUrl LocationURL() const;
    // Where a link for a new window leads: the current page goes to url
    // itself, so the navigation is checked as the page's own.
    void FollowFromPage(const QUrl &url);

    // Runs a script on the current document in a world of its own, so the
    // page's scripts can neither see nor replace it; errors are ignored.
    void ExecScript(const QString &script);

    // Prints the current page after the print dialog; nothing when the user
    // cancels or while an earlier print job still runs.
    void PrintWithDialog();
    bool Printing() const { return printer_ != nullptr; }

    // Off: right clicks never reach the page and no context menu opens.
    void SetContextMenuEnabled(bool enabled);
    bool ContextMenuEnabled() const { return contextMenu_; }

    // On: a link of a scheme the engine does not know (mailto:) that the
    // user clicked is offered through navigationRequested too. The browser
    // itself still never follows it nor hands it to the desktop.
    void SetOfferUnknownSchemes(bool offer);

    QWebEngineView *view() const { return view_; }

signals:
    // Before any frame navigates. Connect directly: *cancel must be set
    // before the handler returns. fromLocalPage is true only for a
    // navigation the program asked for (Navigate) and for one that a local
    // page (a file: URL) began itself, also as a redirect while it loads;
    // never for a server's redirect, nor for one begun by a page from the
    // web, a data: page or an about: page.
    void beforeNavigate(const QUrl &url, bool fromLocalPage, bool *cancel);
    // Before any navigation, with its kind, before beforeNavigate. A link
    // that asks for a new window comes here first with newWindow set; a
    // handler that cancels it keeps the browser from following it at all.
    void navigationRequested(const lumivox::TNavigationRequest &request, bool *cancel);
    // The main frame committed a new document.
    void navigateComplete(const QUrl &url);
    // The main frame's document and its resources are loaded (ok false: the
    // load failed or was stopped).
    void documentComplete(const QUrl &url, bool ok);
    void downloadBegin();
    void downloadComplete();
    void commandStateChange(int command, bool enable);
    void statusTextChange(const QString &text);
    // A print job handed to the printer has ended.
    void printFinished(bool success);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TBrowserPage;
    friend class TNewWindowPage;
    bool offerNavigation(const QUrl &url, TNavigationKind kind, bool mainFrame, bool fromLocalPage);
    bool offerNewWindow(const QUrl &url, TNavigationKind kind);
    bool recentUserInput() const;
    // Whether a navigation of the given kind comes from a local page now.
    bool navigationFromLocalPage(bool redirect, bool typed);
    void reportCommandStates();

    QWebEngineView *view_ = nullptr;
    TBrowserPage *page_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool busy_ = false;
    // Navigate asked for a load that has not yet reached the engine's check.
    int programLoads_ = 0;
    // The last navigation let through went to a local file.
    bool lastAcceptedLocal_ = false;
    bool contextMenu_ = true;
    int lastBack_ = -1;
    int lastForward_ = -1;
    int lastStop_ = -1;
    qint64 lastUserInputMs_ = -1;
};

} // namespace lumivox
