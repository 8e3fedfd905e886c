#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace lumivox {

class TTavoWebBrowser;
struct IDontShowAgainDialog;
template <class T>
class Ref;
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

// Shows url in the HTML page dialog, unless showCheckBox is set and key is
// silenced. Without the check box infoHTML (or the dialog's own text) is
// shown above the page. The browser area is at least width wide and the
// larger of height and 150 high.
void ShowHTMLDontShowAgainDialog(const QString &caption, const QString &url, const QString &key, bool showCheckBox,
                                 int width, int height, const QString &infoHTML);

// The don't-show-again service of this module (the program-wide one when
// the factory has none).
Ref<IDontShowAgainDialog> DontShowAgainService();

// The text of an HTML label as Qt rich text (its colour tag made a span).
QString HTMLLabelToRichText(const QString &html);

// Opens an address that the user clicked in an HTML dialog with the
// desktop's handler: only http, https and mailto addresses, later from the
// event loop. Answers whether it is such an address.
bool OpenClickedLink(const QUrl &url);

} // namespace lumivox
