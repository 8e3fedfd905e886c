/*
 * Fills a list of metadata items either from the owner's file through reader plug-ins or from a
 * stored block, and answers queries from that list. FindItem and the persistence check without
 * force first try to read the file when the list is empty, while the entry and text queries use
 * only what is already there. The owner decides whether there is a file to read, so it must be set
 * before a refresh or a load. Cloning runs through the same save and load code as the stored
 * block.
 */
#include "slideshow/objects/MetaData.h"

#include "core/base/Guarded.h"
#include "core/base/StringListInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "slideshow/SlideShowLog.h"

namespace lumivox {

namespace {

// Every reader registered in the plug-in factory, in the factory's order.
Ref<IInterfaceList> metaDataReaders()
{
    const Ref<IPluginInterfaceFactory> factory = GetPluginInterfaceFactory();
    if (!factory) return {};
    Ref<IInterfaceList> list = factory->GetCreatedInstances(IMetaDataReader::iid);
    if (const Ref<IInterfaceList> singletons = factory->GetSingletons(IMetaDataReader::iid)) {
        // Without a list of created instances the singletons' own list is the result; otherwise
        // they are appended, so the created instances are asked first.
        if (!list) return singletons;
        for (int i = 0; i < singletons->Count(); ++i) list->Add(singletons->Get(i));
    }
    return list;
}

bool itemIsPersistent(IInterface *item, bool force)
{
    // An item's own IMetaDataPersistence decides alone, and only it gets to see force. An item
    // that supports neither interface counts as not persistent.
    if (const Ref<IMetaDataPersistence> p = query<IMetaDataPersistence>(item)) return p->IsPersistent(force);
    if (const Ref<IMetaDataItem> m = query<IMetaDataItem>(item)) return m->GetPersistent();
    return false;
}

} // namespace

TMetaData::TMetaData() : items_(make<TInterfaceList>()) {}

TMetaData::~TMetaData()
{
    guardedStep(lcSlideShow(), "clearing the metadata items", [this] { items_->Clear(); });
}

bool TMetaData::ownerNamesFiles()
{
    if (ownerNamesFiles_ < 0) ownerNamesFiles_ = query<IFilenameContainer>(owner_) ? 1 : 0;
    return ownerNamesFiles_ == 1;
}

void TMetaData::Refresh(bool force)
{
    // Without a file there is nothing to read (and nothing changes).
    if (!ownerNamesFiles()) return;
    if (!force && items_->Count() > 0) return;
    const Ref<IFilenameContainer> files = query<IFilenameContainer>(owner_);
    if (!files) return;
    const QString fileName = files->GetOtherFileName();
    if (fileName.isEmpty()) return;
    // The old items go only once a file name is known. From here on, having no reader for the file
    // leaves the list empty.
    items_->Clear();
    const Ref<IInterfaceList> readers = metaDataReaders();
    if (!readers) return;
    // The readers that take the file; a reader that fails is left out.
    std::vector<Ref<IMetaDataReader>> accepting;
    for (int i = 0; i < readers->Count(); ++i) {
        const Ref<IMetaDataReader> reader = query<IMetaDataReader>(readers->Get(i));
        if (reader && guarded(lcSlideShow(), "asking a metadata reader", [&] { return reader->CanRead(fileName); }))
            accepting.push_back(reader);
    }
    if (accepting.empty()) return;
    // Readers are chosen by GetOtherFileName but are handed the text of GetFileName.
    const QString text = files->GetFileName();
    for (const Ref<IMetaDataReader> &reader : accepting)
        guardedStep(lcSlideShow(), "reading metadata", [&] { reader->Read(text, items_.get()); });
}

bool TMetaData::HasPersistentItems(bool force)
{
    if (!force) Refresh(false);
    const int n = items_->Count();
    for (int i = 0; i < n; ++i)
        if (itemIsPersistent(items_->Get(i).get(), force)) return true;
    return false;
}

bool TMetaData::FindItem(const Guid &iid, Ref<IInterface> &item)
{
    item.reset();
    Refresh(false);
    for (int i = 0; i < items_->Count(); ++i) {
        void *obj = nullptr;
        const Ref<IInterface> candidate = items_->Get(i);
        if (candidate && candidate->queryInterface(iid, &obj) == S_OK) {
            // queryInterface has already counted the reference it returns, so attach takes it over
            // without counting again.
            item = Ref<IInterface>::attach(static_cast<IInterface *>(obj));
            return true;
        }
    }
    return false;
}

void TMetaData::GetEntries(Ref<IInterfaceList> &list)
{
    list = make<TInterfaceList>();
    for (int i = 0; i < items_->Count(); ++i) {
        const Ref<IMetaDataItem> item = query<IMetaDataItem>(items_->Get(i));
        if (!item) continue;
        const Ref<IInterfaceList> entries = item->GetEntries();
        if (!entries || !item->GetListEntries()) continue;
        for (int j = 0; j < entries->Count(); ++j) list->Add(entries->Get(j));
    }
}

void TMetaData::GetValueText(const QString &key, const QString &subKey, QString &text)
{
    text.clear();
    for (int i = 0; i < items_->Count() && text.isEmpty(); ++i)
        if (const Ref<IMetaDataItem> item = query<IMetaDataItem>(items_->Get(i))) text = item->GetValueText(key, subKey);
}

void TMetaData::GetValueText2(const QString &key, const QString &subKey, QString &text)
{
    text.clear();
    for (int i = 0; i < items_->Count() && text.isEmpty(); ++i)
        if (const Ref<IMetaDataItem> item = query<IMetaDataItem>(items_->Get(i))) text = item->GetValueText2(key, subKey);
}

bool TMetaData::SaveToStream(IVQFStream *stream, bool force)
{
    // Every item is written; the block fails when any of them fails, not
    // only the last one.
    bool itemsOk = true;
    const bool written = WriteSubChunkGuarded(stream, [&] {
        // This has to run before the count is taken: without force it may read the items from the
        // file first, which changes how many there are.
        stream->WriteBoolean(HasPersistentItems(force));
        const int n = items_->Count();
        stream->WriteInteger(n);
        for (int i = 0; i < n; ++i)
            if (!SaveInterfaceObject(stream, items_->Get(i).get())) itemsOk = false;
    });
    return written && itemsOk;
}

bool TMetaData::LoadFromStream(IVQFStream *stream)
{
    items_->Clear();
    return ReadSubChunkGuarded(stream, [&] {
        const bool keep = stream->ReadBooleanValue();
        // Leaving here keeps the list empty, even when the block holds items.
        if (!keep || !ownerNamesFiles()) return;
        const std::int32_t n = stream->ReadIntegerValue();
        // Every item is a sub-chunk of at least its length field; the block's
        // end stops a count that promises more than is there.
        for (std::int32_t i = 0; i < n && !stream->EndOfSubChunk(); ++i) {
            Ref<IInterface> item;
            LoadInterfaceObject(stream, item);
            if (item) items_->Add(item);
        }
    });
}

TMetaData *TMetaData::Clone(IInterface *newOwner, bool flag)
{
    OwnedPtr<TMetaData> copy(create<TMetaData>());
    TMemoryStream memory;
    OwnedPtr<TVQFStream> vqf(create<TVQFStream>(&memory, VQFMode::Headerless));
    // flag is turned round into force: with true the save runs without force and may first read
    // the items from the source's file.
    SaveToStream(vqf.get(), !flag);
    vqf->SeekAbsolute(0);
    // The owner must be in place before the load, which takes items only for an owner that names a
    // file. It is cleared afterwards because the link is not counted.
    copy->setOwner(newOwner);
    copy->LoadFromStream(vqf.get());
    copy->setOwner(nullptr);
    return copy.release();
}

} // namespace lumivox
