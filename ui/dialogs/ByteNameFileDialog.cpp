/*
 * Adds rows to QFileDialog for files whose names are not UTF-8 and answers such a name with its
 * bytes kept. A proxy over the dialog's file system model appends these rows after a folder's
 * ordinary ones; it scans a folder when its rows are first asked for, and again when the model
 * reloads it, the filter changes or the dialog is shown. A selected row or typed text is turned
 * into a full name by byteNameChosen(), which accept() checks and stores in accepted_ for
 * ChosenFiles() to return. Other names go through QFileDialog's own handling.
 */
#include "ui/dialogs/ByteNameFileDialog.h"

#include "core/base/FileTools.h"
#include "platform/FileNameBytes.h"
#include "ui/dialogs/MessageBox.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeView>

#include <memory>
#include <vector>

namespace lumivox {

// The dialog's folder model with, after the rows of each folder, a row for
// every file of that folder whose name is not UTF-8 (and that the name
// filters let through). Such a row has no row of the folder model behind
// it: its index carries the folder's record as its internal pointer, which
// no row of the folder model has.
class TByteNameFileDialog::TProxy : public QIdentityProxyModel {
public:
    // A snapshot taken by scan(); data() answers size and date from it without going back to the
    // disk, so they are as old as the last scan.
    struct Entry {
        QString name;  // the full name, as fileNameFromBytes reads it
        QString shown; // the file name part, each foreign byte as U+FFFD
        qint64 size = 0;
        QDateTime modified;
        // Compares size and date too, so rescan() also refreshes the rows when a file has changed
        // under the same name.
        bool operator==(const Entry &) const = default;
    };
    // The address of this record is the internal pointer of each of its rows, so a record has to
    // stay where it is for as long as an index may refer to it.
    struct Folder {
        QString path;
        QList<Entry> entries;
    };

    using QIdentityProxyModel::QIdentityProxyModel;

    QFileSystemModel *files() const { return qobject_cast<QFileSystemModel *>(sourceModel()); }

    // Looks the pointer up as a mere value. Rows of the folder model carry pointers of another
    // type, so nothing may cast the internal pointer to Folder before this check has succeeded.
    bool isEntry(const QModelIndex &index) const
    {
        return index.isValid() && index.model() == this && records_.contains(index.internalPointer());
    }
    const Entry *entryOf(const QModelIndex &index) const
    {
        if (!isEntry(index)) return nullptr;
        const auto *folder = static_cast<const Folder *>(index.internalPointer());
        // The position among the entries is the row less the folder model's rows: with 3 of those,
        // row 4 gives 1, the second entry. The count is read afresh because it changes as the
        // folder model loads; a row that no longer fits gives null.
        const int at = index.row() - sourceRows(folder->path);
        return at >= 0 && at < folder->entries.size() ? &folder->entries[at] : nullptr;
    }
    // The entry of folder path shown as name; null when there is none.
    const Entry *entryNamed(const QString &path, const QString &shown) const
    {
        // value() answers null for a folder that has not been listed yet. Two files can look alike
        // once their foreign bytes are replaced; the first one listed is then answered.
        const Folder *folder = folders_.value(path);
        if (!folder) return nullptr;
        for (const Entry &e : folder->entries)
            if (e.shown == shown) return &e;
        return nullptr;
    }

    // Lists the folders shown so far again and tells the views what changed.
    void rescanAll()
    {
        // keys() is a copy, so the loop is not disturbed when a view reacts to the row signals and
        // makes folderOf() add another folder.
        for (const QString &path : folders_.keys()) rescan(path);
    }
    void rescan(const QString &path)
    {
        Folder *folder = folders_.value(path);
        // A folder no view has asked for has no record and needs no signals: folderOf() will scan
        // it on first use.
        if (!folder || !files()) return;
        QList<Entry> now = scan(path);
        // Without a change no signal goes out, so the views keep their selection and current row.
        if (now == folder->entries) return;
        const QModelIndex parent = mapFromSource(files()->index(path));
        if (!parent.isValid()) return;
        // The base class count leaves our entries out and is thus the row of the first one. With
        // 10 ordinary rows, 2 old entries and 3 new ones, rows 10 to 11 are removed and then 10 to
        // 12 inserted. The list has to change between the begin and end calls, as views count rows
        // on both sides.
        const int first = QIdentityProxyModel::rowCount(parent);
        if (!folder->entries.isEmpty()) {
            beginRemoveRows(parent, first, first + int(folder->entries.size()) - 1);
            folder->entries.clear();
            endRemoveRows();
        }
        if (!now.isEmpty()) {
            beginInsertRows(parent, first, first + int(now.size()) - 1);
            folder->entries = std::move(now);
            endInsertRows();
        }
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        if (row < 0 || column < 0 || isEntry(parent)) return {};
        const int rows = QIdentityProxyModel::rowCount(parent);
        if (row < rows) return QIdentityProxyModel::index(row, column, parent);
        Folder *folder = folderOf(parent);
        // Rows past the ordinary ones index the entries: with 3 ordinary rows and 2 entries, row 3
        // is entry 0, row 4 is entry 1 and row 5 gives an invalid index.
        if (!folder || row - rows >= folder->entries.size() || column >= columnCount(parent)) return {};
        return createIndex(row, column, folder);
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!isEntry(child)) return QIdentityProxyModel::parent(child);
        const auto *folder = static_cast<const Folder *>(child.internalPointer());
        // Found through the stored path, as an entry has no source index from which the base class
        // could work out the parent.
        return files() ? mapFromSource(files()->index(folder->path)) : QModelIndex();
    }
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override
    {
        if (!isEntry(idx)) return QIdentityProxyModel::sibling(row, column, idx);
        // Goes through index(), so the sibling of an entry may also be an ordinary row of the same
        // folder.
        return index(row, column, parent(idx));
    }
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override
    {
        // The base class would pass the internal pointer on in a source index, and the folder
        // model would then take a Folder record for one of its own nodes.
        return isEntry(proxyIndex) ? QModelIndex() : QIdentityProxyModel::mapToSource(proxyIndex);
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Only the first column has children, as is usual for Qt's tree models; without the test
        // each further column of a folder would count the entries again.
        if (isEntry(parent) || parent.column() > 0) return 0;
        const Folder *folder = folderOf(parent);
        return QIdentityProxyModel::rowCount(parent) + (folder ? int(folder->entries.size()) : 0);
    }
    bool hasChildren(const QModelIndex &parent = {}) const override
    {
        return !isEntry(parent) && QIdentityProxyModel::hasChildren(parent);
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !isEntry(parent) && QIdentityProxyModel::canFetchMore(parent);
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!isEntry(parent)) QIdentityProxyModel::fetchMore(parent);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!isEntry(index)) return QIdentityProxyModel::flags(index);
        // Without ItemIsEditable the views offer no renaming, which would have to go through the
        // folder model.
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!isEntry(index)) return QIdentityProxyModel::data(index, role);
        const Entry *e = entryOf(index);
        if (!e) return {};
        switch (role) {
        // The path and name roles keep the bytes, while the display role below gives the readable
        // form with U+FFFD.
        case QFileSystemModel::FilePathRole: return e->name;
        case QFileSystemModel::FileNameRole: return e->name.mid(e->name.lastIndexOf(QLatin1Char('/')) + 1);
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
            case 0: return e->shown;
            case 1: return QLocale().formattedDataSize(e->size);
            case 2: {
                const QAbstractFileIconProvider *icons = files()->iconProvider();
                return icons ? icons->type(QFileInfo(e->shown)) : QString();
            }
            case 3: return QLocale().toString(e->modified, QLocale::ShortFormat);
            default: return {};
            }
        case Qt::DecorationRole:
            if (index.column() == 0)
                if (const QAbstractFileIconProvider *icons = files()->iconProvider())
                    return icons->icon(QAbstractFileIconProvider::File);
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default: return {};
        }
    }

private:
    int sourceRows(const QString &path) const
    {
        // Asks the folder model itself, so the entries are not counted.
        return files() ? files()->rowCount(files()->index(path)) : 0;
    }
    // The record of a folder row, its files listed the first time a view
    // asks for its rows; null for anything that is no folder.
    Folder *folderOf(const QModelIndex &parent) const
    {
        QFileSystemModel *model = files();
        // Calls the base class directly because index() and rowCount() have already dealt with
        // entries. The invalid root index ends in null here, so no entries appear at the top
        // level.
        const QModelIndex source = QIdentityProxyModel::mapToSource(parent);
        if (!model || !source.isValid() || !model->isDir(source)) return nullptr;
        const QString path = model->filePath(source);
        if (Folder *known = folders_.value(path)) return known;
        auto folder = std::make_unique<Folder>();
        folder->path = path;
        // The scan is complete before the record is entered, so the first row count a view
        // receives already includes the entries and no insert signal is needed.
        folder->entries = scan(path);
        Folder *made = folder.get();
        records_.insert(made);
        folders_.insert(path, made);
        owned_.push_back(std::move(folder));
        return made;
    }
    // The files of folder path whose names are not UTF-8, as the folder
    // model's filters would show them.
    QList<Entry> scan(const QString &path) const
    {
        QList<Entry> entries;
        const QFileSystemModel *model = files();
        if (!model) return entries;
        const QStringList patterns = model->nameFilters();
        const bool hidden = model->filter().testFlag(QDir::Hidden);
        for (const QString &name : ListFilesToStringList(path, QStringLiteral("*"), false)) {
            const QString part = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
            if (!holdsNameBytes(part)) continue;
            const QString shown = QString::fromUtf8(fileNameToBytes(part));
            if (!hidden && shown.startsWith(QLatin1Char('.'))) continue;
            if (!patterns.isEmpty() && !QDir::match(patterns, shown)) continue;
            const FileNameInfo info = fileNameInfo(name);
            if (!info.isFile) continue;
            entries.push_back({name, shown, info.size, info.modified});
        }
        return entries;
    }

    // Records are added but not removed while the proxy lives, since indexes held by views point
    // to them. The unique_ptr keeps each address fixed when the vector grows; folders_ and
    // records_ refer to the same records by path and by address.
    mutable std::vector<std::unique_ptr<Folder>> owned_;
    mutable QHash<QString, Folder *> folders_;
    mutable QSet<const void *> records_;
};

namespace {

// Finds Qt's own widget by its object name. The result can be null, and the callers check for
// that.
QLineEdit *nameField(const QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

QListView *listView(const QFileDialog *dialog)
{
    return dialog->findChild<QListView *>(QStringLiteral("listView"));
}

} // namespace

TByteNameFileDialog::TByteNameFileDialog(QWidget *parent) : QFileDialog(parent)
{
    // Has to come first: the native dialog has neither the proxy model nor the views and name
    // field that are looked up below.
    setOption(QFileDialog::DontUseNativeDialog, true);
    proxy_ = new TProxy(this);
    // Gives the proxy its source model, so files() answers null before this call. The selection
    // model is fetched only afterwards because it belongs to the model the views show.
    setProxyModel(proxy_);
    if (QFileSystemModel *model = proxy_->files())
        connect(model, &QFileSystemModel::directoryLoaded, proxy_, &TProxy::rescan);
    // The filters apply once the dialog has taken the new choice.
    connect(this, &QFileDialog::filterSelected, proxy_, [this] { QTimer::singleShot(0, proxy_, &TProxy::rescanAll); });
    for (auto *view : std::initializer_list<QAbstractItemView *>{listView(this), findChild<QTreeView *>(QStringLiteral("treeView"))}) {
        if (!view) continue;
        view->installEventFilter(this);
        // Mouse events arrive at the viewport and key events at the view, so both are watched.
        view->viewport()->installEventFilter(this);
    }
    // After the dialog's own handlers, which take no notice of these rows.
    if (QListView *list = listView(this); list && list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TByteNameFileDialog::showChoice);
    if (QLineEdit *field = nameField(this))
        connect(field, &QLineEdit::textChanged, this, &TByteNameFileDialog::enableAcceptButton);
}

bool TByteNameFileDialog::isListedByteName(const QModelIndex &index) const
{
    return proxy_->isEntry(index);
}

QString TByteNameFileDialog::byteNameChosen() const
{
    // The selection comes before the text, because a row identifies one file exactly whereas the
    // text shown may fit several.
    if (QListView *list = listView(this); list && list->selectionModel())
        for (const QModelIndex &row : list->selectionModel()->selectedRows())
            if (const TProxy::Entry *e = proxy_->entryOf(row)) return e->name;
    const QLineEdit *field = nameField(this);
    const QString text = field ? field->text() : QString();
    if (text.isEmpty()) return {};
    QString name = QDir::isAbsolutePath(text) ? text : directory().absolutePath() + QLatin1Char('/') + text;
    // Text that already carries such bytes is answered whether or not the file exists; accept()
    // decides about that.
    if (holdsNameBytes(name)) return name;
    // A listed name as it is shown.
    if (text.contains(QChar::ReplacementCharacter)) {
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        // For a file directly under the root, left(0) would be empty, while the folder's record is
        // kept under "/".
        const QString folder = slash == 0 ? QStringLiteral("/") : name.left(slash);
        if (const TProxy::Entry *e = proxy_->entryNamed(folder, name.mid(slash + 1))) return e->name;
    }
    return {};
}

QStringList TByteNameFileDialog::ChosenFiles() const
{
    // After a successful accept() the stored name is final and no longer depends on the selection
    // or the field.
    if (!accepted_.isEmpty()) return {accepted_};
    QString chosen = byteNameChosen();
    if (chosen.isEmpty()) return selectedFiles();
    const QString part = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    // With the default suffix "txt", a new name without a dot gets ".txt"; a name with a dot, or
    // one that exists as it stands, is left alone.
    if (!defaultSuffix().isEmpty() && !part.contains(QLatin1Char('.')) && !fileNameInfo(chosen).exists)
        chosen += QLatin1Char('.') + defaultSuffix();
    return {chosen};
}

void TByteNameFileDialog::showChoice()
{
    QListView *list = listView(this);
    QLineEdit *field = nameField(this);
    if (!list || !list->selectionModel() || !field) return;
    for (const QModelIndex &row : list->selectionModel()->selectedRows()) {
        if (const TProxy::Entry *e = proxy_->entryOf(row)) {
            // A field with the focus is being typed in, and replacing its text would disturb the
            // user.
            if (!field->hasFocus()) field->setText(e->shown);
            break;
        }
    }
    enableAcceptButton();
}

void TByteNameFileDialog::enableAcceptButton()
{
    // Only ever enables the button. For any other name the state Qt has chosen stays.
    if (byteNameChosen().isEmpty()) return;
    auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *button = buttons ? buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save)
                                  : nullptr;
    if (button) button->setEnabled(true);
}

void TByteNameFileDialog::accept()
{
    // Otherwise ChosenFiles() below would return the name accepted when the dialog was last used.
    accepted_.clear();
    const QStringList chosen = ChosenFiles();
    if (chosen.isEmpty() || !holdsNameBytes(chosen.first())) {
        QFileDialog::accept();
        return;
    }
    const QString name = chosen.first();
    const FileNameInfo info = fileNameInfo(name);
    // A folder whose name is not UTF-8 cannot be shown; a file to open must exist.
    if (info.isDir || (acceptMode() == AcceptOpen && !info.exists)) return;
    if (acceptMode() == AcceptSave && info.exists && !testOption(DontConfirmOverwrite)) {
        // Qt's own question, as for any other name, in the words of Qt's own
        // catalogue (qtbase), not ours: passed by name so that our catalogue
        // does not collect it.
        static const char context[] = "QFileDialog";
        static const char text[] = "%1 already exists.\nDo you want to replace it?";
        const QString question = QCoreApplication::translate(context, text);
        const QString shown = QString::fromUtf8(fileNameToBytes(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1)));
        // Any answer but Yes leaves the dialog open with accepted_ still empty.
        if (ShowMessageBox(question.arg(shown), windowTitle(), MB_YESNO | MB_ICONWARNING) != IDYES) return;
    }
    accepted_ = name;
    // Skips QFileDialog::accept(), which would judge the name by its own UTF-8 reading.
    QDialog::accept();
}

void TByteNameFileDialog::showEvent(QShowEvent *event)
{
    // The name filters and the folder may have been set since a folder
    // was first listed.
    proxy_->rescanAll();
    QFileDialog::showEvent(event);
}

bool TByteNameFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = qobject_cast<QAbstractItemView *>(watched);
    // For a viewport, the view is its parent.
    if (!view && watched->parent()) view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (view && view->selectionModel()) {
        // Stays invalid for every other event, which then goes on to QFileDialog.
        QModelIndex chosen;
        if (event->type() == QEvent::MouseButtonDblClick && watched == view->viewport())
            chosen = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::KeyPress && watched == view) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) chosen = view->currentIndex();
        }
        // The dialog would take such a row for a folder to go into.
        if (isListedByteName(chosen)) {
            // accept() finds the file through the selected rows, so the row has to be selected
            // first, and across all columns, as selectedRows() leaves out partly selected ones.
            view->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            showChoice();
            accept();
            // The event counts as handled even if accept() has refused the file, so the view does
            // not act on the row as well.
            return true;
        }
    }
    return QFileDialog::eventFilter(watched, event);
}

} // namespace lumivox
