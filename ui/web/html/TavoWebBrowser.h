#pragma once

#include "platform/browser/WebBrowser.h"

namespace lumivox {

// The browser control of the program's HTML dialogs. It counts navigations
// and downloads to know when a page is really finished, then prepares it:
// a borderless body whose scroll bars appear only when needed, and no
// context menu while AllowContextMenu is off. initWebPage says that a page
// is finished and prepared; a page that loads content by script is
// prepared again when its downloads end.
class TTavoWebBrowser : public TWebBrowser {
    Q_OBJECT
public:
    explicit TTavoWebBrowser(QWidget *parent = nullptr);

    // Takes effect when the next page is prepared.
    bool AllowContextMenu = true;

    int NavigationCount() const { return navigations_; }
    int DownloadCount() const { return downloads_; }

signals:
    // OnNavigateError, then OnNavigateErrorPage: a handler may set *url and
    // *navigate to show a page of its own instead.
    void navigateError(const QUrl &url);
    void navigateErrorPage(QString *url, bool *navigate);
    // OnInitWebPage: the page is finished and prepared.
    void initWebPage();

private:
    void PreparePage();

    int navigations_ = 0;
    int downloads_ = 0;
    bool downloadWithoutNavigation_ = false;
};

} // namespace lumivox
