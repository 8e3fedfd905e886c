/*
 * Counts navigations and downloads and runs PreparePage when a document completes, or when
 * downloads begun outside a navigation have all ended. PreparePage styles the page, clears the
 * counters and then emits initWebPage, so listeners find a finished page and fresh counts.
 */
#include "ui/web/html/TavoWebBrowser.h"

#include "ui/web/html/WBFuncs.h"

namespace lumivox {

TTavoWebBrowser::TTavoWebBrowser(QWidget *parent) : TWebBrowser(parent)
{
    connect(this, &TWebBrowser::beforeNavigate, this, [this](const QUrl &, bool, bool *) { ++navigations_; },
            Qt::DirectConnection);
    connect(this, &TWebBrowser::documentComplete, this, [this](const QUrl &url, bool ok) {
        if (!ok) {
            emit navigateError(url);
            QString replacement;
            bool navigate = false;
            emit navigateErrorPage(&replacement, &navigate);
            if (navigate) Navigate(replacement);
        }
        // A completion without an address neither counts nor prepares the page.
        if (url.isEmpty()) return;
        --navigations_;
        PreparePage();
    });
    connect(this, &TWebBrowser::downloadBegin, this, [this] {
        if (navigations_ == 0) downloadWithoutNavigation_ = true;
        ++downloads_;
    });
    connect(this, &TWebBrowser::downloadComplete, this, [this] {
        // Holds the count before the decrement, so 1 means the last download has ended; of two,
        // only the second prepares the page.
        const int before = downloads_--;
        if (downloadWithoutNavigation_ && before == 1) {
            PreparePage();
            downloadWithoutNavigation_ = false;
        }
    });
    connect(this, &TWebBrowser::navigateComplete, this, [this](const QUrl &) { SetBrowserBorder(this, 0); });
}

void TTavoWebBrowser::PreparePage()
{
    SetContextMenuEnabled(AllowContextMenu);
    ExecScript(QStringLiteral("if (document.body && document.body.style.overflow.toLowerCase() != 'hidden')"
                              " document.body.style.overflow = 'auto';"));
    SetBrowserBorder(this, 0);
    navigations_ = 0;
    downloads_ = 0;
    downloadWithoutNavigation_ = false;
    emit initWebPage();
}

} // namespace lumivox
