#pragma once

// What the show fuzzers share: the tests' object with a stored duration and
// their collection, registered under the names the golden files use; the show
// they all start from; checks of the tree's consistency; a pre-order dump
// to compare trees; and the set-up of units and a scratch temporary root.
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/SlideShowTestObjects.h"

#include "fuzz/FuzzScratch.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace lumivox::fuzz {

inline void check(bool ok)
{
    if (!ok) std::abort();
}

// The tests' duration object and collection, under the names the golden
// files use.
using test::TTestCollection;
using test::TTestDurationObject;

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

// Every object sits at its index in a list that names it, all the way down;
// the number of objects. With ids, the walk also gathers their identities.
inline int consistent(TSlideShowObjectList *list, int depth, QSet<QString> *ids = nullptr)
{
    check(depth < 300);
    int count = 0;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        check(obj && obj->Index == i && obj->OwnerList == list);
        ++count;
        if (ids) ids->insert(obj->ObjectID.toString());
        if (TSlideShowObjectList *children = obj->ChildList()) {
            check(children->Owner == obj);
            count += consistent(children, depth + 1, ids);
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
    g_root = QByteArray::fromStdString(scratchFolder("lvfuzz"));
    setenv("TMPDIR", g_root.constData(), 1);
}

} // namespace lumivox::fuzz
