/*
 * A line edit whose folder is kept both as text and in directory_, with a trailing action that
 * runs TVETDirectoryBox. Typed text reaches directory_ through Change, while SetDirectory writes
 * the field itself before the text. The history methods work on the same field.
 */
#include "ui/dialogs/VETDirectoryEdit.h"

#include "ui/controls/GUITools.h"
#include "ui/UiStrings.h"
#include "ui/dialogs/VETDirectoryBox.h"

#include <QAction>
#include <QIcon>
#include <QSignalBlocker>
#include <QStyle>

namespace lumivox {

TVETDirectoryEdit::TVETDirectoryEdit(QWidget *owner) : QLineEdit(owner)
{
    setObjectName(QStringLiteral("TVETDirectoryEdit"));
    button_ = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    button_->setObjectName(QStringLiteral("Button"));
    button_->setToolTip(UiStrings::Translate(UiStrings::SelectDirectoryEllipsis));
    connect(button_, &QAction::triggered, this, &TVETDirectoryEdit::ButtonClick);
    // Connected first, so Directory is current when other listeners run.
    connect(this, &QLineEdit::textChanged, this, &TVETDirectoryEdit::Change);
}

void TVETDirectoryEdit::SetDirectory(const QString &directory)
{
    // Assigned here as well as in Change, because textChanged does not arrive while signals are
    // blocked or when the text is already equal.
    directory_ = directory;
    setText(directory);
}

void TVETDirectoryEdit::SetDirectorySilently(const QString &directory)
{
    const QSignalBlocker block(this);
    SetDirectory(directory);
}

void TVETDirectoryEdit::Change()
{
    directory_ = text();
}

void TVETDirectoryEdit::ButtonClick()
{
    QObject *owner = ControlOwner(this);
    TVETDirectoryBox box(owner ? owner : this);
    box.DialogOptions = Options;
    box.Directory = directory_;
    if (DialogText.isEmpty()) DialogText = UiStrings::Translate(UiStrings::SelectDirectoryEllipsis);
    box.Title = DialogText;
    // The box ends its folder with "/", so an accepted "/tmp/a" is stored as "/tmp/a/"; after
    // Cancel the edit keeps its text.
    if (box.Execute()) SetDirectory(box.Directory);
}

void TVETDirectoryEdit::GetKey(QString &key)
{
    key = GetControlPath(this);
}

void TVETDirectoryEdit::Preset(const QString &, const QString &initialFolder)
{
    SetDirectorySilently(initialFolder);
}

void TVETDirectoryEdit::Harvest(IFolderManagerSink *sink, const QString &)
{
    if (sink) sink->AddLast(directory_);
}

} // namespace lumivox
