#pragma once

#include "core/object/ObjectList.h"

namespace lumivox {

class TSlideShowObject;

// One scheduling cursor: the show object from which the player takes the
// show next through this cursor.
class TNextSlideShowObjectItem : public TObject {
    LV_CLASS(TNextSlideShowObjectItem, TObject)
public:
    TNextSlideShowObjectItem() = default;
    explicit TNextSlideShowObjectItem(TSlideShowObject *object) : Object(object) {}

    // Reset and ResetHook of the object, when it is playable.
    void ResetObject();

    TSlideShowObject *Object = nullptr; // not owned
};

// The player's cursors; owns them.
class TPlayerSlideShowObjectItemList : public TObjectList {
    LV_CLASS(TPlayerSlideShowObjectItemList, TObjectList)
public:
    TPlayerSlideShowObjectItemList() : TObjectList(true) {}

    TNextSlideShowObjectItem *Items(int index) const;
    // Appends a new cursor on object.
    TNextSlideShowObjectItem *AddCursor(TSlideShowObject *object);
    // Resets every cursor's object first when asked, then empties the list.
    void Clear(bool resetObjects);
    using TObjectList::Clear;
};

} // namespace lumivox
