/*
 * Provides the base blend between two pictures, a list that creates, picks, stores and loads
 * transitions, and a random transition that stands in for one of the others. At a start the random
 * transition fills a temporary list from the plug-in registry, keeps the picked instance and frees
 * the rest. From then on its rectangle, level, step and finish calls go to that instance, and
 * before the first start, or when none qualifies, to the base behaviour. Settings must be written
 * and read in the same order, base part first, because the stream carries no field names.
 */
#include "slideshow/transitions/TransitionPlugin.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/base/Guarded.h"
#include "core/base/RandomGenerator.h"
#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"
#include "graphics/Bitmap32.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"

#include <algorithm>
#include <memory>

namespace lumivox {

namespace {
// Streams before this version end a random transition after Duration.
constexpr std::int32_t RandomSelectionVersion = 773;
} // namespace

TTransitionFrameClass::TTransitionFrameClass(const char *name, ModuleHandle module)
    : MetaClass(name, nullptr, nullptr, nullptr, module)
{
}

// A name that is not registered gives null and does not fall back to PropertyFrameClass. The cast
// also gives null for a registered class that is no page class.
const TTransitionFrameClass *TTransitionPluginClass::GetPropertyFrameClass() const
{
    const QString name = PropertyFrameClassName();
    if (name.isEmpty()) return PropertyFrameClass();
    return dynamic_cast<const TTransitionFrameClass *>(GetClass(name));
}

// --- the base transition ---------------------------------------------------------

TTransitionPlugin::~TTransitionPlugin()
{
    // Virtual calls reach this class only here: subclasses finish their own
    // part in their destructors.
    guardedStep(lcSlideShow(), "Überblendung beenden", [this] { TTransitionPlugin::FinishTransition(); });
}

QString TTransitionPlugin::Copyright()
{
    return CoreStrings::PluginCopyright;
}

// Returns a reference to the pointer itself, so an assignment through the call replaces the page
// for all transitions that use the default.
const TTransitionFrameClass *&DefaultTransitionFrameClass()
{
    static const TTransitionFrameClass *frameClass = nullptr;
    return frameClass;
}

const TTransitionFrameClass *TTransitionPlugin::PropertyFrameClass()
{
    return DefaultTransitionFrameClass();
}

// A null source or a plug-in that is no transition is ignored without an error. Rectangles, bitmap
// and start mode belong to a run and are not copied.
void TTransitionPlugin::Assign(TPlugin *source)
{
    if (auto *s = dynamic_cast<TTransitionPlugin *>(source)) {
        Duration = s->Duration;
        Level = s->Level;
    }
}

void TTransitionPlugin::GetRect(TRect &r)
{
    r = Rect;
}

void TTransitionPlugin::SetRect(const TRect &r)
{
    Rect = r;
}

std::uint8_t TTransitionPlugin::GetLevel()
{
    return Level;
}

void TTransitionPlugin::GetSecondRect(TRect &r)
{
    r = SecondRect;
}

void TTransitionPlugin::SetLevel(std::uint8_t value)
{
    Level = value;
}

void TTransitionPlugin::SetSecondRect(const TRect &r)
{
    SecondRect = r;
}

void TTransitionPlugin::DrawBitmap(TBitmap32 *dest, const TRect &destRect, const TRect &sourceRect)
{
    if (!dest || !Bitmap) return;
    dest->Draw(destRect, sourceRect, Bitmap);
}

// Computes how large both rectangles are relative to the bitmap: a Rect 400 wide over a bitmap 800
// wide gives ScaleX 0.5. A zero bitmap size gives 0 instead of a division by zero. The values are
// a snapshot and go stale when a rectangle or the bitmap changes.
void TTransitionPlugin::UpdateScales()
{
    // Without a bitmap (or an empty one) there is nothing to scale against.
    const float w = Bitmap ? float(Bitmap->Width()) : 0.0f;
    const float h = Bitmap ? float(Bitmap->Height()) : 0.0f;
    auto ratio = [](int side, float total) { return total > 0 ? float(side) / total : 0.0f; };
    ScaleX2 = ratio(SecondRect.Right - SecondRect.Left, w);
    ScaleY2 = ratio(SecondRect.Bottom - SecondRect.Top, h);
    ScaleX = ratio(Rect.Right - Rect.Left, w);
    ScaleY = ratio(Rect.Bottom - Rect.Top, h);
}

// Creates the instance from the runtime class and fills it through the virtual Assign, so a
// subclass with more settings must override Assign for them to reach the clone. The result is null
// when no instance could be made.
OwnedPtr<TTransitionPlugin> TTransitionPlugin::Clone()
{
    OwnedPtr<TTransitionPlugin> clone(newInstanceOf<TTransitionPlugin>(classType()));
    if (clone) clone->Assign(this);
    return clone;
}

// Keeps the bitmap as a bare pointer, so the caller must keep it alive as long as the transition
// may draw from it.
bool TTransitionPlugin::StartTransition(const TRect &r, TBitmap32 *bitmap, std::uint8_t mode)
{
    Rect = r;
    Bitmap = bitmap;
    StartMode = mode;
    return true;
}

void TTransitionPlugin::FinishTransition() {}

// Refreshes the scales from the present rectangles first, then answers the whole Rect; the base
// ignores both numbers.
void TTransitionPlugin::GetCurrentRect(int, int, TRect &r)
{
    UpdateScales();
    r = Rect;
}

bool TTransitionPlugin::RenderStep(int)
{
    return true;
}

// The limit itself still belongs to the blend: with Duration 2000, an elapsed value of 2000 is not
// finished and 2001 is.
bool TTransitionPlugin::IsFinished(int elapsed)
{
    return elapsed > Duration;
}

void TTransitionPlugin::PrepareTransition() {}

// The leading byte is written as 0 and dropped by ReadSettings, but it must stay in place or
// Duration would be read one byte off.
void TTransitionPlugin::WriteSettings(TVQFStream *stream)
{
    stream->WriteByte(0);
    stream->WriteInteger(Duration);
}

void TTransitionPlugin::ReadSettings(TVQFStream *stream)
{
    stream->ReadByteValue();
    Duration = stream->ReadIntegerValue();
}

bool TTransitionPlugin::SaveToStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "Überblendung speichern", [&] {
        WriteSettings(stream);
        return true;
    });
}

bool TTransitionPlugin::LoadFromStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "Überblendung laden", [&] {
        ReadSettings(stream);
        return true;
    });
}

// --- the list ----------------------------------------------------------------------

TTransitionPluginList::TTransitionPluginList(const TPlugins *plugins)
{
    if (!plugins) return;
    const std::unique_ptr<TPlugins, TObjectDeleter> found(plugins->GetPlugins(TTransitionPlugin::staticClass()));
    if (!found) return;
    for (int i = 0; i < found->Count(); ++i)
        if (auto *t = newInstanceOf<TTransitionPlugin>(*found->Items(i)->PluginClass)) items_.push_back(t);
}

void TTransitionPluginList::Add(TTransitionPlugin *transition)
{
    if (transition) items_.push_back(transition);
}

void TTransitionPluginList::FreeAllExcept(TTransitionPlugin *keep)
{
    // Going backwards keeps the indexes still to be visited valid after an erase. The unsigned
    // counter is tested before it is decremented, so an empty list never enters the loop.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i] == keep) continue;
        TTransitionPlugin *t = items_[i];
        // The entry leaves the list before the object is freed, so the list holds no dangling
        // pointer during the destructor.
        items_.erase(items_.begin() + std::ptrdiff_t(i));
        freeQuietly(t);
    }
}

// Draws from a list of indexes and strikes out rejected ones, so the search ends after at most one
// try per item and the qualifying items stay equally likely. With items 0, 1, 2 and item 1
// rejected, the candidates become 0, 2, and a draw of 1 then means item 2. The item stays in the
// list, so the caller must keep it out of the freeing.
TTransitionPlugin *TTransitionPluginList::PickRandom(const MetaClass *exceptClass,
                                                     const std::vector<const MetaClass *> *classes,
                                                     std::uint8_t mode) const
{
    if (items_.empty()) return nullptr;
    std::vector<int> candidates(items_.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i] = int(i);
    // Without a class list this answers false, so mode 0 then rejects nothing further and mode 1
    // rejects everything. A null entry matches no item, since cls is the address of a real class.
    auto holds = [classes](const MetaClass *cls) {
        return classes && std::find(classes->begin(), classes->end(), cls) != classes->end();
    };
    while (!candidates.empty()) {
        const int j = RandomInt(int(candidates.size()));
        TTransitionPlugin *t = items_[std::size_t(candidates[std::size_t(j)])];
        const MetaClass *cls = &t->classType();
        bool rejected = cls == exceptClass;
        if (mode == 0)
            rejected = rejected || holds(cls);
        else if (mode == 1)
            rejected = rejected || !holds(cls);
        if (!rejected) return t;
        candidates.erase(candidates.begin() + j);
    }
    return nullptr;
}

bool TTransitionPluginList::SaveToStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "Überblendungen speichern", [&] {
        stream->BeginWriteSubChunk();
        stream->WriteInteger(Count());
        bool ok = true;
        for (TTransitionPlugin *t : items_) {
            stream->BeginWriteSubChunk();
            stream->WriteAnsiString(t->className());
            // The save call stands before ok, so the remaining items are still written after one
            // has failed and the stored count stays true.
            ok = t->SaveToStream(stream) && ok;
            stream->EndWriteSubChunk();
        }
        stream->EndWriteSubChunk();
        return ok;
    });
}

bool TTransitionPluginList::LoadFromStream(TVQFStream *stream)
{
    // The smallest entry: its sub-chunk length and an empty name.
    constexpr std::int64_t SmallestEntry = 8;
    return guarded(lcSlideShow(), "Überblendungen laden", [&] {
        stream->BeginReadSubChunk();
        const std::int32_t count = stream->ReadIntegerValue();
        // Bounds the count by what the stream can still hold: with 40 bytes left, 5 entries pass
        // and 6 are refused before the loop starts.
        if (count < 0 || count > (stream->GetSize() - stream->GetPosition()) / SmallestEntry) return false;
        bool ok = true;
        for (std::int32_t i = 0; i < count; ++i) {
            stream->BeginReadSubChunk();
            const QString name = stream->ReadAnsiStringValue();
            // Entries are matched by class name and not by position, so the registry order may
            // differ from the stored one. With two items of one class, the first receives the
            // settings.
            const auto item = std::find_if(items_.begin(), items_.end(),
                                           [&](TTransitionPlugin *t) { return t->classType().nameIs(name); });
            // An entry without a matching item is left unread; closing its sub-chunk steps over it
            // and does not count as a failure.
            if (item != items_.end()) ok = (*item)->LoadFromStream(stream) && ok;
            stream->EndReadSubChunk();
        }
        stream->EndReadSubChunk();
        return ok;
    });
}

// --- the random transition -----------------------------------------------------------

TRandomTransitionPlugin::~TRandomTransitionPlugin()
{
    // The finish step must come before the release because it forwards to the chosen transition.
    // The qualified call avoids virtual dispatch during destruction.
    guardedStep(lcSlideShow(), "Überblendung beenden", [this] { TRandomTransitionPlugin::FinishTransition(); });
    freeQuietlyAndNil(chosen_);
}

QString TRandomTransitionPlugin::Caption()
{
    return SlideShowStrings::RandomTransition.text();
}

// Makes an instance of each registered transition class just to reach its metaclass, then frees
// them all, as the list does not own them.
QStringList TRandomTransitionPlugin::ClassStrings()
{
    QStringList result;
    TTransitionPluginList list(Plugins());
    for (int i = 0; i < list.Count(); ++i) {
        const TTransitionPlugin *t = list.Items(i);
        // Without this skip the call would reach this same function again through the metaclass
        // and recurse without end.
        if (&t->classType() == &TRandomTransitionPlugin::staticClass()) continue;
        result += t->transitionClass().ClassStrings();
    }
    list.FreeAllExcept(nullptr);
    return result;
}

// The base part runs first, so Duration and Level are already taken over when a source of another
// class raises. A null source raises too.
void TRandomTransitionPlugin::Assign(TPlugin *source)
{
    TTransitionPlugin::Assign(source);
    auto *s = dynamic_cast<TRandomTransitionPlugin *>(source);
    if (!s) throw EInvalidCast(SlideShowStrings::TransitionClassMismatch.text());
    SelectionMode = s->SelectionMode;
    ClassSelection = s->ClassSelection;
}

void TRandomTransitionPlugin::GetRect(TRect &r)
{
    if (chosen_)
        chosen_->GetRect(r);
    else
        TTransitionPlugin::GetRect(r);
}

// Once a transition is chosen, the rectangle lives there and the own Rect is left as it was; the
// next start brings its own rectangle as an argument.
void TRandomTransitionPlugin::SetRect(const TRect &r)
{
    if (chosen_)
        chosen_->SetRect(r);
    else
        TTransitionPlugin::SetRect(r);
}

std::uint8_t TRandomTransitionPlugin::GetLevel()
{
    return chosen_ ? chosen_->GetLevel() : TTransitionPlugin::GetLevel();
}

void TRandomTransitionPlugin::GetSecondRect(TRect &r)
{
    if (chosen_)
        chosen_->GetSecondRect(r);
    else
        TTransitionPlugin::GetSecondRect(r);
}

void TRandomTransitionPlugin::SetLevel(std::uint8_t value)
{
    // Kept here as well, for the transition picked at the next start.
    TTransitionPlugin::SetLevel(value);
    if (chosen_) chosen_->SetLevel(value);
}

// Stored here as well because StartTransition hands this copy to the next pick.
void TRandomTransitionPlugin::SetSecondRect(const TRect &r)
{
    TTransitionPlugin::SetSecondRect(r);
    if (chosen_) chosen_->SetSecondRect(r);
}

// Replaces the previous pick with a new one, so pointers obtained from Chosen become invalid here.
// Its own class is excluded, or a random transition could pick another random one and nest.
bool TRandomTransitionPlugin::StartTransition(const TRect &r, TBitmap32 *bitmap, std::uint8_t mode)
{
    freeQuietlyAndNil(chosen_);
    {
        TTransitionPluginList list(Plugins());
        chosen_ = list.PickRandom(&TRandomTransitionPlugin::staticClass(),
                                  SelectionMode == SelectedTransitions ? &ClassSelection : nullptr, SelectionMode);
        // Frees the instances that were not picked; with no pick, chosen_ is null and all of them
        // go.
        list.FreeAllExcept(chosen_);
    }
    if (!chosen_) return TTransitionPlugin::StartTransition(r, bitmap, mode);
    StartMode = mode;
    // Mode, duration, level and second rectangle are set before PrepareTransition so that an
    // override can already rely on them. The rectangle and bitmap arrive only with
    // StartTransition.
    chosen_->StartMode = mode;
    chosen_->Duration = Duration;
    chosen_->SetLevel(Level);
    chosen_->SetSecondRect(SecondRect);
    chosen_->PrepareTransition();
    return chosen_->StartTransition(r, bitmap, mode);
}

void TRandomTransitionPlugin::FinishTransition()
{
    TTransitionPlugin::FinishTransition();
    if (chosen_) chosen_->FinishTransition();
}

void TRandomTransitionPlugin::GetCurrentRect(int a, int b, TRect &r)
{
    if (chosen_)
        chosen_->GetCurrentRect(a, b, r);
    else
        TTransitionPlugin::GetCurrentRect(a, b, r);
}

bool TRandomTransitionPlugin::RenderStep(int a)
{
    return chosen_ ? chosen_->RenderStep(a) : TTransitionPlugin::RenderStep(a);
}

bool TRandomTransitionPlugin::IsFinished(int elapsed)
{
    return chosen_ ? chosen_->IsFinished(elapsed) : TTransitionPlugin::IsFinished(elapsed);
}

void TRandomTransitionPlugin::WriteSettings(TVQFStream *stream)
{
    TTransitionPlugin::WriteSettings(stream);
    if (stream->GetFormatVersion() <= RandomSelectionVersion) return;
    stream->BeginWriteSubChunk();
    stream->WriteByte(SelectionMode);
    stream->WriteInteger(std::int32_t(ClassSelection.size()));
    // A null class is written as an empty name, so the number of names still matches the count
    // above.
    for (const MetaClass *cls : ClassSelection) stream->WriteAnsiString(cls ? cls->className() : QString());
    stream->EndWriteSubChunk();
}

void TRandomTransitionPlugin::ReadSettings(TVQFStream *stream)
{
    TTransitionPlugin::ReadSettings(stream);
    if (stream->GetFormatVersion() <= RandomSelectionVersion) return;
    stream->BeginReadSubChunk();
    const std::uint8_t mode = stream->ReadByteValue();
    const std::int32_t count = stream->ReadIntegerValue();
    // Each name takes at least its length field.
    if (count < 0 || count > (stream->GetSize() - stream->GetPosition()) / 4) throw EReadError();
    std::vector<const MetaClass *> selection;
    selection.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) selection.push_back(stream->ReadClassValue());
    stream->EndReadSubChunk();
    // Mode and selection are taken over together after the sub-chunk has been read in full, so an
    // exception on the way leaves both as they were.
    SelectionMode = mode;
    ClassSelection = std::move(selection);
}

// --- the unit ---------------------------------------------------------------------------

namespace {
// Does nothing when no plug-in registry exists; the counterpart below makes the same check, so
// either may run without one.
void registerTransitions()
{
    if (TPlugins *plugins = Plugins()) plugins->Register(TRandomTransitionPlugin::staticClass());
}
void unregisterTransitions()
{
    if (TPlugins *plugins = Plugins()) plugins->Unregister(TRandomTransitionPlugin::staticClass());
}
} // namespace

const UnitEntry &TransitionPluginUnit()
{
    static const UnitEntry unit{"TransitionPlugin", &registerTransitions, &unregisterTransitions};
    return unit;
}

} // namespace lumivox
