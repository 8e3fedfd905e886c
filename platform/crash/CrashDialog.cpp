/*
 * Shows the crash or freeze dialog in a process started for that purpose and hands the user's
 * choice back as the return value. RunCrashDialogProcess takes everything from its arguments,
 * fetches the raw report from a descriptor or from the report file, has it completed and passes
 * the text to CrashDialog. The dialog's buttons mail, save or open the report and leave the dialog
 * open, or they end it through finish, which records the answer. Without a display the report's
 * location goes to stderr instead, and with the record variable set the dialog's texts are written
 * to a file and no window is run.
 */
#include "platform/crash/CrashDialog.h"

#include "platform/PlatformLog.h"
#include "platform/SaveFile.h"
#include "platform/crash/CrashTest.h"
#include "platform/crash/StackSymbolizer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace lumivox::platform {

namespace {

// The application's name for "%appname%": the report's "AppName" field, else
// the program's file name.
QString appName(const QString &report, const QStringList &restartCommand)
{
    // MultilineOption lets ^ and $ match at each line, so the field is found anywhere in the
    // report: "AppName  : Demo" gives "Demo". A blank value counts as missing.
    static const QRegularExpression field(QStringLiteral("^AppName\\s*: (.*)$"), QRegularExpression::MultilineOption);
    const auto m = field.match(report);
    if (m.hasMatch() && !m.captured(1).trimmed().isEmpty()) return m.captured(1).trimmed();
    return restartCommand.isEmpty() ? QString() : QFileInfo(restartCommand.first()).fileName();
}

// Mail bodies travel on a command line: long reports go as the attachment.
constexpr qsizetype MaxMailBody = 32 * 1024;

// The raw report that the crashed process left in an inherited descriptor.
QByteArray readRawReport(int fd)
{
    QByteArray raw;
    char buf[64 * 1024];
    // The descriptor's own position may stand at the end of what was written, so pread reads at
    // explicit offsets from 0 and ignores it. An interrupted call is repeated; the end of the data
    // or another error ends the loop, keeping what was read. The function closes fd, so the caller
    // must not use it afterwards.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        raw.append(buf, n);
        at += n;
    }
    ::close(fd);
    return raw;
}

// The raw report that begins at offset in file, up to its end line.
QByteArray rawReportAt(const QString &file, qint64 offset)
{
    QFile in(file);
    // A negative offset means the report never reached the file, and the result is empty, as it is
    // when the file cannot be opened.
    if (offset < 0 || !in.open(QIODevice::ReadOnly) || !in.seek(offset)) return {};
    QByteArray raw = in.readAll();
    static const QByteArray end("\n--- end of report ---\n");
    const qsizetype at = raw.indexOf(end);
    // Cuts off reports that other processes appended later, but keeps the 23-byte end line: found
    // at 100, it leaves 123 bytes. Without an end line everything up to the end of the file stays.
    if (at >= 0) raw.truncate(at + end.size());
    return raw;
}

} // namespace

CrashDialog::CrashDialog(bool frozen, const QStringList &texts, const QString &reportFile, const QString &report,
                         const QStringList &restartCommand, CrashAssistantHook assistantHook, QWidget *parent)
    : QDialog(parent), frozen_(frozen), texts_(texts), reportFile_(reportFile), report_(report),
      restartCommand_(restartCommand), assistantHook_(assistantHook)
{
    setObjectName(QStringLiteral("CrashDialog"));
    setWindowTitle(text(CrashText::WindowTitle).replace(QLatin1String("%appname%"), appName(report, restartCommand)));

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    message_ = new QLabel(text(frozen ? CrashText::FrozenMessage : CrashText::ErrorMessage), this);
    message_->setObjectName(QStringLiteral("lbMessage"));
    message_->setWordWrap(true);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(message_, 1);
    fileError_ = new QLabel(this);
    fileError_->setObjectName(QStringLiteral("lbFileError"));
    fileError_->setWordWrap(true);
    fileError_->setVisible(false);

    auto *reportRow = new QHBoxLayout;
    QPushButton *send = button("btnSend", CrashText::SendButton);
    QPushButton *save = button("btnSave", CrashText::SaveButton);
    QPushButton *show = button("btnShow", CrashText::ShowButton);
    reportRow->addWidget(send);
    reportRow->addWidget(save);
    reportRow->addWidget(show);
    connect(send, &QPushButton::clicked, this, &CrashDialog::sendReport);
    connect(save, &QPushButton::clicked, this, &CrashDialog::saveReport);
    connect(show, &QPushButton::clicked, this, &CrashDialog::showReport);

    auto *programRow = new QHBoxLayout;
    // Only a frozen program can go on running; after a crash there is no Continue button, and OK
    // means Close.
    if (frozen) {
        QPushButton *cont = button("btnContinue", CrashText::ContinueButton);
        programRow->addWidget(cont);
        connect(cont, &QPushButton::clicked, this, [this] { finish(CrashDialogAnswer::Continue); });
    }
    QPushButton *restart = button("btnRestart", CrashText::RestartButton);
    QPushButton *close = button("btnClose", CrashText::CloseButton);
    programRow->addWidget(restart);
    programRow->addWidget(close);
    connect(restart, &QPushButton::clicked, this, &CrashDialog::restartProgram);
    connect(close, &QPushButton::clicked, this, [this] { finish(CrashDialogAnswer::Close); });

    details_ = new QPlainTextEdit(report_, this);
    details_->setObjectName(QStringLiteral("memDetails"));
    details_->setReadOnly(true);
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    details_->setVisible(false);

    auto *bottom = new QHBoxLayout;
    QPushButton *detailsButton = button("btnDetails", CrashText::DetailsButton);
    detailsButton->setCheckable(true);
    connect(detailsButton, &QPushButton::toggled, details_, &QWidget::setVisible);
    QPushButton *ok = button("btnOK", CrashText::OkButton);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this,
            [this] { finish(frozen_ ? CrashDialogAnswer::Continue : CrashDialogAnswer::Close); });
    bottom->addWidget(detailsButton);
    bottom->addStretch(1);
    bottom->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fileError_);
    layout->addLayout(reportRow);
    layout->addLayout(programRow);
    layout->addWidget(details_, 1);
    layout->addLayout(bottom);
    // The answer for a dialog dismissed by Escape or the window's close button, which bypass
    // finish. It is the same one that OK gives.
    answer_ = frozen ? CrashDialogAnswer::Continue : CrashDialogAnswer::Close;
}

QPushButton *CrashDialog::button(const char *name, CrashText caption)
{
    auto *b = new QPushButton(text(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise and would take over the
    // default role on focus; turning this off leaves it with OK.
    b->setAutoDefault(false);
    return b;
}

void CrashDialog::finish(CrashDialogAnswer answer)
{
    // The answer is stored before done ends the event loop, since RunCrashDialogProcess reads it
    // from answer() and not from exec's result.
    answer_ = answer;
    done(int(answer));
}

QStringList CrashDialog::shownTexts() const
{
    QStringList out{QStringLiteral("title: ") + windowTitle(), QStringLiteral("lbMessage: ") + message_->text()};
    // Tests the text, not the visibility: in record mode the dialog is never shown, so isVisible
    // would be false for the label even after showReportFileNotWritten.
    if (!fileError_->text().isEmpty()) out << QStringLiteral("lbFileError: ") + fileError_->text();
    for (const QPushButton *b : findChildren<QPushButton *>()) out << b->objectName() + QStringLiteral(": ") + b->text();
    return out;
}

void CrashDialog::showReportFileNotWritten()
{
    fileError_->setText(text(CrashText::FileNotWritten).replace(QLatin1String("%file%"), reportFile_));
    fileError_->setVisible(true);
}

void CrashDialog::sendReport()
{
    CrashAssistant assistant(QStringLiteral("Send Assistant"), this);
    // The hook gets the finished wizard before it is shown, so it can still change the pages.
    if (assistantHook_) assistantHook_(assistant);
    if (assistant.exec() != QDialog::Accepted) return;
    const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    QString body = text(CrashText::MailBody);
    // The limit counts UTF-16 units of the report alone: 32768 of them take at most 98304 bytes in
    // UTF-8, and the user's lines and the mail text come on top. The placeholder is filled before
    // the user's lines are put in front, so a "%bugReport%" typed by the user stays as typed.
    body.replace(QLatin1String("%bugReport%"), report_.left(MaxMailBody));
    const QString user = assistant.userReport();
    if (!user.isEmpty()) body = user + QStringLiteral("\n\n") + body;
    const QStringList args{QStringLiteral("--subject"), text(CrashText::MailSubject), QStringLiteral("--body"), body,
                           QStringLiteral("--attach"), reportFile_};
    // The warning covers a missing or unstartable mailer only; what a started one does later is
    // not known here.
    if (mailer.isEmpty() || !QProcess::startDetached(mailer, args))
        QMessageBox::warning(this, windowTitle(), text(CrashText::SendFailure));
}

void CrashDialog::saveReport()
{
    const QString target = QFileDialog::getSaveFileName(this, text(CrashText::SaveButton),
                                                        QDir::home().filePath(QFileInfo(reportFile_).fileName()));
    if (target.isEmpty()) return;
    SaveFile out(target);
    // The chain stops at the first step that fails, so commit runs only after a successful write.
    // What is saved is this dialog's report_, not a copy of the report file, which may hold other
    // reports too.
    if (!out.open() || !out.write(report_.toUtf8()) || !out.commit())
        QMessageBox::warning(this, text(CrashText::SaveButton),
                             text(CrashText::FileNotWritten).replace(QLatin1String("%file%"), target) +
                                 QStringLiteral("\n") + out.errorString());
}

void CrashDialog::showReport() { QDesktopServices::openUrl(QUrl::fromLocalFile(reportFile_)); }

void CrashDialog::restartProgram()
{
    // Started detached, so the new program outlives this process. With an empty command nothing is
    // started, yet the answer is still Restart.
    if (!restartCommand_.isEmpty()) QProcess::startDetached(restartCommand_.first(), restartCommand_.mid(1));
    finish(CrashDialogAnswer::Restart);
}

bool IsCrashDialogInvocation(int argc, char **argv)
{
    // The count is tested first because argv[1] is null when there are no arguments, and strcmp
    // needs a string.
    return argc > 1 && std::strcmp(argv[1], CrashDialogSwitch) == 0;
}

int RunCrashDialogProcess(int argc, char **argv, CrashAssistantHook assistantHook)
{
    // Expected order: the switch, "frozen" or another kind, the report file, the offset, the
    // descriptor, the number of texts, the texts themselves, an optional "--" and the restart
    // command. The first seven entries must be there.
    if (argc < 7) return int(CrashDialogAnswer::Close);
    const bool frozen = std::strcmp(argv[2], "frozen") == 0;
    const QString file = QFile::decodeName(argv[3]);
    const qint64 offset = QByteArray(argv[4]).toLongLong();
    const int rawFd = QByteArray(argv[5]).toInt();
    const int count = QByteArray(argv[6]).toInt();
    QStringList texts;
    int i = 7;
    // The count ends the texts, not the "--", so a text may itself be "--". With a count of 2 the
    // texts are argv[7] and argv[8], argv[9] is the separator and the restart command begins at
    // argv[10].
    for (; i < argc && texts.size() < count; ++i) texts << QString::fromUtf8(argv[i]);
    if (i < argc && std::strcmp(argv[i], "--") == 0) ++i;
    QStringList restart;
    for (; i < argc; ++i) restart << QString::fromLocal8Bit(argv[i]);

    // The dialog shows and completes its own report only: other processes
    // may add theirs to the same file at the same time.
    const QByteArray raw = rawFd >= 0 ? readRawReport(rawFd) : rawReportAt(file, offset);
    CrashTestDialogBarrier();
    // Completed before any window exists, because the branch without a display needs the text as
    // well. A negative offset passes no file name.
    const CompletedCrashReport report = CompleteCrashReportFile(offset >= 0 ? file : QString(), raw);
    if (offset < 0) qCWarning(lcPlatform) << "the crashed program could not write its report to" << file;
    const QByteArray record = qgetenv("LUMIVOX_CRASH_DIALOG_RECORD");
    // The platform has to be chosen before QApplication is constructed, which reads it once. A
    // QT_QPA_PLATFORM set by the user leads to the window even without a display variable.
    if (!record.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
             qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(texts.value(int(CrashText::ErrorMessage))), qPrintable(file));
        // Without a window and without the file, the report is not lost.
        if (!report.written) std::fprintf(stderr, "%s\n", report.text.toLocal8Bit().constData());
        return int(CrashDialogAnswer::Close);
    }
    // Qt is shown the program name only, so it does not take options out of the texts or the
    // restart command. QApplication keeps a reference to this variable, which must therefore
    // outlive it.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    CrashDialog dialog(frozen, texts, file, report.text, restart, assistantHook);
    if (!report.written) dialog.showReportFileNotWritten();
    if (!record.isEmpty()) {
        QFile out(QFile::decodeName(record));
        // Appending lets several runs collect in one record file, each closed by a blank line.
        if (out.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QStringList lines{QStringLiteral("kind: ") + QString::fromLatin1(argv[2]), QStringLiteral("report: ") + file};
            lines << dialog.shownTexts() << QStringLiteral("details:") << report.text;
            out.write((lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n")).toUtf8());
        }
        return int(frozen ? CrashDialogAnswer::Continue : CrashDialogAnswer::Close);
    }
    dialog.exec();
    // exec's own result would be 0 (Rejected) after Escape, so the stored answer is returned
    // instead.
    return int(dialog.answer());
}

} // namespace lumivox::platform
