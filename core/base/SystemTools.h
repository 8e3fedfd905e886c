#pragma once

#include "core/object/Guid.h"
#include "core/object/Interface.h"
#include "platform/Registry.h"

#include <QFlags>
#include <QString>
#include <cstdint>
#include <thread>

namespace lumivox {

class TObject;

// A REG_DWORD value of rootKey\subKey (a leading backslash is skipped);
// defaultValue when the key or value is missing or of another type.
std::int32_t RegReadInteger(HKEY rootKey, const QString &subKey, const QString &valueName,
                            std::int32_t defaultValue);
// A REG_SZ or REG_EXPAND_SZ value (not expanded) up to its first NUL
// character; defaultValue otherwise.
QString RegReadString(HKEY rootKey, const QString &subKey, const QString &valueName,
                      const QString &defaultValue);

// The window manager needs no help here: nothing to switch off.
void DisableWindowsGhosting();
// Questions about an old Windows version: never old here.
bool IsWindowsNT4OrOlder();
bool IsWinXPOrLater();

// Mouse-message key flags.
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;

enum TShiftStateFlag : std::uint8_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// The shift state that mouse-message key flags describe (the flags carry
// no Alt state).
TShiftState KeysToShiftStateEx(std::uint32_t keys);

// Names the thread for debuggers and system tools (at most 15 bytes on
// this platform); only when called on that thread itself.
void SetThreadName(std::thread::id thread, const QString &name);
// SetThreadName with the class name of the thread's object.
void NameThreadByClassName(std::thread::id thread, const TObject &threadObject);

// A new random GUID; S_OK.
HResult CreateGUID(Guid &guid);

} // namespace lumivox
