#pragma once

#include "core/object/InterfacedPlugin.h"
#include "core/object/ObjectList.h"
#include "slideshow/objects/PlayableInt.h"

namespace lumivox {

struct IVQFStream;
class TProperties;
class TPlayableSlideShowObject;
class TSlideShowObjectEvent;

// Something a show object does when one of its events occurs (fading the
// music when the object starts, say). A plug-in class: stored by class
// name and made again through the class registry. A class that names a
// settings class gets a settings object of that class as it is made.
class TSlideShowObjectEventAction : public TInterfacedPlugin {
    LV_CLASS(TSlideShowObjectEventAction, TInterfacedPlugin)
public:
    ~TSlideShowObjectEventAction() override;
    // Makes the settings object of GetSettingsClass (a constructor would
    // only see this class's answer).
    void afterConstruction() override;

    TProperties *ActionSettings = nullptr; // owned, may be none

    // Copies the source's settings when it has some.
    void Assign(TPlugin *source) override;
    // The settings class of the action's class (a TProperties class); none here.
    virtual const MetaClass *GetSettingsClass() const { return nullptr; }
    virtual QString GetDisplayCaption() const { return pluginClass().Caption(); }
    // The event classes the action suits; none here.
    virtual TEventClassList GetSupportedEventClasses() const { return {}; }
    virtual void Execute(TObject *context, TPlayableSlideShowObject *object, TSlideShowObjectEvent *event);
    // Integer 1 and the settings, or integer 0 when there are none.
    virtual bool SaveToStream(IVQFStream *stream);
    // Flag 1 loads a fresh settings object; flag 0 keeps the settings the
    // action has (its class's defaults after construction).
    virtual bool LoadFromStream(IVQFStream *stream);
};

// The actions of one event, in the order they run. An owning list frees
// its actions and copies them on Assign; a non-owning one takes the
// source's actions themselves.
class TSlideShowObjectEventActionList : public TObjectList {
    LV_CLASS(TSlideShowObjectEventActionList, TObjectList)
public:
    TSlideShowObjectEventActionList() : TObjectList(true) {}
    explicit TSlideShowObjectEventActionList(bool ownsObjects) : TObjectList(ownsObjects) {}

    int Add(TSlideShowObjectEventAction *action) { return TObjectList::Add(action); }
    void Insert(int index, TSlideShowObjectEventAction *action) { TObjectList::Insert(index, action); }
    TSlideShowObjectEventAction *First() const { return Count() > 0 ? Items(0) : nullptr; }
    TSlideShowObjectEventAction *Last() const { return Count() > 0 ? Items(Count() - 1) : nullptr; }
    int Remove(TSlideShowObjectEventAction *action) { return TObjectList::Remove(action); }
    TSlideShowObjectEventAction *Items(int index) const { return itemAs<TSlideShowObjectEventAction>(index); }
    // Replaces the actions by those of source (copies for an owning list).
    void Assign(const TSlideShowObjectEventActionList *source);

    // Integer n, then each action in a sub-chunk: class name, its data.
    bool SaveToStream(IVQFStream *stream);
    // Clears the list first; actions of classes this program does not know
    // are skipped with their sub-chunk.
    bool LoadFromStream(IVQFStream *stream);
};

} // namespace lumivox
