/*
 * Fits the crash reporter to this application: the report's file, its header fields and the
 * wording of its dialogs. The unit entry registers Report as a crash handler on installation and
 * removes it on finalization. Report fills the settings it is given, while Assistant captions the
 * wizard pages it finds by object name. Both take their wording from WizardStrings.
 */
#include "programshell/CrashReportCustomization.h"

#include "programshell/WizardStrings.h"

#include "core/base/FileTools.h"
#include "core/services/ApplicationInfoInt.h"
#include "platform/crash/CrashAssistant.h"
#include "platform/crash/CrashReporter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QWizard>
#include <QWizardPage>

namespace lumivox {

namespace {

using platform::CrashText;

QString tr8(const TableText &text) { return text.text(); }

// "bugreport_" + the program's file name with its extension replaced by ".txt".
QString bugReportName()
{
    QString name = QFileInfo(GetProgramFileName()).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot is not taken for an extension: "player.bin" gives "bugreport_player.txt",
    // ".player" gives "bugreport_.player.txt".
    if (dot > 0) name.truncate(dot);
    return QStringLiteral("bugreport_") + name + QStringLiteral(".txt");
}

// W names the widget class because QLabel and QCheckBox have no common base with setText. A child
// that is absent or of another class is skipped silently.
template <class W>
void setCaption(QWidget *form, const char *name, const TableText &text)
{
    if (W *w = form->findChild<W *>(QString::fromLatin1(name))) w->setText(tr8(text));
}

// Next and Finish share one caption, because QWizard shows Finish in place of Next on the final
// page.
void captionButtons(QWizard &assistant)
{
    assistant.setButtonText(QWizard::NextButton, tr8(WizardStrings::CrashAssistantNext));
    assistant.setButtonText(QWizard::FinishButton, tr8(WizardStrings::CrashAssistantNext));
    assistant.setButtonText(QWizard::CustomButton1, tr8(WizardStrings::CrashAssistantSkip));
    assistant.setButtonText(QWizard::CancelButton, tr8(WizardStrings::CrashAssistantCancel));
}

void installUnit() { platform::RegisterCrashExceptionHandler(&Report); }
// Has to pass the same function as installUnit, which identifies the handler to remove.
void finalizeUnit() { platform::UnregisterCrashExceptionHandler(&Report); }

} // namespace

// Without application info the settings stay as they came, texts included.
void Report(platform::CrashReportSettings &settings)
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return;
    // Only a bare file name is replaced; one with a slash counts as a chosen path and is kept. The
    // parts are joined without adding separators.
    if (!settings.bugReportFile.contains(QLatin1Char('/')))
        settings.bugReportFile = GetAppDataPath() + info->GetDataFolderName() + bugReportName();
    settings.setHeaderField(QStringLiteral("AppVersion"), info->GetFullVersion());
    settings.setHeaderField(QStringLiteral("AppName"), info->GetCompanyName() + QLatin1Char(' ') + info->GetProductName());
    // The counts of GDI and user objects mean open file descriptors and top-level windows here.
    settings.setLiveHeaderField(QStringLiteral("GDI objects"), platform::CrashLiveValue::OpenFileDescriptors);
    // Live fields are given a kind of value instead of a text, unlike the fixed fields around
    // them.
    settings.setLiveHeaderField(QStringLiteral("user objects"), platform::CrashLiveValue::TopLevelWindows);
    settings.setHeaderField(QStringLiteral("user report"), QStringLiteral("no"));
    // The index serves both sides, so CrashReporterTexts must hold an entry for each CrashText
    // value below Count, in the same order.
    for (int i = 0; i < int(CrashText::Count); ++i) settings.setText(CrashText(i), tr8(WizardStrings::CrashReporterTexts[i]));
}

// The object names must match those the crash dialogs use. An unknown wizard keeps its title, and
// a page that isn't found is skipped.
void Assistant(QWizard &assistant)
{
    const QString name = assistant.objectName();
    if (name == QLatin1String("Send Assistant")) assistant.setWindowTitle(tr8(WizardStrings::CrashSendAssistant));
    else if (name == QLatin1String("Save Assistant")) assistant.setWindowTitle(tr8(WizardStrings::CrashSaveAssistant));
    else if (name == QLatin1String("Print Assistant")) assistant.setWindowTitle(tr8(WizardStrings::CrashPrintAssistant));

    if (auto *form = assistant.findChild<QWizardPage *>(QStringLiteral("ContactForm"))) {
        captionButtons(assistant);
        form->setTitle(tr8(WizardStrings::CrashContactTitle));
        setCaption<QLabel>(form, "Label1", WizardStrings::CrashContactName);
        setCaption<QLabel>(form, "Label2", WizardStrings::CrashContactEMail);
        setCaption<QCheckBox>(form, "MemCheck", WizardStrings::CrashContactRemember);
    }
    // Label1 occurs on several pages with different meanings, so captions are looked up within the
    // form, not the whole wizard.
    if (auto *form = assistant.findChild<QWizardPage *>(QStringLiteral("DetailsForm"))) {
        captionButtons(assistant);
        form->setTitle(tr8(WizardStrings::CrashDetailsTitle));
        setCaption<QLabel>(form, "Label1", WizardStrings::CrashDetailsSituation);
    }
    if (auto *form = assistant.findChild<QWizardPage *>(QStringLiteral("ScrShotForm"))) {
        captionButtons(assistant);
        form->setTitle(tr8(WizardStrings::CrashScreenshotTitle));
        setCaption<QCheckBox>(form, "AttachCheck", WizardStrings::CrashScreenshotAttach);
        setCaption<QLabel>(form, "Label1", WizardStrings::CrashScreenshotEdit);
    }
}

// The entry is a local static, so the returned reference stays valid and each call gives the same
// object.
const UnitEntry &CrashReportCustomizationUnit()
{
    static const UnitEntry unit{"CrashReportCustomization", &installUnit, &finalizeUnit};
    return unit;
}

} // namespace lumivox
