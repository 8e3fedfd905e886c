#pragma once

#include "core/object/InterfaceImp.h"
#include "core/tree/TreeInt.h"

namespace lumivox {

class TCustomTreeItemList;

// The ready-made tree item: a counted object with an owner (the list that
// holds it, counted) and a child list made on first request.
class TCustomTreeItem : public Implements<TInterfaceImp, ITreeItem, Via<ITreeItem, IHasOwner>, ITreeItemChange, IGetObject> {
    LV_CLASS(TCustomTreeItem, TInterfaceImp)
public:
    TCustomTreeItem();
    ~TCustomTreeItem() override;

    Ref<IInterface> GetOwner() override { return owner_; }
    void SetOwner(const Ref<IInterface> &owner) override;
    Ref<ITreeItemList> GetChildren() override;
    void FreeChildren() override;
    Ref<ITreeItemList> GetChildList() override;
    TObject *GetObject() override { return this; }
    bool HasChildren() override;

    // ITreeItemChange: the owner list reports this item as replaced.
    void Changed() override;

    // Where the item last stood in a list: lets the list find it without a
    // search while nothing moved (walks over long lists stay linear).
    int indexHint() const { return indexHint_; }
    void setIndexHint(int index) { indexHint_ = index; }

private:
    Ref<IInterface> owner_;
    Ref<TCustomTreeItemList> children_;
    int indexHint_ = -1;
};

} // namespace lumivox
