/*
 * Stores and restores lists of mixed element classes and the optional settings of one element,
 * leaving the content of each element to a callback of the caller. Reading mirrors writing: a
 * count, then per element a sub-chunk with the class name and the callback's data. The sub-chunk
 * bounds each element, so one that is unknown or only partly read does not shift the start of the
 * next.
 */
#include "slideshow/playable/EventStreamTools.h"

#include "core/base/Exception.h"
#include "core/settings/Properties.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"

namespace lumivox {

namespace {

// The settings objects read and write themselves through the container
// class, not the interface.
TVQFStream *containerOf(IVQFStream *stream)
{
    auto *container = dynamic_cast<TVQFStream *>(stream);
    if (!container) throw Exception(QStringLiteral("settings need a container stream"));
    return container;
}

// The smallest stored element: its sub-chunk length and an empty class name.
constexpr std::int64_t SmallestElement = 8;

} // namespace

TProperties *NewElementSettings(const MetaClass *settingsClass)
{
    if (!settingsClass || !settingsClass->inheritsFrom(TProperties::staticClass())) return nullptr;
    return newInstanceOf<TProperties>(*settingsClass);
}

bool SaveElementSettings(IVQFStream *stream, TProperties *settings)
{
    if (!settings) {
        stream->WriteInteger(0);
        return true;
    }
    stream->WriteInteger(1);
    return settings->SaveToVQF(containerOf(stream));
}

bool LoadElementSettings(IVQFStream *stream, const MetaClass *settingsClass, TProperties *&settings)
{
    const std::int32_t flag = stream->ReadIntegerValue();
    if (flag != 1) return true;
    // The fresh object belongs to this function until its load has succeeded. A failed load frees
    // it and leaves the caller's settings untouched.
    OwnedPtr<TProperties> fresh(NewElementSettings(settingsClass));
    if (!fresh) {
        qCWarning(lcSlideShow) << "stored settings of an element without a settings class skipped";
        return true;
    }
    if (!fresh->LoadFromVQF(containerOf(stream))) return false;
    // The new pointer is in place before the old object is freed, so settings never refers to a
    // freed object.
    freeQuietly(std::exchange(settings, fresh.release()));
    return true;
}

bool SaveElementList(IVQFStream *stream, const TObjectList &list,
                     const std::function<bool(TObject *element)> &saveElement)
{
    stream->WriteInteger(list.Count());
    bool ok = true;
    for (TObject *element : list.items()) {
        stream->BeginWriteSubChunk();
        stream->WriteClassName(element);
        // The call stands before ok, so a failed element does not stop the others from being
        // saved. The count written above must match the number of sub-chunks.
        ok = saveElement(element) && ok;
        stream->EndWriteSubChunk();
    }
    return ok;
}

bool LoadElementList(IVQFStream *stream, TObjectList &list, const MetaClass &baseClass,
                     const std::function<bool(TObject *element)> &loadElement)
{
    list.Clear();
    const std::int32_t count = stream->ReadIntegerValue();
    // With 20 bytes left, 20 / 8 allows two elements, so a count of 3 is refused. The list is
    // already empty by then.
    if (count < 0 || count > (stream->GetSize() - stream->GetPosition()) / SmallestElement) return false;
    bool ok = true;
    for (std::int32_t i = 0; i < count; ++i) {
        stream->BeginReadSubChunk();
        const QString name = stream->ReadAnsiStringValue();
        const MetaClass *cls = GetClass(name);
        // Only classes of the expected kind are made: a stored name must not
        // be able to construct an arbitrary registered class.
        if (cls && cls->inheritsFrom(baseClass)) {
            if (OwnedPtr<TObject> element{cls->newInstance()}) {
                // An element whose load fails is still appended; only the result tells the caller
                // that the list is incomplete.
                ok = loadElement(element.get()) && ok;
                list.Add(element.release());
            }
        } else {
            qCDebug(lcSlideShow) << "element of unknown class skipped:" << name;
        }
        stream->EndReadSubChunk();
    }
    return ok;
}

} // namespace lumivox
