/*
 * Declares a list that reports its changes and can switch between being held by an owner and
 * living by its reference count, together with the means to tell items who owns them.
 * TObjectListEvent supplies the events and the update nesting; TOwnerList builds on its virtual
 * steps and passes itself to items that offer IHasOwner. THasOwnerImplement is a ready base for
 * such items.
 */
#pragma once

#include "core/object/InterfaceImp.h"
#include "core/object/ObjectList.h"

#include <functional>

namespace lumivox {

// An owning object list with change events and the switchable life of the
// counted bases (owner-held after construction).
class TObjectListEvent : public CountedObject<TObjectList> {
    LV_CLASS(TObjectListEvent, TObjectList)
public:
    using TNotifyEvent = std::function<void(TObject *sender)>;
    using TIndexEvent = std::function<void(TObject *sender, int index)>;

    TObjectListEvent() : TObjectListEvent(true) {}
    explicit TObjectListEvent(bool ownsObjects);

    TNotifyEvent OnChange;
    TIndexEvent OnAdded;
    TIndexEvent OnDeleting;
    TIndexEvent OnReplaced;
    TIndexEvent OnItemAttached;
    TNotifyEvent OnBeginUpdate;
    TNotifyEvent OnEndUpdate;

    // These methods hide the base ones instead of overriding them, apart from Clear(). A call made
    // through a TObjectList pointer or reference therefore runs the base method and fires no
    // events.
    int Add(TObject *obj);
    void Insert(int index, TObject *obj);
    void SetItem(int index, TObject *obj);
    void Delete(int index);
    int Remove(TObject *obj);
    void Move(int from, int to);
    void Clear() override;

    virtual void Changed();
    virtual void Added(int index);
    virtual void Deleting(int index);
    virtual void Replaced(int index);
    virtual void ItemAttached(int index);
    virtual void InitEvents();
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual bool Supports(const Guid &iid);
    virtual Ref<IInterface> GetCountedInterface();
    virtual void ReleaseToOwner() { switchToOwnerHeld(); }

    int updateCount() const { return updateCount_; }
    void beforeDestruction() override;

protected:
    // Held by an owner, the list may go with one reference left: a count of 1 passes and 2 does
    // not. Once counted, it must reach 0.
    bool destroyAllowed(std::int32_t count) const override { return isCounted() ? count == 0 : count <= 1; }
    QString vetoSeparator() const override { return CoreStrings::InterfaceStillReferencedClass; }
    void clearEvents();

private:
    int updateCount_ = 0;
    // Remembers during an update that something changed, so the outermost EndUpdate() knows
    // whether to fire OnChange.
    bool changed_ = false;
};

struct IHasOwner : IInterface {
    static constexpr Guid iid = "{318EC4C7-FBFF-46BF-A533-7609DD9A0893}"_guid;
    virtual Ref<IInterface> GetOwner() = 0;
    virtual void SetOwner(const Ref<IInterface> &owner) = 0;
};

// Keeps its owner as a counted reference.
class THasOwnerImplement : public Implements<TInterfaceImp, IHasOwner> {
    LV_CLASS(THasOwnerImplement, TInterfaceImp)
public:
    Ref<IInterface> GetOwner() override { return owner_; }
    void SetOwner(const Ref<IInterface> &owner) override { owner_ = owner; }

private:
    // A counted owner that also holds this item forms a cycle, which lasts until SetOwner() is
    // given null.
    Ref<IInterface> owner_;
};

// Links owned items to the list through IHasOwner.
class TOwnerList : public TObjectListEvent {
    LV_CLASS(TOwnerList, TObjectListEvent)
public:
    using TObjectListEvent::TObjectListEvent;

    void ItemAttached(int index) override;
    virtual void ItemDetaching(TObject *item);
    void beforeDestruction() override;

protected:
    // Deletions by any path, including the old item of SetItem() and Clear(), pass here, so the
    // owner link is cleared in one place.
    void Notify(TObject *obj, TListNotification action) override;
};

} // namespace lumivox
