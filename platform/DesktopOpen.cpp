/*
 * Holds the process-wide opener command under one mutex and opens targets through OpenDocument.
 */
#include "platform/DesktopOpen.h"

#include "platform/ProgramStart.h"

#include <mutex>

namespace lumivox {

namespace {

std::mutex openerLock;
QString openerProgram;
QStringList openerArguments;

} // namespace

void setDesktopOpener(const QString &program, const QStringList &arguments)
{
    std::lock_guard<std::mutex> guard(openerLock);
    openerProgram = program;
    openerArguments = arguments;
}

void desktopOpenerCommand(QString &program, QStringList &arguments)
{
    // One lock covers both copies, so program and arguments stem from the same setDesktopOpener
    // call.
    std::lock_guard<std::mutex> guard(openerLock);
    // Only the program falls back; arguments set with an empty one are still returned.
    program = openerProgram.isEmpty() ? QStringLiteral("xdg-open") : openerProgram;
    arguments = openerArguments;
}

bool desktopOpen(const QString &target)
{
    return OpenDocument(target) == 0;
}

} // namespace lumivox
