/*
 * Builds, sizes and runs a modal dialog around one web page, with an optional check box that
 * silences it for later. ShowDialog asks the shared service whether the key is suppressed; if not,
 * Prepare fills, sizes and places the dialog and starts the navigation, and done writes the check
 * box back. OwnPage links the steps: Prepare raises it just before navigating, initWebPage lowers
 * it, and OnNavigationRequested reads it to tell the page's own load from later requests.
 */
#include "ui/web/html/HTMLDontShowAgainDialog.h"

#include "ui/dialogs/DontShowAgainDialogInt.h"
#include "ui/UiStrings.h"
#include "ui/web/html/TavoWebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace lumivox {

namespace {

constexpr int Margin = 8;
constexpr int PanelHeight = 41;
constexpr int MinBrowserHeight = 150;

} // namespace

THTMLDontShowAgainDialog::THTMLDontShowAgainDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("THTMLDontShowAgainDialog"));
    lbl_Info = new QLabel(this);
    lbl_Info->setObjectName(QStringLiteral("lbl_Info"));
    lbl_Info->setTextFormat(Qt::RichText);
    lbl_Info->setWordWrap(true);
    lbl_Info->setText(HTMLLabelToRichText(UiStrings::HTMLDialogNoUpdateInfo.text()));

    Browser = new TTavoWebBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->AllowContextMenu = false;
    // Mail links reach the link rule below, which opens them outside.
    Browser->SetOfferUnknownSchemes(true);
    // A hidden widget gets its resize event only when shown, so this is the width that Prepare
    // reads as its minimum: 794 - 16 = 778.
    Browser->resize(794 - 2 * Margin, 400);

    DontShowAgainPanel = new QWidget(this);
    DontShowAgainPanel->setObjectName(QStringLiteral("DontShowAgainPanel"));
    chk_DontShowAgain = new QCheckBox(UiStrings::HTMLDialogDontShowAgain.text(), DontShowAgainPanel);
    chk_DontShowAgain->setObjectName(QStringLiteral("chk_DontShowAgain"));
    CancelBitBtn = new QPushButton(UiStrings::HTMLDialogClose.text(), DontShowAgainPanel);
    CancelBitBtn->setObjectName(QStringLiteral("CancelBitBtn"));
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The slot answers through the cancel pointer, so it must run before the signal returns; a
    // queued call would come too late.
    connect(Browser, &TWebBrowser::navigationRequested, this, &THTMLDontShowAgainDialog::OnNavigationRequested,
            Qt::DirectConnection);
    connect(Browser, &TTavoWebBrowser::initWebPage, this, [this] { OwnPage = false; });
    resize(794, 548);
}

void THTMLDontShowAgainDialog::OnNavigationRequested(const TNavigationRequest &request, bool *cancel)
{
    // While the page itself loads, its redirects and frames pass; a request for a new window is
    // refused even then.
    if (OwnPage && !request.newWindow) return;
    *cancel = true;
    if (request.kind == TNavigationKind::LinkClicked && request.mainFrame && request.userGesture)
        OpenClickedLink(request.url);
}

int THTMLDontShowAgainDialog::BrowserTop() const
{
    // isHidden reports only an explicit hide. isVisible would be false for every child until the
    // dialog is shown, and Prepare calls this before that.
    if (lbl_Info->isHidden()) return Margin;
    const int labelHeight = lbl_Info->heightForWidth(width() - 2 * Margin);
    return Margin + std::max(labelHeight, lbl_Info->sizeHint().height()) + Margin;
}

void THTMLDontShowAgainDialog::LayoutControls()
{
    const int w = width();
    const int h = height();
    if (!lbl_Info->isHidden()) {
        // Undoes the sum in BrowserTop: a label 30 high gives a top of 8 + 30 + 8 = 46, and 46 -
        // 16 is 30 again.
        const int labelHeight = BrowserTop() - 2 * Margin;
        lbl_Info->setGeometry(Margin, Margin, w - 2 * Margin, labelHeight);
    }
    const int top = BrowserTop();
    // At 548 high without the label the browser gets 548 - 41 - 8 - 8 = 491; a very low window
    // gives 0, not a negative height.
    Browser->setGeometry(Margin, top, w - 2 * Margin, std::max(0, h - PanelHeight - Margin - top));
    DontShowAgainPanel->setGeometry(0, h - PanelHeight, w, PanelHeight);
    const QSize button = CancelBitBtn->sizeHint().expandedTo(QSize(99, 25));
    CancelBitBtn->setGeometry(w - Margin - button.width(), (PanelHeight - button.height()) / 2, button.width(),
                              button.height());
    const QSize check = chk_DontShowAgain->sizeHint();
    chk_DontShowAgain->setGeometry(Margin, (PanelHeight - check.height()) / 2,
                                   std::max(0, CancelBitBtn->x() - 2 * Margin), check.height());
}

void THTMLDontShowAgainDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void THTMLDontShowAgainDialog::Prepare(const QString &caption, const QString &url, const QString &key,
                                       bool showCheckBox, int width, int height, const QString &infoHTML)
{
    // The label and the check box exclude each other. This must be settled before the sizing
    // below, because BrowserTop depends on it.
    lbl_Info->setVisible(!showCheckBox);
    if (!infoHTML.trimmed().isEmpty()) lbl_Info->setText(HTMLLabelToRichText(infoHTML));
    chk_DontShowAgain->setVisible(showCheckBox);
    if (showCheckBox)
        if (const Ref<IDontShowAgainDialog> service = DontShowAgainService())
            chk_DontShowAgain->setChecked(service->IsSuppressed(key, caption, false, 0));

    // The size comes from the network: the dialog never grows beyond the
    // screen it opens on.
    const QScreen *display = parentWidget() ? parentWidget()->window()->screen() : screen();
    const QRect available = display ? display->availableGeometry() : QRect(0, 0, 800, 600);
    // On a screen 1920 wide, a requested width of 0 gives 778 + 16 = 794, and 1000 gives 1016.
    const int clientWidth = std::min(std::max(Browser->width(), width), available.width() - 2 * Margin) + 2 * Margin;
    // This first pass fixes the width, since the label's wrapped height in BrowserTop depends on
    // it; the height is provisional. The inner max keeps the clamp's upper bound from falling
    // below its lower one.
    resize(clientWidth, std::clamp(height, 1, std::max(1, available.height())));
    // A requested height of 100 becomes 150; without the label the dialog is then 150 + 8 + 8 + 41
    // = 207 high.
    const int browserHeight = std::clamp(height, MinBrowserHeight, std::max(MinBrowserHeight, available.height()));
    const int clientHeight =
        std::min(browserHeight + BrowserTop() + Margin + PanelHeight, std::max(available.height(), 1));
    resize(clientWidth, clientHeight);
    if (QWidget *owner = parentWidget()) {
        QRect placed = rect();
        placed.moveCenter(owner->window()->geometry().center());
        // Centred on the owner, but on the screen.
        placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() + 1 - placed.width())));
        // QRect::bottom() is the last row inside the area, hence the + 1: with rows 0 to 1079 and
        // a dialog 457 high, the top is at most 1080 - 457 = 623.
        placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - placed.height())));
        move(placed.topLeft());
    }

    DontShowAgainKey = key;
    setWindowTitle(caption);
    // Must be set before Navigate, or OnNavigationRequested would cancel the dialog's own page.
    OwnPage = true;
    Browser->Navigate(url);
}

// The Close button, Escape and the window's close button all end here through reject, so each
// stores the choice. An unticked box is written too.
void THTMLDontShowAgainDialog::done(int result)
{
    // Without the check box (or a key) there is nothing to remember.
    if (!chk_DontShowAgain->isHidden() && !DontShowAgainKey.isEmpty())
        if (const Ref<IDontShowAgainDialog> service = DontShowAgainService())
            service->SetSuppressed(DontShowAgainKey, chk_DontShowAgain->isChecked(), windowTitle(), 0);
    QDialog::done(result);
}

void THTMLDontShowAgainDialog::ShowDialog(const QString &caption, const QString &url, const QString &key,
                                          bool showCheckBox, int width, int height, const QString &infoHTML)
{
    // Without the check box the key is not consulted, so the page is shown even if the key is
    // suppressed.
    if (showCheckBox)
        if (const Ref<IDontShowAgainDialog> service = DontShowAgainService())
            if (service->IsSuppressed(key, caption, false, 0)) return;
    THTMLDontShowAgainDialog dialog(QApplication::activeWindow());
    dialog.Prepare(caption, url, key, showCheckBox, width, height, infoHTML);
    dialog.exec();
}

} // namespace lumivox
