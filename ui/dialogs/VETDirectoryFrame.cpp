/*
 * Keeps three views of one folder in step: the edit's text, the tree's current item and the
 * Directory field. Typed text goes through Navigate, which moves the tree and then calls
 * SetDirectory; a tree change goes through VETClick straight to SetDirectory, which rewrites the
 * edit silently. The navigating_ flag stops the first path from setting off the second. OK runs
 * Validate and calls OnOK only when that succeeds, so closing is left to the owner's handler.
 * Options belong before the first folder, since SetOptions does not refresh the OK button.
 */
#include "ui/dialogs/VETDirectoryFrame.h"

#include "core/base/FileTools.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/NameOnlyIconProvider.h"
#include "ui/UiStrings.h"

#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace lumivox {

namespace {
constexpr int Panel3Height = 41;
constexpr int ButtonWidth = 105;
constexpr int ButtonHeight = 25;
constexpr int PollInterval = 25; // ms

// A shell item without a file-system path ("::{GUID}" on the original desktop).
bool IsShellItemText(const QString &s)
{
    return s.startsWith(QLatin1String("::"));
}

// The model wants folder paths without a trailing "/" (except the root).
QString ModelPath(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    return path;
}
} // namespace

QString FormatDirectoryMessage(const TableText &text, const QString &directory)
{
    return UiStrings::Translate(text).replace(QLatin1String("%s"), directory);
}

TVETDirectoryFrame::TVETDirectoryFrame(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("TVETDirectoryFrame"));
    MarkAsOwner(this);
    resize(320, 230);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QVBoxLayout(Panel1);
    top->setContentsMargins(8, 6, 8, 4);
    top->setSpacing(2);
    Label1 = new QLabel(UiStrings::Translate(UiStrings::DirectoryLabel), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    DirectoryEdit = new QLineEdit(Panel1);
    DirectoryEdit->setObjectName(QStringLiteral("DirectoryEdit"));
    Label1->setBuddy(DirectoryEdit);
    top->addWidget(Label1);
    top->addWidget(DirectoryEdit);
    layout->addWidget(Panel1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *middle = new QVBoxLayout(Panel2);
    middle->setContentsMargins(8, 2, 8, 2);
    model_ = new QFileSystemModel(this);
    PrepareFileSystemModel(*model_);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());
    VET = new QTreeView(Panel2);
    VET->setObjectName(QStringLiteral("VET"));
    VET->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) VET->hideColumn(column);
    VET->header()->hide();
    VET->setRootIsDecorated(true);
    VET->setSortingEnabled(true);
    VET->sortByColumn(0, Qt::AscendingOrder);
    VET->setSelectionMode(QAbstractItemView::SingleSelection);
    middle->addWidget(VET);
    layout->addWidget(Panel2, 1);

    // Suggestions while typing, from the same folder model.
    auto *completer = new QCompleter(model_, DirectoryEdit);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    DirectoryEdit->setCompleter(completer);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(Panel3Height);
    OKBtn = new QPushButton(UiStrings::Translate(UiStrings::ButtonOK), Panel3);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = new QPushButton(UiStrings::Translate(UiStrings::ButtonCancel), Panel3);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *b : {OKBtn, CancelBtn}) b->resize(ButtonWidth, ButtonHeight);
    layout->addWidget(Panel3);
    // Both buttons must exist by now, as the filter's Panel3Resize moves them.
    Panel3->installEventFilter(this);

    PollTimer = new QTimer(this);
    PollTimer->setObjectName(QStringLiteral("PollTimer"));
    PollTimer->setInterval(PollInterval);

    connect(OKBtn, &QPushButton::clicked, this, &TVETDirectoryFrame::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TVETDirectoryFrame::CancelBtnClick);
    connect(DirectoryEdit, &QLineEdit::textChanged, this, &TVETDirectoryFrame::DirectoryEditChange);
    connect(VET, &QTreeView::clicked, this, &TVETDirectoryFrame::VETClick);
    // The selection model is created by setModel, so this connection has to follow it.
    connect(VET->selectionModel(), &QItemSelectionModel::currentChanged, this, &TVETDirectoryFrame::VETChange);
    connect(PollTimer, &QTimer::timeout, this, &TVETDirectoryFrame::PollTimerTimer);
    PollTimer->start();

    Panel3Resize();
    SetDirectory(QString());
}

TVETDirectoryFrame::~TVETDirectoryFrame()
{
    PollTimer->stop();
}

void TVETDirectoryFrame::SetOptions(TVETDirectoryDialogOptions options)
{
    options_ = options;
}

bool TVETDirectoryFrame::SetDirectory(const QString &s)
{
    // doUNCFormat has no meaning here: a Linux path is already the one to
    // hand to others, so Directory stays as given.
    Directory = s;
    SetEditTextSilently(DirectoryEdit, Directory);
    const bool exists = DirectoryExistsEx(IncludeTrailingPathDelimiterEx(Directory));
    // With doPathMustExist a missing "/tmp/new" disables OK; without it OK is enabled for that
    // text and disabled only for an empty one or one starting with "::".
    if (options_.testFlag(TVETDirectoryDialogOption::doPathMustExist))
        OKBtn->setEnabled(exists);
    else
        OKBtn->setEnabled(!Directory.isEmpty() && !IsShellItemText(Directory));
    return exists;
}

void TVETDirectoryFrame::Navigate(const QString &s)
{
    // setCurrentIndex in SyncTreeTo emits currentChanged; without this flag VETChange would
    // replace the typed text with the folder the tree found. The guard clears it on every way out.
    navigating_ = true;
    const auto done = qScopeGuard([this] { navigating_ = false; });
    QString folder = s;
    // With only "/home/me/" existing, "/home/me/new/sub" is cut to "/home/me/new/", which is
    // missing; its slash is chopped and the next cut gives "/home/me/", which ends the loop.
    if (!DirectoryExistsEx(s)) {
        // Walk up to the deepest existing folder of the text.
        while (!folder.isEmpty()) {
            while (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder.chop(1);
            if (folder.isEmpty() || DirectoryExistsEx(folder)) break;
            folder.chop(1);
        }
        // A text without an existing ancestor, such as "abc", comes out empty; SyncTreeTo then
        // gets the text itself and clears the selection.
        if (folder.isEmpty()) folder = s;
    }
    SyncTreeTo(IncludeTrailingPathDelimiterEx(folder));
    // The full text is kept, missing tail included, so that Validate can create it.
    SetDirectory(s);
}

void TVETDirectoryFrame::SyncTreeTo(const QString &folder)
{
    // Only the last target is closed, so branches the user opened elsewhere stay open. This comes
    // before the expanding below, which reopens the old folder when the new one lies inside it:
    // going from "/a/" to "/a/b/", "/a" is closed and opened again.
    if (!target_.isEmpty() && target_ != folder) {
        const QModelIndex old = model_->index(ModelPath(target_));
        if (old.isValid()) VET->collapse(old);
    }
    target_ = folder;
    const QModelIndex index = DirectoryExistsEx(folder) ? model_->index(ModelPath(folder)) : QModelIndex();
    if (!index.isValid()) {
        VET->selectionModel()->clearSelection();
        return;
    }
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) VET->expand(parent);
    VET->expand(index);
    VET->setCurrentIndex(index);
    VET->scrollTo(index);
}

QString TVETDirectoryFrame::TreeFolder() const
{
    const QModelIndex index = VET->currentIndex();
    return index.isValid() ? IncludeTrailingPathDelimiterEx(model_->filePath(index)) : QString();
}

QString TVETDirectoryFrame::GetDirectory() const
{
    return IncludeTrailingPathDelimiterEx(Directory);
}

// An empty folder fails, no options at all accept anything else, and doPathMustExist decides
// alone, even beside doPerformCreate. Without doPerformCreate a missing folder passes, and doPromt
// alone asks nothing.
bool TVETDirectoryFrame::Validate()
{
    if (Directory.isEmpty()) return false;
    if (!options_) return true;
    const bool exists = DirectoryExistsEx(DirectoryEdit->text());
    if (options_.testFlag(TVETDirectoryDialogOption::doPathMustExist)) return exists;
    if (exists || !options_.testFlag(TVETDirectoryDialogOption::doPerformCreate)) return true;
    if (options_.testFlag(TVETDirectoryDialogOption::doPromt)) {
        const int answer = ShowMessageBox(FormatDirectoryMessage(UiStrings::DirectoryMissingCreate, Directory),
                                          UiStrings::Translate(UiStrings::MsgDlgConfirm), MB_OKCANCEL | MB_ICONQUESTION);
        if (answer != IDOK) return false;
    }
    // mkpath makes missing parents too; the folder is then looked up again before success is
    // reported.
    if (QDir().mkpath(Directory) && DirectoryExistsEx(Directory)) return true;
    ShowMessageBox(FormatDirectoryMessage(UiStrings::DirectoryCannotCreate, Directory),
                   UiStrings::Translate(UiStrings::MsgDlgError), MB_OK | MB_ICONERROR);
    return false;
}

void TVETDirectoryFrame::OKBtnClick()
{
    navigating_ = false;
    // Stored before OnOK runs, because the box's handler closes the window and Execute then
    // returns this flag; a failed OK leaves it false, so a following Cancel also answers false.
    Accepted = Validate();
    if (Accepted && OnOK) OnOK(this);
}

void TVETDirectoryFrame::CancelBtnClick()
{
    if (OnCancel) OnCancel(this);
}

void TVETDirectoryFrame::DirectoryEditChange()
{
    Navigate(DirectoryEdit->text());
}

void TVETDirectoryFrame::DirectoryEditAfterDialog(QString &name, bool &action)
{
    if (IsShellItemText(name)) {
        name.clear();
        action = false;
    }
}

void TVETDirectoryFrame::VETClick()
{
    const QModelIndexList selected = VET->selectionModel()->selectedIndexes();
    // Prefers the selected row and falls back on the current item; anything that is not a folder
    // empties Directory.
    const QModelIndex index = selected.isEmpty() ? VET->currentIndex() : selected.first();
    if (index.isValid() && model_->isDir(index))
        SetDirectory(model_->filePath(index));
    else
        SetDirectory(QString());
}

void TVETDirectoryFrame::VETChange()
{
    if (!navigating_) VETClick();
}

void TVETDirectoryFrame::PollTimerTimer()
{
    // Catches a text change that came without textChanged, for example with signals blocked.
    // Trailing slashes are levelled, so "/tmp" and "/tmp/" count as equal; Navigate sets Directory
    // to the text, so the next tick finds no difference.
    if (IncludeTrailingPathDelimiterEx(DirectoryEdit->text()) != IncludeTrailingPathDelimiterEx(Directory))
        DirectoryEditChange();
}

void TVETDirectoryFrame::Panel3Resize()
{
    // Panel3 has no layout, so the buttons are placed by hand, 20 pixels either side of the
    // middle: at width 330, half is 165, OK starts at 40 and Cancel at 185, both (41 - 25) / 2 = 8
    // from the top.
    const int half = Panel3->width() / 2;
    const int top = (Panel3Height - ButtonHeight) / 2;
    OKBtn->move(half - OKBtn->width() - 20, top);
    CancelBtn->move(half + 20, top);
}

bool TVETDirectoryFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel3 && event->type() == QEvent::Resize) Panel3Resize();
    return QFrame::eventFilter(watched, event);
}

} // namespace lumivox
