// Moving and inserting groups of objects, with change records and undo
// steps for the show the list belongs to.

#include "core/base/Guarded.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/UpdateList.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"

#include <algorithm>
#include <vector>

namespace lumivox {

namespace {

std::vector<TSlideShowObject *> objectsOf(TSlideShowObjectList *list)
{
    std::vector<TSlideShowObject *> objects;
    for (int i = 0; list && i < list->Count(); ++i)
        if (TSlideShowObject *obj = list->GetObject(i)) objects.push_back(obj);
    return objects;
}

} // namespace

void TSlideShowObjectList::placeMember(TSlideShowObject *obj, int &index, TUpdateList *updates,
                                       TSlideShowUndoList *undo)
{
    if (index < 0) {
        Add(obj);
    } else {
        Insert(std::min(index, Count()), obj);
        ++index;
    }
    if (updates) updates->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Inserted);
    if (undo) undo->AddObject(obj, false);
}

bool TSlideShowObjectList::MoveObjects(TSlideShowObjectList *objects, int index, bool notify, bool recordUndo)
{
    std::vector<TSlideShowObject *> group = objectsOf(objects);
    // No object moves into its own descendant.
    for (TSlideShowObject *ancestor = dynamic_cast<TSlideShowObject *>(Owner); ancestor;
         ancestor = ancestor->GetParent())
        group.erase(std::remove(group.begin(), group.end(), ancestor), group.end());
    if (group.empty()) return true;

    TUpdateList *updates = notify ? showUpdates() : nullptr;
    TSlideShowUndoList *undo = recordUndo ? showUndo() : nullptr;
    if (undo) undo->BeginStep(QString(), UndoKind::Move);
    int arrival = -1;     // where objects from other lists go with index -1
    int movedToEnd = 0;   // objects of this list already moved to the end
    try {
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            TSlideShowObject *obj = *it;
            const int removedRecord = updates ? updates->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Removed) : -1;
            if (undo) undo->RememberPath(obj);
            bool moved = false;
            const int current = IndexOf(obj);
            if (current >= 0) {
                if (index < 0 || index >= Count()) {
                    // To the end: each object goes before those moved there
                    // already, so that the group keeps its order.
                    if (Count() >= 2) {
                        DeleteObject(current, false);
                        const int target = Count() - movedToEnd;
                        Insert(target, obj);
                        ++movedToEnd;
                        moved = target != current;
                    }
                } else {
                    if (current < index) --index;
                    if (current != index) {
                        Move(current, index);
                        moved = true;
                    }
                }
            } else {
                if (obj->OwnerList) obj->OwnerList->RemoveObject(obj, false);
                if (index < 0) {
                    if (arrival < 0) arrival = Count();
                    Insert(std::min(arrival, Count()), obj);
                } else {
                    Insert(std::min(index, Count()), obj);
                }
                moved = true;
            }
            if (recordUndo) {
                if (moved) {
                    if (undo) undo->AddMovedObject(obj);
                } else {
                    if (undo) undo->ForgetPath();
                    if (removedRecord >= 0) updates->Delete(removedRecord);
                }
            }
            if (moved && updates) updates->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Inserted);
        }
    } catch (...) {
        if (undo) undo->EndStep();
        throw;
    }
    if (undo) undo->EndStep();
    return true;
}

bool TSlideShowObjectList::InsertObjects(TSlideShowObjectList *objects, int index, bool cloneThem, bool notify,
                                         bool recordUndo, bool createUndoStep)
{
    const std::vector<TSlideShowObject *> group = objectsOf(objects);
    TUpdateList *updates = notify ? showUpdates() : nullptr;
    TSlideShowUndoList *undo = recordUndo ? showUndo() : nullptr;
    const bool ownStep = undo && createUndoStep;
    if (ownStep) undo->BeginStep(QString(), UndoKind::InsertObjects);
    try {
        // Kept as callers know it: an index at or past the count puts the
        // objects before the current last object; -1 appends.
        if (index >= Count()) index = Count() - 1;
        if (index < 0) index = -1;
        for (TSlideShowObject *source : group) {
            TSlideShowObject *obj = cloneThem ? source->Clone() : source;
            if (!obj) continue;
            // An object has one owner: one that another owning list holds
            // leaves that list (alive) before this one takes it.
            if (!cloneThem && obj->OwnerList) {
                TSlideShowObjectList *from = obj->OwnerList;
                const int at = from->IndexOf(obj);
                if (at >= 0 && from->OwnsObjects) {
                    from->DeleteObject(at, false);
                    if (from == this && index > at) --index;
                }
            }
            placeMember(obj, index, updates, undo);
        }
    } catch (...) {
        if (ownStep) undo->EndStep();
        throw;
    }
    if (ownStep) undo->EndStep();
    return true;
}

} // namespace lumivox
