#pragma once

// The classes lvshow makes stored show objects from: the engine's own
// object classes and two test objects of the tool, a collection and an
// object with a duration of its own (the stored test shows hold them).

#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/DataContainerSlideShowObject.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/player/MovingRectSlideShowObject.h"

#include <vector>

namespace lvshow {

// An object with a duration of its own, stored after the base data.
class TTestDurationObject : public lumivox::TSlideShowObject {
    LV_CLASS(TTestDurationObject, lumivox::TSlideShowObject)
public:
    std::int32_t Duration = 0;
    std::int32_t GetDuration() override { return Duration; }
    void SetDuration(std::int32_t ms) override { Duration = ms; }
    bool HasOwnDuration() override { return true; }
    void AssignSettings(lumivox::TSlideShowObject *source) override
    {
        lumivox::TSlideShowObject::AssignSettings(source);
        if (auto *d = dynamic_cast<TTestDurationObject *>(source)) Duration = d->Duration;
    }
    bool SaveToVQFStream(lumivox::IVQFStream *s) override
    {
        const bool ok = lumivox::TSlideShowObject::SaveToVQFStream(s);
        s->WriteInteger(Duration);
        return ok;
    }
    bool LoadFromVQFStream(lumivox::IVQFStream *s) override
    {
        if (!lumivox::TSlideShowObject::LoadFromVQFStream(s)) return false;
        Duration = s->ReadIntegerValue();
        return true;
    }
};

// A collection: owns its child list, made on demand.
class TTestCollection : public lumivox::Implements<lumivox::TSlideShowObject, lumivox::ICollection> {
    LV_CLASS(TTestCollection, lumivox::TSlideShowObject)
public:
    ~TTestCollection() override { lumivox::freeQuietlyAndNil(children_); }
    lumivox::TSlideShowObjectList *GetCollectionChildren() override { return children_; }
    void CreateCollectionChildren() override
    {
        if (!children_) children_ = lumivox::create<lumivox::TSlideShowObjectList>(this);
    }
    void beforeDestruction() override
    {
        Implements<lumivox::TSlideShowObject, lumivox::ICollection>::beforeDestruction();
        lumivox::freeAndNil(children_);
    }

private:
    lumivox::TSlideShowObjectList *children_ = nullptr;
};

// Every class a stored show may name, for ToolUnits.
inline std::vector<const lumivox::MetaClass *> ShowObjectClasses()
{
    using namespace lumivox;
    return {&TPlayableSlideShowObject::staticClass(), &TMovingRectSlideShowObject::staticClass(),
            &TDataContainerSlideShowObject::staticClass(), &TTestDurationObject::staticClass(),
            &TTestCollection::staticClass()};
}

} // namespace lvshow
