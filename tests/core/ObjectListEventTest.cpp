/*
 * Checks which events an observed object list raises and in what order, then how an owning list
 * links its items to itself and ends their lives. The event test logs callbacks as text and
 * empties the log between steps, so an expectation sees just what the last calls caused. The owner
 * tests rest on reference counts: an attached item holds a counted reference to its list, and a
 * destruction counter shows when items really go.
 */
#include "core/object/ObjectListEvent.h"
#include "core/object/SwitchableReference.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {

struct Recorder {
    QStringList events;
    // The callbacks capture this recorder by address, so it must neither move nor die before the
    // list has raised its last event.
    void attach(TObjectListEvent &l)
    {
        l.OnChange = [this](TObject *) { events << "change"; };
        l.OnAdded = [this](TObject *, int i) { events << QString("added %1").arg(i); };
        l.OnDeleting = [this](TObject *, int i) { events << QString("deleting %1").arg(i); };
        l.OnReplaced = [this](TObject *, int i) { events << QString("replaced %1").arg(i); };
        l.OnItemAttached = [this](TObject *, int i) { events << QString("attached %1").arg(i); };
        l.OnBeginUpdate = [this](TObject *) { events << "begin"; };
        l.OnEndUpdate = [this](TObject *) { events << "end"; };
    }
    QStringList take() { return std::exchange(events, {}); }
};

// Owner-held, as the items of owning lists are; keeps its owner counted.
class TOwnedItem : public Implements<TSwitchableReference, IHasOwner> {
public:
    ~TOwnedItem() override { ++freed; }
    Ref<IInterface> GetOwner() override { return owner_; }
    void SetOwner(const Ref<IInterface> &owner) override { owner_ = owner; }
    // A strong reference: while it is set, the item adds one to the count of its list.
    Ref<IInterface> owner_;
    static inline int freed = 0;
};

} // namespace

TEST(ObjectListEvent, EventSequences)
{
    TObjectListEvent *list = create<TObjectListEvent>();
    Recorder r;
    r.attach(*list);

    list->Add(create<TObject>());
    EXPECT_EQ(r.take(), QStringList({"attached 0", "added 0", "change"}));

    list->BeginUpdate();
    list->BeginUpdate();
    list->Add(create<TObject>());
    list->Insert(0, create<TObject>());
    list->EndUpdate();
    // Just the outermost BeginUpdate is reported. Inside the update "added" and "change" are held
    // back, while "attached" still comes at once with the index at that moment: 1 for the Add,
    // then 0 for the Insert.
    EXPECT_EQ(r.take(), QStringList({"begin", "attached 1", "attached 0"}));
    list->EndUpdate();
    EXPECT_EQ(r.take(), QStringList({"end", "change"}));

    list->EndUpdate(); // without BeginUpdate: nothing
    EXPECT_EQ(r.take(), QStringList());

    list->SetItem(1, create<TObject>());
    // The object that is replaced gets no "deleting" event of its own.
    EXPECT_EQ(r.take(), QStringList({"attached 1", "replaced 1", "change"}));
    list->Delete(0);
    EXPECT_EQ(r.take(), QStringList({"deleting 0", "change"}));
    list->Move(0, 1);
    EXPECT_EQ(r.take(), QStringList({"change"}));

    TObject stranger;
    EXPECT_EQ(list->Remove(&stranger), -1);
    EXPECT_EQ(r.take(), QStringList()); // an absent object is not reported

    list->Clear();
    // Two items are left here, yet Clear reports none of them singly: it wraps the removal in one
    // update.
    EXPECT_EQ(r.take(), QStringList({"begin", "end", "change"}));
    EXPECT_EQ(list->Count(), 0);

    // An update without changes ends without a change event.
    list->BeginUpdate();
    list->EndUpdate();
    EXPECT_EQ(r.take(), QStringList({"begin", "end"}));
    list->free();
}

TEST(ObjectListEvent, FreeVetoNamesTheClassAfterKlasse)
{
    TObjectListEvent *list = create<TObjectListEvent>();
    Ref<IInterface> a(list->identity());
    Ref<IInterface> b(list->identity());
    try {
        list->free();
        FAIL();
    } catch (const Exception &e) {
        // The 3 is made up of one for whoever created the list plus the references a and b.
        EXPECT_EQ(e.message(), "Interface wird noch referenziert! 3 Klasse: TObjectListEvent");
    }
    a.reset();
    b.reset();
    list->free();
}

TEST(OwnerList, LinksOwnedItems)
{
    TOwnedItem::freed = 0;
    TOwnerList *list = create<TOwnerList>();
    auto *item = create<TOwnedItem>();
    Ref<IHasOwner> hold(item);
    list->Add(item);
    EXPECT_TRUE(sameObject(hold->GetOwner().get(), list->identity()));
    list->Extract(item); // extraction does not detach
    list->Add(item);
    // The extra reference has to go first, because Delete frees the item and a free is refused
    // while others hold it.
    hold.reset();
    list->Delete(0);
    EXPECT_EQ(TOwnedItem::freed, 1);

    // The owner can free the list while it still holds items that reference it.
    list->Add(create<TOwnedItem>());
    list->Add(create<TOwnedItem>());
    // One for the creator and one from the owner link of each of the two items.
    EXPECT_EQ(list->refCount(), 3);
    list->free();
    EXPECT_EQ(TOwnedItem::freed, 3);
}

TEST(OwnerList, DetachedItemReportsNoOwner)
{
    TOwnerList *list = create<TOwnerList>(false);
    auto *item = create<TOwnedItem>();
    Ref<IHasOwner> hold(item);
    list->Add(item);
    EXPECT_FALSE(hold->GetOwner()); // not owning: no owner link
    list->free();

    TOwnerList *owning = create<TOwnerList>();
    owning->Add(item);
    // With ownership off, Delete takes the item out without freeing it, so the test must free it
    // by itself at the end.
    owning->OwnsObjects = false;
    owning->Delete(0);
    owning->OwnsObjects = true;
    EXPECT_TRUE(hold->GetOwner()); // a list that no longer owns leaves the link
    // The link left behind still counts on the list, so it is cleared before the list is freed.
    hold->SetOwner(nullptr);
    owning->free();
    hold.reset();
    item->free();
}
