// Loads any input as a stored show (a container file of kind 1281) with
// the engine's own classes registered as the programs register them, and
// the tests' object, collection and settings classes under the names the
// golden shows use. A damaged input must end the walk without a crash, a
// hang, a leak or an unbounded allocation; an input whose walk finished
// must save, load again with the same tree, and save the same bytes again.
//
// Run with a scratch corpus first and the golden files as seeds:
//   SlideShowLoadFuzz corpus/ fuzz/corpus/slideshow_load -rss_limit_mb=512
#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/object/Units.h"
#include "core/settings/Properties.h"
#include "core/settings/PropertiesList.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowUnit.h"
#include "slideshow/curves/TimeToRect.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/curves/TimeToVector2D.h"
#include "slideshow/transitions/TransitionPlugin.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "fuzz/SlideShowFuzzObjects.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;
using namespace lumivox::fuzz;

namespace {

class TTestShowSettingsA : public TProperties {
    LV_CLASS(TTestShowSettingsA, TProperties)
public:
    std::int32_t Value = 0;
    QString Text;
    bool SaveToVQF(TVQFStream *s) override
    {
        s->WriteInteger(Value);
        s->WriteAnsiString(Text);
        return true;
    }
    bool LoadFromVQF(TVQFStream *s) override
    {
        try {
            Value = s->ReadIntegerValue();
            Text = s->ReadAnsiStringValue();
            return true;
        } catch (...) {
            return false;
        }
    }
};

class TTestSettingsProviderA : public Implements<TInterfacedPlugin, IShowSettingsProvider> {
    LV_CLASS(TTestSettingsProviderA, TInterfacedPlugin)
public:
    const MetaClass *GetSettingsClass() override { return &TTestShowSettingsA::staticClass(); }
    QString GetSettingsCaption() override { return QStringLiteral("Fuzz"); }
};

QByteArray saved(TSlideShow *show)
{
    TMemoryStream m;
    check(show->SaveToStream(&m));
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

SlideShowFormat::TLoadFlags load(TSlideShow *show, const void *data, std::size_t size)
{
    TMemoryStream m;
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    return show->LoadFromStream(&m);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    // The engine's own stored classes: the show object base, the events
    // and actions of playable objects, the placeholder, the curves' keys and
    // the random transition.
    units.append({&SlideShowUnit(), 1});
    units.append({&TimeToValueUnit(), 1});
    units.append({&TimeToVector2DUnit(), 1});
    units.append({&TimeToRectUnit(), 1});
    units.append({&TransitionPluginUnit(), 1});
    units.initialize();
    RegisterClass(TTestDurationObject::staticClass());
    RegisterClass(TTestCollection::staticClass());
    Plugins()->Register(TTestSettingsProviderA::staticClass());
    // Queued after the registrations, so that the statics they made (the
    // metaclasses, the class registry) outlive the handler.
    std::atexit([] {
        Plugins()->Unregister(TTestSettingsProviderA::staticClass());
        units.finalize();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    using namespace SlideShowFormat;
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    const TLoadFlags flags = load(show.get(), data, size);
    if (!(flags & LoadFlag::Finished)) return 0;
    const QByteArray first = saved(show.get());
    OwnedPtr<TSlideShow> again(create<TSlideShow>());
    check(load(again.get(), first.constData(), std::size_t(first.size())) == LoadFlag::Finished);
    check(again->CountAll() == show->CountAll());
    check(saved(again.get()) == first);
    return 0;
}
