/*
 * Tracks the progress of nested steps and reports changes to handlers. A TSingleProgress holds one
 * step's range, position and texts and estimates the time left from its start time. TProgress
 * keeps the steps in order, hooks itself into their handlers and passes changes on through its own
 * events, running queued main-thread work in between if asked. Those handlers point back at the
 * TProgress, so they are cleared when a step is removed or the progress ends.
 */
#include "core/threads/ProgressImp.h"

#include "core/base/CoreStrings.h"
#include "core/threads/MainThreadDispatcher.h"

#include <cmath>

namespace lumivox {

// ---- TSingleProgress

TSingleProgress::TSingleProgress(int min, int max, const QString &caption, std::shared_ptr<const TickSource> ticks)
    : Implements(false), min_(min), max_(max), caption_(caption), ticks_(std::move(ticks)), startTime_(nowDays())
{
}

double TSingleProgress::nowDays() const { return ticksToDays(ticks_->Now()); }

void TSingleProgress::Step(const QString &status, int delta)
{
    // The status goes first, so a position handler already sees the new text.
    SetStatus(status);
    SetPosition(position_ + delta);
}

void TSingleProgress::Finish() { SetPosition(max_); }

void TSingleProgress::SetPosition(int value)
{
    if (value == position_) return;
    position_ = value;
    if (onPositionChanged_) onPositionChanged_(this);
}

void TSingleProgress::SetPositionAndStatus(int value, const QString &status)
{
    // A change of either value or of both leads to one position event; the text handler is not
    // called.
    if (value == position_ && status == status_) return;
    position_ = value;
    status_ = status;
    if (onPositionChanged_) onPositionChanged_(this);
}

void TSingleProgress::SetStatus(const QString &text)
{
    if (text == status_) return;
    status_ = text;
    if (onTextChanged_) onTextChanged_(this);
}

void TSingleProgress::SetCaption(const QString &text)
{
    if (text == caption_) return;
    caption_ = text;
    if (onTextChanged_) onTextChanged_(this);
}

void TSingleProgress::SetMin(int value, std::intptr_t extra)
{
    if (value == min_) return;
    min_ = value;
    if (onMinMaxChanged_) onMinMaxChanged_(this, extra);
}

void TSingleProgress::SetMax(int value, std::intptr_t extra)
{
    if (value == max_) return;
    max_ = value;
    if (onMinMaxChanged_) onMinMaxChanged_(this, extra);
}

float TSingleProgress::GetPercent()
{
    // An empty range has no meaningful fraction; report nothing done.
    if (max_ == min_) return 0.0f;
    // Computed in double, so the differences cannot overflow int: for 10 to 20 at position 15 this
    // is 5 / 10 * 100 = 50. The result is not clamped.
    return float((double(position_) - min_) / (double(max_) - min_) * 100.0);
}

double TSingleProgress::GetRemainingTime()
{
    if (position_ == min_) return -1;
    const double done = double(position_) - min_;
    // In days, assuming a steady pace: with 0 to 100 at position 25 the factor is 100 / 25 - 1 =
    // 3, so three times the elapsed time is left. Past max the factor is negative.
    return (nowDays() - startTime_) * ((double(max_) - min_) / done - 1.0);
}

void TSingleProgress::ResetStartTime() { startTime_ = nowDays(); }

QString TSingleProgress::GetDisplayText()
{
    QString text = caption_;
    if (!text.isEmpty()) text += QLatin1Char(' ');
    text += status_;
    if (!showRemainingTime_) return text;
    const double remaining = GetRemainingTime();
    // A negative estimate, such as the -1 while the position is still at min, shows no time.
    if (!(remaining >= 0)) return text;
    // Whole seconds; the small allowance keeps 1.5 days from reading as
    // 35:59:59 through rounding of the day fraction.
    const auto seconds = std::int64_t(std::floor(remaining * 86400.0 + 1e-6));
    // Hours are not wrapped into days: 1.5 days give 129600 seconds, shown as 36, 0 and 0.
    const auto h = seconds / 3600;
    const auto m = seconds / 60 % 60;
    const auto s = seconds % 60;
    return QString::asprintf(CoreStrings::ProgressTextWithRemainingTime.utf8(), text.toUtf8().constData(),
                             CoreStrings::RemainingTime.text().toUtf8().constData(), int(h), int(m), int(s));
}

// ---- TProgress

TProgress::TProgress(std::shared_ptr<const TickSource> ticks) : TProgress(std::move(ticks), false) {}

TProgress::TProgress(std::shared_ptr<const TickSource> ticks, bool counted)
    : ticks_(std::move(ticks)), lastMessagePass_(ticks_->Now())
{
    setCountedBeforeConstructionEnds(counted);
}

TProgress::~TProgress()
{
    // A step that someone still references lives on for them; the rest go.
    while (steps_.Count() > 0) {
        TSingleProgress *step = steps_.Step(steps_.Count() - 1);
        steps_.Extract(step);
        // A step still referenced elsewhere outlives this progress, which the handlers capture.
        step->SetOnPositionChanged(nullptr);
        step->SetOnMinMaxChanged(nullptr);
        step->SetOnTextChanged(nullptr);
        step->GetCountedInterface();
    }
}

Ref<ISingleProgress> TProgress::AddProgress(int min, int max, const QString &caption, std::intptr_t)
{
    return Ref<ISingleProgress>(NewStep(min, max, caption));
}

void TProgress::DeleteProgress(const Ref<ISingleProgress> &step)
{
    Ref<IGetTSingleProgress> get = query<IGetTSingleProgress>(step);
    if (!get) return;
    TSingleProgress *s = get->GetTSingleProgress();
    // A step that is not in this list, for example one removed earlier, is left alone.
    if (steps_.IndexOf(s) < 0) return;
    RemoveStep(s, false);
    s->GetCountedInterface();
}

double TProgress::GetTotalProgress()
{
    double weight = 1;
    double sum = 0;
    for (int i = 0; i < steps_.Count(); ++i) {
        TSingleProgress *s = steps_.Step(i);
        const int max = s->GetMax();
        // Passed over to avoid a division by zero; weight stays as it is.
        if (max <= 0) continue;
        // A later step divides one unit of the step before it: at 2 of 4 and then 5 of 10 the sum
        // is 0.5 + 0.25 * 0.5 = 0.625. Min is not taken into account.
        sum += weight * std::min(s->GetPosition(), max) / max;
        weight /= max;
    }
    // An outer step at its max plus an inner one under way would exceed 1.
    return sum > 1 ? 1 : sum;
}

void TProgress::Cancel()
{
    if (OnCancel) OnCancel(this);
    cancelled_ = true;
}

double TProgress::GetRemainingTime()
{
    if (steps_.Count() == 0) return -1;
    // The first step is the outermost one, so its estimate stands for the whole.
    return steps_.Step(0)->GetRemainingTime();
}

void TProgress::DoProgress(TSingleProgress *step)
{
    if (ProcessMessages) {
        const std::uint64_t now = ticks_->Now();
        if (now - lastMessagePass_ > MinProcessMessagesDelay) {
            mainThreadDispatcher().processEvents();
            // Read again after the call, so the time spent on the events does not count towards
            // the delay.
            lastMessagePass_ = ticks_->Now();
        }
    }
    if (OnProgress) OnProgress(this, step);
}

void TProgress::DoMinMaxChanged(TSingleProgress *step)
{
    if (OnMinMaxChanged) OnMinMaxChanged(this, step);
}

void TProgress::DoCaptionChanged(TSingleProgress *step)
{
    if (OnCaptionChanged) OnCaptionChanged(this, step);
}

TSingleProgress *TProgress::NewStep(int min, int max, const QString &caption)
{
    TSingleProgress *step = create<TSingleProgress>(min, max, caption, ticks_);
    AddStep(step);
    return step;
}

void TProgress::AddStep(TSingleProgress *step)
{
    steps_.Add(step);
    step->SetOnPositionChanged([this, step](TObject *) { DoProgress(step); });
    step->SetOnMinMaxChanged([this, step](TObject *, std::intptr_t) { DoMinMaxChanged(step); });
    step->SetOnTextChanged([this, step](TObject *) { DoCaptionChanged(step); });
    if (OnProgressAdded) OnProgressAdded(this, step);
}

void TProgress::RemoveStep(TSingleProgress *step, bool freeIt)
{
    if (OnProgressDelete) OnProgressDelete(this, step);
    step->SetOnPositionChanged(nullptr);
    step->SetOnMinMaxChanged(nullptr);
    step->SetOnTextChanged(nullptr);
    steps_.Extract(step);
    std::exception_ptr veto;
    if (freeIt) {
        try {
            step->free();
        } catch (...) {
            // Still referenced: it now dies with its last holder instead of
            // staying behind, owner-held by nobody.
            step->GetCountedInterface();
            veto = std::current_exception();
        }
    }
    if (OnProgressDeleted) OnProgressDeleted(this);
    // Raised last, so that the step is out of the list and OnProgressDeleted has been called by
    // then.
    if (veto) std::rethrow_exception(veto);
}

void TProgress::RemoveStepAndNil(TSingleProgress *&step)
{
    // The caller's pointer is null before the removal starts, so it stays null also when
    // RemoveStep raises.
    TSingleProgress *s = std::exchange(step, nullptr);
    if (s) RemoveStep(s, true);
}


} // namespace lumivox
