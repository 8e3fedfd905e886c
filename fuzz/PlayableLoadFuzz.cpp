// Loads any input as the stored data of a playable object: its base data,
// its playing fields and its events with their actions and settings (the
// engine's three event classes, an event with settings, an action with
// settings and one without). A damaged input must give a failed load, never
// a crash, a hang or a leak. An input that loads must save again; what it
// saves must load to an object that saves the same bytes, and so must a
// copy. The loaded events are fired and the object reset, as the player
// would. Every input is read twice: as a plain playable object and as a
// placeholder (its title after the playable data; fade actions among the
// actions).
//
// Run with a scratch corpus first and the golden files as seeds:
//   PlayableLoadFuzz corpus/ fuzz/corpus/playable_load -max_total_time=600 -rss_limit_mb=512
#include "core/object/Plugin.h"
#include "core/object/Units.h"
#include "core/settings/Properties.h"
#include "core/stream/VQFStream.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/FadeSoundAction.h"
#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/playable/SlideShowObjectEventAction.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (ok) return;
    std::fprintf(stderr, "PlayableLoadFuzz: check in line %d failed\n", line);
    std::abort();
}

// Settings of one sub-chunk: a level and a name, as the tests' settings.
class TTestActionSettings : public TProperties {
    LV_CLASS(TTestActionSettings, TProperties)
public:
    std::int32_t Level = 7;
    QString Name;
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

std::int64_t executed = 0;

class TTestAction : public TSlideShowObjectEventAction {
    LV_CLASS(TTestAction, TSlideShowObjectEventAction)
public:
    const MetaClass *GetSettingsClass() const override { return &TTestActionSettings::staticClass(); }
    // Reads its settings, as a real action does.
    void Execute(TObject *, TPlayableSlideShowObject *, TSlideShowObjectEvent *) override
    {
        executed += static_cast<TTestActionSettings *>(ActionSettings)->Level;
    }
};

class TTestPlainAction : public TSlideShowObjectEventAction {
    LV_CLASS(TTestPlainAction, TSlideShowObjectEventAction)
};

class TTestSettingsEvent : public TSlideShowObjectEvent {
    LV_CLASS(TTestSettingsEvent, TSlideShowObjectEvent)
public:
    const MetaClass *GetSettingsClass() const override { return &TTestActionSettings::staticClass(); }
};

class TTestPlayable : public TPlayableSlideShowObject {
    LV_CLASS(TTestPlayable, TPlayableSlideShowObject)
};

QByteArray saved(TSlideShowObject *obj)
{
    TMemoryStream m;
    check(obj->SaveToStream(&m));
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

bool load(TSlideShowObject *obj, const void *data, std::size_t size)
{
    TMemoryStream m;
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    return obj->LoadFromStream(&m);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    for (const TPluginClass *cls :
         {static_cast<const TPluginClass *>(&TSlideShowObjectEventObjectStarted::staticClass()),
          static_cast<const TPluginClass *>(&TSlideShowObjectEventObjectFinished::staticClass()),
          static_cast<const TPluginClass *>(&TSlideShowObjectEventTimer::staticClass()),
          static_cast<const TPluginClass *>(&TTestSettingsEvent::staticClass()),
          static_cast<const TPluginClass *>(&TTestAction::staticClass()),
          static_cast<const TPluginClass *>(&TTestPlainAction::staticClass()),
          static_cast<const TPluginClass *>(&TFadeSoundAction::staticClass())})
        Plugins()->Register(*cls);
    // Finalise the units at exit before the statics they created in their
    // initialisation are destroyed (the list's own destructor runs after).
    // Registered after the classes above, whose metaclasses the
    // finalisation still reads: statics made later are destroyed earlier.
    std::atexit([] { units.finalize(); });
    return 0;
}

template <class T>
void checkAs(const std::uint8_t *data, std::size_t size)
{
    OwnedPtr<TPlayableSlideShowObject> obj(create<T>());
    if (!load(obj.get(), data, size)) return;

    const QByteArray first = saved(obj.get());
    OwnedPtr<TPlayableSlideShowObject> again(create<T>());
    check(load(again.get(), first.constData(), std::size_t(first.size())));
    check(saved(again.get()) == first);
    // A copy has an identity of its own and everything else of the original.
    OwnedPtr<TSlideShowObject> copy(obj->Clone());
    check(bool(copy));
    copy->ObjectID = obj->ObjectID;
    check(saved(copy.get()) == first);

    if (TSlideShowObjectEventList *events = obj->GetEvents())
        for (int i = 0; i < events->Count(); ++i) obj->FireEvent(nullptr, events->Items(i));
    obj->Initialize(nullptr, nullptr);
    check(obj->IsInitialized());
    obj->Reset();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    checkAs<TTestPlayable>(data, size);
    checkAs<TDummySlideShowObject>(data, size);
    return 0;
}
