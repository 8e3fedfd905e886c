#pragma once

#include "core/tree/CustomTree.h"
#include "core/tree/TreeItem.h"

#include <cstdint>

namespace lumivox {

class TSoundList;

// The tree of the sound system's lists.
class TSoundListTree : public TCustomTree {
    LV_CLASS(TSoundListTree, TCustomTree)
};

// An item of the sound list tree: a volume and a list of sounds (owned,
// not owning its sounds). The list knows the item while the item stands
// in a tree.
class TSoundListTreeItem : public TCustomTreeItem {
    LV_CLASS(TSoundListTreeItem, TCustomTreeItem)
public:
    TSoundListTreeItem();
    ~TSoundListTreeItem() override;

    void SetOwner(const Ref<IInterface> &owner) override;
    // The item above this one; none at the root.
    TSoundListTreeItem *ParentSoundItem() const;

    TSoundList *List = nullptr; // owned
    std::int32_t Volume = 255;
};

} // namespace lumivox
