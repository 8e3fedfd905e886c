#pragma once

#include "core/object/ObjectList.h"
#include "core/stream/Stream.h"

#include <cstdint>

namespace lumivox {

struct IVQFStream;

// One opaque data block of a show: its chunk id and its bytes.
class TExtraDataStream : public TObject {
    LV_CLASS(TExtraDataStream, TObject)
public:
    TExtraDataStream() = default;
    // Takes over data.
    TExtraDataStream(TMemoryStream *data, std::int32_t id) : BlockId(id), BlockData(data) {}
    ~TExtraDataStream() override;

    std::int32_t BlockId = 0;
    TMemoryStream *BlockData = nullptr; // owned
};

// The data blocks of a show that the engine keeps without reading them, to
// write them back unchanged.
class TExtraData : public TObjectList {
    LV_CLASS(TExtraData, TObjectList)
public:
    TExtraData() : TObjectList(true) {}
    ~TExtraData() override;

    // Appends a new block that takes over data.
    TExtraDataStream *Add(TMemoryStream *data, std::int32_t id);
    TExtraDataStream *Items(int index) const { return itemAs<TExtraDataStream>(index); }
    // Every block, in order, as a chunk with the block's id holding all of
    // its bytes.
    void SaveTo(IVQFStream *stream);
};

} // namespace lumivox
