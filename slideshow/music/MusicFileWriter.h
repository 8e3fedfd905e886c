#pragma once

#include <QByteArrayView>
#include <QString>

namespace lumivox {

// Writes content as the file fileName the way every save of the system
// does: into a temporary file beside it, made durable and renamed over it
// only when everything was written. False (logged) when that fails; the
// previous file then stays as it was.
bool WriteMusicFile(const QString &fileName, QByteArrayView content);

// For tests: every later write stops with a write error once limit bytes
// have been written (-1: never), as a full disk would stop it.
void SetMusicFileWriteLimit(qint64 limit);

} // namespace lumivox
