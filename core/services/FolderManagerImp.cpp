#include "core/services/FolderManagerImp.h"

namespace lumivox {

namespace {
const QString CRLF = QStringLiteral("\r\n");
constexpr QChar ItemSeparator(0x0008);
constexpr QChar FieldSeparator(0x0009);

// An initial folder is handed over without its trailing "/" (the root stays "/").
QString withoutTrailingDelimiter(const QString &folder)
{
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) return folder.left(folder.size() - 1);
    return folder;
}
} // namespace

TRecentListItem::TRecentListItem()
{
    Last.SetCaseSensitive(false);
    Recent.SetCaseSensitive(false);
}

TFolderManager::TFolderManager() = default;
TFolderManager::~TFolderManager() = default;

bool TFolderManager::IsStorable(const QString &text)
{
    for (const QChar c : text)
        if (c == ItemSeparator || c == FieldSeparator || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    return true;
}

QStringList TFolderManager::SplitLines(const QString &text)
{
    QStringList lines = text.split(CRLF);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString TFolderManager::ListText(const TStringList &list)
{
    QString text;
    for (int i = 0; i < list.Count(); ++i) text += list.Get(i) + CRLF;
    return text;
}

TRecentListItem *TFolderManager::FindItem(const QString &key)
{
    for (const ItemPtr &item : items_)
        if (item->Key == key) return item.get();
    items_.emplace_back(create<TRecentListItem>());
    items_.back()->Key = key;
    return items_.back().get();
}

void TFolderManager::AddNames(TStringList &list, const QString &names, int limit)
{
    const QStringList lines = SplitLines(names);
    // From the last line to the first, so that the first ends on top.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString &name = *it;
        // An empty name is no name; a separator inside one would break the state text.
        if (name.isEmpty() || !IsStorable(name)) continue;
        const int existing = list.IndexOf(name);
        if (existing >= 0) list.Delete(existing);
        list.Insert(0, name);
        while (list.Count() > limit) list.Delete(list.Count() - 1);
    }
}

void TFolderManager::AddLast(const QString &names)
{
    if (current_) AddNames(current_->Last, names, LastLimit);
}

void TFolderManager::AddRecent(const QString &names)
{
    if (current_) AddNames(current_->Recent, names, RecentLimit);
}

void TFolderManager::PresetDialog(IFolderManagerDialog *dialog, const QString &defaultFolder, const QString &key)
{
    if (!dialog) return;
    QString k = key;
    if (k.isEmpty()) dialog->GetKey(k);
    TRecentListItem *item = FindItem(k);
    QString initial = item->Last.Count() > 0 ? withoutTrailingDelimiter(item->Last.Get(0)) : QString();
    if (initial.isEmpty()) initial = withoutTrailingDelimiter(defaultFolder);
    dialog->Preset(ListText(item->Recent), initial);
}

void TFolderManager::AttachDialog(IFolderManagerDialog *dialog, const QString &key)
{
    if (!dialog) return;
    QString k = key;
    if (k.isEmpty()) dialog->GetKey(k);
    current_ = FindItem(k);
    const Ref<IFolderManagerSink> sink(static_cast<IFolderManagerSink *>(this));
    dialog->Harvest(sink.get(), ListText(current_->Recent));
}

QString TFolderManager::GetStateText()
{
    QStringList pieces;
    for (const ItemPtr &item : items_) {
        // A key that holds a separator cannot be stored; it lives only
        // until the program ends.
        if (!IsStorable(item->Key)) continue;
        pieces << item->Key + FieldSeparator + ListText(item->Last) + FieldSeparator + ListText(item->Recent);
    }
    return pieces.join(ItemSeparator);
}

bool TFolderManager::SetStateText(const QString &s)
{
    std::vector<ItemPtr> parsed;
    if (!s.isEmpty()) {
        for (const QString &piece : s.split(ItemSeparator)) {
            const QStringList fields = piece.split(FieldSeparator);
            // More than three fields, or a line with a lone CR or LF, is
            // not a text this manager wrote: keep the state as it is.
            if (fields.size() > 3) return false;
            ItemPtr item(create<TRecentListItem>());
            item->Key = fields.value(0);
            for (int f = 1; f < fields.size(); ++f) {
                TStringList &list = f == 1 ? item->Last : item->Recent;
                for (const QString &line : SplitLines(fields[f])) {
                    if (!IsStorable(line)) return false;
                    list.Add(line);
                }
            }
            parsed.push_back(std::move(item));
        }
    }
    // The current item goes with the list it belonged to.
    current_ = nullptr;
    items_ = std::move(parsed);
    return true;
}

} // namespace lumivox
