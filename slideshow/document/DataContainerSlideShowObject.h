#pragma once

#include "slideshow/document/SlideShowDocumentInt.h"
#include "slideshow/objects/SlideShowObject.h"

namespace lumivox {

// A show object that carries another object, for example a show of its
// own. The contained object is neither stored nor listed in the class
// registry: hosts make containers through the document's
// CreateDataContainer.
class TDataContainerSlideShowObject : public Implements<TSlideShowObject, IDataContainer> {
    LV_CLASS(TDataContainerSlideShowObject, TSlideShowObject)
public:
    Ref<IInterface> ContainedData;

    // The base settings; from another container a deep copy of its
    // contained show (through ISlideShowClone), or none when the contained
    // object cannot be copied. Other sources leave ContainedData as it is.
    void AssignSettings(TSlideShowObject *source) override;

    void SetContainedData(const Ref<IInterface> &data) override { ContainedData = data; }
    Ref<IInterface> GetContainedData() override { return ContainedData; }
};

} // namespace lumivox
