#pragma once

#include "core/services/FolderManagerInt.h"
#include "core/object/InterfaceImp.h"
#include "core/base/StringList.h"

#include <memory>
#include <vector>

namespace lumivox {

// One dialog key with its lists, most recent first, compared without
// regard to case.
class TRecentListItem : public TObject {
    LV_CLASS(TRecentListItem, TObject)
public:
    TRecentListItem();
    QString Key; // compared with case
    TStringList Last;
    TStringList Recent;
};

// The folder history of file and folder dialogs. Its whole state is one
// text (GetStateText), which the shell keeps in the registry value
// "folders". Used from the GUI thread only.
class TFolderManager : public Implements<TInterfaceImp, IFolderManager, IFolderManagerSink> {
    LV_CLASS(TFolderManager, TInterfaceImp)
public:
    TFolderManager();
    ~TFolderManager() override;

    void PresetDialog(IFolderManagerDialog *dialog, const QString &defaultFolder, const QString &key) override;
    void AttachDialog(IFolderManagerDialog *dialog, const QString &key) override;
    bool SetStateText(const QString &s) override;
    QString GetStateText() override;
    void AddLast(const QString &names) override;
    void AddRecent(const QString &names) override;

    // The item of key, created and appended when there is none.
    virtual TRecentListItem *FindItem(const QString &key);

    int Count() const { return int(items_.size()); }
    TRecentListItem *Items(int index) const { return items_[std::size_t(index)].get(); }
    TRecentListItem *Current() const { return current_; }

    int LastLimit = 1;
    int RecentLimit = 25;

    // Whether a name or key can stand in the state text: none of TAB, CR,
    // LF and U+0008, which separate its parts.
    static bool IsStorable(const QString &text);
    // The lines of a names text, split at CR LF (a text ending in CR LF
    // has no empty last line).
    static QStringList SplitLines(const QString &text);

private:
    struct ItemDeleter {
        void operator()(TRecentListItem *item) const { item->free(); }
    };
    using ItemPtr = std::unique_ptr<TRecentListItem, ItemDeleter>;

    void AddNames(TStringList &list, const QString &names, int limit);
    static QString ListText(const TStringList &list);

    std::vector<ItemPtr> items_;
    TRecentListItem *current_ = nullptr;
};

} // namespace lumivox
