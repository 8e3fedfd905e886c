#pragma once

#include <QString>
#include <cstdint>

namespace lumivox {

// A program module's stamp: its file age (DOS date and time of its last
// change) plus the low 32 bits of its size, with wrap-around; 0 when
// either cannot be read.
std::uint32_t ModuleStamp(const QString &moduleFile);

// Deletes the compiled language files of languageFilesFolder whose program
// module in moduleFolder (the file's name with ".plg", ".exe", ".bpl" or
// ".dll", or without extension, in this order) changed since its stamp was
// stored under registryKey in the user's hive. A file that cannot be
// deleted keeps the old stamp and is tried again next time.
void SyncLanguageFiles(const QString &languageFilesFolder, const QString &moduleFolder, const QString &registryKey);

} // namespace lumivox
