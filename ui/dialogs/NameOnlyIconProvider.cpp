#include "ui/dialogs/NameOnlyIconProvider.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QObject>
#include <memory>

namespace lumivox {

namespace {
// Owns a provider for as long as its parent (the dialog or the model)
// lives: the model's gatherer thread ends before its parent's later
// children are destroyed.
class ProviderHolder : public QObject {
public:
    explicit ProviderHolder(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("NameOnlyIconProvider")); }
    TNameOnlyIconProvider provider;
};

TNameOnlyIconProvider *providerFor(QObject *owner)
{
    if (auto *holder = owner->findChild<ProviderHolder *>(QStringLiteral("NameOnlyIconProvider"), Qt::FindDirectChildrenOnly))
        return &holder->provider;
    return &(new ProviderHolder(owner))->provider;
}

QMimeType typeByName(const QFileInfo &info)
{
    // Extension matching looks at the name (and, for pipes, sockets and
    // devices, at the kind) only.
    static const QMimeDatabase db;
    return db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}
} // namespace

QIcon TNameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isDir()) return icon(info.isRoot() ? QAbstractFileIconProvider::Drive : QAbstractFileIconProvider::Folder);
    const QMimeType mime = typeByName(info);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull()) themed = QIcon::fromTheme(mime.genericIconName());
    return themed.isNull() ? icon(QAbstractFileIconProvider::File) : themed;
}

QString TNameOnlyIconProvider::type(const QFileInfo &info) const
{
    // Qt reads the contents only for regular files; everything else it
    // names by kind.
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType mime = typeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void PrepareFileDialog(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    TNameOnlyIconProvider *provider = providerFor(&dialog);
    if (dialog.iconProvider() != provider) dialog.setIconProvider(provider);
}

void PrepareFileSystemModel(QFileSystemModel &model)
{
    TNameOnlyIconProvider *provider = providerFor(&model);
    if (model.iconProvider() != provider) model.setIconProvider(provider);
}

} // namespace lumivox
