#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lumivox::platform {

// The reporter's texts, in the order in which a customisation sets them.
enum class CrashText : int {
    WindowTitle,            // "%appname%" is filled in by the reporter
    SendButton,
    ErrorMessage,
    FrozenMessage,
    BrokenModuleMessage,    // "%modname%"
    SaveButton,
    PrintButton,
    ShowButton,
    ContinueButton,
    RestartButton,
    CloseButton,
    OkButton,
    DetailsButton,
    WaitBoxTitle,
    WaitBoxText,
    MailSubject,
    MailBody,               // "%bugReport%"
    SendBoxTitle,
    ProgressAttachments,
    ProgressMailServer,
    ProgressConnecting,
    ProgressAuthentication,
    ProgressSendMail,
    ProgressFields,
    ProgressSendAttachments,
    ProgressFinishing,
    SendFailure,
    FileNotWritten,         // "%file%": the report file that does not hold the report
    Count
};

// Values that a header field reads at the moment of the crash, from the
// state the process is in then (and only with async-signal-safe means).
enum class CrashLiveValue { None, OpenFileDescriptors, TopLevelWindows };

// What an exception handler may change before a report is written: the
// report file, the header fields and the dialog's texts.
struct CrashReportSettings {
    struct Field {
        QString name;
        QString value;
        CrashLiveValue live = CrashLiveValue::None;
    };

    // A bare name is placed in the program's folder (or the temporary
    // folder when that is not writable); a name with a "/" is used as is.
    QString bugReportFile = QStringLiteral("bugreport.txt");
    QList<Field> headerFields;
    QStringList texts;
    // A GUI thread that processed no event for this long counts as frozen.
    int frozenSeconds = 60;

    // The reporter's own settings, before any handler ran.
    static CrashReportSettings defaults();

    QString text(CrashText which) const { return texts.value(int(which)); }
    void setText(CrashText which, const QString &value);
    // Replaces the field of that name, or appends it.
    void setHeaderField(const QString &name, const QString &value);
    void setLiveHeaderField(const QString &name, CrashLiveValue live);
};

} // namespace lumivox::platform
