#pragma once

#include <QDialog>
#include <memory>

#include "core/object/Interface.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/threads/TickSource.h"

class QLabel;
class QPushButton;

namespace lumivox {

// "Info über ...": the product's logo, name, copyright, version and web
// address, filled from the application information on every activation.
// Closing fades the window out over 500 ms.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *owner = nullptr);

    // May be empty: then the module's IApplicationInfo is used.
    Ref<IApplicationInfo> AppInfo;
    // The clock of the fade-out.
    std::shared_ptr<const TickSource> Clock = systemTickSource();

    // Fills the labels and the logo.
    void FormActivate();
    // The fade-out: opacity from 255 down to 0 over 500 ms of Clock.
    void FormClose();

    void done(int result) override;

    QLabel *LogoImage = nullptr;
    QLabel *ApplicationTitleLabel = nullptr;
    QLabel *CopyrightLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *URL = nullptr;
    QPushButton *OKButton = nullptr;
    // Where a click on URL goes.
    QString URLTarget;

    static constexpr int FadeMilliseconds = 500;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // One step of the fade: the window's opacity as alpha 0..255.
    virtual void SetFadeAlpha(int alpha);

private:
    void LoadLogo(IApplicationInfo *info);
    bool closing_ = false;
};

// Shows the about box modally for appInfo (or the module's information).
void ShowAboutBox(const Ref<IApplicationInfo> &appInfo, QWidget *owner = nullptr);

} // namespace lumivox
