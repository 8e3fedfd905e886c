#pragma once

#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/PlayableInt.h"

namespace lumivox {

class TSlideShowObjectEvent;
class TSlideShowObjectEventList;
class TSlideShowObjectInitializationList;

// The base of every show object the player can schedule and run: a
// duration (its own or the show's default), a start time, a play state, a
// staged initialization the player drives before the object is shown, and
// events with actions. Subclasses override the operations; the interfaces
// only dispatch to them.
class TPlayableSlideShowObject
    : public Implements<TSlideShowObject, IUserText, IPlayableEditing, IPlayable> {
    LV_CLASS(TPlayableSlideShowObject, TSlideShowObject)
public:
    TPlayableSlideShowObject() = default;
    ~TPlayableSlideShowObject() override;

    TSlideShowObjectInitializationList *Initializations = nullptr; // owned, made on first use
    std::int32_t StartTime = PlayTime::NotSet; // on the player's time line
    std::int32_t StartOffset = 0;              // from the parent's start in an offset collection
    std::int32_t OwnDuration = -1;             // -1: the show's default duration
    std::intptr_t UserValue = 0;               // free for the host and the player
    std::uint8_t State = PlayState::Idle;
    TSlideShowObjectEventList *Events = nullptr; // owned, made on demand
    QString UserText;

    // --- show object
    // Also copies the playing fields and the source's events (when it has
    // an event list; otherwise this object's events stay).
    void AssignSettings(TSlideShowObject *source) override;
    // OwnDuration, else the show's default, 0 outside a show.
    std::int32_t GetDuration() override;
    void SetDuration(std::int32_t ms) override { OwnDuration = ms; }
    bool HasOwnDuration() override { return OwnDuration != -1; }
    // After the base data: OwnDuration, StartTime, StartOffset, UserText,
    // the event list (count 0 without events).
    bool SaveToVQFStream(IVQFStream *stream) override;
    // Leaves no event list when none was stored.
    bool LoadFromVQFStream(IVQFStream *stream) override;
    // What scaling a duration by factor adds for a playable object: its
    // start offset scales by the factor as passed in, before any limit of
    // its scaling info applied, rounded halves to even.
    void ScaleStartOffset(double factor);
    // The duration as a show object scales it; the start offset by the
    // factor as asked, also where a limit bound the duration.
    void ScaleDuration(double factor) override;

    // --- initialization steps
    // Empties the initialization list; subclasses put the items of step there.
    virtual void FillInitializationStep(TObject *context, std::int32_t step);
    // -1: the object has no initialization steps.
    virtual std::int32_t GetLastInitializationStep() { return -1; }

    // IPlayable
    std::int32_t Start(TObject *player, bool finishing) override;
    bool IsEnding() override { return State == PlayState::Ending || State == PlayState::Finished; }
    void Finish() override { State = PlayState::Finished; }
    std::uint8_t GetState() override { return State; }
    bool IsInitialized() override;
    std::int32_t GetInitializationValue() override { return 0; }
    TSlideShowObjectInitializationList *GetInitializationList() override { return Initializations; }
    bool NextInitializationStep() override;
    void BeginInitialization(TObject *context, std::int32_t step) override;
    bool RunInitializationItem(TObject *, TObject *, std::intptr_t) override { return true; }
    void Initialize(TObject *context1, TObject *context2) override;
    // Frees the initialization list, returns to idle and clears the Fired
    // flag of every timer event.
    void Reset() override;
    void ResetHook() override {}
    void Prepare() override { State = PlayState::Prepared; }
    std::int32_t GetStartTime() override { return StartTime; }
    void SetStartTime(std::int32_t ms) override { StartTime = ms; }
    std::int32_t GetStartOffset() override { return StartOffset; }
    void SetStartOffset(std::int32_t ms) override { StartOffset = ms; }
    void PlayHook(std::int32_t) override {}
    std::int32_t CalculateStartTime() override;
    void SetUserValue(std::intptr_t value) override { UserValue = value; }
    std::intptr_t GetUserValue() override { return UserValue; }
    TSlideShowObjectEventList *GetEvents() override { return Events; }
    // A new, empty event list in place of the current one (which is freed).
    TSlideShowObjectEventList *CreateEvents() override;
    bool FindEvent(const MetaClass &eventClass, TSlideShowObjectEvent *&event) override;
    // "Objekt gestartet" and "Objekt beendet"; the timer is not offered.
    TEventClassList GetSupportedEventClasses() override;
    void FireEvent(TObject *context, TSlideShowObjectEvent *event) override;

    // IPlayableEditing
    const MetaClass *GetPropertyFrameClass() override { return nullptr; }
    void GetPropertyFrameClassName(QString &name) override;

    // IUserText
    QString GetUserText() override { return UserText; }
    void SetUserText(const QString &text) override { UserText = text; }

private:
    void resetPlayState();
};

} // namespace lumivox
