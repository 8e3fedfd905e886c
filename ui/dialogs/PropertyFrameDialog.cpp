/*
 * Shows one settings page with OK and Cancel and hands the user's changes over on OK. Edit clones
 * the settings object, lets the page work on the clone and runs the dialog modally; accept asks
 * the page's CanClose before the dialog may end. While it runs, frame_ points to the page, and the
 * event filter uses it to keep the page as large as MainPanel.
 */
#include "ui/dialogs/PropertyFrameDialog.h"
#include "ui/UiStrings.h"

#include "core/base/CoreStrings.h"
#include "core/settings/Properties.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/PropertyEditorFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace lumivox {

namespace {
constexpr int PanelHeight = 41;
constexpr int ButtonWidth = 99;
constexpr int ButtonHeight = 25;
constexpr int Inset = 6; // MainPanel inside BorderPanel
constexpr int PageMargin = 1; // the page inside MainPanel
} // namespace

TPropertyFrameDialog::TPropertyFrameDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TPropertyFrameDialog"));
    MarkAsOwner(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    BorderPanel = new QWidget(this);
    BorderPanel->setObjectName(QStringLiteral("BorderPanel"));
    auto *border = new QVBoxLayout(BorderPanel);
    border->setContentsMargins(Inset, Inset, Inset, Inset);
    MainPanel = new QWidget(BorderPanel);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    border->addWidget(MainPanel);
    layout->addWidget(BorderPanel, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(PanelHeight);
    OkBtn = new QPushButton(UiStrings::Translate(UiStrings::ButtonOK), Panel2);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(UiStrings::Translate(UiStrings::ButtonCancel), Panel2);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *b : {OkBtn, CancelBtn}) b->resize(ButtonWidth, ButtonHeight);
    layout->addWidget(Panel2);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Panel2 has no layout for its buttons and MainPanel none for the page, so their Resize events
    // drive the placing in eventFilter.
    Panel2->installEventFilter(this);
    MainPanel->installEventFilter(this);

    resize(425, 369);
    placeButtons();
}

// Places the buttons 5 pixels to each side of the middle. With Panel2 425 wide, half is 212, OK
// starts at 108 and ends at 207, Cancel starts at 217, and both sit 8 from the top.
void TPropertyFrameDialog::placeButtons()
{
    const int half = Panel2->width() / 2;
    const int top = (PanelHeight - ButtonHeight) / 2;
    OkBtn->move(half - ButtonWidth - 5, top);
    CancelBtn->move(half + 5, top);
}

bool TPropertyFrameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Panel2) placeButtons();
        // The page is anchored on all sides of MainPanel.
        if (watched == MainPanel && frame_)
            frame_->setGeometry(PageMargin, PageMargin, MainPanel->width() - 2 * PageMargin,
                                MainPanel->height() - 2 * PageMargin);
    }
    // The event is passed on after the placing, so the panels still handle their own resize.
    return QDialog::eventFilter(watched, event);
}

// A refusal returns without ending exec. Cancel goes to reject, which does not ask the page, so
// bad input can still be dropped.
void TPropertyFrameDialog::accept()
{
    // The page checks its input first and may keep the dialog open.
    if (frame_ && !frame_->CanClose()) return;
    QDialog::accept();
}

bool TPropertyFrameDialog::Edit(TProperties &properties, const TPropertyEditorFrameMeta &frameClass,
                                const QString &caption, std::int32_t initValue, bool stayOnTop)
{
    TPropertyFrameDialog dialog;
    // Set before the dialog is shown, because Qt hides a visible window when its flags change.
    if (stayOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Work on a copy: the object changes only when the user confirms.
    const OwnedPtr<TProperties> copy = properties.Clone();
    // The page must exist before exec: Qt shows it together with its parent, while a child added
    // to a visible parent stays hidden until shown.
    TPropertyEditorFrame *page = frameClass.CreateFrame(dialog.MainPanel);
    // Declared after dialog and copy, so it runs before either is destroyed and clears frame_ on
    // an exception too.
    const auto forget = qScopeGuard([&dialog] { dialog.frame_ = nullptr; });
    page->Init(initValue);
    dialog.frame_ = page;
    // Read after Init, so a size the page sets there counts.
    const QSize size = page->size();
    // Sizes the dialog around the page. A page of 310 x 121 gives 310 + 2 + 12 = 324 wide and 121
    // + 2 + 12 + 41 = 176 high.
    dialog.resize(size.width() + 2 * PageMargin + 2 * Inset,
                  size.height() + 2 * PageMargin + 2 * Inset + PanelHeight);
    dialog.setWindowTitle(caption.isEmpty() ? CoreStrings::Settings : caption);
    page->move(PageMargin, PageMargin);
    page->SetProperties(copy.get());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), dialog.size());
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Must come before the page and the copy go, as the edits exist nowhere else until now.
    if (ok) properties.Assign(copy.get());
    // The page goes before the copy it edits.
    delete page;
    return ok;
}

void TPropertyFrameDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        OkBtn->setText(UiStrings::Translate(UiStrings::ButtonOK));
        CancelBtn->setText(UiStrings::Translate(UiStrings::ButtonCancel));
    }
    QDialog::changeEvent(event);
}

} // namespace lumivox
