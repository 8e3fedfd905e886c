/*
 * Builds a modal dialog that sums up an error counter: a large picture and a message on top, the
 * counter's entries as a tree in the middle, and the buttons below. ShowErrorSummary creates the
 * dialog on the stack, hands its input to Prepare and runs it until it is closed. Content is not
 * filled in by Prepare but by Activate, first from showEvent and again whenever the window becomes
 * active. Prepare therefore has to come before the dialog is shown. The buttons stand outside any
 * layout, so layoutButtons places them by hand after each resize.
 */
#include "ui/dialogs/ErrorSummaryDialog.h"

#include "ui/images/CustomImageList.h"
#include "ui/dialogs/ErrorTreeFrameUnit.h"
#include "ui/UiStrings.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumivox {

namespace {
QString tr8(const TableText &s)
{
    return s.text();
}
// Only the starting height of the top panel; setMessage raises it for long messages.
constexpr int kTopHeight = 88;
constexpr int kTopMargin = 8;
constexpr int kButtonPanelHeight = 41;
constexpr int kButtonWidth = 161;
constexpr int kButtonHeight = 25;
// Also ends up as the gap between the two buttons, because layoutButtons takes the gap from
// OkBtn's y position.
constexpr int kButtonTop = 8;
} // namespace

TErrorSummaryForm::TErrorSummaryForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorSummaryForm"));
    setWindowTitle(tr8(UiStrings::ErrorSummaryCaption));
    resize(483, 290);

    ImageListBigPics = new TCustomImageList(48, 48, this);
    ImageListBigPics->setObjectName(QStringLiteral("ImageListBigPics"));
    // The order matters: Activate picks a picture by its position here, 0 for critical errors up
    // to 3 for success.
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                               QStyle::SP_MessageBoxInformation, QStyle::SP_DialogApplyButton};
    for (QStyle::StandardPixmap p : pictures)
        ImageListBigPics->Add(style()->standardIcon(p).pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32));

    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFixedHeight(kTopHeight);
    Panel3 = new QFrame(Panel7);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Panel3->setAutoFillBackground(true);
    Panel3->setBackgroundRole(QPalette::Base);
    ImageBigPic = new QLabel(Panel3);
    ImageBigPic->setObjectName(QStringLiteral("ImageBigPic"));
    ImageBigPic->setFixedWidth(73);
    ImageBigPic->setAlignment(Qt::AlignCenter);
    MessageLabel = new QTextEdit(Panel3);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setReadOnly(true);
    MessageLabel->setFrameShape(QFrame::NoFrame);
    // The message never shows a caret and never takes the focus.
    MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageLabel->setFocusPolicy(Qt::NoFocus);
    MessageLabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panel3Layout = new QHBoxLayout(Panel3);
    panel3Layout->setContentsMargins(2, 2, 2, 2);
    panel3Layout->addWidget(ImageBigPic);
    panel3Layout->addWidget(MessageLabel, 1);
    auto *panel7Layout = new QVBoxLayout(Panel7);
    panel7Layout->setContentsMargins(kTopMargin, kTopMargin, kTopMargin, kTopMargin);
    panel7Layout->addWidget(Panel3);

    Panel8 = new QFrame(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    ErrorTreeFrame = new TErrorTreeFrame(Panel8);
    auto *panel8Layout = new QVBoxLayout(Panel8);
    panel8Layout->setContentsMargins(kTopMargin, 0, kTopMargin, 0);
    panel8Layout->addWidget(ErrorTreeFrame);

    BtnPanel = new QFrame(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    BtnPanel->setFixedHeight(kButtonPanelHeight);
    HelpBtn = new QPushButton(tr8(UiStrings::ButtonHelp), BtnPanel);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // Help stays hidden and disabled until Prepare receives a handler for it.
    HelpBtn->setEnabled(false);
    HelpBtn->setVisible(false);
    OkBtn = new QPushButton(tr8(UiStrings::ButtonOK), BtnPanel);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    // The x position of 0 is provisional; layoutButtons sets the real one and keeps this y, width
    // and height.
    for (QPushButton *b : {OkBtn, HelpBtn}) b->setGeometry(0, kButtonTop, kButtonWidth, kButtonHeight);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, &TErrorSummaryForm::HelpBtnClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel7);
    // The stretch factor gives the tree all the height that the two fixed-height panels leave
    // over.
    layout->addWidget(Panel8, 1);
    layout->addWidget(BtnPanel);
}

TErrorSummaryForm::~TErrorSummaryForm() = default;

// Blocks in exec until the dialog closes. The dialog holds its own reference to the counter in
// errorCounter_ for that time.
void TErrorSummaryForm::ShowErrorSummary(const Ref<IErrorCounter> &errorCounter, const QString &successText,
                                         const QString &failureText, const QString &warningsText,
                                         const QString &hintsText, THelpEvent onHelp, QWidget *parent)
{
    TErrorSummaryForm dialog(parent);
    dialog.Prepare(errorCounter, successText, failureText, warningsText, hintsText, std::move(onHelp));
    dialog.exec();
}

void TErrorSummaryForm::Prepare(const Ref<IErrorCounter> &errorCounter, const QString &successText,
                                const QString &failureText, const QString &warningsText, const QString &hintsText,
                                THelpEvent onHelp)
{
    errorCounter_ = errorCounter;
    onHelp_ = std::move(onHelp);
    if (onHelp_) {
        HelpBtn->setEnabled(true);
        HelpBtn->setVisible(true);
    }
    // Empty texts are replaced here once, so Activate can use the four members without checking
    // them again.
    auto orDefault = [](const QString &text, const TableText &fallback) { return text.isEmpty() ? tr8(fallback) : text; };
    successText_ = orDefault(successText, UiStrings::ErrorSummarySuccess);
    failureText_ = orDefault(failureText, UiStrings::ErrorSummaryFailure);
    warningsText_ = orDefault(warningsText, UiStrings::ErrorSummaryWarnings);
    hintsText_ = orDefault(hintsText, UiStrings::ErrorSummaryHints);
    layoutButtons();
}

// Runs repeatedly, so everything is derived afresh from the counter. FillTree clears the old rows
// first, which avoids duplicates but also drops the user's selection.
void TErrorSummaryForm::Activate()
{
    ErrorTreeFrame->SetErrorCounter(errorCounter_);
    ErrorTreeFrame->FillTree();

    IErrorCounter *c = errorCounter_.get();
    // Success is the starting assumption and also the result for a null counter. The checks go
    // from most to least serious and the first match wins: one critical error beside five warnings
    // shows picture 0 and the failure text.
    int picture = 3;
    QString message = successText_;
    if (c && c->HasCriticalErrors()) {
        picture = 0;
        message = failureText_;
    } else if (c && c->HasWarnings()) {
        picture = 1;
        message = warningsText_;
    } else if (c && c->HasHints()) {
        picture = 2;
        message = hintsText_;
    }
    // Must come before the height calculation below, since it may enlarge Panel7.
    setMessage(message);
    ImageBigPic->setPixmap(QPixmap::fromImage(ImageListBigPics->GetImage(picture)));
    if (picture == 3) {
        // Nothing to list: room for the message and the button only.
        Panel8->setVisible(false);
        const int panel3Height = Panel7->height() - 2 * kTopMargin;
        // Comes to Panel7 plus the button panel plus two margins. With Panel7 at 88, panel3Height
        // is 72 and the result is 176 + 41 - 72 = 145.
        const int height = 2 * Panel7->height() + kButtonPanelHeight - panel3Height;
        setMinimumHeight(0);
        resize(width(), height);
    } else {
        Panel8->setVisible(true);
    }
    raise();
    activateWindow();
    if (OkBtn->isEnabled()) OkBtn->setFocus();
}

// The message field has its vertical scroll bar switched off, so the panel has to grow or the end
// of a long text would be hidden. At the initial width of 483 the text wraps at 483 - 73 - 32 =
// 378 pixels. A document 70 pixels high then needs 100, which lifts the panel from 88 to 100.
void TErrorSummaryForm::setMessage(const QString &text)
{
    MessageLabel->setPlainText(text);
    // The top panel grows with the message, never shrinks.
    QTextDocument *doc = MessageLabel->document();
    doc->setTextWidth(qMax(100, width() - ImageBigPic->width() - 4 * kTopMargin));
    const int needed = int(doc->documentLayout()->documentSize().height()) + 30;
    if (needed > Panel7->height()) Panel7->setFixedHeight(needed);
}

// Centres OK alone, or OK and Help as one block. For a width of 483 the block is 161 + 161 + 8 =
// 330 wide, so OK starts at 76 and Help at 330 + 76 - 161 = 245. Without a handler OK sits at 241
// - 80 = 161, and the hidden Help button is parked beneath it.
void TErrorSummaryForm::layoutButtons()
{
    const int w = BtnPanel->width() > 0 ? BtnPanel->width() : width();
    if (onHelp_) {
        const int gap = OkBtn->y();
        const int total = OkBtn->width() + HelpBtn->width() + gap;
        OkBtn->move((w - total) / 2, OkBtn->y());
        HelpBtn->move(total + (w - total) / 2 - HelpBtn->width(), HelpBtn->y());
    } else {
        OkBtn->move(width() / 2 - OkBtn->width() / 2, OkBtn->y());
        HelpBtn->move(OkBtn->pos());
    }
    OkBtn->raise();
}

void TErrorSummaryForm::HelpBtnClick()
{
    // The slot is public and can be called without the button, hence the check. The handler
    // receives this dialog as sender.
    if (onHelp_) onHelp_(this);
}

// QDialog also calls reject when the window itself is closed, so that path too ends with the
// Accepted result.
void TErrorSummaryForm::reject()
{
    accept();
}

void TErrorSummaryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        // Set before Activate, because activateWindow in there can cause an activation change,
        // which changeEvent handles only once shown_ is true.
        shown_ = true;
        Activate();
    }
}

void TErrorSummaryForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives on losing activation as well; isActiveWindow limits the refresh to gaining
    // it. Before the first show there is nothing to refresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_) Activate();
}

void TErrorSummaryForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutButtons();
}

} // namespace lumivox
