#pragma once

#include "core/ErrorCounterImp.h"

#include <QString>
#include <functional>

namespace lumivox {

// Empties a folder completely; false when anything stays. The export uses
// DeleteTree; tests put a refusing one in its place.
using TFolderEmptier = std::function<bool(const QString &folder)>;

// The installation folder of the slide-show player, with a trailing "/", as
// the player's installer registered it in the machine's hive; empty when no
// player is installed.
QString FindPlayerFolder();

// Replaces the folder playerDir by a fresh copy of the installed player's
// files. Problems go to the counter as critical errors.
void CopyPlayerFiles(const QString &playerDir, IErrorCounter *errorCounter, const TFolderEmptier &emptyFolder = {});

} // namespace lumivox
