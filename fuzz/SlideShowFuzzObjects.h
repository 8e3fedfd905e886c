#pragma once

// What the show fuzzers share: a test object with a stored duration and a
// collection, registered under the names the golden files use; the show
// they all start from; checks of the tree's consistency; a pre-order dump
// to compare trees; and the set-up of units and a scratch temporary root.
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace lumivox::fuzz {

inline void check(bool ok)
{
    if (!ok) std::abort();
}

class TTestDurationObject : public TSlideShowObject {
    LV_CLASS(TTestDurationObject, TSlideShowObject)
public:
    std::int32_t Duration = 0;
    std::int32_t GetDuration() override { return Duration; }
    bool SaveToVQFStream(IVQFStream *s) override
    {
        const bool ok = TSlideShowObject::SaveToVQFStream(s);
        s->WriteInteger(Duration);
        return ok;
    }
    bool LoadFromVQFStream(IVQFStream *s) override
    {
        if (!TSlideShowObject::LoadFromVQFStream(s)) return false;
        try {
            Duration = s->ReadIntegerValue();
        } catch (...) {
            return false;
        }
        return true;
    }
};

class TTestCollection : public Implements<TSlideShowObject, ICollection> {
    LV_CLASS(TTestCollection, TSlideShowObject)
public:
    ~TTestCollection() override { freeQuietlyAndNil(children_); }
    TSlideShowObjectList *GetCollectionChildren() override { return children_; }
    void CreateCollectionChildren() override
    {
        if (!children_) children_ = create<TSlideShowObjectList>(this);
    }
    void beforeDestruction() override
    {
        Implements<TSlideShowObject, ICollection>::beforeDestruction();
        freeAndNil(children_);
    }

private:
    TSlideShowObjectList *children_ = nullptr;
};

// D0 D1 D2 K(c0 c1) D3: the golden files' show and a collection.
inline void fill(TSlideShow *show)
{
    for (int i = 0; i < 3; ++i) {
        auto *obj = create<TTestDurationObject>();
        obj->Duration = 1000 * (i + 1);
        show->Objects->Add(obj);
    }
    auto *k = create<TTestCollection>();
    show->Objects->Add(k);
    k->CreateCollectionChildren();
    for (int i = 0; i < 2; ++i) k->GetCollectionChildren()->Add(create<TTestDurationObject>());
    show->Objects->Add(create<TTestDurationObject>());
}

// Every object sits at its index in a list that names it, all the way down.
inline int consistent(TSlideShowObjectList *list, int depth)
{
    check(depth < 300);
    int count = 0;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        check(obj && obj->Index == i && obj->OwnerList == list);
        ++count;
        if (TSlideShowObjectList *children = obj->ChildList()) {
            check(children->Owner == obj);
            count += consistent(children, depth + 1);
        }
    }
    return count;
}

// Class, duration and identity of every object in pre-order.
inline QByteArray dump(TSlideShowObjectList *list)
{
    QByteArray out;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        out += obj->className().toUtf8() + ' ' + QByteArray::number(obj->GetDuration()) + ' ' +
               obj->ObjectID.toString().toUtf8() + '\n';
        if (TSlideShowObjectList *children = obj->ChildList()) out += '(' + dump(children) + ')';
    }
    return out;
}

// The scratch temporary root of the undo files.
inline QByteArray g_root;

inline void initialise()
{
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    RegisterClass(TTestDurationObject::staticClass());
    RegisterClass(TTestCollection::staticClass());
    std::atexit([] { units.finalize(); });
    // Undo files go to a scratch root of their own.
    char pattern[] = "/tmp/lvfuzz-XXXXXX";
    if (mkdtemp(pattern)) {
        g_root = pattern;
        setenv("TMPDIR", pattern, 1);
    }
}

} // namespace lumivox::fuzz
