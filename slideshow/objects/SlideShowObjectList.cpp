/*
 * Holds one level of the slide show's object tree and carries out editing, sorting, storing and
 * walking on it. Lists and objects alternate: a list's Owner is a show, an object or another list,
 * and an object may carry a child list, so recursive work goes down through ChildList and the
 * search for the show goes up through Owner. Adding an object wires its change event to the show
 * found that way. The sibling walks read each object's stored Index instead of searching, so edits
 * that shift entries must renumber them.
 */
#include "slideshow/objects/SlideShowObjectList.h"

#include "core/base/Guarded.h"
#include "core/base/StableSort.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowUpdatesInt.h"
#include "slideshow/undo/SlideShowUndoInt.h"
#include "slideshow/objects/ShowStream.h"

#include <algorithm>
#include <limits>

namespace lumivox {

namespace {

// The chunk ids of the stored object tree.
constexpr std::int32_t ObjectChunk = 1025;
constexpr std::int32_t ObjectListChunk = 1026;

TSlideShowObject *deepestLast(TSlideShowObject *obj)
{
    // Follows the last child down until an object has no children. With A holding A1 and A2, and
    // A2 holding X, starting at A gives X; null in gives null out.
    while (obj) {
        TSlideShowObjectList *children = obj->ChildList();
        if (!children || children->Count() == 0) break;
        obj = children->Last();
    }
    return obj;
}

// The object behind an owner interface: a show object, a show, or an
// object that names itself.
TObject *objectBehind(IInterface *intf)
{
    if (!intf) return nullptr;
    if (TSlideShowObject *obj = SlideShowObjectOf(intf)) return obj;
    if (const Ref<IGetSlideShow> show = query<IGetSlideShow>(intf)) return show->GetSlideShow();
    if (const Ref<ITreeItemList> list = query<ITreeItemList>(intf)) return list->GetObject();
    if (const Ref<IGetObject> named = query<IGetObject>(intf)) return named->GetObject();
    return nullptr;
}

} // namespace

TSlideShowObjectList::TSlideShowObjectList() : TSlideShowObjectList(nullptr) {}

TSlideShowObjectList::TSlideShowObjectList(TObject *owner)
{
    OwnsObjects = true;
    Owner = owner;
}

TSlideShowObjectList::TSlideShowObjectList(TObject *owner, bool ownsObjects) : TSlideShowObjectList(owner)
{
    OwnsObjects = ownsObjects;
}

void TSlideShowObjectList::beforeDestruction()
{
    clearEvents();
    // An object still referenced vetoes here, before the list is gone.
    clearItems();
    TObjectListEvent::beforeDestruction();
}

// --- objects ------------------------------------------------------------------------

TSlideShowObject *TSlideShowObjectList::GetObject(int index)
{
    // An index past the end gives null instead of an error; NextSibling relies on this to stop at
    // the last entry.
    if (index >= Count()) return nullptr;
    return static_cast<TSlideShowObject *>(TObjectList::GetItem(index));
}

void TSlideShowObjectList::SetObject(int index, TSlideShowObject *obj)
{
    if (index >= Count()) return;
    TObjectList::SetItem(index, obj);
    if (attaches() && obj) {
        AttachObject(obj);
        obj->Index = index;
    }
    ItemAttached(index);
    Replaced(index);
}

void TSlideShowObjectList::AttachObject(TSlideShowObject *obj)
{
    // Points obj and the tree below it at this list's show. The owner list is set before the
    // children are rewired, because their search for the show passes through obj.
    if (!obj) return;
    obj->SetOwnerList(this);
    // Cleared first, so an object that comes from another show does not keep that show's handler
    // when this list has none.
    obj->OnChange = nullptr;
    if (TObject *show = GetSlideShow())
        if (const Ref<ISlideShowObjectChanged> handler = query<ISlideShowObjectChanged>(show->objectInterface())) {
            // The closure keeps a bare pointer and no reference, so a wired event does not keep
            // the show alive and must be cleared or rewired before the show goes away.
            ISlideShowObjectChanged *target = handler.get();
            obj->OnChange = [target](TObject *sender, TChangeKinds kind, std::intptr_t value) {
                target->ObjectChanged(sender, kind, value);
            };
        }
    if (TSlideShowObjectList *children = obj->ChildList()) children->ReattachAll();
}

void TSlideShowObjectList::ReattachAll()
{
    for (int i = 0; i < Count(); ++i) AttachObject(GetObject(i));
}

void TSlideShowObjectList::detachFromShow(TSlideShowObject *obj)
{
    // A detached object must not call into a show that may be freed.
    if (obj) obj->OnChange = nullptr;
}

int TSlideShowObjectList::Add(TSlideShowObject *obj)
{
    const int index = TObjectList::Add(obj);
    if (attaches() && obj) {
        AttachObject(obj);
        obj->Index = index;
    }
    ItemAttached(index);
    Added(index);
    return index;
}

void TSlideShowObjectList::Insert(int index, TSlideShowObject *obj)
{
    TObjectList::Insert(index, obj);
    if (attaches() && obj) AttachObject(obj);
    // This also gives the new object its own Index, which AttachObject does not set. Inserting at
    // 2 into five entries renumbers positions 2 to 5.
    Reindex(index);
    ItemAttached(index);
    Added(index);
}

TSlideShowObject *TSlideShowObjectList::First()
{
    return Count() > 0 ? GetObject(0) : nullptr;
}

TSlideShowObject *TSlideShowObjectList::Last()
{
    return Count() > 0 ? GetObject(Count() - 1) : nullptr;
}

TSlideShowObject *TSlideShowObjectList::LastInTree()
{
    return deepestLast(Last());
}

int TSlideShowObjectList::IndexOf(const TSlideShowObject *obj)
{
    return TObjectList::IndexOf(obj);
}

int TSlideShowObjectList::Remove(TSlideShowObject *obj)
{
    const int index = IndexOf(obj);
    if (index < 0) return -1;
    Delete(index);
    return index;
}

int TSlideShowObjectList::RemoveObject(TSlideShowObject *obj, bool freeIt)
{
    // With freeIt false an owning list gives the object up and the caller becomes responsible for
    // it. The result is the position it had, or -1 when it was not in the list.
    if (freeIt) return Remove(obj);
    const int index = IndexOf(obj);
    if (index < 0) return -1;
    DeleteObject(index, false);
    return index;
}

void TSlideShowObjectList::Delete(int index)
{
    TObjectListEvent::Delete(index);
    Reindex(index);
}

void TSlideShowObjectList::DeleteObject(int index, bool freeIt)
{
    if (freeIt) {
        Delete(index);
        return;
    }
    checkIndex(index, Count());
    TSlideShowObject *obj = GetObject(index);
    const bool owns = OwnsObjects;
    // Announced while the object is still at index, so a listener can look it up there.
    Deleting(index);
    // With ownership off, the delete drops the entry but leaves the object alive. The flag is
    // restored on the exception path too, otherwise the list would stop freeing its remaining
    // objects.
    OwnsObjects = false;
    try {
        TObjectList::Delete(index);
    } catch (...) {
        OwnsObjects = owns;
        throw;
    }
    OwnsObjects = owns;
    if (owns) detachFromShow(obj);
    Reindex(index);
}

void TSlideShowObjectList::Move(int curIndex, int newIndex)
{
    TObjectListEvent::Move(curIndex, newIndex);
    // Entries between the two positions shift by one, so numbering restarts at the lower one: a
    // move from 5 to 2 renumbers from 2 onwards.
    Reindex(std::min(curIndex, newIndex));
}

void TSlideShowObjectList::Replace(TSlideShowObject *oldObj, TSlideShowObject *newObj)
{
    // The position is taken from the old object's Index without a search, so that object must be
    // an entry of this list and its Index must be current.
    if (oldObj) SetObject(oldObj->Index, newObj);
}

void TSlideShowObjectList::Clear()
{
    TObjectListEvent::Clear();
}

void TSlideShowObjectList::Assign(TSlideShowObjectList *source)
{
    // Clearing first would empty the source if a list were assigned to itself.
    if (source == this) return;
    Clear();
    if (!source) return;
    // Taken over only after Clear, so the old entries are released under the old ownership. A
    // non-owning source shares its object pointers with this list, while an owning one has its
    // objects copied.
    OwnsObjects = source->OwnsObjects;
    for (int i = 0; i < source->Count(); ++i) {
        TSlideShowObject *obj = source->GetObject(i);
        if (!OwnsObjects) {
            Add(obj);
            continue;
        }
        TSlideShowObject *copy = newInstanceOf<TSlideShowObject>(obj->classType());
        if (!copy) continue;
        try {
            // AssignAll also takes over the source object's owner list reference, so it has to run
            // before Add, which can then attach the copy to this list. Until Add, nothing else
            // owns the copy, hence the cleanup on failure.
            copy->AssignAll(obj);
        } catch (...) {
            freeQuietly(copy);
            throw;
        }
        copy->Index = Add(copy);
    }
}

TSlideShowObjectList *TSlideShowObjectList::CloneList()
{
    // The copy starts without an owner, and so without a show. The holder frees it if Assign
    // throws; after release it belongs to the caller.
    OwnedPtr<TSlideShowObjectList> copy(create<TSlideShowObjectList>(nullptr, OwnsObjects));
    copy->Assign(this);
    return copy.release();
}

void TSlideShowObjectList::AddFlat(TSlideShowObjectList *source)
{
    if (!source) return;
    // Adds the same objects, not copies, with each parent ahead of its descendants: A with
    // children A1 and A2, followed by B, becomes A, A1, A2, B.
    for (int i = 0; i < source->Count(); ++i) {
        TSlideShowObject *obj = source->GetObject(i);
        Add(obj);
        if (TSlideShowObjectList *children = obj->ChildList()) AddFlat(children);
    }
}

void TSlideShowObjectList::Reindex(int from)
{
    // A list that does not own its objects must leave Index alone, because that number is their
    // position in the list that does.
    if (!OwnsObjects || !KeepIndexes) return;
    // Runs after every insert and delete: straight over the entries.
    const std::vector<TObject *> &all = items();
    for (std::size_t i = std::size_t(std::max(from, 0)); i < all.size(); ++i)
        if (all[i]) static_cast<TSlideShowObject *>(all[i])->Index = std::int32_t(i);
}

void TSlideShowObjectList::Sort(const TCompare &compare)
{
    std::vector<TSlideShowObject *> before;
    for (int i = 0; i < Count(); ++i) before.push_back(GetObject(i));
    // The result names old positions in their new order: 2, 0, 1 puts the former third entry
    // first. The snapshot is needed because the list is overwritten while it is being read.
    const std::vector<int> order = stableSortOrder(
        Count(), [&](int a, int b) { return compare(before[std::size_t(a)], before[std::size_t(b)]); });
    const bool owns = OwnsObjects;
    // Overwriting an entry in an owning list would free an object that is still to be placed
    // elsewhere, so ownership is off during the rearrangement.
    OwnsObjects = false;
    for (std::size_t i = 0; i < order.size(); ++i) TObjectList::SetItem(int(i), before[std::size_t(order[i])]);
    OwnsObjects = owns;
    Reindex(0);
    Changed();
}

void TSlideShowObjectList::SortTree(const TCompare &compare, bool recursive)
{
    Sort(compare);
    if (!recursive) return;
    for (int i = 0; i < Count(); ++i)
        if (TSlideShowObjectList *children = GetObject(i)->ChildList()) children->SortTree(compare, true);
}

// --- storage ------------------------------------------------------------------------

bool TSlideShowObjectList::SaveToVQFStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving an object list", [&] {
        // The count goes into a chunk of its own ahead of the objects, so a reader knows how many
        // object chunks belong to this level.
        stream->BeginWriteChunk(ObjectListChunk);
        stream->WriteInteger(Count());
        stream->EndWriteChunk();
        for (int i = 0; i < Count(); ++i) {
            TSlideShowObject *obj = GetObject(i);
            stream->BeginWriteChunk(ObjectChunk);
            stream->WriteClassName(obj);
            const bool ok = obj->SaveToVQFStream(stream);
            // The chunk is closed before the result is checked, so a failed object does not leave
            // it open.
            stream->EndWriteChunk();
            if (!ok) return false;
            // Children follow their parent's closed chunk instead of nesting inside it. A child
            // list that exists but is empty still writes its count of 0.
            if (TSlideShowObjectList *children = obj->ChildList())
                if (!children->SaveToVQFStream(stream)) return false;
        }
        return true;
    });
}

bool TSlideShowObjectList::SaveToStream(TStream *stream)
{
    return guarded(lcSlideShow(), "saving an object list to a stream", [&] {
        const OwnedPtr<TVQFStreamWinTypes> vqf = NewShowStream(stream);
        return SaveToVQFStream(vqf.get());
    });
}

bool TSlideShowObjectList::SaveToFile(const QString &fileName)
{
    return guarded(lcSlideShow(), "saving an object list to a file", [&] {
        OwnedPtr<TVQFFileWinTypes> file(create<TVQFFileWinTypes>(fileName, VQFMode::Create));
        file->SetFormatId(VQFFormat::SlideShow);
        file->SetFormatVersion(VQFFormat::SlideShowVersion);
        if (!SaveToVQFStream(file.get())) {
            file->Discard();
            return false;
        }
        file->Close();
        return true;
    });
}

// --- tree ---------------------------------------------------------------------------

TSlideShowObject *TSlideShowObjectList::NextInTree(TSlideShowObject *current, bool ascend)
{
    if (Count() == 0) return nullptr;
    if (!current) return First();
    if (TSlideShowObjectList *children = current->ChildList(); children && children->Count() > 0)
        return children->First();
    // Without children to enter, the walk takes the next sibling, or climbs until an ancestor has
    // one. With A holding A1 and A2, followed by B, the step after A2 is B; with ascend false it
    // is null.
    for (TSlideShowObject *obj = current; obj;) {
        if (obj->OwnerList)
            if (TSlideShowObject *next = obj->OwnerList->NextSibling(obj)) return next;
        if (!ascend) return nullptr;
        obj = obj->GetParent();
    }
    return nullptr;
}

TSlideShowObject *TSlideShowObjectList::PreviousInTree(TSlideShowObject *current)
{
    if (!current) {
        current = LastInTree();
        if (!current) return nullptr;
    }
    // The reverse of the parent-first order: a first child is preceded by its parent, and any
    // other object by the deepest last descendant of the sibling before it.
    if (current->Index == 0) return current->GetParent();
    TSlideShowObject *previous = current->OwnerList ? current->OwnerList->GetObject(current->Index - 1) : nullptr;
    return deepestLast(previous);
}

TSlideShowObject *TSlideShowObjectList::NextSibling(TSlideShowObject *obj)
{
    // The check keeps the addition below from overflowing. Past the last entry the lookup itself
    // gives null.
    if (!obj || obj->Index == std::numeric_limits<std::int32_t>::max()) return nullptr;
    return GetObject(obj->Index + 1);
}

TSlideShowObject *TSlideShowObjectList::FindByPath(const TPath &path)
{
    TSlideShowObjectList *list = this;
    for (int level = 0; level < path.Count(); ++level) {
        // Each number is a position one level further down: path 2, 0 means the first child of the
        // third entry. An empty path finds nothing.
        const std::int32_t index = path.Get(level);
        if (!list->IsValidIndex(index)) return nullptr;
        TSlideShowObject *obj = list->GetObject(index);
        if (level == path.Count() - 1) return obj;
        list = obj->ChildList();
        if (!list) return nullptr;
    }
    return nullptr;
}

bool TSlideShowObjectList::InsertAtPath(TSlideShowObject *obj, const TPath &path)
{
    TSlideShowObjectList *list = this;
    for (int level = 0; level < path.Count(); ++level) {
        const std::int32_t index = path.Get(level);
        if (level == path.Count() - 1) {
            // Only the last number may be out of range, and it then means append: path 1, -1 adds
            // obj as the last child of the second entry.
            if (index >= 0 && index < list->Count())
                list->Insert(index, obj);
            else
                list->Add(obj);
            return true;
        }
        if (!list->IsValidIndex(index)) return false;
        const Ref<ICollection> collection = query<ICollection>(list->GetObject(index)->identity());
        if (!collection) return false;
        // Makes a missing child list on the way down, so an object can be put into a collection
        // that has had no children. On a false result obj was not inserted and stays with the
        // caller.
        collection->CreateCollectionChildren();
        list = collection->GetCollectionChildren();
        if (!list) return false;
    }
    return false;
}

TObject *TSlideShowObjectList::GetSlideShow()
{
    if (!Owner) return nullptr;
    // Asked for every object a list attaches: a walk over the metaclass
    // chain is a few pointer comparisons, where a failed dynamic_cast
    // compares type names.
    const MetaClass &ownerClass = Owner->classType();
    auto derives = [&ownerClass](const MetaClass &base) {
        for (const MetaClass *c = &ownerClass; c; c = c->parent())
            if (c == &base) return true;
        return false;
    };
    // Objects and lists pass the question upwards, so the search climbs the tree until an owner
    // answers as a show or there is no owner left.
    if (derives(TSlideShowObject::staticClass())) return static_cast<TSlideShowObject *>(Owner)->GetSlideShow();
    if (derives(TSlideShowObjectList::staticClass())) return static_cast<TSlideShowObjectList *>(Owner)->GetSlideShow();
    // A show answers IGetSlideShow (objects and lists do not).
    if (IInterface *intf = Owner->objectInterface())
        if (query<IGetSlideShow>(intf)) return Owner;
    if (auto *obj = dynamic_cast<TSlideShowObject *>(Owner)) return obj->GetSlideShow();
    if (auto *list = dynamic_cast<TSlideShowObjectList *>(Owner)) return list->GetSlideShow();
    return nullptr;
}

TUpdateList *TSlideShowObjectList::showUpdates()
{
    TObject *show = GetSlideShow();
    const Ref<ISlideShowUpdates> updates = show ? query<ISlideShowUpdates>(show->objectInterface()) : nullptr;
    // Null both when the list is in no show and when the show offers no updates interface, so
    // callers have to check.
    return updates ? updates->GetUpdateList() : nullptr;
}

TSlideShowUndoList *TSlideShowObjectList::showUndo()
{
    TObject *show = GetSlideShow();
    const Ref<ISlideShowUndo> undo = show ? query<ISlideShowUndo>(show->objectInterface()) : nullptr;
    return undo ? undo->GetUndoList() : nullptr;
}

int TSlideShowObjectList::CountAll()
{
    int count = Count();
    // Counts objects at every depth: A with children A1 and A2, plus B, gives 4.
    for (int i = 0; i < Count(); ++i)
        if (TSlideShowObjectList *children = GetObject(i)->ChildList()) count += children->CountAll();
    return count;
}

std::int32_t TSlideShowObjectList::EnabledDurationSum()
{
    // Summed in 64 bits and then clamped: two enabled objects of 1500000000 add up to 3000000000
    // and yield 2147483647. Only this level is visited, and disabled objects add nothing.
    std::int64_t sum = 0;
    for (int i = 0; i < Count(); ++i) {
        TSlideShowObject *obj = GetObject(i);
        if (obj->Enabled) sum += obj->GetDuration();
    }
    return std::int32_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

void TSlideShowObjectList::SetOwner(TObject *owner)
{
    Owner = owner;
    if (!OwnsObjects) return;
    // A new owner can mean a different show or none, so the change events of the objects and their
    // child lists are wired again.
    ReattachAll();
    Reindex(0);
}

// --- ITreeItemList --------------------------------------------------------------------

Ref<IInterface> TSlideShowObjectList::GetOwner()
{
    return Owner ? Ref<IInterface>(Owner->objectInterface()) : Ref<IInterface>();
}

void TSlideShowObjectList::SetOwner(const Ref<IInterface> &owner)
{
    SetOwner(objectBehind(owner.get()));
}

Ref<ITreeItem> TSlideShowObjectList::GetItem(int index)
{
    TSlideShowObject *obj = GetObject(index);
    return obj ? Ref<ITreeItem>(static_cast<ITreeItem *>(obj)) : Ref<ITreeItem>();
}

// An item that is no show object is left out: a list entry without an
// object would break every walk over the tree.
void TSlideShowObjectList::SetItem(int index, const Ref<ITreeItem> &item)
{
    if (TSlideShowObject *obj = SlideShowObjectOf(item.get())) SetObject(index, obj);
}

int TSlideShowObjectList::Add(const Ref<ITreeItem> &item)
{
    TSlideShowObject *obj = SlideShowObjectOf(item.get());
    return obj ? Add(obj) : -1;
}

void TSlideShowObjectList::Insert(int index, const Ref<ITreeItem> &item)
{
    if (TSlideShowObject *obj = SlideShowObjectOf(item.get())) Insert(index, obj);
}

int TSlideShowObjectList::IndexOf(const Ref<ITreeItem> &item)
{
    return TObjectList::IndexOf(SlideShowObjectOf(item.get()));
}

int TSlideShowObjectList::Remove(const Ref<ITreeItem> &item)
{
    return Remove(SlideShowObjectOf(item.get()));
}

} // namespace lumivox
