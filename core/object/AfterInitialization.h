#pragma once

#include "core/object/ChangeNotifier.h"

#include <memory>
#include <vector>

namespace lumivox {

using TAfterInitProc = void (*)();

struct IAfterInitialization : IInterface {
    static constexpr Guid iid = "{8AA76329-21EE-4A45-A854-42644B7033BD}"_guid;
    // Runs the queued procedures, tells the listeners once, and with
    // freeList discards the entries.
    virtual void RunList(bool freeList) = 0;
    virtual void Add(TAfterInitProc proc) = 0;
    virtual Ref<IChangeNotifier> GetChangeNotifier() = 0;
};

class TAfterInitialization : public Implements<TInterfaceImp, IAfterInitialization> {
    LV_CLASS(TAfterInitialization, TInterfaceImp)
public:
    struct TListItem {
        TAfterInitProc Proc = nullptr;
        std::uint8_t Kind = 0; // 0: run; 1: kept but skipped
    };

    TAfterInitialization();
    ~TAfterInitialization() override;

    void RunList(bool freeList) override;
    void Add(TAfterInitProc proc) override;
    Ref<IChangeNotifier> GetChangeNotifier() override { return Notifier; }

    virtual void FreeEntries();
    virtual void EnsureEntries();
    // Queues an entry that RunList skips (only the code is kept).
    virtual void AddMethodCode(TChangeNotifierEvent::Code code);

    bool hasEntries() const { return entries_ != nullptr; }

private:
    std::unique_ptr<std::vector<TListItem>> entries_;
    Ref<IChangeNotifier> Notifier;
};

// The module's after-initialization list, created on first use.
Ref<IAfterInitialization> GetAfterInitialization();
void ClearAfterInitialization();

// A second list of the same kind, created on first use; the settings units
// queue procedures for the program's end here. No start-up code runs it.
Ref<IAfterInitialization> GetSecondAfterInitialization();
void ClearSecondAfterInitialization();

// Runs proc now when the interface factory exists, else queues it.
void RunOrQueueAfterInitialization(TAfterInitProc proc);

} // namespace lumivox
