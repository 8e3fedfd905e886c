/*
 * Keeps a show's undo steps as a stack, newest last, and replays the newest on Undo. A step is
 * recorded at once or stays open between BeginStep and EndStep or CancelStep. An open step already
 * sits in Steps, which owns it, and currentStep_ merely points to it, so it must be cleared
 * whenever that step goes.
 */
#include "slideshow/undo/SlideShowUndoList.h"

#include "core/base/Guarded.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/undo/SlideShowUndoStep.h"

namespace lumivox {

TSlideShowUndoList::TSlideShowUndoList(TSlideShow *show) : Show(show) {}

TSlideShowUndoList::~TSlideShowUndoList()
{
    currentStep_ = nullptr;
    Steps.clear();
}

void TSlideShowUndoList::changed()
{
    if (OnChange) OnChange(Show);
}

bool TSlideShowUndoList::CanUndo()
{
    return !Steps.empty();
}

bool TSlideShowUndoList::Undo()
{
    // Replaying a step while another is being written would leave the open
    // step pointing at objects the replay changed.
    if (!CanUndo() || currentStep_) return false;
    // The step leaves the list before the replay and is destroyed before OnChange, so handlers see
    // the remaining steps only.
    std::unique_ptr<TSlideShowUndoStep> step = std::move(Steps.back());
    Steps.pop_back();
    const bool ok = step->Restore(Show);
    step.reset();
    changed();
    return ok;
}

// An open step is already the last entry, so its caption is the one answered while it is being
// recorded.
void TSlideShowUndoList::GetUndoCaption(QString &caption)
{
    caption = Steps.empty() ? QString() : Steps.back()->Caption;
}

bool TSlideShowUndoList::AddStep(TSlideShowObjectList *objects, const QString &caption, int kind)
{
    std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(kind);
    bool ok = false;
    if (step) {
        TSlideShowUndoStep *added = step.get();
        Steps.push_back(std::move(step));
        ok = added->Record(objects, caption);
    }
    changed();
    return ok;
}

bool TSlideShowUndoList::AddStepForObject(TSlideShowObject *obj, const QString &caption, int kind)
{
    OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>(nullptr, false));
    if (obj) list->Add(obj);
    return AddStep(list.get(), caption, kind);
}

// An unknown kind leaves no current step, and following AddObject calls then do nothing.
void TSlideShowUndoList::BeginStep(const QString &caption, int kind)
{
    if (currentStep_) EndStep();
    std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(kind);
    if (!step) return;
    currentStep_ = step.get();
    Steps.push_back(std::move(step));
    currentStep_->Begin(caption);
}

void TSlideShowUndoList::AddObject(TSlideShowObject *obj, bool recursive)
{
    if (currentStep_) currentStep_->AddObject(obj, recursive);
}

void TSlideShowUndoList::RememberPath(TSlideShowObject *obj)
{
    RememberedPath = obj ? obj->GetPath() : nullptr;
}

void TSlideShowUndoList::ForgetPath()
{
    RememberedPath.reset();
}

// The remembered path serves one call and is dropped even when no move step is open, so it cannot
// be applied to a later object.
void TSlideShowUndoList::AddMovedObject(TSlideShowObject *obj)
{
    if (auto *move = dynamic_cast<TSlideShowUndoMove *>(currentStep_)) move->AddMoved(obj, RememberedPath.get());
    RememberedPath.reset();
}

void TSlideShowUndoList::CancelStep()
{
    TSlideShowUndoStep *step = std::exchange(currentStep_, nullptr);
    if (!step) return;
    step->Close();
    // Searched by pointer because AddStep may have put further steps behind the open one.
    for (auto it = Steps.begin(); it != Steps.end(); ++it)
        if (it->get() == step) {
            Steps.erase(it);
            break;
        }
}

// The pointer is cleared before OnChange, so a handler may call Undo. The event is raised even
// when no step was open.
void TSlideShowUndoList::EndStep()
{
    TSlideShowUndoStep *step = std::exchange(currentStep_, nullptr);
    if (step) step->Close();
    changed();
}

} // namespace lumivox
