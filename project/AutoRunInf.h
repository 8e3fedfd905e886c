#pragma once

#include <QString>

namespace lumivox {

class TMenuConfig;

// Section and key names of "AutoRun.inf" shared by writer and reader.
namespace AutoRunInf {
inline constexpr const char *AutoRunSection = "AutoRun";
inline constexpr const char *OpenKey = "open";
inline constexpr const char *IconKey = "icon";
inline constexpr const char *ProductSection = "Lumivox";
} // namespace AutoRunInf

// Writes the menu's settings into the initialization file: "open" and
// "icon" (the icon's file name without folder) in section "AutoRun", 23
// keys in section "Lumivox". Everything else the file holds is kept. The
// file is written whole through a temporary file, so on failure (false)
// the previous content is unchanged. Raises nothing.
bool WriteAutoRunInf(TMenuConfig *config, const QString &iniFileName, const QString &openCommand);

// Writes the script that Linux desktops run from a disc's root (they follow
// the desktop autostart rules and ignore "autorun.inf"): it starts the
// program openCommand from the script's own folder, the Linux meaning of
// "open=". Written whole through a temporary file, executable; false when
// that fails (the previous file is then unchanged). Raises nothing.
bool WriteAutoRunScript(const QString &scriptFileName, const QString &openCommand);

// The name of that script at the disc's root.
inline constexpr const char *AutoRunScriptName = "autorun.sh";

} // namespace lumivox
