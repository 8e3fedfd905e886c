/*
 * Builds a two-page wizard that asks the user for contact details and for what led to the error.
 * The constructor creates both pages and fills the contact fields from a per-user settings file;
 * accepting the wizard writes them back there, while cancelling leaves the file as it was. The
 * Skip button empties the current page's fields and moves on. The caller runs the wizard and then
 * reads the answers through userReport while the object still exists.
 */
#include "platform/crash/CrashAssistant.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>
#include <QWizardPage>

namespace lumivox::platform {

namespace {

QSettings contactStore()
{
    // QSettings can be neither copied nor moved, so it has to be returned as an unnamed temporary,
    // which C++17 builds directly in the caller.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorin"),
                     QStringLiteral("crash-contact"));
}

QLabel *label(const char *name, const char *text, QWidget *parent)
{
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

CrashAssistant::CrashAssistant(const QString &name, QWidget *parent) : QWizard(parent)
{
    setObjectName(name);
    setWindowTitle(name);
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::HaveCustomButton1);
    setButtonText(QWizard::CustomButton1, QStringLiteral("Skip"));
    connect(this, &QWizard::customButtonClicked, this, [this] { skip(); });

    auto *contact = new QWizardPage(this);
    contact->setObjectName(QStringLiteral("ContactForm"));
    contact->setTitle(QStringLiteral("Contact information"));
    name_ = new QLineEdit(contact);
    name_->setObjectName(QStringLiteral("NameEdit"));
    email_ = new QLineEdit(contact);
    email_->setObjectName(QStringLiteral("EmailEdit"));
    remember_ = new QCheckBox(QStringLiteral("remember"), contact);
    remember_->setObjectName(QStringLiteral("MemCheck"));
    auto *cl = new QVBoxLayout(contact);
    // Both pages have a "Label1", so a lookup by that name must start at the form, not at the
    // wizard.
    cl->addWidget(label("Label1", "your name:", contact));
    cl->addWidget(name_);
    cl->addWidget(label("Label2", "your email address:", contact));
    cl->addWidget(email_);
    cl->addWidget(remember_);
    addPage(contact);

    auto *details = new QWizardPage(this);
    details->setObjectName(QStringLiteral("DetailsForm"));
    details->setTitle(QStringLiteral("Error details"));
    situation_ = new QPlainTextEdit(details);
    situation_->setObjectName(QStringLiteral("DetailsMemo"));
    auto *dl = new QVBoxLayout(details);
    dl->addWidget(label("Label1", "in which situation did the error occur?", details));
    dl->addWidget(situation_);
    addPage(details);

    QSettings store = contactStore();
    remember_->setChecked(store.value(QStringLiteral("remember"), false).toBool());
    if (remember_->isChecked()) {
        name_->setText(store.value(QStringLiteral("name")).toString());
        email_->setText(store.value(QStringLiteral("email")).toString());
    }
    connect(this, &QDialog::accepted, this, [this] {
        QSettings s = contactStore();
        // Without the tick, empty strings overwrite the details stored earlier, so unticking also
        // forgets them.
        s.setValue(QStringLiteral("remember"), remember_->isChecked());
        s.setValue(QStringLiteral("name"), remember_->isChecked() ? name_->text() : QString());
        s.setValue(QStringLiteral("email"), remember_->isChecked() ? email_->text() : QString());
    });
}

void CrashAssistant::skip()
{
    if (currentPage() && currentPage()->objectName() == QLatin1String("ContactForm")) {
        name_->clear();
        email_->clear();
    } else {
        situation_->clear();
    }
    // nextId is -1 on the last page, where skipping finishes the wizard as accepted, so the
    // contact details are still stored.
    if (nextId() < 0) accept();
    else next();
}

QString CrashAssistant::userReport() const
{
    // Empty fields add no line: with only the email and the situation filled in, the result is
    // those two, joined by a line break. If all are empty the result is empty, and sendReport then
    // puts nothing before the mail body.
    QStringList lines;
    if (!name_->text().isEmpty()) lines << name_->text();
    if (!email_->text().isEmpty()) lines << email_->text();
    if (!situation_->toPlainText().isEmpty()) lines << situation_->toPlainText();
    return lines.join(QLatin1Char('\n'));
}

} // namespace lumivox::platform
