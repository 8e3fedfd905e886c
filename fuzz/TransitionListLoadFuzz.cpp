// Loads any input as a stored list of transitions (the random transition
// and a plain one), at the current format version and at 773, then starts
// the random transition with what was read and stores the list again. A
// damaged input must give false: never a crash, a hang, a leak or an
// allocation larger than the input.
//
// Seeds are the golden files of the tests:
//   TransitionListLoadFuzz corpus/ fuzz/corpus/transition_list_load -rss_limit_mb=512
#include "core/base/RandomGenerator.h"
#include "core/object/Plugin.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/transitions/TransitionPlugin.h"

#include <QLoggingCategory>
#include <cstdint>

using namespace lumivox;

namespace {

class TTestTransitionA : public TTransitionPlugin {
    LV_CLASS(TTestTransitionA, TTransitionPlugin)
};

bool load(TTransitionPluginList &list, const std::uint8_t *data, std::size_t size, std::int32_t version)
{
    TMemoryStream m;
    if (size) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    s->SetFormatVersion(version);
    const bool ok = list.LoadFromStream(s);
    s->free();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    CreatePlugins();
    Plugins()->Register(TRandomTransitionPlugin::staticClass());
    Plugins()->Register(TTestTransitionA::staticClass());
    SeedRandomGenerator(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    for (std::int32_t version : {778, 773}) {
        TTransitionPluginList list(Plugins());
        if (load(list, data, size, version)) {
            for (int i = 0; i < list.Count(); ++i) {
                TTransitionPlugin *t = list.Items(i);
                t->StartTransition({0, 0, 4, 4}, nullptr, 0);
                t->IsFinished(t->Duration);
                t->FinishTransition();
            }
            TMemoryStream m;
            TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
            s->SetFormatVersion(version);
            list.SaveToStream(s);
            s->free();
        }
        list.FreeAllExcept(nullptr);
    }
    return 0;
}
