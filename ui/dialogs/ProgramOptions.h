#pragma once

#include <QDialog>
#include <cstdint>

#include "core/object/Object.h"

class QPushButton;

namespace lumivox {

class TPropertiesList;
class TPropertiesListFrame;

// "Programm-Einstellungen": every registered program setting, page by
// page, on a working copy. OK (when the page shown can close) copies the
// edited values back into the program settings and saves them to the
// user's hive; Cancel changes nothing and takes back a language switched
// to on the language page.
class TProgramOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgramOptionsForm(QWidget *owner = nullptr);
    ~TProgramOptionsForm() override;

    void BitBtn1Click(); // OK
    void BitBtn3Click(); // help
    // Cancel, Escape and the window's close button.
    void reject() override;

    // The working copy the pages edit.
    TPropertiesList *WorkingCopy() const { return copy_.get(); }

    TPropertiesListFrame *Frame = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // The help context of the dialog itself.
    static constexpr int HelpContextId = 12000;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    OwnedPtr<TPropertiesList> copy_;
    // The language running when the dialog opened.
    std::uint32_t runningLocale_ = 0;
};

} // namespace lumivox
