#pragma once

#include "core/object/Interface.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace lumivox {

class MetaClass;
class TObject;
class TSlideShowObjectEvent;
class TSlideShowObjectEventList;
class TSlideShowObjectInitializationList;

// Times on a show's time line are signed milliseconds.
namespace PlayTime {
inline constexpr std::int32_t NotSet = -1;   // a start time the player has not set
inline constexpr std::int32_t NoWish = -2;   // Start: the object wants no particular next frame
} // namespace PlayTime

// The play states of a playable object.
namespace PlayState {
inline constexpr std::uint8_t Idle = 0;      // construction, Reset
inline constexpr std::uint8_t Prepared = 1;  // Prepare
inline constexpr std::uint8_t Started = 2;   // Start
inline constexpr std::uint8_t Ending = 3;    // entered by no class of ours; IsEnding holds
inline constexpr std::uint8_t Finished = 4;  // Finish
} // namespace PlayState

// The Step of an initialization list once every step has run.
inline constexpr std::int32_t InitializationComplete = -2;

// Event classes (the caller owns the list, not the classes).
using TEventClassList = std::vector<const MetaClass *>;

// A free text that the host keeps with an object.
struct IUserText : IInterface {
    static constexpr Guid iid = "{49B09FCB-3850-47EF-A3F4-4EC1443967CE}"_guid;
    virtual QString GetUserText() = 0;
    virtual void SetUserText(const QString &text) = 0;
};

// How an editor finds the settings page of a playable object. Like
// ICollection, it does not derive from ISlideShowObject in C++; an object
// that answers it answers ISlideShowObject as well.
struct IPlayableEditing : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-0000000001A2}"_guid;
    // The page class; none when the object names its page only by name.
    virtual const MetaClass *GetPropertyFrameClass() = 0;
    virtual void GetPropertyFrameClassName(QString &name) = 0;
};

// The playing side of a show object: what the player schedules, prepares,
// starts and retires. The object behind it answers ISlideShowObject too
// (its duration is TSlideShowObject::GetDuration).
struct IPlayable : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000110}"_guid;

    // A frame of a running object (Finishing false) or its retirement
    // (Finishing true); answers the milliseconds until the object wants its
    // next frame, PlayTime::NoWish for no wish.
    virtual std::int32_t Start(TObject *player, bool finishing) = 0;
    virtual bool IsEnding() = 0;
    virtual void Finish() = 0;
    virtual std::uint8_t GetState() = 0;
    virtual bool IsInitialized() = 0;
    virtual std::int32_t GetInitializationValue() = 0;
    // The pending initialization items; none before the first step began.
    virtual TSlideShowObjectInitializationList *GetInitializationList() = 0;
    // Advances to the next step; true once every step has run.
    virtual bool NextInitializationStep() = 0;
    virtual void BeginInitialization(TObject *context, std::int32_t step) = 0;
    virtual bool RunInitializationItem(TObject *context1, TObject *context2, std::intptr_t itemValue) = 0;
    // Runs the pending items step by step until all steps ran or an item failed.
    virtual void Initialize(TObject *context1, TObject *context2) = 0;
    virtual void Reset() = 0;
    virtual void ResetHook() = 0;
    virtual void Prepare() = 0;
    virtual std::int32_t GetStartTime() = 0;
    virtual void SetStartTime(std::int32_t ms) = 0;
    virtual std::int32_t GetStartOffset() = 0;
    virtual void SetStartOffset(std::int32_t ms) = 0;
    // After a seek: the object positions itself at Time on the show clock.
    virtual void PlayHook(std::int32_t time) = 0;
    // The start from the beginning of the show; -1 when the object or one
    // of its ancestors is disabled.
    virtual std::int32_t CalculateStartTime() = 0;
    virtual void SetUserValue(std::intptr_t value) = 0;
    virtual std::intptr_t GetUserValue() = 0;
    // The events with their actions; none until made.
    virtual TSlideShowObjectEventList *GetEvents() = 0;
    virtual TSlideShowObjectEventList *CreateEvents() = 0;
    // The first event whose class is exactly eventClass.
    virtual bool FindEvent(const MetaClass &eventClass, TSlideShowObjectEvent *&event) = 0;
    virtual TEventClassList GetSupportedEventClasses() = 0;
    // Executes the event's actions in their order.
    virtual void FireEvent(TObject *context, TSlideShowObjectEvent *event) = 0;
};

// A collection whose children start at the collection's start plus their
// own StartOffset. No class of the engine implements it yet.
struct IOffsetChildren : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000181}"_guid;
};

// A collection all of whose descendants start with it.
struct ISameStartChildren : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000183}"_guid;
};

// What a playable object needs of its show: the duration of every object
// that has none of its own (the show settings' DefaultDuration). The show
// document answers it; a show that does not gives the settings' default.
struct IShowDefaultDuration : IInterface {
    static constexpr Guid iid = "{B1EF8F60-EB94-4DD8-A5B1-D3D2CDD63367}"_guid;
    virtual std::int32_t GetDefaultDuration() = 0;
};

// The default duration of a show's settings.
inline constexpr std::int32_t DefaultShowObjectDuration = 5000;

} // namespace lumivox
