#pragma once

#include <QString>
#include <QStringList>

namespace lumivox {

// Starts a program directly (no shell) with the given arguments in the given
// working folder and lets it run on its own; the child is reaped when it
// ends, so it leaves no zombie. A relative program path is taken relative to
// the caller's current folder, not to the working folder. Answers 0 when the
// program runs, else the system's error number (errno) of the failure,
// including a failure of the program's execution itself (ENOENT, EACCES,
// ENOEXEC…).
int startProcess(const QString &program, const QStringList &arguments, const QString &workingFolder);

} // namespace lumivox
