#pragma once

// Test-only playable collections, one for each way their children start;
// free of the test framework, so that the benchmarks build the same trees.

#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowObjectInt.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/PlayableSlideShowObject.h"

namespace lumivox::test {

// A playable collection; Markers say how its children start.
template <class... Markers>
class TTestPlayableCollectionOf : public Implements<TPlayableSlideShowObject, ICollection, Markers...> {
public:
    ~TTestPlayableCollectionOf() override { freeQuietlyAndNil(children_); }
    TSlideShowObjectList *GetCollectionChildren() override { return children_; }
    void CreateCollectionChildren() override
    {
        if (!children_) children_ = create<TSlideShowObjectList>(this);
    }
    void beforeDestruction() override
    {
        Implements<TPlayableSlideShowObject, ICollection, Markers...>::beforeDestruction();
        freeAndNil(children_);
    }
    TSlideShowObjectList *Children()
    {
        CreateCollectionChildren();
        return children_;
    }

private:
    TSlideShowObjectList *children_ = nullptr;
};

class TTestSequentialCollection : public TTestPlayableCollectionOf<> {
    LV_CLASS(TTestSequentialCollection, TPlayableSlideShowObject)
};
class TTestOffsetCollection : public TTestPlayableCollectionOf<IOffsetChildren> {
    LV_CLASS(TTestOffsetCollection, TPlayableSlideShowObject)
};
class TTestSameStartCollection : public TTestPlayableCollectionOf<ISameStartChildren> {
    LV_CLASS(TTestSameStartCollection, TPlayableSlideShowObject)
};

} // namespace lumivox::test
