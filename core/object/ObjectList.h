#pragma once

#include "core/object/Object.h"

#include <vector>

namespace lumivox {

enum class TListNotification { Added, Extracted, Deleted };

// A list of objects that may own (and then free) its items.
class TObjectList : public TObject {
    LV_CLASS(TObjectList, TObject)
public:
    TObjectList() = default;
    explicit TObjectList(bool ownsObjects) : OwnsObjects(ownsObjects) {}
    ~TObjectList() override;

    int Count() const { return int(items_.size()); }
    TObject *GetItem(int index) const;
    void SetItem(int index, TObject *obj);
    int Add(TObject *obj);
    void Insert(int index, TObject *obj);
    void Delete(int index);
    int Remove(TObject *obj);
    TObject *Extract(TObject *obj);
    int IndexOf(const TObject *obj) const;
    void Move(int from, int to);
    void Exchange(int a, int b);
    virtual void Clear();

    template <class T>
    T *itemAs(int index) const { return static_cast<T *>(GetItem(index)); }
    const std::vector<TObject *> &items() const { return items_; }

    bool OwnsObjects = true;

protected:
    // Called after an item came in and before/after it leaves; frees an
    // owned item on deletion.
    virtual void Notify(TObject *obj, TListNotification action);
    void checkIndex(int index, int limit) const;
    void clearItems();

private:
    std::vector<TObject *> items_;
};

} // namespace lumivox
