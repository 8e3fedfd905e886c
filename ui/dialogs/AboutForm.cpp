/*
 * Shows application details and a logo in a modal dialog that fades out on closing. The
 * constructor builds empty labels; FormActivate fills them from AppInfo when the dialog is shown,
 * activated or told of a language change. ShowAboutBox sets AppInfo before exec, and FormActivate
 * looks the interface up itself if it is missing. Closing runs through done, which plays the fade
 * before QDialog hides the window.
 */
#include "ui/dialogs/AboutForm.h"

#include "core/base/Guarded.h"
#include "ui/UiLog.h"

#include "core/object/InterfaceFactoryInt.h"
#include "core/services/DirManagerInt.h"
#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"
#include "ui/controls/GUITools.h"
#include "ui/UiStrings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace lumivox {

namespace {
constexpr int LogoWidth = 300;
constexpr int LogoHeight = 225;
constexpr int ResamplerMitchell = 6;

QLabel *CentredLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setFixedWidth(LogoWidth);
    return label;
}
} // namespace

TAboutForm::TAboutForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutForm"));
    MarkAsOwner(this);
    setWindowTitle(UiStrings::Translate(UiStrings::AboutCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    auto *area = new QGroupBox(this);
    area->setObjectName(QStringLiteral("Bevel"));
    auto *inner = new QVBoxLayout(area);
    inner->setAlignment(Qt::AlignHCenter);
    LogoImage = new QLabel(area);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setFixedSize(LogoWidth, LogoHeight);
    LogoImage->setAlignment(Qt::AlignCenter);
    inner->addWidget(LogoImage, 0, Qt::AlignHCenter);
    ApplicationTitleLabel = CentredLabel(area, "ApplicationTitleLabel");
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPixelSize(16);
    ApplicationTitleLabel->setFont(title);
    CopyrightLabel = CentredLabel(area, "CopyrightLabel");
    VersionLabel = CentredLabel(area, "VersionLabel");
    URL = CentredLabel(area, "URL");
    QFont link = URL->font();
    link.setBold(true);
    link.setUnderline(true);
    URL->setFont(link);
    URL->setStyleSheet(QStringLiteral("color: blue"));
    URL->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the dialog watches the label's mouse events in eventFilter.
    URL->installEventFilter(this);
    for (QLabel *label : {ApplicationTitleLabel, CopyrightLabel, VersionLabel, URL})
        inner->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(area, 1);
    OKButton = new QPushButton(UiStrings::Translate(UiStrings::ButtonOK), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(340, 390);
    if (owner) {
        // Uses size(), so it must follow the resize. An owner window centred at (500, 400) puts a
        // 340 by 390 dialog at (331, 206).
        QRect place(QPoint(), size());
        place.moveCenter(owner->window()->frameGeometry().center());
        move(place.topLeft());
    }
}

bool TAboutForm::event(QEvent *event)
{
    // One opening can trigger both events. FormActivate just overwrites the labels, so a repeated
    // run costs another logo load but adds nothing twice.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) FormActivate();
    if (event->type() == QEvent::LanguageChange) {
        // FormActivate does not touch the caption and the button, so they are translated again
        // here.
        setWindowTitle(UiStrings::Translate(UiStrings::AboutCaption));
        OKButton->setText(UiStrings::Translate(UiStrings::ButtonOK));
        FormActivate();
    }
    return QDialog::event(event);
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    // The link label opens web addresses only, and only on the user's click.
    if (watched == URL && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QUrl url(URLTarget);
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        // The release is consumed even when the scheme is refused.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::FormActivate()
{
    // A successful lookup is kept; a failed one is tried again at the next activation.
    if (!AppInfo) AppInfo = tryGetInterface<IApplicationInfo>();
    IApplicationInfo *info = AppInfo.get();
    if (!info) return;
    // The translated text must contain %s, or the version does not appear.
    VersionLabel->setText(UiStrings::Translate(UiStrings::AboutVersion).replace(QLatin1String("%s"), info->GetFullVersion()));
    ApplicationTitleLabel->setText(info->GetCompanyName() + QLatin1Char(' ') + info->GetProductName());
    CopyrightLabel->setText(info->GetCopyright());
    // The label shows just the host, while a click opens the full address kept in URLTarget.
    URL->setText(info->GetHomepageHost());
    URLTarget = info->GetHomepageURL();
    // Comes last, and LoadLogo catches its own exceptions, so a failing logo leaves the texts in
    // place.
    LoadLogo(info);
}

void TAboutForm::LoadLogo(IApplicationInfo *info)
{
    try {
        const Ref<IDirManager> dirs = TryGetDirManager();
        QString home;
        // Without a directory manager home stays empty and the logo's file name is used alone.
        if (dirs) dirs->GetDir(QStringLiteral("HomeDir"), thisModuleHandle(), home);
        const QString logoName = info->GetLogoFileName();
        if (logoName.isEmpty()) {
            // Removes a picture left from an earlier activation.
            LogoImage->clear();
            return;
        }
        TBitmap32 source;
        // The parts are joined without a separator, so one of them has to supply it.
        source.LoadFromFile(home + logoName);
        if (source.Width() <= 0 || source.Height() <= 0) {
            LogoImage->clear();
            return;
        }
        SetResamplerKind(&source, ResamplerMitchell);
        TBitmap32 logo;
        logo.SetSize(LogoImage->width(), LogoImage->height());
        // Zero sets colour and alpha to 0, so the source is drawn onto a transparent ground.
        logo.Clear(0);
        source.DrawTo(&logo, logo.BoundsRect());
        LogoImage->setPixmap(QPixmap::fromImage(Bitmap32ToBitmap(&logo)));
    } catch (const std::exception &e) {
        qCDebug(lcAbout) << "no logo:" << e.what();
        LogoImage->clear();
    } catch (...) {
        logFailure(lcUi(), "TAboutForm: loading the logo");
        LogoImage->clear();
    }
}

void TAboutForm::done(int result)
{
    if (closing_) return; // a second close while fading
    closing_ = true;
    // Must come before QDialog::done, which hides the window and would leave no fade to see.
    FormClose();
    QDialog::done(result);
    closing_ = false;
}

void TAboutForm::FormClose()
{
    try {
        const std::uint64_t start = Clock->Now();
        for (;;) {
            // The cap makes the last step land exactly on alpha 0. The difference is unsigned, so
            // a clock running backwards yields a huge value and ends the fade at once. Halfway
            // through, 0.5 * 255 = 127.5 becomes 128.
            const std::uint64_t elapsed = std::min<std::uint64_t>(Clock->Now() - start, FadeMilliseconds);
            // Round halves to even, as the platform's Round does.
            SetFadeAlpha(int(std::nearbyint((1.0 - double(elapsed) / FadeMilliseconds) * 255.0)));
            // This loop holds up the normal event loop, so repaints have to be let through here.
            // User input stays queued until the fade is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Tested after the opacity is set, so the final, fully transparent step is still
            // applied.
            if (elapsed >= std::uint64_t(FadeMilliseconds)) break;
            QThread::msleep(10);
        }
    } catch (...) {
        // The fade is decoration: a failure ends it and the window closes.
        logFailure(lcUi(), "TAboutForm::FormClose");
    }
}

void TAboutForm::SetFadeAlpha(int alpha)
{
    setWindowOpacity(alpha / 255.0);
}

void ShowAboutBox(const Ref<IApplicationInfo> &appInfo, QWidget *owner)
{
    TAboutForm form(owner);
    // Has to precede exec, because the show event already reads AppInfo.
    form.AppInfo = appInfo;
    form.exec();
}

} // namespace lumivox
