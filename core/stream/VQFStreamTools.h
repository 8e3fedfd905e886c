#pragma once

#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/stream/VQFStreamInt.h"

namespace lumivox {

// The 16 bytes of a GUID in the Windows layout.
void WriteGUID(IVQFStream *stream, const Guid &guid);
void ReadGUID(IVQFStream *stream, Guid &guid);

// Stores obj in a sub-chunk of its own, tagged with the GUID text of its
// identity (IInterfaceIdent), so that LoadInterfaceObject can make the
// right class again. Answers the object's SaveToStream result.
bool SaveInterfaceObject(IVQFStream *stream, IInterface *obj);
// Makes and loads the object whose registered identity matches the stored
// one; null when no provider claims it. Either way the stream continues
// after the object's sub-chunk.
void LoadInterfaceObject(IVQFStream *stream, Ref<IInterface> &obj);

// Runs body inside a sub-chunk of its own that is closed whatever body
// does, so that the stream stays in step for the fields after it. Answers
// whether body and the block went through without an error; nothing is
// raised. Stream is an IVQFStream or a TVQFStream.
template <class Stream, class Body>
bool WriteSubChunkGuarded(Stream *stream, Body &&body)
{
    return guarded(lcStream(), "writing a sub-chunk", [&] {
        stream->BeginWriteSubChunk();
        const bool ok = guarded(lcStream(), "writing the fields of a sub-chunk", [&] {
            body();
            return true;
        });
        stream->EndWriteSubChunk();
        return ok;
    });
}

// The reading side: the stream continues after the sub-chunk, whatever
// body read of it.
template <class Stream, class Body>
bool ReadSubChunkGuarded(Stream *stream, Body &&body)
{
    return guarded(lcStream(), "reading a sub-chunk", [&] {
        stream->BeginReadSubChunk();
        const bool ok = guarded(lcStream(), "reading the fields of a sub-chunk", [&] {
            body();
            return true;
        });
        stream->EndReadSubChunk();
        return ok;
    });
}

// Copies source's stored state into target through memory.
bool CloneStreamable(IVQFStreamable *source, IVQFStreamable *target);

} // namespace lumivox
