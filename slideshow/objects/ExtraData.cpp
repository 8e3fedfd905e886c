/*
 * Keeps opaque chunks of a show as a list of owned memory streams and writes them back in list
 * order, one chunk per block.
 */
#include "slideshow/objects/ExtraData.h"

#include "core/stream/VQFStreamInt.h"

#include <limits>

namespace lumivox {

TExtraDataStream::~TExtraDataStream()
{
    delete BlockData;
}

TExtraData::~TExtraData()
{
    clearItems();
}

TExtraDataStream *TExtraData::Add(TMemoryStream *data, std::int32_t id)
{
    auto *item = create<TExtraDataStream>(data, id);
    TObjectList::Add(item);
    return item;
}

void TExtraData::SaveTo(IVQFStream *stream)
{
    for (int i = 0; i < Count(); ++i) {
        TExtraDataStream *item = Items(i);
        stream->BeginWriteChunk(item->BlockId);
        if (TMemoryStream *data = item->BlockData) {
            const std::int64_t size = data->GetSize();
            // The size is checked before the cast to 32 bits, which would cut it; a block without
            // bytes still gets an empty chunk.
            if (size > std::numeric_limits<std::int32_t>::max()) throw EWriteError();
            if (size > 0) stream->WriteBuffer(data->Memory(), std::int32_t(size));
        }
        stream->EndWriteChunk();
    }
}

} // namespace lumivox
