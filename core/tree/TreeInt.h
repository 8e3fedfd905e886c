#pragma once

#include "core/object/ChangeNotifier.h"
#include "core/object/GetObjectInt.h"
#include "core/object/Interface.h"
#include "core/object/ObjectListEvent.h"

#include <cstdint>

namespace lumivox {

class TObject;
class TCustomTree;
struct ITreeItemList;

// An item of a tree. Its owner is the list that holds it.
struct ITreeItem : IHasOwner {
    static constexpr Guid iid = "{E1F9B94B-F002-4377-A07A-7DEAF85707B0}"_guid;
    // The child list, created on first request.
    virtual Ref<ITreeItemList> GetChildren() = 0;
    // Lets the child list go, and with it the children.
    virtual void FreeChildren() = 0;
    // The child list when it exists; never creates one.
    virtual Ref<ITreeItemList> GetChildList() = 0;
    virtual TObject *GetObject() = 0;
    // True when a child list exists and is not empty.
    virtual bool HasChildren() = 0;
};

// An ordered list of tree items. Its owner is the item whose children it
// holds, or the tree for the root list. The list keeps one counted
// reference to each entry.
struct ITreeItemList : IHasOwner {
    static constexpr Guid iid = "{5AB19E6D-3FA0-4C64-831E-42ADFE4E88CA}"_guid;
    virtual int Count() = 0;
    virtual Ref<ITreeItem> GetItem(int index) = 0;
    // Replaces an entry; the old one is released as on removal.
    virtual void SetItem(int index, const Ref<ITreeItem> &item) = 0;
    virtual int Add(const Ref<ITreeItem> &item) = 0;
    virtual void Insert(int index, const Ref<ITreeItem> &item) = 0;
    // -1 when absent.
    virtual int IndexOf(const Ref<ITreeItem> &item) = 0;
    virtual void Delete(int index) = 0;
    virtual int Remove(const Ref<ITreeItem> &item) = 0;
    virtual void Clear() = 0;
    virtual bool GetOwnsObjects() = 0;
    virtual void SetOwnsObjects(bool value) = 0;
    virtual TObject *GetObject() = 0;
};

struct ITree : IInterface {
    static constexpr Guid iid = "{1AECDD0C-1461-412C-A8D6-F6DFB86194B7}"_guid;
    // The root list.
    virtual Ref<ITreeItemList> GetItems() = 0;
    virtual TObject *GetObject() = 0;
    // A new, empty, non-owning counted list for selections and the like.
    virtual Ref<ITreeItemList> CreateItemList() = 0;
};

// The five notifiers of a tree. Each notification carries the address of a
// TTreeChangeNotifierInfo as its value (see TreeChangeInfo()) and the tree
// as its sender.
struct ITreeNotifiers : IInterface {
    static constexpr Guid iid = "{0ACAC188-07B7-4E4A-B643-EB13BBB1A61E}"_guid;
    virtual Ref<IChangeNotifier> GetListChangedNotifier() = 0;
    virtual Ref<IChangeNotifier> GetItemAddedNotifier() = 0;
    virtual Ref<IChangeNotifier> GetItemDeletingNotifier() = 0;
    virtual Ref<IChangeNotifier> GetItemChangedNotifier() = 0;
    virtual Ref<IChangeNotifier> GetItemAttachedNotifier() = 0;
};

struct IGetTCustomTree : IInterface {
    static constexpr Guid iid = "{139FB541-9E8A-475A-99D1-B3A486762D09}"_guid;
    virtual TCustomTree *GetTCustomTree() = 0;
};

// An item reports that its content changed.
struct ITreeItemChange : IInterface {
    static constexpr Guid iid = "{35C95FF1-CF1D-406B-8CBD-CD56D877EC57}"_guid;
    virtual void Changed() = 0;
};

struct ITreeItemListChange : IInterface {
    static constexpr Guid iid = "{52BF1F92-9E95-441D-BF89-14B639E62635}"_guid;
    virtual void ItemChanged(const Ref<ITreeItem> &item) = 0;
};

// What a tree notification is about. Valid only while the listeners run.
struct TTreeChangeNotifierInfo {
    Ref<ITree> Tree;
    Ref<ITreeItemList> List;
    Ref<ITreeItem> Item;
    // -1 when no single entry is concerned.
    std::int32_t Index = -1;
};

// The info behind a tree notification's value.
inline const TTreeChangeNotifierInfo &TreeChangeInfo(std::intptr_t value)
{
    return *reinterpret_cast<const TTreeChangeNotifierInfo *>(value);
}

} // namespace lumivox
