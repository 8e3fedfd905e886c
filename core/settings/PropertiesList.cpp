/*
 * Holds the settings objects of a list as entries in one vector and passes reset, copy, load and
 * save calls on to them. Entries are found by class or class name and the first match wins, so
 * callers keep to one object per class. The class name also ties stored data to its object: saving
 * writes it, and loading looks up an object that must already be in the list. File storage wraps
 * the stream methods, which work chunk by chunk so that one failing object doesn't stop the
 * others.
 */
#include "core/settings/PropertiesList.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"

#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"

#include <algorithm>

namespace lumivox {

namespace {
// Marks the chunks that hold one object. LoadFromVQF skips chunks with another id without
// reporting a failure, so a changed value would silently ignore the objects in existing files.
constexpr std::int32_t ObjectChunkId = 257;
} // namespace

TPropertiesListItem::~TPropertiesListItem()
{
    // An object that isn't owned is left alone, so whoever added it must keep it alive for as long
    // as the entry points to it.
    if (!OwnsObject || !Object) return;
    // An object with references still out refuses to go and stays alive
    // for its holders; a destructor must not pass that on.
    freeQuietlyAndNil(Object);
}

TPropertiesList::TPropertiesList() = default;

TPropertiesList::~TPropertiesList()
{
    Clear();
}

void TPropertiesList::Clear()
{
    // Entries go from last to first, and each leaves the vector before it is freed. A lookup made
    // while its object is being destroyed therefore can't meet a dangling entry.
    while (!items_.empty()) {
        TPropertiesListItem *item = items_.back();
        items_.pop_back();
        item->free();
    }
}

TInterfacedPlugin *TPropertiesList::GetObject(int index) const
{
    const TPropertiesListItem *item = Items(index);
    return item ? item->Object : nullptr;
}

TPropertiesListItem *TPropertiesList::Items(int index) const
{
    // The range test must come before the cast, which would turn -1 into a huge position. Count()
    // itself is already out of range and gives null.
    return index >= 0 && index < Count() ? items_[std::size_t(index)] : nullptr;
}

TPropertiesListItem *TPropertiesList::FindItemByClass(const MetaClass &cls)
{
    // Compares the addresses of the class descriptors, so an object of a derived class is no
    // match.
    for (TPropertiesListItem *item : items_)
        if (item->Object && &item->Object->classType() == &cls) return item;
    return nullptr;
}

TPropertiesListItem *TPropertiesList::FindItemByClassName(const QString &name)
{
    for (TPropertiesListItem *item : items_)
        if (item->Object && item->Object->classType().nameIs(name)) return item;
    return nullptr;
}

TInterfacedPlugin *TPropertiesList::FindByClass(const MetaClass &cls)
{
    TPropertiesListItem *item = FindItemByClass(cls);
    return item ? item->Object : nullptr;
}

TInterfacedPlugin *TPropertiesList::FindByClassName(const QString &name)
{
    TPropertiesListItem *item = FindItemByClassName(name);
    return item ? item->Object : nullptr;
}

Ref<IInterfaceList> TPropertiesList::GetInterfaces(const Guid &iid)
{
    // When no object supports iid the caller gets an empty list, not null.
    Ref<IInterfaceList> list = make<TInterfaceList>();
    for (TPropertiesListItem *item : items_) {
        if (!item->Object) continue;
        Ref<IInterface> intf;
        if (item->Object->queryInterface(iid, intf.put()) == S_OK) list->Add(intf);
    }
    return list;
}

TInterfacedPlugin *TPropertiesList::AddClass(const void *key, const MetaClass &cls, bool ownsObject,
                                             const QString &category)
{
    auto *plugin = newInstanceOf<TInterfacedPlugin>(cls);
    if (!plugin) return nullptr;
    // With ownsObject false the list never frees the new object. The caller then has to take a
    // reference of its own, as InitTempProperties does right after this call.
    AddObject(key, plugin, ownsObject, category);
    return plugin;
}

int TPropertiesList::AddObject(const void *key, TInterfacedPlugin *object, bool ownsObject, const QString &category)
{
    auto *item = create<TPropertiesListItem>();
    item->Key = key;
    item->Object = object;
    item->OwnsObject = ownsObject;
    item->Category = category;
    items_.push_back(item);
    // The index is good only until an earlier entry is removed, because later entries then move
    // down by one.
    return Count() - 1;
}

void TPropertiesList::RemoveObject(TInterfacedPlugin *object)
{
    // The class is read from the object, so it must still be alive here. The entry is then found
    // by that class, not by the pointer.
    if (object) RemoveClass(object->classType());
}

void TPropertiesList::RemoveClass(const MetaClass &cls)
{
    TPropertiesListItem *item = FindItemByClass(cls);
    if (!item) return;
    // The entry leaves the vector before it is freed, for the same reason as in Clear().
    items_.erase(std::find(items_.begin(), items_.end(), item));
    item->free();
}

void TPropertiesList::SetCategory(const MetaClass &cls, const QString &category)
{
    if (TPropertiesListItem *item = FindItemByClass(cls)) item->Category = category;
}

void TPropertiesList::SetCategoryByName(const QString &className, const QString &category)
{
    if (TPropertiesListItem *item = FindItemByClassName(className)) item->Category = category;
}

void TPropertiesList::ResetAll()
{
    // The cast gives null both for an entry without an object and for a plugin that isn't a
    // TProperties, so both are passed over.
    for (TPropertiesListItem *item : items_)
        if (auto *props = dynamic_cast<TProperties *>(item->Object)) props->ResetToDefaults();
}

void TPropertiesList::CopyFrom(TPropertiesList *source, std::uint8_t flags1, std::uint8_t flags2)
{
    // A list copied onto itself has to stop here, since Clear() would empty the source before it
    // is read.
    if (!source || source == this) return;
    // Flags 3 and 2 share a bit (3 & 2 = 2) and empty the list; 1 and 2 share none, so objects
    // whose class the source lacks stay as they are.
    if ((flags1 & flags2) != 0) Clear();
    for (TPropertiesListItem *src : source->items_) {
        if (!src->Object) continue;
        TInterfacedPlugin *target = FindByClass(src->Object->classType());
        // The new object belongs to this list even when the source doesn't own its counterpart,
        // because nobody else holds it.
        if (!target) target = AddClass(src->Key, src->Object->classType(), true, src->Category);
        if (target) target->Assign(src->Object);
    }
}

bool TPropertiesList::SaveToRegistry(const QString &key, std::int32_t formatId, HKEY rootKey,
                                     std::int32_t formatVersion)
{
    return guarded(lcSettings(), "saving the settings list to the registry", [&] {
        TRegistry registry(rootKey);
        if (!registry.OpenKey(key, true)) return false;
        // One guard spans the whole loop, so an exception leaving one object also ends the saving
        // of the entries after it.
        for (TPropertiesListItem *item : items_)
            if (auto *props = dynamic_cast<TProperties *>(item->Object))
                props->SaveToRegistry(registry, props->className(), formatId, formatVersion);
        return true;
    });
}

bool TPropertiesList::LoadFromRegistry(const QString &key, std::int32_t formatId, HKEY rootKey,
                                       std::int32_t formatVersion)
{
    return guarded(lcSettings(), "loading the settings list from the registry", [&] {
        TRegistry registry(rootKey);
        if (!registry.OpenKeyReadOnly(key)) return false;
        // The stored values drive the loop, not the entries. A value without a matching object is
        // ignored, and an object without a value keeps its present state.
        for (const QString &valueName : registry.GetValueNames()) {
            auto *props = dynamic_cast<TProperties *>(FindByClassName(valueName));
            if (props) props->LoadFromRegistry(registry, props->className(), formatId, formatVersion);
        }
        return true;
    });
}

bool TPropertiesList::SaveToVQF(TVQFStream *stream)
{
    bool result = true;
    for (TPropertiesListItem *item : items_) {
        auto *props = dynamic_cast<TProperties *>(item->Object);
        if (!props) continue;
        bool saved = false;
        const bool written = guarded(lcSettings(), "saving a settings object", [&] {
            stream->BeginWriteChunk(ObjectChunkId);
            stream->WriteAnsiString(props->className());
            // Two results are kept apart: block tells whether the sub-chunk was written, saved
            // whether the object itself reported success. If the second of three objects returns
            // false, the third is still written and the method returns false.
            const bool block = WriteSubChunkGuarded(stream, [&] { saved = props->SaveToVQF(stream); });
            stream->EndWriteChunk();
            return block;
        });
        result = result && written && saved;
    }
    return result;
}

bool TPropertiesList::LoadFromVQF(TVQFStream *stream)
{
    bool result = true;
    const std::int32_t chunkCount = stream->Header().ChunkCount;
    for (std::int32_t i = 0; i < chunkCount; ++i) {
        TVQFChunkHeader header;
        // A damaged chunk header ends the list: nothing after it can be found.
        if (!guarded(lcSettings(), "reading a chunk of the settings list", [&] {
                stream->BeginReadChunk(header);
                return true;
            }))
            return false;
        if (header.Id == ObjectChunkId) {
            const bool loaded = guarded(lcSettings(), "loading a settings object", [&] {
                const QString className = stream->ReadAnsiStringValue();
                auto *props = dynamic_cast<TProperties *>(FindByClassName(className));
                // A class this list doesn't hold counts as success, so a file with additional
                // settings objects still loads.
                if (!props) return true;
                bool read = false;
                const bool block = ReadSubChunkGuarded(stream, [&] { read = props->LoadFromVQF(stream); });
                return block && read;
            });
            if (!loaded) result = false;
        }
        // Runs for used, skipped and failed chunks alike; the next header can be read only after
        // this one is closed.
        stream->EndReadChunk();
    }
    return result;
}

bool TPropertiesList::LoadFromFile(const QString &fileName, std::int32_t formatId, std::int32_t formatVersion)
{
    return guarded(lcSettings(), "loading the settings list from a file", [&] {
        OwnedPtr<TVQFFileWinTypes> file(create<TVQFFileWinTypes>(fileName, VQFMode::Read));
        // Both overrides must be in place before LoadFromVQF, because the objects read their data
        // during that call.
        if (formatId != 0) file->SetFormatId(formatId);
        if (formatVersion != 0) file->SetFormatVersion(formatVersion);
        return LoadFromVQF(file.get());
    });
}

bool TPropertiesList::SaveToFile(const QString &fileName)
{
    return guarded(lcSettings(), "saving the settings list to a file", [&] {
        OwnedPtr<TVQFFileWinTypes> file(create<TVQFFileWinTypes>(fileName, VQFMode::Create));
        file->SetFormatId(VQFFormat::SettingsList);
        file->SetFormatVersion(VQFFormat::SettingsListVersion);
        if (!SaveToVQF(file.get())) {
            // One object that failed is enough to give up the new file, although SaveToVQF went on
            // to write the rest.
            file->Discard();
            return false;
        }
        // Closed explicitly inside the guard, so an exception while finishing the file makes the
        // result false.
        file->Close();
        return true;
    });
}

} // namespace lumivox
