#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace lumivox {

// What the programs ask the desktop to start. Every program start and every
// document handed to the desktop's handler goes through here, so that tests
// can replace or observe it.
struct ProgramStartRequest {
    enum Kind { Program, Document };
    Kind kind = Program;
    // The program file, or the document (file or folder) to open.
    QString target;
    // The program's arguments; empty for documents.
    QStringList arguments;
    // The program's working folder; empty for the current one.
    QString workingFolder;
};

// Starts program with arguments, without a shell, in workingFolder (empty:
// the current one; a relative program path is taken relative to the
// current folder either way). Answers 0 when the program was started, else
// the system's error number (ENOENT for a missing file or working folder,
// EACCES for one that may not be executed, ENOEXEC for one that is no
// program). A started program is not waited for.
int StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder = QString());

// Hands a document to the desktop's handler ("xdg-open", or what
// setDesktopOpener chose), without a shell. Answers 0 when the handler
// accepted it (it ended without error within a short wait, or keeps
// running), else an error number: the spawn failure, or for the handler's
// exit codes 1 EINVAL, 2 and 3 ENOENT (the file, or a tool it needs, is
// missing), 4 ENOEXEC (nothing can open it), anything else EIO.
int OpenDocument(const QString &path);

// The real work behind both, for hooks that observe and pass on.
int RunProgramStart(const ProgramStartRequest &request);

// While a hook is set, StartProgram and OpenDocument hand their request to
// it and answer its result. An empty hook restores the real work.
using ProgramStartHook = std::function<int(const ProgramStartRequest &)>;
void SetProgramStartHook(ProgramStartHook hook);

} // namespace lumivox
