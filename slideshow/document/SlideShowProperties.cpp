/*
 * Holds the general settings of a show and turns its choices into classes: which player runs it,
 * which transitions it uses and which resampler fits the image quality. New settings take their
 * classes from the plug-in registry. Saving writes classes by name in four sub-chunks; loading
 * reads these in the same order and looks each name up again, so the result depends on the
 * plug-ins registered at that time.
 */
#include "slideshow/document/SlideShowProperties.h"

#include "core/base/Guarded.h"
#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/transitions/TransitionPlugin.h"
#include "slideshow/player/SlideShowPlayer.h"

namespace lumivox {

namespace {
const char *const FrameNames[] = {
    "TSlideShowPropertiesMainEditorFrame",
    "TSlideShowPropertiesSlideShowPlayerEditorFrame",
    "TSlideShowPropertiesSlideShowEndFrame",
    "TSlideShowPropertiesTransitionFrame",
};

// A stored transition class: registered by name and a transition.
const MetaClass *transitionClassNamed(const QString &name)
{
    const MetaClass *cls = GetClass(name);
    return cls && cls->inheritsFrom(TTransitionPlugin::staticClass()) ? cls : nullptr;
}

// A stored player class: registered as a plug-in and a player.
const MetaClass *playerClassNamed(const QString &name)
{
    const TPlugins *plugins = Plugins();
    if (name.isEmpty() || !plugins) return nullptr;
    const TPluginClass *cls = plugins->FindByName(name);
    return cls && cls->inheritsFrom(TSlideShowPlayer::staticClass()) ? cls : nullptr;
}
} // namespace

// The defaults are those of the plug-ins registered now; without a registry the player is null and
// the transition list empty.
TSlideShowProperties::TSlideShowProperties()
    : PlayerClass(GetDefaultPlayerClass()), TransitionClasses(DefaultTransitionClasses())
{
}

void TSlideShowProperties::EditorFrameClassNames(QString &names)
{
    TProperties::EditorFrameClassNames(names);
    for (const char *name : FrameNames)
        names += QString::fromLatin1(EditorFrameNameSeparator) + QString::fromLatin1(name);
}

// Qualities 0 to 4 have fixed kinds, and any higher value selects CustomResamplerKind. The custom
// kind counts for the main resampler only: with quality 5 GetFastResamplerKind still answers
// Nearest.
std::uint8_t TSlideShowProperties::GetMainResamplerKind() const
{
    switch (ImageQuality) {
    case 0:
    case 1: return ResamplerKind::Mitchell;
    case 2: return ResamplerKind::Draft;
    case 3: return ResamplerKind::Nearest;
    case 4: return ResamplerKind::Mitchell;
    default: return CustomResamplerKind;
    }
}

// Quality 0 uses Mitchell here too. Quality 1 pairs Mitchell as the main kind with Nearest as the
// fast one, and quality 4 pairs Mitchell with Draft.
std::uint8_t TSlideShowProperties::GetFastResamplerKind() const
{
    switch (ImageQuality) {
    case 0: return ResamplerKind::Mitchell;
    case 4: return ResamplerKind::Draft;
    default: return ResamplerKind::Nearest;
    }
}

// The first player in registry order wins, so the order of registration decides. The result is
// null when there is none, and callers must allow for that.
const MetaClass *TSlideShowProperties::GetDefaultPlayerClass()
{
    const TPlugins *plugins = Plugins();
    if (!plugins) return nullptr;
    for (int i = 0; i < plugins->Count(); ++i) {
        const TPluginClass *cls = plugins->Items(i)->PluginClass;
        if (cls && cls->inheritsFrom(TSlideShowPlayer::staticClass())) return cls;
    }
    return nullptr;
}

std::vector<const MetaClass *> TSlideShowProperties::DefaultTransitionClasses()
{
    std::vector<const MetaClass *> classes;
    const TPlugins *plugins = Plugins();
    if (!plugins) return classes;
    for (int i = 0; i < plugins->Count(); ++i) {
        const auto *cls = dynamic_cast<const TTransitionPluginClass *>(plugins->Items(i)->PluginClass);
        // Transitions whose DefaultFlag is set are left out of the list. The cast also gives null
        // for plug-ins of other kinds, which are passed over.
        if (cls && cls->inheritsFrom(TTransitionPlugin::staticClass()) && !cls->DefaultFlag())
            classes.push_back(cls);
    }
    return classes;
}

bool TSlideShowProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return guarded(lcSlideShow(), "saving the show settings", [&] {
        // The order and width of these fields are the stored format, and LoadFromVQF mirrors them
        // one by one.
        stream->BeginWriteSubChunk();
        stream->WriteInteger(DefaultDuration);
        stream->WriteByte(ImageQuality);
        stream->WriteByte(CustomResamplerKind);
        stream->WriteByte(OptionA);
        stream->WriteByte(EndAction);
        stream->WriteBoolean(UserEndOption);
        stream->WriteInteger(ValueA);
        stream->WriteInteger(ValueB);
        stream->EndWriteSubChunk();

        stream->BeginWriteSubChunk();
        stream->WriteByte(RandomOrder);
        stream->EndWriteSubChunk();

        stream->BeginWriteSubChunk();
        stream->WriteByte(TransitionMode);
        stream->WriteInteger(std::int32_t(TransitionClasses.size()));
        // A null class is written as an empty name, so the number of names agrees with the count
        // before them.
        for (const MetaClass *cls : TransitionClasses) stream->WriteAnsiString(cls ? cls->className() : QString());
        stream->EndWriteSubChunk();

        stream->BeginWriteSubChunk();
        stream->WriteAnsiString(PlayerClass ? PlayerClass->className() : QString());
        stream->EndWriteSubChunk();
        return true;
    });
}

bool TSlideShowProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    // Each group ends its sub-chunk also when reading it fails.
    auto group = [stream](auto &&read) {
        stream->BeginReadSubChunk();
        try {
            read();
        } catch (...) {
            stream->EndReadSubChunk();
            throw;
        }
        stream->EndReadSubChunk();
    };
    return guarded(lcSlideShow(), "loading the show settings", [&] {
        group([&] {
            // Values go straight into the fields; when a later read fails, those already read
            // stay.
            DefaultDuration = stream->ReadIntegerValue();
            ImageQuality = stream->ReadByteValue();
            CustomResamplerKind = stream->ReadByteValue();
            OptionA = stream->ReadByteValue();
            EndAction = stream->ReadByteValue();
            UserEndOption = stream->ReadBooleanValue();
            ValueA = stream->ReadIntegerValue();
            ValueB = stream->ReadIntegerValue();
        });
        group([&] { RandomOrder = stream->ReadByteValue(); });
        group([&] {
            // Emptied first, or the defaults from the constructor would mix with the stored
            // classes.
            TransitionClasses.clear();
            TransitionMode = stream->ReadByteValue();
            // The count is checked against the bytes left before the loop trusts it: with 40 bytes
            // left, 10 names can pass, while 11 or a negative count throws.
            const std::int32_t count = stream->ReadIntegerValue();
            // Every name takes at least its length field.
            if (count < 0 || count > (stream->GetSize() - stream->GetPosition()) / 4) throw EReadError();
            // Names that no longer lead to a transition are dropped without an error, so the list
            // can end up shorter than count, and the next save writes just the classes that were
            // kept.
            for (std::int32_t i = 0; i < count; ++i)
                if (const MetaClass *cls = transitionClassNamed(stream->ReadAnsiStringValue()))
                    TransitionClasses.push_back(cls);
        });
        group([&] {
            const MetaClass *player = playerClassNamed(stream->ReadAnsiStringValue());
            // A stored player that cannot be found gives way to the default one, which is null
            // when no player is registered.
            PlayerClass = player ? player : GetDefaultPlayerClass();
        });
        return true;
    });
}

} // namespace lumivox
