#pragma once

#include <QDialog>
#include <QString>

#include "ui/web/HTMLDialogTools.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace lumivox {

class TTavoWebBrowser;
struct TNavigationRequest;

// A dialog that shows one HTML page (the update service's announcements).
// Only that page is shown: once it is prepared, a link the user clicks to
// a web or mail address opens with the desktop's handler, and every other
// navigation (scripts, redirects, frames, other schemes) is dropped.
class THTMLDontShowAgainDialog : public QDialog {
    Q_OBJECT
public:
    explicit THTMLDontShowAgainDialog(QWidget *owner = nullptr);

    // Steps of ShowHTMLDontShowAgainDialog up to showing the dialog.
    void Prepare(const QString &caption, const QString &url, const QString &key, bool showCheckBox, int width,
                 int height, const QString &infoHTML);

    QLabel *lbl_Info = nullptr;
    TTavoWebBrowser *Browser = nullptr;
    QWidget *DontShowAgainPanel = nullptr;
    QCheckBox *chk_DontShowAgain = nullptr;
    QPushButton *CancelBitBtn = nullptr;

    // Shows url in the dialog, unless showCheckBox is set and key is
    // silenced. Without the check box infoHTML (or the dialog's own text) is
    // shown above the page. The browser area is at least width wide and the
    // larger of height and 150 high.
    static void ShowDialog(const QString &caption, const QString &url, const QString &key, bool showCheckBox,
                           int width, int height, const QString &infoHTML);

    QString DontShowAgainKey;
    bool OwnPage = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void LayoutControls();
    int BrowserTop() const;
    void OnNavigationRequested(const TNavigationRequest &request, bool *cancel);
};

} // namespace lumivox
