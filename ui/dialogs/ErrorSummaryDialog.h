#pragma once

// moc cannot read the object model's headers (concepts); it needs none of them.
#ifndef Q_MOC_RUN
#include "core/services/ErrorCounterInt.h"
#endif

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace lumivox {

class TCustomImageList;
class TErrorTreeFrame;

// The summary after a long operation: a result message with a large
// picture chosen by what the error counter holds (critical errors, else
// warnings, else hints, else success), and below it the counter's entries
// as a tree. Without entries only the message and the button are shown.
class TErrorSummaryForm : public QDialog {
    Q_OBJECT
public:
    using THelpEvent = std::function<void(TErrorSummaryForm *sender)>;

    explicit TErrorSummaryForm(QWidget *parent = nullptr);
    ~TErrorSummaryForm() override;

    // Shows the summary of errorCounter modally. Empty texts stand for the
    // default texts; with onHelp the help button is offered beside OK.
    static void ShowErrorSummary(const Ref<IErrorCounter> &errorCounter, const QString &successText = {},
                                 const QString &failureText = {}, const QString &warningsText = {},
                                 const QString &hintsText = {}, THelpEvent onHelp = {}, QWidget *parent = nullptr);

    // What ShowErrorSummary does before showing the dialog.
    void Prepare(const Ref<IErrorCounter> &errorCounter, const QString &successText, const QString &failureText,
                 const QString &warningsText, const QString &hintsText, THelpEvent onHelp);

    QFrame *Panel7;
    QFrame *Panel3;
    QLabel *ImageBigPic;
    QTextEdit *MessageLabel;
    QFrame *Panel8;
    TErrorTreeFrame *ErrorTreeFrame;
    QFrame *BtnPanel;
    QPushButton *OkBtn;
    QPushButton *HelpBtn;
    // Failure, warnings, hints, success.
    TCustomImageList *ImageListBigPics;

public slots:
    void HelpBtnClick();
    // Escape closes the dialog as OK does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Fills the tree and chooses message and picture; runs at every activation.
    void Activate();
    void setMessage(const QString &text);
    void layoutButtons();

    Ref<IErrorCounter> errorCounter_;
    QString successText_, failureText_, warningsText_, hintsText_;
    THelpEvent onHelp_;
    bool shown_ = false;
};

} // namespace lumivox
