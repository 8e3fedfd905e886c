#pragma once

#include "core/base/IntegerList.h"
#include "core/object/NotifyEvent.h"

#include <QString>
#include <memory>
#include <vector>

namespace lumivox {

class TSlideShow;
class TSlideShowObject;
class TSlideShowObjectList;
class TSlideShowUndoStep;

// The undo steps of one show, oldest first. Steps are recorded at once
// (AddStep) or over several calls (BeginStep ... EndStep or CancelStep);
// Undo replays and drops the last one. There is no redo. Freeing the list
// (with the show) deletes every step file.
class TSlideShowUndoList {
public:
    explicit TSlideShowUndoList(TSlideShow *show);
    virtual ~TSlideShowUndoList();
    TSlideShowUndoList(const TSlideShowUndoList &) = delete;
    TSlideShowUndoList &operator=(const TSlideShowUndoList &) = delete;

    // Raised when a step is added, ended or undone.
    TNotifyEvent OnChange;
    TSlideShow *Show = nullptr; // not owned

    int Count() const { return int(Steps.size()); }
    TSlideShowUndoStep *Step(int index) const { return Steps.at(std::size_t(index)).get(); }
    // The step being recorded between BeginStep and EndStep/CancelStep.
    TSlideShowUndoStep *CurrentStep() const { return currentStep_; }

    virtual bool CanUndo();
    // Replays the last step and drops it (and its file) whatever the
    // replay answers. False without steps, and while a step is being
    // recorded (that step stays).
    virtual bool Undo();
    virtual void GetUndoCaption(QString &caption);
    // A step of kind (0 modify, 1/2 insert, 3 delete, 4 move) recording the
    // objects at once; false for another kind or when recording fails.
    // Raises OnChange in every case.
    virtual bool AddStep(TSlideShowObjectList *objects, const QString &caption, int kind);
    virtual bool AddStepForObject(TSlideShowObject *obj, const QString &caption, int kind);
    // Opens a step of kind as the current step; a step still open is ended
    // first.
    virtual void BeginStep(const QString &caption, int kind);
    virtual void AddObject(TSlideShowObject *obj, bool recursive);
    virtual void RememberPath(TSlideShowObject *obj);
    virtual void ForgetPath();
    // Records obj's move from the remembered path in the current move step.
    virtual void AddMovedObject(TSlideShowObject *obj);
    // Drops the current step and its file; raises nothing.
    virtual void CancelStep();
    virtual void EndStep();

protected:
    std::vector<std::unique_ptr<TSlideShowUndoStep>> Steps;
    std::unique_ptr<TPath> RememberedPath;

private:
    void changed();
    TSlideShowUndoStep *currentStep_ = nullptr;
};

} // namespace lumivox
