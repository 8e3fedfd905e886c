/*
 * Small system helpers: registry reads, mouse-key flag conversion, thread naming and GUID
 * creation. Both registry readers open their key through one read-only helper and answer any
 * failure with the caller's default, so a caller cannot tell a missing value from one that equals
 * the default.
 */
#include "core/base/SystemTools.h"

#include "core/object/Object.h"

#include <QUuid>
#include <pthread.h>

namespace lumivox {

namespace {

bool openForReading(TRegistry &reg, const QString &subKey)
{
    QString key = subKey;
    // One leading backslash is dropped here and one is put back below, so "Software\X" and
    // "\Software\X" open the same key.
    if (key.startsWith(QLatin1Char('\\'))) key.remove(0, 1);
    return reg.OpenKeyReadOnly(QLatin1Char('\\') + key);
}

} // namespace

std::int32_t RegReadInteger(HKEY rootKey, const QString &subKey, const QString &valueName,
                            std::int32_t defaultValue)
{
    TRegistry reg(rootKey);
    if (!openForReading(reg, subKey)) return defaultValue;
    return reg.ReadInteger(valueName, defaultValue);
}

QString RegReadString(HKEY rootKey, const QString &subKey, const QString &valueName, const QString &defaultValue)
{
    TRegistry reg(rootKey);
    if (!openForReading(reg, subKey)) return defaultValue;
    const RegValueType type = reg.GetDataType(valueName);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return defaultValue;
    const QString value = reg.ReadString(valueName, defaultValue);
    const qsizetype nul = value.indexOf(QChar(0));
    // "ab", NUL, "cd" gives "ab"; a value that begins with NUL gives an empty text, not the
    // default.
    return nul < 0 ? value : value.left(nul);
}

void DisableWindowsGhosting() {}

bool IsWindowsNT4OrOlder()
{
    return false;
}

bool IsWinXPOrLater()
{
    return true;
}

TShiftState KeysToShiftStateEx(std::uint32_t keys)
{
    TShiftState state;
    if (keys & MK_SHIFT) state |= ssShift;
    if (keys & MK_CONTROL) state |= ssCtrl;
    if (keys & MK_LBUTTON) state |= ssLeft;
    if (keys & MK_RBUTTON) state |= ssRight;
    if (keys & MK_MBUTTON) state |= ssMiddle;
    return state;
}

void SetThreadName(std::thread::id thread, const QString &name)
{
    // pthread_self() below can name only the calling thread, so a request for another one is
    // ignored.
    if (thread != std::this_thread::get_id()) return;
    // The kernel keeps 15 bytes; cut at a character boundary.
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > 15) {
        // bytes[cut] is the first byte to go. With a two-byte character at bytes 14 and 15, byte
        // 15 is a continuation byte, so cut moves to 14 and the whole character is dropped.
        qsizetype cut = 15;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
        bytes.truncate(cut);
    }
    pthread_setname_np(pthread_self(), bytes.constData());
}

void NameThreadByClassName(std::thread::id thread, const TObject &threadObject)
{
    SetThreadName(thread, threadObject.className());
}

HResult CreateGUID(Guid &guid)
{
    const QUuid u = QUuid::createUuid();
    guid.data1 = u.data1;
    guid.data2 = u.data2;
    guid.data3 = u.data3;
    for (int i = 0; i < 8; ++i) guid.data4[std::size_t(i)] = u.data4[i];
    return S_OK;
}

} // namespace lumivox
