/*
 * Gives settings objects their storage, copying and editing on top of two overridable methods,
 * SaveToVQF and LoadFromVQF. The registry and IStream forms lead into the stream form, which wraps
 * the stream in a headerless container and calls one of the two. Assign, Clone and ResetToDefaults
 * take the same path through memory, so a field that a subclass does not store is not copied or
 * reset either.
 */
#include "core/settings/Properties.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"

#include "core/object/ClassRegistry.h"
#include "core/base/CoreStrings.h"
#include "core/stream/StreamImp.h"
#include "core/stream/VQFStream.h"
#include "platform/Registry.h"

namespace lumivox {

TPropertyEditorFrameClass::TPropertyEditorFrameClass(const char *name, ModuleHandle module)
    : MetaClass(name, nullptr, nullptr, nullptr, module)
{
}

OwnedPtr<TProperties> TProperties::NewOfSameClass() const
{
    // Uses the runtime class, so a subclass gets an object of its own kind. Failure raises instead
    // of answering null, which lets Clone and ResetToDefaults use the result unchecked.
    auto *props = newInstanceOf<TProperties>(classType());
    if (!props) throw Exception(CoreStrings::AbstractMethod);
    // Owner-held from here on, whatever the class's default: the pointer owns it.
    props->ReleaseToOwner();
    return OwnedPtr<TProperties>(props);
}

void TProperties::Assign(TPlugin *source)
{
    auto *src = dynamic_cast<TProperties *>(source);
    if (!src || src == this) return;
    TMemoryStream buffer;
    // A failed save ends here, before this object has been touched.
    if (!src->SaveToStream(&buffer, 0, 0)) return;
    // Writing left the position at the end; without the rewind the load would find no data.
    buffer.SetPosition(0);
    LoadFromStream(&buffer, 0, 0);
}

TPropertyEditorFrameClassList TProperties::EditorFrameClasses()
{
    return {};
}

void TProperties::EditorFrameClassNames(QString &names)
{
    names.clear();
}

bool TProperties::SaveToVQF(TVQFStream *)
{
    // True although nothing is written, so that a subclass calling the inherited method first can
    // go on with its own fields.
    return true;
}

bool TProperties::LoadFromVQF(TVQFStream *)
{
    return true;
}

bool TProperties::SaveToStream(TStream *stream, std::int32_t formatId, std::int32_t formatVersion)
{
    return guarded(lcSettings(), "saving settings to a stream", [&] {
        OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>(stream, VQFMode::Headerless));
        vqf->SetFormatId(formatId);
        vqf->SetFormatVersion(formatVersion);
        return SaveToVQF(vqf.get());
    });
}

bool TProperties::LoadFromStream(TStream *stream, std::int32_t formatId, std::int32_t formatVersion)
{
    return guarded(lcSettings(), "loading settings from a stream", [&] {
        OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>(stream, VQFMode::Headerless));
        // Both are set before the fields are read, because LoadFromVQF may depend on them.
        vqf->SetFormatId(formatId);
        vqf->SetFormatVersion(formatVersion);
        return LoadFromVQF(vqf.get());
    });
}

bool TProperties::SaveToIStream(IStream *stream, std::int32_t formatId, std::int32_t formatVersion)
{
    if (!stream) return false;
    TIStreamWrapper wrapper{Ref<IStream>(stream)};
    return SaveToStream(&wrapper, formatId, formatVersion);
}

bool TProperties::LoadFromIStream(IStream *stream, std::int32_t formatId, std::int32_t formatVersion)
{
    if (!stream) return false;
    TIStreamWrapper wrapper{Ref<IStream>(stream)};
    return LoadFromStream(&wrapper, formatId, formatVersion);
}

bool TProperties::SaveToRegistry(TRegistry &registry, const QString &valueName, std::int32_t formatId,
                                 std::int32_t formatVersion)
{
    return guarded(lcSettings(), "saving settings to the registry", [&] {
        TMemoryStream buffer;
        // The object is first written completely to memory, so a failed save leaves the old
        // registry value in place.
        if (!SaveToStream(&buffer, formatId, formatVersion)) return false;
        const QByteArray data(static_cast<const char *>(buffer.Memory()), qsizetype(buffer.GetSize()));
        return registry.WriteBinaryData(valueName, data);
    });
}

bool TProperties::LoadFromRegistry(TRegistry &registry, const QString &valueName, std::int32_t formatId,
                                   std::int32_t formatVersion)
{
    return guarded(lcSettings(), "loading settings from the registry", [&] {
        if (!registry.ValueExists(valueName)) return false;
        QByteArray data;
        if (!registry.ReadBinaryData(valueName, data)) return false;
        TMemoryStream buffer;
        // An empty value is passed on as an empty stream, not treated as missing.
        if (!data.isEmpty()) buffer.WriteBuffer(data.constData(), std::int32_t(data.size()));
        buffer.SetPosition(0);
        return LoadFromStream(&buffer, formatId, formatVersion);
    });
}

OwnedPtr<TProperties> TProperties::Clone()
{
    OwnedPtr<TProperties> copy = NewOfSameClass();
    // If the source cannot be saved, the copy keeps its class's defaults.
    copy->Assign(this);
    return copy;
}

void TProperties::ResetToDefaults()
{
    const OwnedPtr<TProperties> defaults = NewOfSameClass();
    Assign(defaults.get());
}

TPropertyEditorFrameClassList TProperties::GetEditorFrameClasses()
{
    TPropertyEditorFrameClassList classes = EditorFrameClasses();
    if (!classes.isEmpty()) return classes;
    QString names;
    EditorFrameClassNames(names);
    // "\r\nA\r\nB" splits into an empty part, "A" and "B"; the empty part is dropped. The cast
    // also skips a registered class that is no page class.
    for (const QString &name : names.split(QString::fromLatin1(EditorFrameNameSeparator), Qt::SkipEmptyParts))
        if (auto *cls = dynamic_cast<const TPropertyEditorFrameClass *>(GetClass(name))) classes << cls;
    return classes;
}

const TPropertyEditorFrameClass *TProperties::FirstEditorFrameClass()
{
    const TPropertyEditorFrameClassList classes = GetEditorFrameClasses();
    return classes.isEmpty() ? nullptr : classes.first();
}

void TProperties::EditorCaption(QString &caption)
{
    const TPropertyEditorFrameClass *cls = FirstEditorFrameClass();
    caption = cls ? cls->GetCaption() : QString();
}

bool TProperties::Edit(const QString &caption, std::int32_t initValue, bool stayOnTop, std::int32_t frameIndex)
{
    const TPropertyEditorFrameClassList classes = GetEditorFrameClasses();
    // The index counts the pages actually found, not the names: if "A" of "A" and "B" is
    // unregistered, index 0 opens "B" and index 1 answers false.
    if (frameIndex < 0 || frameIndex >= classes.size()) return false;
    return classes[frameIndex]->ShowEditor(*this, caption, initValue, stayOnTop);
}

void TProperties::FrameCaption(const TPropertyEditorFrameClass *frameClass, QString &caption)
{
    caption = frameClass ? frameClass->GetCaption() : QString();
}

} // namespace lumivox
