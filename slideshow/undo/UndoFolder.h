#pragma once

#include <QString>

namespace lumivox {

// Each process keeps its undo step files in a folder of its own below
// "<temporary root>NVSUndo/", held by a lock on the folder for the process's
// life and removed when the process ends. The first use of a root sweeps
// the folders whose process is gone (killed, crashed), so step files never
// pile up; a folder whose lock is held belongs to a live process and is
// never touched.
namespace UndoFolder {

// This process's step folder below undoRoot ("…/NVSUndo/", with the trailing
// slash), with a trailing slash; made and locked on the first call for
// undoRoot. Empty when it cannot be made.
QString processFolder(const QString &undoRoot);

// Makes this process's folder below undoRoot again (after it was removed
// behind the process's back) and locks it; false when it cannot be made.
bool remake(const QString &undoRoot);

// Removes the folders below undoRoot whose process is gone; the number
// removed.
int sweep(const QString &undoRoot);

} // namespace UndoFolder

} // namespace lumivox
