#pragma once

#include <QString>
#include <QStringList>

namespace lumivox {

// Hands a file or folder to the desktop's handler ("xdg-open"), without a
// shell, through the program-start seam (OpenDocument). True when the
// handler was started and did not report a failure within a short wait; a
// handler that keeps running counts as accepted.
bool desktopOpen(const QString &target);

// Tests replace the handler program (its arguments come first, the
// target last); an empty program restores "xdg-open".
void setDesktopOpener(const QString &program, const QStringList &arguments = {});

// The handler program and its leading arguments as set now.
void desktopOpenerCommand(QString &program, QStringList &arguments);

} // namespace lumivox
