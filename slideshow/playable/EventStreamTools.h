#pragma once

// The stored form shared by events and actions: a list is its count and one
// sub-chunk per element (class name, the element's data); an element's
// settings are a flag and, for flag 1, the settings' own data.

#include "core/object/ClassRegistry.h"
#include "core/object/ObjectList.h"
#include "core/stream/VQFStreamInt.h"

#include <functional>

namespace lumivox {

class TProperties;

// Integer 1 and the settings, or integer 0 for none.
bool SaveElementSettings(IVQFStream *stream, TProperties *settings);

// Reads the flag. Flag 1 replaces settings by a fresh object of
// settingsClass that loaded the stored data; any other flag keeps settings
// as they are. Stored data for a class without settings cannot be read:
// it is left for the element's sub-chunk end to skip, and the element
// keeps no settings.
bool LoadElementSettings(IVQFStream *stream, const MetaClass *settingsClass, TProperties *&settings);

// A new settings object of settingsClass; none when it names no settings class.
TProperties *NewElementSettings(const MetaClass *settingsClass);

// Writes the count and each element in a sub-chunk with its class name.
bool SaveElementList(IVQFStream *stream, const TObjectList &list,
                     const std::function<bool(TObject *element)> &saveElement);

// Clears list, then reads count elements. An element whose class is not
// registered or not derived from baseClass is skipped with its sub-chunk;
// a known one is made, loads its data (loadElement) and is appended. A
// count that the bytes left cannot hold fails before anything is made.
bool LoadElementList(IVQFStream *stream, TObjectList &list, const MetaClass &baseClass,
                     const std::function<bool(TObject *element)> &loadElement);

} // namespace lumivox
