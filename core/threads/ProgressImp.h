#pragma once

#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ObjectList.h"
#include "core/threads/ProgressInt.h"
#include "core/object/SwitchableReference.h"
#include "core/threads/TickSource.h"

#include <memory>

namespace lumivox {

// One step of a progress. Created owner-held: its TProgress frees it, or
// hands it over to counted life when it is removed through IProgress.
class TSingleProgress : public Implements<TSwitchableReference, ISingleProgress, IGetTSingleProgress> {
    LV_CLASS(TSingleProgress, TSwitchableReference)
public:
    TSingleProgress(int min, int max, const QString &caption,
                    std::shared_ptr<const TickSource> ticks = systemTickSource());

    std::int32_t GetRefCount() override { return refCount(); }
    void Step(const QString &status, int delta) override;
    void SetPosition(int value) override;
    void SetPositionAndStatus(int value, const QString &status) override;
    int GetPosition() override { return position_; }
    QString GetDisplayText() override;
    void SetStatus(const QString &text) override;
    int GetMin() override { return min_; }
    void SetMin(int value, std::intptr_t extra) override;
    int GetMax() override { return max_; }
    void SetMax(int value, std::intptr_t extra) override;
    std::intptr_t GetTag() override { return Tag; }
    void SetCaption(const QString &text) override;
    QString GetCaption() override { return caption_; }
    float GetPercent() override;
    void SetOnPositionChanged(TNotifyEvent event) override { onPositionChanged_ = std::move(event); }
    void SetOnMinMaxChanged(TMinMaxChangedEvent event) override { onMinMaxChanged_ = std::move(event); }
    void SetOnTextChanged(TNotifyEvent event) override { onTextChanged_ = std::move(event); }
    TNotifyEvent GetOnPositionChanged() override { return onPositionChanged_; }
    TMinMaxChangedEvent GetOnMinMaxChanged() override { return onMinMaxChanged_; }
    TNotifyEvent GetOnTextChanged() override { return onTextChanged_; }
    double GetRemainingTime() override;
    bool GetShowRemainingTime() override { return showRemainingTime_; }
    void SetShowRemainingTime(bool value) override { showRemainingTime_ = value; }
    void ResetStartTime() override;
    TSingleProgress *GetTSingleProgress() override { return this; }

    // Moves the position to the end of the range.
    virtual void Finish();

    // A free user value.
    std::intptr_t Tag = 0;

private:
    double nowDays() const;

    int position_ = 0;
    int min_;
    int max_;
    TNotifyEvent onPositionChanged_;
    TMinMaxChangedEvent onMinMaxChanged_;
    QString status_;
    TNotifyEvent onTextChanged_;
    QString caption_;
    std::shared_ptr<const TickSource> ticks_;
    double startTime_;
    bool showRemainingTime_ = false;
};

// The steps of a progress, outermost first; owns them.
class TProgressList : public TObjectList {
    LV_CLASS(TProgressList, TObjectList)
public:
    TProgressList() : TObjectList(true) {}
    TSingleProgress *Step(int index) const { return itemAs<TSingleProgress>(index); }
};

// (Sender, Progress): the component and the step concerned.
using TOnProgressNotifyEvent = std::function<void(TObject *sender, TSingleProgress *progress)>;

// Nested progress of a long operation, on the GUI thread. Owner-held like a
// component; TProgressImp is its counted form that the factory hands out.
class TProgress : public Implements<TInterfaceImp, IProgress, IGetTProgress> {
    LV_CLASS(TProgress, TInterfaceImp)
public:
    explicit TProgress(std::shared_ptr<const TickSource> ticks = systemTickSource());
    ~TProgress() override;

    Ref<ISingleProgress> AddProgress(int min, int max, const QString &caption, std::intptr_t value) override;
    void DeleteProgress(const Ref<ISingleProgress> &step) override;
    TNotifyEvent GetOnCancel() override { return OnCancel; }
    double GetTotalProgress() override;
    void Cancel() override;
    bool GetCancelled() override { return cancelled_; }
    void SetCancelled(bool value) override { cancelled_ = value; }
    void SetOnCancel(TNotifyEvent event) override { OnCancel = std::move(event); }
    double GetRemainingTime() override;
    TProgress *GetTProgress() override { return this; }

    virtual void DoProgress(TSingleProgress *step);
    virtual void DoMinMaxChanged(TSingleProgress *step);
    virtual void DoCaptionChanged(TSingleProgress *step);
    // Creates a step and adds it as the innermost one.
    virtual TSingleProgress *NewStep(int min, int max, const QString &caption);
    virtual void AddStep(TSingleProgress *step);
    // Removes the step; frees it when freeIt, else leaves it to its holders.
    virtual void RemoveStep(TSingleProgress *step, bool freeIt);
    virtual void RemoveStepAndNil(TSingleProgress *&step);

    const TProgressList &Steps() const { return steps_; }

    // Let the GUI handle its pending events during position changes, at
    // most once per MinProcessMessagesDelay milliseconds.
    bool ProcessMessages = false;
    std::uint32_t MinProcessMessagesDelay = 500;

    TOnProgressNotifyEvent OnProgress;
    TOnProgressNotifyEvent OnMinMaxChanged;
    TOnProgressNotifyEvent OnCaptionChanged;
    TOnProgressNotifyEvent OnProgressAdded;
    TOnProgressNotifyEvent OnProgressDelete;
    TNotifyEvent OnProgressDeleted;
    TNotifyEvent OnCancel;
    // Published for listeners; the progress itself never raises it.
    TNotifyEvent OnFinished;

protected:
    TProgress(std::shared_ptr<const TickSource> ticks, bool counted);

private:
    std::shared_ptr<const TickSource> ticks_;
    std::uint64_t lastMessagePass_;
    bool cancelled_ = false;
    TProgressList steps_;
};

// The counted progress handed out through IProgress.
class TProgressImp : public TProgress {
    LV_CLASS(TProgressImp, TProgress)
public:
    explicit TProgressImp(std::shared_ptr<const TickSource> ticks = systemTickSource()) : TProgress(std::move(ticks), true) {}
};

// Makes a new TProgressImp for each request.
class TIProgressCreator : public TCreatorOf<TProgressImp> {};

} // namespace lumivox
