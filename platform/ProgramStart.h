#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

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
// exit codes 1 EINVAL, 2 ENOENT (the file is missing), 3 and 4 ENOEXEC (no
// program is set up that opens the file, or the one that is failed),
// anything else EIO.
int OpenDocument(const QString &path);

// As OpenDocument, without waiting: report gets the answer once, on the
// thread of receiver (call it there), from its event loop when the handler
// ends however late that is. A handler that keeps running (it runs the
// viewer itself) answers when it ends. A spawn failure and a hook's answer
// are reported before the call returns. Nothing is reported once receiver
// is gone.
void OpenDocumentThen(const QString &path, QObject *receiver, std::function<void(int)> report);

// The real work behind both, for hooks that observe and pass on.
int RunProgramStart(const ProgramStartRequest &request);

// While a hook is set, StartProgram and OpenDocument hand their request to
// it and answer its result. An empty hook restores the real work.
using ProgramStartHook = std::function<int(const ProgramStartRequest &)>;
void SetProgramStartHook(ProgramStartHook hook);

} // namespace lumivox
