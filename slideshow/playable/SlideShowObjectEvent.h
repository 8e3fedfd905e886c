#pragma once

#include "core/object/InterfacedPlugin.h"
#include "core/object/ObjectList.h"
#include "slideshow/objects/PlayableInt.h"

namespace lumivox {

struct IVQFStream;
class TProperties;
class TSlideShowObjectEventActionList;

// Something that happens to a playable object while it plays, with the
// actions that run then. A plug-in class, stored by class name.
class TSlideShowObjectEvent : public TInterfacedPlugin {
    LV_CLASS(TSlideShowObjectEvent, TInterfacedPlugin)
public:
    ~TSlideShowObjectEvent() override;
    // Makes the settings object of GetSettingsClass.
    void afterConstruction() override;

    TSlideShowObjectEventActionList *Actions = nullptr; // owned, made on demand
    TProperties *EventSettings = nullptr;                // owned, may be none

    virtual const MetaClass *GetSettingsClass() const { return nullptr; }
    virtual QString GetDisplayCaption() const { return pluginClass().Caption(); }
    // A new, empty, owning action list in place of the current one (which
    // is freed).
    virtual TSlideShowObjectEventActionList *CreateActions();
    // What subclasses add to an event; nothing here.
    virtual void AssignData(TSlideShowObjectEvent *source);
    // Copies the actions, the settings and the data of source.
    virtual void AssignEvent(TSlideShowObjectEvent *source);
    // The action list (count 0 without actions), then integer 1 and the
    // settings or integer 0. An empty action list stays.
    virtual bool SaveToStream(IVQFStream *stream);
    // Leaves no action list when none was stored; flag 0 keeps the
    // settings the event has.
    virtual bool LoadFromStream(IVQFStream *stream);
};

// The player fires it once when it starts the object.
class TSlideShowObjectEventObjectStarted : public TSlideShowObjectEvent {
    LV_CLASS(TSlideShowObjectEventObjectStarted, TSlideShowObjectEvent)
public:
    static QString Caption();
    static QString Description();
};

// The player fires it once when it retires the object.
class TSlideShowObjectEventObjectFinished : public TSlideShowObjectEvent {
    LV_CLASS(TSlideShowObjectEventObjectFinished, TSlideShowObjectEvent)
public:
    static QString Caption();
    static QString Description();
};

// Fires once when the object's start plus TimeOffset is reached. Neither
// field is stored.
class TSlideShowObjectEventTimer : public TSlideShowObjectEvent {
    LV_CLASS(TSlideShowObjectEventTimer, TSlideShowObjectEvent)
public:
    std::int32_t TimeOffset = -1; // ms after the object's start
    bool Fired = false;

    // Copies TimeOffset and Fired.
    void AssignData(TSlideShowObjectEvent *source) override;
    static QString Caption();
};

// The events of one playable object. An owning list frees its events and
// copies them on Assign; a non-owning one takes the source's events.
class TSlideShowObjectEventList : public TObjectList {
    LV_CLASS(TSlideShowObjectEventList, TObjectList)
public:
    TSlideShowObjectEventList() : TObjectList(true) {}
    explicit TSlideShowObjectEventList(bool ownsObjects) : TObjectList(ownsObjects) {}

    int Add(TSlideShowObjectEvent *event) { return TObjectList::Add(event); }
    void Insert(int index, TSlideShowObjectEvent *event) { TObjectList::Insert(index, event); }
    TSlideShowObjectEvent *First() const { return Count() > 0 ? Items(0) : nullptr; }
    TSlideShowObjectEvent *Last() const { return Count() > 0 ? Items(Count() - 1) : nullptr; }
    int Remove(TSlideShowObjectEvent *event) { return TObjectList::Remove(event); }
    TSlideShowObjectEvent *Items(int index) const { return itemAs<TSlideShowObjectEvent>(index); }
    // Replaces the events by those of source (copies for an owning list).
    void Assign(const TSlideShowObjectEventList *source);
    // The first event whose class is exactly eventClass; none when there is none.
    TSlideShowObjectEvent *FindByClass(const MetaClass &eventClass) const;

    // Integer n, then each event in a sub-chunk: class name, its data.
    bool SaveToStream(IVQFStream *stream);
    // Clears the list first; events of classes this program does not know
    // are skipped with their sub-chunk.
    bool LoadFromStream(IVQFStream *stream);
};

} // namespace lumivox
