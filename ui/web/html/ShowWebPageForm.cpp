/*
 * Shows one local page in a modal dialog whose window title follows the page. ShowWebPageDialog
 * returns at once if the fixed key is suppressed or the file does not exist; otherwise Prepare
 * sizes and places the dialog and starts the load, and exec blocks until it is closed. The check
 * box is read from the shared service in the constructor and written back in done, so the choice
 * outlives the dialog only through that service.
 */
#include "ui/web/html/ShowWebPageForm.h"

#include "platform/IniFile.h"
#include "ui/dialogs/DontShowAgainDialogInt.h"
#include "platform/browser/WebBrowser.h"
#include "ui/UiStrings.h"
#include "ui/web/html/HTMLDontShowAgainDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lumivox {

namespace {

constexpr int DesignWidth = 714;
constexpr int DesignHeight = 608;
constexpr int Margin = 8;
constexpr int BottomHeight = 41;

QString keyCaption()
{
    return UiStrings::WebPageDialogKeyCaption.text();
}

} // namespace

Tfrm_ShowWebPage::Tfrm_ShowWebPage(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frm_ShowWebPage"));
    Browser = new TWebBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    btn_Close = new QPushButton(UiStrings::WebPageDialogClose.text(), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    chk_DontShowAgain = new QCheckBox(UiStrings::WebPageDialogDontShowAgain.text(), this);
    chk_DontShowAgain->setObjectName(QStringLiteral("chk_DontShowAgain"));
    if (const Ref<IDontShowAgainDialog> service = DontShowAgainService())
        chk_DontShowAgain->setChecked(service->IsSuppressed(QString::fromLatin1(WebPageDialogKey), keyCaption(), false, 0));
    // The connection belongs to the page object the view holds now; giving the view another page
    // would end the title updates.
    connect(Browser->view()->page(), &QWebEnginePage::titleChanged, this, &Tfrm_ShowWebPage::OnTitleChanged);
    resize(DesignWidth, DesignHeight);
}

void Tfrm_ShowWebPage::LayoutControls()
{
    const int w = width();
    const int h = height();
    Browser->setGeometry(0, 0, w, std::max(0, h - BottomHeight));
    const QSize button = btn_Close->sizeHint().expandedTo(QSize(99, 25));
    // The button is centred in the bottom strip: with a height of 608 and a button 25 high, its
    // top is 608 - 41 + 8 = 575.
    btn_Close->setGeometry(w - Margin - button.width(), h - BottomHeight + (BottomHeight - button.height()) / 2,
                           button.width(), button.height());
    const QSize check = chk_DontShowAgain->sizeHint();
    chk_DontShowAgain->setGeometry(Margin, h - BottomHeight + (BottomHeight - check.height()) / 2,
                                   std::max(0, btn_Close->x() - 2 * Margin), check.height());
}

void Tfrm_ShowWebPage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void Tfrm_ShowWebPage::OnTitleChanged(const QString &title)
{
    // A blank title leaves the caption from Prepare in place.
    if (title.trimmed().isEmpty()) return;
    QString address = Browser->LocationURL().toString();
    // Turning every slash into a backslash lets one separator split both kinds of path.
    address.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString lastPart = address.section(QLatin1Char('\\'), -1);
    const QString fileName = Browser->LocationURL().fileName();
    // Without a title of its own the engine names the page by its address.
    if (title == lastPart || title == fileName || title == Browser->LocationURL().toString() ||
        title == Browser->LocationURL().toDisplayString())
        return;
    setWindowTitle(title);
}

void Tfrm_ShowWebPage::Prepare(const QString &fileName, const QString &caption)
{
    const QFileInfo info(fileName);
    const TIniFile ini(info.absoluteDir().filePath(QStringLiteral("Upgrades.ini")));
    // The design size is passed as the default for each entry, so width and height can be set
    // independently.
    const int w = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Width"), DesignWidth);
    const int h = ini.ReadInteger(QStringLiteral("Form"), QStringLiteral("Height"), DesignHeight);
    // A size that no screen can show keeps the design size.
    resize(w > 0 && w <= 16384 ? w : DesignWidth, h > 0 && h <= 16384 ? h : DesignHeight);
    if (QWidget *owner = parentWidget()) {
        const QRect r = owner->window()->geometry();
        // Needs the final size, as rect() supplies the offset to the middle: a 714 x 608 dialog is
        // moved 356 left and 303 up from the owner's centre.
        move(r.center() - rect().center());
    }
    // Stands until OnTitleChanged accepts a title from the page, so it is set before the load
    // starts.
    setWindowTitle(caption);
    // The path is made absolute because fromLocalFile turns a relative one into a relative URL.
    Browser->Navigate(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void Tfrm_ShowWebPage::done(int result)
{
    // Stored on every way of closing, ticked or not; without the service the choice is dropped.
    if (const Ref<IDontShowAgainDialog> service = DontShowAgainService())
        service->SetSuppressed(QString::fromLatin1(WebPageDialogKey), chk_DontShowAgain->isChecked(), keyCaption(), 0);
    QDialog::done(result);
}

bool Tfrm_ShowWebPage::ShowWebPageDialog(const QString &fileName, const QString &caption)
{
    if (const Ref<IDontShowAgainDialog> service = DontShowAgainService())
        if (service->IsSuppressed(QString::fromLatin1(WebPageDialogKey), keyCaption(), false, 0)) return true;
    // isFile is false for a folder as well as for a missing path, so neither opens an empty
    // dialog.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return true;
    Tfrm_ShowWebPage dialog(QApplication::activeWindow());
    dialog.Prepare(fileName, caption);
    dialog.exec();
    return true;
}

} // namespace lumivox
