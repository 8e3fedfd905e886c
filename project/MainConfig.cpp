/*
 * Stores the export settings in a sub-chunk behind the base class's data and reads them back by
 * position. WriteData and ReadData must keep the same field order, with new fields added at the
 * end of both.
 */
#include "project/MainConfig.h"

namespace lumivox {

TMainConfig::TMainConfig()
{
    SetDefaults();
}

void TMainConfig::SetDefaults()
{
    Language = 0;
    DestinationFolder.clear();
    CopyPlayer = false;
    StartAfterExport = false;
}

bool TMainConfig::WriteData(IVQFStream *stream, TPropertyHeader &header)
{
    if (!TObjectProperty::WriteData(stream, header)) return false;
    stream->BeginWriteSubChunk();
    stream->WriteInteger(Language);
    stream->WriteAnsiString(DestinationFolder);
    stream->WriteBoolean(CopyPlayer);
    stream->WriteBoolean(StartAfterExport);
    stream->EndWriteSubChunk();
    return true;
}

// Stored records only grow at their end: each field is read only while the
// sub-chunk has data left.
bool TMainConfig::ReadData(IVQFStream *stream, TPropertyHeader &header)
{
    if (!TObjectProperty::ReadData(stream, header)) return false;
    stream->BeginReadSubChunk();
    if (!stream->EndOfSubChunk()) Language = stream->ReadIntegerValue();
    if (!stream->EndOfSubChunk()) DestinationFolder = stream->ReadAnsiStringValue();
    // A record that ends after DestinationFolder leaves this flag and StartAfterExport at their
    // current values, which in a new object are the false from SetDefaults.
    if (!stream->EndOfSubChunk()) CopyPlayer = stream->ReadBooleanValue();
    if (!stream->EndOfSubChunk()) StartAfterExport = stream->ReadBooleanValue();
    stream->EndReadSubChunk();
    return true;
}

} // namespace lumivox
