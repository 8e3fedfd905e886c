#pragma once

// Test-only playable objects, collections that steer start times, actions
// with and without settings, and an event with settings.

#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/settings/Properties.h"
#include "core/stream/VQFStream.h"
#include "slideshow/PlayableTestCollections.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/playable/SlideShowObjectEventAction.h"
#include "slideshow/playable/SlideShowObjectInitialization.h"
#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace lumivox::test {

// What actions did when they ran, in order.
struct ExecutedAction {
    QString Action;
    TObject *Context;
    TPlayableSlideShowObject *Object;
    TSlideShowObjectEvent *Event;
    std::int32_t Level; // the settings' level, -1 without settings
};
inline std::vector<ExecutedAction> &executedActions()
{
    static std::vector<ExecutedAction> log;
    return log;
}

// Settings of one group: a level and a name, in one sub-chunk.
class TTestActionSettings : public TProperties {
    LV_CLASS(TTestActionSettings, TProperties)
public:
    std::int32_t Level = 7;
    QString Name = QStringLiteral("Standard");

    bool SaveToVQF(TVQFStream *s) override
    {
        s->BeginWriteSubChunk();
        s->WriteInteger(Level);
        s->WriteAnsiString(Name);
        s->EndWriteSubChunk();
        return true;
    }
    bool LoadFromVQF(TVQFStream *s) override
    {
        s->BeginReadSubChunk();
        Level = s->ReadIntegerValue();
        Name = s->ReadAnsiStringValue();
        s->EndReadSubChunk();
        return true;
    }
};

template <class Self>
void logExecution(Self *self, TObject *context, TPlayableSlideShowObject *object, TSlideShowObjectEvent *event)
{
    auto *settings = dynamic_cast<TTestActionSettings *>(self->ActionSettings);
    executedActions().push_back({self->className(), context, object, event, settings ? settings->Level : -1});
}

// An action with settings; reads them when it runs.
class TTestAction : public TSlideShowObjectEventAction {
    LV_CLASS(TTestAction, TSlideShowObjectEventAction)
public:
    const MetaClass *GetSettingsClass() const override { return &TTestActionSettings::staticClass(); }
    void Execute(TObject *context, TPlayableSlideShowObject *object, TSlideShowObjectEvent *event) override
    {
        logExecution(this, context, object, event);
    }
    TTestActionSettings *Settings() const { return dynamic_cast<TTestActionSettings *>(ActionSettings); }
    static QString Caption() { return QStringLiteral("Testaktion"); }
};

// An action without settings.
class TTestPlainAction : public TSlideShowObjectEventAction {
    LV_CLASS(TTestPlainAction, TSlideShowObjectEventAction)
public:
    void Execute(TObject *context, TPlayableSlideShowObject *object, TSlideShowObjectEvent *event) override
    {
        logExecution(this, context, object, event);
    }
};

// An event with settings.
class TTestSettingsEvent : public TSlideShowObjectEvent {
    LV_CLASS(TTestSettingsEvent, TSlideShowObjectEvent)
public:
    const MetaClass *GetSettingsClass() const override { return &TTestActionSettings::staticClass(); }
    TTestActionSettings *Settings() const { return dynamic_cast<TTestActionSettings *>(EventSettings); }
};

// A playable object with initialization steps of its own: Steps[i] are
// the items of step i (value, cost, priority); an item whose value is
// FailValue fails. Every run is logged.
class TTestPlayableObject : public TPlayableSlideShowObject {
    LV_CLASS(TTestPlayableObject, TPlayableSlideShowObject)
public:
    struct Item {
        std::intptr_t Value;
        std::int32_t Cost;
        std::int32_t Priority;
    };
    std::vector<std::vector<Item>> Steps;
    std::intptr_t FailValue = -1;
    std::vector<std::intptr_t> Ran;
    std::vector<std::int32_t> FilledSteps;

    std::int32_t GetLastInitializationStep() override { return std::int32_t(Steps.size()) - 1; }
    void FillInitializationStep(TObject *context, std::int32_t step) override
    {
        TPlayableSlideShowObject::FillInitializationStep(context, step);
        FilledSteps.push_back(step);
        for (const Item &item : Steps.at(std::size_t(step)))
            Initializations->Add(create<TSlideShowObjectInitialization>(item.Value, item.Cost, item.Priority));
    }
    bool RunInitializationItem(TObject *, TObject *, std::intptr_t value) override
    {
        Ran.push_back(value);
        return value != FailValue;
    }
};

// A show that answers its default duration.
class TDurationShow : public Implements<TInterfaceImp, IGetSlideShow, IShowDefaultDuration> {
public:
    TObject *GetSlideShow() override { return this; }
    std::int32_t GetDefaultDuration() override { return DefaultDuration; }
    std::int32_t DefaultDuration = 4000;
};

// The plug-in registry with the engine's event classes and the test
// classes, as the start-up leaves them; everything goes again afterwards.
class PlayableFixture : public StreamFixture {
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        executedActions().clear();
        ownsPlugins_ = Plugins() == nullptr;
        if (ownsPlugins_) CreatePlugins();
        for (const TPluginClass *cls : pluginClasses()) Plugins()->Register(*cls);
        RegisterClass(TTestPlayableObject::staticClass());
    }
    void TearDown() override
    {
        UnRegisterClass(TTestPlayableObject::staticClass());
        for (const TPluginClass *cls : pluginClasses()) Plugins()->Unregister(*cls);
        if (ownsPlugins_) FreePlugins();
        executedActions().clear();
        StreamFixture::TearDown();
    }
    static std::vector<const TPluginClass *> pluginClasses()
    {
        return {&TSlideShowObjectEventObjectStarted::staticClass(), &TSlideShowObjectEventObjectFinished::staticClass(),
                &TSlideShowObjectEventTimer::staticClass(),         &TTestSettingsEvent::staticClass(),
                &TTestAction::staticClass(),                        &TTestPlainAction::staticClass()};
    }

private:
    bool ownsPlugins_ = false;
};

} // namespace lumivox::test
