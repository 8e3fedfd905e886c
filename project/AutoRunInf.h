#pragma once

#include "project/MenuConfig.h"

#include "platform/IniFile.h"

#include <QString>
#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace lumivox {

// Section and key names of "AutoRun.inf" shared by writer and reader.
namespace AutoRunInf {
inline constexpr const char *AutoRunSection = "AutoRun";
inline constexpr const char *OpenKey = "open";
inline constexpr const char *IconKey = "icon";
inline constexpr const char *ProductSection = "Lumivox";

// One key of the product section and the field it holds; the field's value
// in a new configuration is the key's default on both sides.
struct ProductKey {
    const char *name;
    std::variant<QString TMenuConfig::*, bool TMenuConfig::*, std::int32_t TMenuConfig::*> field;
    // ShowCloseButton and ExitMessage are read but never written: on an
    // exported disc they keep their defaults unless the file is edited.
    bool written = true;
};

// Every key of the product section, in the order the writer adds them to a
// new file (discs already written have this order; keep it).
inline constexpr std::array<ProductKey, 25> ProductKeys{{
    {"Title", &TMenuConfig::Title},
    {"ShowBorder", &TMenuConfig::ShowBorder},
    {"ShowCloseButton", &TMenuConfig::ShowCloseButton, false},
    {"FullScreen", &TMenuConfig::FullScreen},
    {"Width", &TMenuConfig::Width},
    {"Height", &TMenuConfig::Height},
    {"Style", &TMenuConfig::Style},
    {"CanResize", &TMenuConfig::CanResize},
    {"ShowToolBar", &TMenuConfig::ShowToolBar},
    {"LargeToolBar", &TMenuConfig::LargeToolBar},
    {"ExitMessage", &TMenuConfig::ExitMessage, false},
    {"ShowForward", &TMenuConfig::ShowForward},
    {"ShowBackward", &TMenuConfig::ShowBackward},
    {"ShowHomePage", &TMenuConfig::ShowHomePage},
    {"ShowAbout", &TMenuConfig::ShowAbout},
    {"ShowPrint", &TMenuConfig::ShowPrint},
    {"ShowExit", &TMenuConfig::ShowExit},
    {"ShowOptions", &TMenuConfig::ShowOptions},
    {"StartPage", &TMenuConfig::StartPage},
    {"InfoPage", &TMenuConfig::InfoPage},
    {"ShowBrowserContextMenu", &TMenuConfig::ShowBrowserContextMenu},
    {"ShowBrowserStatusBar", &TMenuConfig::ShowBrowserStatusBar},
    {"StartNorvikas", &TMenuConfig::StartNorvikas},
    {"BaseDir", &TMenuConfig::BaseDir},
    {"StartableTypes", &TMenuConfig::StartableTypes},
}};
} // namespace AutoRunInf

// Writes one key of the product section from its field: texts as they are,
// flags as 1 or 0, numbers in decimal.
inline void WriteProductKey(TIniFile &ini, const QString &section, const TMenuConfig &config,
                            const AutoRunInf::ProductKey &key)
{
    const QString name = QString::fromUtf8(key.name);
    std::visit(
        [&](auto field) {
            const auto &value = config.*field;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>) ini.WriteString(section, name, value);
            else if constexpr (std::is_same_v<T, bool>) ini.WriteBool(section, name, value);
            else ini.WriteInteger(section, name, value);
        },
        key.field);
}

// Reads one key of the product section into its field; a missing key or a
// value of the wrong form keeps the field's current value.
inline void ReadProductKey(const TIniFile &ini, const QString &section, TMenuConfig &config,
                           const AutoRunInf::ProductKey &key)
{
    const QString name = QString::fromUtf8(key.name);
    std::visit(
        [&](auto field) {
            auto &value = config.*field;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>) value = ini.ReadString(section, name, value);
            else if constexpr (std::is_same_v<T, bool>) value = ini.ReadBool(section, name, value);
            else value = ini.ReadInteger(section, name, value);
        },
        key.field);
}

// Writes the menu's settings into the initialization file: "open" and
// "icon" (the icon's file name without folder) in section "AutoRun", 23
// keys in section "Lumivox". Everything else the file holds is kept. The
// file is written whole through a temporary file, so on failure (false)
// the previous content is unchanged; a symbolic link in its place is
// replaced, never read or written through. Raises nothing.
bool WriteAutoRunInf(TMenuConfig *config, const QString &iniFileName, const QString &openCommand);

// Writes the script that Linux desktops run from a disc's root (they follow
// the desktop autostart rules and ignore "autorun.inf"): it starts the
// program openCommand from the script's own folder, the Linux meaning of
// "open=". Written whole through a temporary file, executable, replacing a
// symbolic link in its place; false when that fails (the previous file is
// then unchanged). Raises nothing.
bool WriteAutoRunScript(const QString &scriptFileName, const QString &openCommand);

// The name of that script at the disc's root.
inline constexpr const char *AutoRunScriptName = "autorun.sh";

} // namespace lumivox
