#pragma once

#include "core/object/Interface.h"

#include <QString>
#include <cstdint>

namespace lumivox {

class TObject;
class TBitmap32;
class TSlideShowObjectList;
struct IBitmap32;

// The kinds of an object's change, a 16-bit set.
using TChangeKinds = std::uint16_t;
namespace ChangeKind {
inline constexpr TChangeKinds Loaded = 1;            // settings read from a stream
inline constexpr TChangeKinds Enabled = 16;          // the enabled state changed
inline constexpr TChangeKinds ChildListCreated = 512; // a child list made while loading
} // namespace ChangeKind

// Sets and gets an object's identity.
struct IPropertyID : IInterface {
    static constexpr Guid iid = "{07A710D8-4866-49E7-BC78-B7640F8740DF}"_guid;
    virtual void SetID(const Guid &id) = 0;
    virtual Guid GetID() = 0;
};

// A show object as the rest of the engine sees it.
struct ISlideShowObject : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000100}"_guid;
    // The object itself (a TSlideShowObject).
    virtual TObject *GetObject() = 0;
    // The show that holds the object; none while it is in no show.
    virtual TObject *GetSlideShow() = 0;
    virtual void GetDisplayNameEx(QString &name) = 0;
    virtual void GetDisplayName(QString &name) = 0;
    // New bitmaps that the caller frees; none when the class has no image.
    virtual TBitmap32 *GetSmallBitmap() = 0;
    virtual TBitmap32 *GetBigBitmap() = 0;
    virtual void LoadSmallImage(Ref<IBitmap32> &image) = 0;
    virtual void LoadBigImage(Ref<IBitmap32> &image) = 0;
};

// An object that holds child objects. A collection answers ISlideShowObject
// as well; the interface carries only the two list operations, whose names
// differ from ITreeItem's (a C++ class cannot have two GetChildren that
// differ in their result alone).
struct ICollection : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000180}"_guid;
    // The child list, or none.
    virtual TSlideShowObjectList *GetCollectionChildren() = 0;
    // Makes the child list when there is none (owned by the object).
    virtual void CreateCollectionChildren() = 0;
};

// Answers the show document behind an owner.
struct IGetSlideShow : IInterface {
    static constexpr Guid iid = "{3CA0A9E5-A356-452D-8BA0-65E423BA9A76}"_guid;
    virtual TObject *GetSlideShow() = 0;
};

// The show's handler of object changes, to which the lists of a show wire
// the change event of every object they attach.
struct ISlideShowObjectChanged : IInterface {
    static constexpr Guid iid = "{4DEAE836-7BF7-4BF5-8C83-862601528375}"_guid;
    virtual void ObjectChanged(TObject *sender, TChangeKinds kind, std::intptr_t value) = 0;
};

} // namespace lumivox
