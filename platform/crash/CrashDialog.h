#pragma once

#include "platform/crash/CrashAssistant.h"
#include "platform/crash/CrashReportSettings.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumivox::platform {

// The switch with which a crashed program starts itself as its crash dialog:
// <program> -lumivox-crash-dialog <kind> <report file> <offset> <raw> <n> <n texts> -- <arguments>
// offset: where the report begins in the report file, -1 when the file could
// not take it; raw: an inherited descriptor holding the raw report, -1 when
// there is none (the report is then read from the file at offset).
inline constexpr const char *CrashDialogSwitch = "-lumivox-crash-dialog";

// What the user chose; the exit code of the dialog process.
enum class CrashDialogAnswer { Continue = 0, Close = 1, Restart = 2 };

// The dialog shown after a crash or for a frozen program: the report can be
// sent, saved, shown; the program can be restarted, closed or (when frozen)
// continued.
class CrashDialog : public QDialog {
public:
    // texts: in the order of CrashText; report: the completed report.
    CrashDialog(bool frozen, const QStringList &texts, const QString &reportFile, const QString &report,
                const QStringList &restartCommand, CrashAssistantHook assistantHook = nullptr,
                QWidget *parent = nullptr);

    CrashDialogAnswer answer() const { return answer_; }
    // The texts as shown, one "objectName: text" per line (for the recorder).
    QStringList shownTexts() const;

    // Says that the report file does not hold the report.
    void showReportFileNotWritten();

    void sendReport();
    void saveReport();
    void showReport();
    void restartProgram();

private:
    QString text(CrashText which) const { return texts_.value(int(which)); }
    QPushButton *button(const char *name, CrashText caption);
    void finish(CrashDialogAnswer answer);

    bool frozen_;
    QStringList texts_;
    QString reportFile_;
    QString report_;
    QStringList restartCommand_;
    CrashAssistantHook assistantHook_ = nullptr;
    CrashDialogAnswer answer_ = CrashDialogAnswer::Close;
    QLabel *message_ = nullptr;
    QLabel *fileError_ = nullptr;
    QPlainTextEdit *details_ = nullptr;
};

bool IsCrashDialogInvocation(int argc, char **argv);
// The dialog process: completes the report, shows the dialog (or, when
// LUMIVOX_CRASH_DIALOG_RECORD names a file, records what it would show
// there), and answers the CrashDialogAnswer.
// assistantHook: the program's assistant-creation hook, or none.
int RunCrashDialogProcess(int argc, char **argv, CrashAssistantHook assistantHook = nullptr);

} // namespace lumivox::platform
