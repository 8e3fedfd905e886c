#pragma once

#include <QString>

namespace lumivox {

// Replacing a file in one step without leaving anything behind when the
// process dies half-way: the new content goes into an unnamed file of the
// target's folder (O_TMPFILE), which gets a name only once it is complete,
// and that name is renamed over the target at once. Where the file system
// offers no unnamed files, the temporary file is named after the target and
// the writing process (".<name>.<pid>.<random>"), and the next replacement
// of the same target removes such files of processes that are gone.
namespace replacefile {

// A descriptor open for writing on a new temporary file in folder (an
// absolute path), or -1 with errno set. name is empty for an unnamed file,
// else the temporary file's path. Leftovers of dead processes beside target
// are removed first.
int openTemp(const QString &target, QString &name);

// Makes the complete file fd (from openTemp, already flushed and synced)
// the target and closes fd; the target's previous content stays when this
// fails (false, errno set). The temporary file is gone afterwards either way.
bool commit(int fd, const QString &name, const QString &target);

// Drops the temporary file (closes fd when it is not -1).
void discard(int fd, const QString &name);

} // namespace replacefile
} // namespace lumivox
