#pragma once

#include "core/base/IntegerList.h"
#include "core/object/ObjectListEvent.h"
#include "core/tree/TreeInt.h"

#include <QString>
#include <functional>
#include <memory>

namespace lumivox {

struct IVQFStream;
class TStream;
class TSlideShowObject;
class TSlideShowUndoList;
class TUpdateList;
struct TStoredClassCache;

// The ordered list of show objects of one level: the top-level list of a
// show, the child list of a collection, or a free-standing list (a
// selection, a copy). An owning list attaches its objects (owner list,
// index, change event) and frees them; a non-owning list leaves them as
// they are.
class TSlideShowObjectList : public Implements<TObjectListEvent, ITreeItemList, Via<ITreeItemList, IHasOwner>> {
    LV_CLASS(TSlideShowObjectList, TObjectListEvent)
public:
    using TCompare = std::function<int(TSlideShowObject *a, TSlideShowObject *b)>;

    // An owning list with KeepIndexes.
    TSlideShowObjectList();
    explicit TSlideShowObjectList(TObject *owner);
    TSlideShowObjectList(TObject *owner, bool ownsObjects);

    bool KeepIndexes = true;
    TObject *Owner = nullptr;  // the show, the collection object, or none
    std::int32_t PlayCursor = 0; // kept by the player, never read here

    // --- objects
    // None for an index at or past the end.
    virtual TSlideShowObject *GetObject(int index);
    virtual void SetObject(int index, TSlideShowObject *obj);
    virtual void AttachObject(TSlideShowObject *obj);
    virtual void ReattachAll();
    virtual int Add(TSlideShowObject *obj);
    virtual void Insert(int index, TSlideShowObject *obj);
    virtual TSlideShowObject *First();
    virtual TSlideShowObject *Last();
    // The last object in pre-order.
    virtual TSlideShowObject *LastInTree();
    virtual int Remove(TSlideShowObject *obj);
    // Without FreeIt the object leaves the list alive; it keeps OwnerList
    // but no longer reports to the show.
    virtual int RemoveObject(TSlideShowObject *obj, bool freeIt);
    void Delete(int index) override;
    virtual void DeleteObject(int index, bool freeIt);
    virtual void Move(int curIndex, int newIndex);
    virtual void Replace(TSlideShowObject *oldObj, TSlideShowObject *newObj);
    // An owning list copies source's objects (without their children); a
    // non-owning one takes source's objects themselves.
    virtual void Assign(TSlideShowObjectList *source);
    // A new free-standing list assigned from this one; the caller frees it.
    virtual TSlideShowObjectList *CloneList();
    // Appends every object of source and of its descendants, in pre-order.
    virtual void AddFlat(TSlideShowObjectList *source);
    virtual void Reindex(int from);
    virtual void Sort(const TCompare &compare);
    virtual void SortTree(const TCompare &compare, bool recursive);
    void Clear() override;

    // --- storage: a chunk 1026 with the count, then every object as a
    // chunk 1025 (class name, data), each followed by its child list.
    virtual bool SaveToVQFStream(IVQFStream *stream);
    virtual bool SaveToStream(TStream *stream);
    // Replaces the file only when the whole list was written.
    virtual bool SaveToFile(const QString &fileName);
    // Reads a stored list into this list: the count of a chunk 1026, then
    // its objects and their child lists. With dataSize 0 the list chunk's
    // header is read first (any other chunk is put back). Objects go to
    // index (-1 appends); with notify and a show each gets an "inserted"
    // record. Every chunk taken is added to skipCounter; flags gets
    // ListFlag bits (unknown class, damage). Answers the number of chunks
    // handled, negative when the read ended at damaged data.
    virtual int LoadObjects(IVQFStream *stream, std::int32_t dataSize, int index, bool notify, bool recordUndo,
                            bool createUndoStep, std::int32_t &skipCounter, std::uint8_t &flags);
    // LoadObjects on a headerless container of the show format over stream.
    virtual int LoadObjectsFromStream(TStream *stream, std::int32_t dataSize, int index, bool notify,
                                      bool recordUndo, bool createUndoStep, std::int32_t &skipCounter,
                                      std::uint8_t &flags);

    // --- clipboard: the list as a show container under our own format
    // Answers false when there is no clipboard or the list cannot be saved.
    virtual bool CopyToClipboard();
    // Loads the clipboard's objects at index (-1 appends) with an insert
    // undo step; pasted objects get fresh identities. True also when the
    // clipboard held nothing to paste (callers have always been told so).
    virtual bool PasteFromClipboard(int index, bool notify);
    virtual bool AppendFromClipboard(bool notify);

    // --- group edits
    // Moves the objects of a non-owning list to index (-1: the end) of this
    // list, keeping their order; objects that are ancestors of this list
    // stay. With notify "removed" and "inserted" records, with recordUndo a
    // move step (both only in a show).
    virtual bool MoveObjects(TSlideShowObjectList *objects, int index, bool notify, bool recordUndo);
    // Puts the objects (or their clones) in at index; an index at or past
    // the count inserts before the last object, -1 appends. An object
    // another owning list holds leaves that list first.
    virtual bool InsertObjects(TSlideShowObjectList *objects, int index, bool cloneThem, bool notify,
                               bool recordUndo, bool createUndoStep);
    // Scales the durations of this list's objects until the enabled total
    // of reference (this list when none) reaches target, within maxPasses
    // passes; answers the total reached. Each pass starts again from the
    // objects' data as it was before the first one.
    virtual std::int32_t ScaleDurations(std::int32_t target, TSlideShowObjectList *reference, double tolerance,
                                        std::int32_t minChange, int maxPasses);

    // --- tree
    virtual TSlideShowObject *NextInTree(TSlideShowObject *current, bool ascend);
    virtual TSlideShowObject *PreviousInTree(TSlideShowObject *current);
    virtual TSlideShowObject *NextSibling(TSlideShowObject *obj);
    TSlideShowObject *FindByPath(const TPath &path);
    bool InsertAtPath(TSlideShowObject *obj, const TPath &path);
    TObject *GetSlideShow();
    // The show-object class of a stored class name: the plug-in registry
    // first, then the registered classes; null when neither knows one.
    static const MetaClass *StoredObjectClass(const QString &className);
    int CountAll();
    std::int32_t EnabledDurationSum();
    bool IsValidIndex(int index) { return index >= 0 && index < Count(); }
    void SetOwner(TObject *owner);

    // ITreeItemList, IHasOwner
    Ref<IInterface> GetOwner() override;
    void SetOwner(const Ref<IInterface> &owner) override;
    int Count() override { return TObjectList::Count(); }
    Ref<ITreeItem> GetItem(int index) override;
    void SetItem(int index, const Ref<ITreeItem> &item) override;
    int Add(const Ref<ITreeItem> &item) override;
    void Insert(int index, const Ref<ITreeItem> &item) override;
    int IndexOf(const Ref<ITreeItem> &item) override;
    using TObjectList::IndexOf;
    int IndexOf(const TSlideShowObject *obj);
    int Remove(const Ref<ITreeItem> &item) override;
    bool GetOwnsObjects() override { return OwnsObjects; }
    void SetOwnsObjects(bool value) override { OwnsObjects = value; }
    TObject *GetObject() override { return this; }

    void beforeDestruction() override;

private:
    // The change records and the undo list of the show the list belongs
    // to; null without a show or where it keeps none.
    TUpdateList *showUpdates();
    TSlideShowUndoList *showUndo();
    // Puts a new member at index (moved on behind it) or at the end for
    // -1, with its change record and undo entry where given.
    void placeMember(TSlideShowObject *obj, int &index, TUpdateList *updates, TSlideShowUndoList *undo);
    struct TLoadUndo;
    struct TListRead;
    std::int32_t readCount(TListRead &read, std::int32_t dataSize);
    void readMembers(TListRead &read, std::int32_t n);
    void readMember(TListRead &read);
    void readChildList(TListRead &read, std::int32_t dataSize);
    int loadObjects(IVQFStream *stream, std::int32_t dataSize, int index, bool notify, std::int32_t &skipCounter,
                    std::uint8_t &flags, int depth, TStoredClassCache &classes, const TLoadUndo &undo);
    int loadRecorded(IVQFStream *stream, std::int32_t dataSize, int index, bool notify, bool recordUndo,
                     bool createUndoStep, std::int32_t &skipCounter, std::uint8_t &flags, bool freshIdentities);
    bool attaches() const { return OwnsObjects; }
    void detachFromShow(TSlideShowObject *obj);
};

} // namespace lumivox
