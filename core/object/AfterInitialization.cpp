/*
 * Collects procedures during start-up and later runs them in the order they were added, then
 * notifies the listeners of Notifier. There are two separate process-wide lists, each created on
 * first access and created anew when asked for after a clear. A procedure can also be handed over
 * to run at once if the interface factory is already assigned, and otherwise wait in the first
 * list.
 */
#include "core/object/AfterInitialization.h"

#include "core/base/DebugLog.h"

namespace lumivox {

TAfterInitialization::TAfterInitialization() : Notifier(make<TChangeNotifier>()) {}

TAfterInitialization::~TAfterInitialization()
{
    FreeEntries();
}

void TAfterInitialization::FreeEntries()
{
    entries_.reset();
}

void TAfterInitialization::EnsureEntries()
{
    if (!entries_) entries_ = std::make_unique<std::vector<TListItem>>();
}

void TAfterInitialization::Add(TAfterInitProc proc)
{
    EnsureEntries();
    entries_->push_back({proc, 0});
}

void TAfterInitialization::AddMethodCode(TChangeNotifierEvent::Code code)
{
    EnsureEntries();
    // Only the code of the method is kept; RunList never runs this kind.
    entries_->push_back({reinterpret_cast<TAfterInitProc>(reinterpret_cast<void *>(code)), 1});
}

void TAfterInitialization::RunList(bool freeList)
{
    DebugLog::Scope scope("MainFlow", "RunList");
    if (!entries_) return;
    // A procedure may clear the process-wide holder, which could otherwise destroy this object in
    // the middle of the loop.
    Ref<IAfterInitialization> keepAlive(this);
    // Entries queued while running are appended but wait for the next run.
    const std::size_t count = entries_->size();
    for (std::size_t i = 0; i < count; ++i) {
        // The size is checked too, because a procedure may free the list and then add to a new,
        // shorter one.
        if (!entries_ || i >= entries_->size()) break; // a procedure freed the list
        // A copy, since a procedure that calls Add can make the vector reallocate and would leave
        // a reference dangling.
        const TListItem item = (*entries_)[i];
        if (item.Kind == 0 && item.Proc) item.Proc();
    }
    Ref<IChangeNotifier> notifier = Notifier;
    notifier->Notify(0, nullptr);
    // Without freeList the entries stay and run again next time.
    if (freeList) FreeEntries();
}

namespace {
Ref<IAfterInitialization> &holder()
{
    static Ref<IAfterInitialization> list;
    return list;
}
Ref<IAfterInitialization> &secondHolder()
{
    static Ref<IAfterInitialization> list;
    return list;
}
} // namespace

Ref<IAfterInitialization> GetSecondAfterInitialization()
{
    if (!secondHolder()) secondHolder() = make<TAfterInitialization>();
    return secondHolder();
}

void ClearSecondAfterInitialization()
{
    secondHolder().reset();
}

Ref<IAfterInitialization> GetAfterInitialization()
{
    if (!holder()) holder() = make<TAfterInitialization>();
    return holder();
}

void ClearAfterInitialization()
{
    holder().reset();
}

void RunOrQueueAfterInitialization(TAfterInitProc proc)
{
    if (InterfaceFactoryAssigned())
        proc();
    else
        GetAfterInitialization()->Add(proc);
}

} // namespace lumivox
