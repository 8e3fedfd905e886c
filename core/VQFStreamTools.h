#pragma once

#include "VQFStreamInt.h"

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

// Copies source's stored state into target through memory.
bool CloneStreamable(IVQFStreamable *source, IVQFStreamable *target);

} // namespace lumivox
