#pragma once

#include <QString>

namespace lumivox {

// Copies the sound library for a private sound system: the file at path
// when it exists, else the program folder's library, else the one in its
// "Data/" folder; into a new unique temporary folder (the system's
// temporary folder when no temporary-folder service is registered) as
// "{GUID}.so". The copy, or empty when there is no library or the copy
// failed. A copy at its own path is loaded with globals of its own.
QString CopyFmodLibraryForInstance(const QString &path);
// Deletes the copy and then its folder when that is empty and not a shared
// temporary folder.
void DeleteFmodLibraryCopy(const QString &path);

} // namespace lumivox
