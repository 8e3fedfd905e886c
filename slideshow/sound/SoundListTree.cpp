#include "slideshow/sound/SoundListTree.h"

#include "core/base/Guarded.h"
#include "core/object/GetObjectInt.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/sound/SoundList.h"

namespace lumivox {

TSoundListTreeItem::TSoundListTreeItem() : List(create<TSoundList>(false))
{
    List->SetOwnerItem(this);
}

TSoundListTreeItem::~TSoundListTreeItem()
{
    List->SetOwnerItem(nullptr);
    freeQuietlyAndNil(List);
}

void TSoundListTreeItem::SetOwner(const Ref<IInterface> &owner)
{
    TCustomTreeItem::SetOwner(owner);
    if (List) List->SetOwnerItem(owner ? this : nullptr);
}

TSoundListTreeItem *TSoundListTreeItem::ParentSoundItem() const
{
    // Owner of an item: its list; owner of that list: the item above, or
    // the tree for the root list.
    const Ref<IHasOwner> list = query<IHasOwner>(const_cast<TSoundListTreeItem *>(this)->GetOwner());
    if (!list) return nullptr;
    const Ref<IGetObject> parent = query<IGetObject>(list->GetOwner());
    return parent ? dynamic_cast<TSoundListTreeItem *>(parent->GetObject()) : nullptr;
}

} // namespace lumivox
