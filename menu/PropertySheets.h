#pragma once

#include "menu/PropertyListInt.h"

#include "core/stream/StreamInt.h"
#include "platform/Registry.h"

namespace lumivox {

// The process-wide list of plug-in property sheets, created empty on first
// use; FreePropertySheets (the unit's finalisation) lets it go.
Ref<IPropertyList> GetPropertySheets();
void FreePropertySheets();

// True when some entry of the process-wide list has sheets to show: its
// property's GUID list holds at least one GUID.
bool HasPropertySheets();

// Writes every entry's property as a binary value named by its GUID
// ("{…}", upper case) under key of root, creating the key when missing.
// After the first entry that fails (its save, or the value's write) no
// further value is written; the result is then false.
bool SaveSheetsToRegistry(IPropertyList *list, const QString &key, HKEY root);
// Reads every value of key (opened read-only, never created) whose name is
// the GUID of an entry into that entry's property; other values are
// ignored. False when the key cannot be opened or a property fails to load.
bool LoadSheetsFromRegistry(IPropertyList *list, const QString &key, HKEY root);

// Saves or loads obj through a container stream from the interface factory
// opened on stream with mode (the callers here use VQFMode::Headerless).
bool SaveStreamableToIStream(IVQFStreamable *obj, IStream *stream, std::uint8_t mode);
bool LoadStreamableFromIStream(IVQFStreamable *obj, IStream *stream, std::uint8_t mode);

} // namespace lumivox
