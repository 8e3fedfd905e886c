#pragma once

#include <QWizard>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace lumivox::platform {

// The reporter's assistant before a report is sent: the sender's contact
// information ("ContactForm") and what the user was doing ("DetailsForm").
// A customisation's hook sees it after it is built, by its name ("Send
// Assistant") and the object names of its forms and their controls.
class CrashAssistant : public QWizard {
public:
    explicit CrashAssistant(const QString &name, QWidget *parent = nullptr);

    // The user's additions, as lines for the mail.
    QString userReport() const;

private:
    void skip();

    QLineEdit *name_ = nullptr;
    QLineEdit *email_ = nullptr;
    QCheckBox *remember_ = nullptr;
    QPlainTextEdit *situation_ = nullptr;
};

using CrashAssistantHook = void (*)(QWizard &assistant);

} // namespace lumivox::platform
