/*
 * A settings page for choosing between the system's temporary folder and one the user names.
 * Clicks and typing are written to the settings object at once and reported through Changed, while
 * PropertiesToControls goes the other way with silent setters. The folder is checked in CanClose,
 * not while it is typed. The unit entry at the end registers and unregisters the page class.
 */
#include "ui/dialogs/TempPropertyEditorFrame.h"

#include "core/base/FileTools.h"
#include "core/object/ClassRegistry.h"
#include "core/settings/TempProperties.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/UiStrings.h"
#include "ui/dialogs/VETDirectoryEdit.h"

#include <QDir>
#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace lumivox {

TTempPropertyEditorFrame::TTempPropertyEditorFrame(QWidget *owner) : TPropertyEditorFrame(owner)
{
    setObjectName(QStringLiteral("TempPropertyEditorFrame"));
    resize(396, 229);
    HelpContext = HelpContextId;
    // Creates GroupBox1, so it has to run before the controls that take it as parent.
    QVBoxLayout *group = AddGroupBox("GroupBox1", GroupBox1);
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    group->addWidget(Label1);
    WinTempCheck = new QCheckBox(GroupBox1);
    WinTempCheck->setObjectName(QStringLiteral("WinTempCheck"));
    group->addWidget(WinTempCheck);
    // Label and edit share a panel, so that both can be enabled or disabled in one call.
    QVBoxLayout *panel = AddPanel(GroupBox1, "TempDirNamePanel", TempDirNamePanel);
    Label2 = new QLabel(TempDirNamePanel);
    Label2->setObjectName(QStringLiteral("Label2"));
    TempDirEdit = new TVETDirectoryEdit(TempDirNamePanel);
    TempDirEdit->setObjectName(QStringLiteral("TempDirEdit"));
    TempDirEdit->DialogText = UiStrings::Translate(UiStrings::TempDirDialogTitle);
    TempDirEdit->Options = TVETDirectoryDialogOption::doPerformCreate | TVETDirectoryDialogOption::doPromt;
    Label2->setBuddy(TempDirEdit);
    panel->addWidget(Label2);
    panel->addWidget(TempDirEdit);
    group->addWidget(TempDirNamePanel);
    group->addStretch(1);
    retranslateUi();

    // clicked comes from the user and not from setChecked, whereas textChanged also follows a
    // change made by code. Filling the edit therefore needs its silent setter, or the value would
    // be written back and reported as a change.
    connect(WinTempCheck, &QCheckBox::clicked, this, &TTempPropertyEditorFrame::WinTempCheckClick);
    connect(TempDirEdit, &QLineEdit::textChanged, this, &TTempPropertyEditorFrame::TempDirEditChange);
}

QString TTempPropertyEditorFrame::GetCaption()
{
    return UiStrings::Translate(UiStrings::TempPageCaption);
}

TTempProperties *TTempPropertyEditorFrame::Temp() const
{
    // Null when no settings object is set or when it is of another type; the callers test for
    // that.
    return dynamic_cast<TTempProperties *>(Properties);
}

void TTempPropertyEditorFrame::PropertiesToControls()
{
    TTempProperties *temp = Temp();
    if (!temp) return;
    SetCheckedSilently(WinTempCheck, temp->UseWindowsTemp());
    TempDirEdit->SetDirectorySilently(temp->TempDir());
    SetEnabledRecursive(TempDirNamePanel, !temp->UseWindowsTemp());
}

void TTempPropertyEditorFrame::WinTempCheckClick()
{
    if (TTempProperties *temp = Temp()) temp->SetUseWindowsTemp(WinTempCheck->isChecked());
    // Taken from the check box, so the panel follows the click even without a settings object.
    SetEnabledRecursive(TempDirNamePanel, !WinTempCheck->isChecked());
    Changed();
}

void TTempPropertyEditorFrame::TempDirEditChange()
{
    // Stores each intermediate text while the user types, so the setting can hold an incomplete
    // path until CanClose looks at it.
    if (TTempProperties *temp = Temp()) temp->SetTempDir(TempDirEdit->Directory());
    Changed();
}

// With the system's folder in use, the named folder does not matter. Otherwise it must be
// non-empty, start with "/" and lead to a folder that exists; a refusal shows a message and
// returns the focus to the edit.
bool TTempPropertyEditorFrame::CanClose()
{
    if (WinTempCheck->isChecked()) return true;
    TTempProperties *temp = Temp();
    // A relative folder would be made in whatever folder the program
    // started from, and mean another one at the next start: refused before
    // anything is made. Only a leading "/" makes a folder absolute (Qt would
    // take ":name" for one of its resources).
    if (temp && !temp->TempDir().trimmed().isEmpty() && !temp->TempDir().startsWith(QLatin1Char('/'))) {
        // "tmp/work" ends here, and so does " /tmp", because the leading blank is trimmed for the
        // empty test but not for the "/" test. A blank text passes on to the message below.
        ShowMessageBox(UiStrings::Translate(UiStrings::TempDirNotAbsolute).arg(temp->TempDir()),
                       UiStrings::Translate(UiStrings::MsgDlgInformation), MB_OK | MB_ICONINFORMATION);
        TempDirEdit->setFocus();
        return false;
    }
    // An empty folder is no choice: without the system's folder the user
    // has to name one (the settings would fall back to the system's).
    if (temp && !temp->TempDir().trimmed().isEmpty() && DirectoryExistsEx(temp->GetTempDir(QString(), true)))
        return true;
    // Reached with an empty folder, with one that DirectoryExistsEx does not confirm, and when
    // there is no settings object.
    ShowMessageBox(UiStrings::Translate(UiStrings::TempDirInvalid), UiStrings::Translate(UiStrings::MsgDlgInformation),
                   MB_OK | MB_ICONINFORMATION);
    TempDirEdit->setFocus();
    return false;
}

namespace {
void initTempPropertyEditorFrame()
{
    RegisterClass(TTempPropertyEditorFrame::staticFrameClass());
}
void finalizeTempPropertyEditorFrame()
{
    UnRegisterClass(TTempPropertyEditorFrame::staticFrameClass());
}
} // namespace

const UnitEntry &TempPropertyEditorFrameUnit()
{
    // A local static is built on the first call, so the entry does not depend on the order in
    // which units set up their globals.
    static const UnitEntry entry{"TempPropertyEditorFrame", &initTempPropertyEditorFrame,
                                 &finalizeTempPropertyEditorFrame};
    return entry;
}

// Runs at the end of the set-up and again on a language switch, so a new text on this page belongs
// here. It needs the controls to exist and leaves the folder typed by the user alone.
void TTempPropertyEditorFrame::retranslateUi()
{
    GroupBox1->setTitle(UiStrings::Translate(UiStrings::TempGroupCaption));
    Label1->setText(UiStrings::Translate(UiStrings::TempExplanation));
    WinTempCheck->setText(UiStrings::Translate(UiStrings::TempUseSystemFolder));
    Label2->setText(UiStrings::Translate(UiStrings::TempDirLabel));
    TempDirEdit->DialogText = UiStrings::Translate(UiStrings::TempDirDialogTitle);
}

void TTempPropertyEditorFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    TPropertyEditorFrame::changeEvent(event);
}

} // namespace lumivox
