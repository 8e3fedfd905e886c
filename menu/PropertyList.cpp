/*
 * Keeps property sheets with their names in insertion order and stores the sheets as a chunked
 * stream. Naming and deletion find an entry by its object, loading finds it by its GUID. A load
 * therefore creates no entries: it fills the ones already added, so the properties must be in the
 * list first. Names are not part of the stream.
 */
#include "menu/PropertyList.h"
#include "menu/MenuLog.h"
#include "core/base/Guarded.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"

namespace lumivox {

namespace {

// Falls back to the default Guid when the property offers no IPropertyID; FindByID passes over
// such a property.
Guid idOf(IProperty *property)
{
    const Ref<IPropertyID> id = query<IPropertyID>(property);
    return id ? id->GetID() : Guid{};
}

} // namespace

// The first match wins, so for an object added twice SetName and GetName reach only the earlier
// entry.
TPropertyItem *TPropertyList::itemOf(IProperty *property)
{
    for (const auto &item : items_)
        if (sameObject(item->Property.get(), property)) return item.get();
    return nullptr;
}

bool TPropertyList::SaveToStream(IVQFStream *stream)
{
    try {
        bool ok = true;
        stream->BeginWriteSubChunk();
        stream->WriteInteger(static_cast<std::int32_t>(items_.size()));
        stream->EndWriteSubChunk();
        for (const auto &item : items_) {
            stream->BeginWriteSubChunk();
            const auto bytes = idOf(item->Property.get()).toBytes();
            stream->WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            // The save stands left of && so that it runs even after an earlier failure: with
            // results true, false, true all three entries are written and the answer is false.
            ok = item->Property->SaveToStream(stream) && ok;
            stream->EndWriteSubChunk();
        }
        return ok;
    } catch (...) {
        logFailure(lcMenu(), "TPropertyList::SaveToStream");
        return false;
    }
}

bool TPropertyList::LoadFromStream(IVQFStream *stream)
{
    try {
        bool ok = true;
        stream->BeginReadSubChunk();
        const std::int32_t count = stream->ReadIntegerValue();
        stream->EndReadSubChunk();
        for (std::int32_t i = 0; i < count; ++i) {
            stream->BeginReadSubChunk();
            std::uint8_t bytes[16];
            stream->ReadBuffer(bytes, sizeof bytes);
            // Matching by GUID instead of position lets the list hold its entries in another order
            // than the stream.
            const Ref<IProperty> property = FindByID(Guid::fromBytes(bytes));
            if (!property) return false;
            ok = property->LoadFromStream(stream) && ok;
            stream->EndReadSubChunk();
        }
        return ok;
    } catch (...) {
        logFailure(lcMenu(), "TPropertyList::LoadFromStream");
        return false;
    }
}

std::int32_t TPropertyList::Add(const Ref<IProperty> &property)
{
    auto item = std::make_unique<TPropertyItem>();
    item->Property = property;
    items_.push_back(std::move(item));
    return static_cast<std::int32_t>(items_.size()) - 1;
}

void TPropertyList::Delete(IProperty *property)
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (sameObject((*it)->Property.get(), property)) {
            // Destroys the entry with its name and moves later entries down by one index. The loop
            // must end here, since erase invalidates the iterator.
            items_.erase(it);
            return;
        }
}

void TPropertyList::SetName(IProperty *property, const QString &name)
{
    if (TPropertyItem *item = itemOf(property)) item->Name = name;
}

QString TPropertyList::GetName(IProperty *property)
{
    const TPropertyItem *item = itemOf(property);
    return item ? item->Name : QString();
}

std::int32_t TPropertyList::GetCount()
{
    return static_cast<std::int32_t>(items_.size());
}

Ref<IProperty> TPropertyList::GetItem(std::int32_t index)
{
    // With three entries 0 to 2 pass, while -1 and 3 raise; the check also keeps a negative index
    // from the unsigned cast below.
    if (index < 0 || index >= GetCount())
        throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
    return items_[static_cast<std::size_t>(index)]->Property;
}

Ref<IProperty> TPropertyList::FindByID(const Guid &id)
{
    for (const auto &item : items_)
        if (const Ref<IPropertyID> pid = query<IPropertyID>(item->Property); pid && pid->GetID() == id)
            return item->Property;
    return {};
}

Ref<IInterface> TPropertyList::CloneAsInterface()
{
    // Counted from here on: the copy is handed out.
    const Ref<TPropertyList> copy = Ref<TPropertyList>(newInstanceOf<TPropertyList>(classType()));
    if (!copy) return {};
    // Add sets no name, so the clones start with empty names.
    for (const auto &item : items_) copy->Add(item->Property->Clone());
    return Ref<IInterface>(copy);
}

} // namespace lumivox
