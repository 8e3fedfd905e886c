#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

namespace lumivox {

class TWebBrowser;

// The web-page dialog that the main window shows on closing: one local
// page, sized by "Upgrades.ini" beside it, titled by the page's title.
class Tfrm_ShowWebPage : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ShowWebPage(QWidget *owner = nullptr);

    // Shows fileName unless the dialog is silenced or the file is missing;
    // answers true either way.
    static bool ShowWebPageDialog(const QString &fileName, const QString &caption);

    // The steps of ShowWebPageDialog up to showing the dialog.
    void Prepare(const QString &fileName, const QString &caption);

    TWebBrowser *Browser = nullptr;
    QPushButton *btn_Close = nullptr;
    QCheckBox *chk_DontShowAgain = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void LayoutControls();
    void OnTitleChanged(const QString &title);
};

// The don't-show-again key of the web-page dialog.
inline constexpr const char *WebPageDialogKey = "WebPageDialog";

} // namespace lumivox
