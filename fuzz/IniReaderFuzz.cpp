// Feeds any bytes to the initialization-file engine as "AutoRun.inf": the
// menu settings must read without crash or hang, the file must write back
// in a form that reads the same, and writing one key must change no other.
#include "core/object/ChangeNotifier.h"
#include "core/object/Units.h"
#include "platform/IniFile.h"
#include "project/MenuConfig.h"

#include <QLoggingCategory>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

const char *const Keys[] = {
    "Title",       "ShowBorder",   "ShowCloseButton", "CanResize",    "FullScreen",  "Width",
    "Height",      "Style",        "ShowToolBar",     "LargeToolBar", "ExitMessage", "ShowForward",
    "ShowBackward", "ShowHomePage", "ShowAbout",      "StartPage",    "InfoPage",    "ShowPrint",
    "ShowExit",    "ShowOptions",  "ShowBrowserContextMenu", "ShowBrowserStatusBar", "StartNorvikas",
    "BaseDir",     "StartableTypes",
};

QStringList readAll(const TIniFile &ini)
{
    QStringList values;
    values << ini.ReadString("AutoRun", "icon", "<none>");
    for (const char *key : Keys) values << ini.ReadString("Lumivox", key, "<none>");
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    GetInterfaceFactory()->RegisterCreator(IChangeNotifier::iid, make<TIChangeNotifierCreator>(), thisModuleHandle());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 65536) return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TIniFile ini;
    ini.LoadFromBytes(bytes);

    TMenuConfig *config = create<TMenuConfig>();
    check(config->LoadFromIni(ini));
    config->free();

    // Written back, the file reads the same and is then stable.
    const QByteArray written = ini.ToBytes();
    TIniFile back;
    back.LoadFromBytes(written);
    const QStringList before = readAll(ini);
    check(readAll(back) == before);
    check(back.ToBytes() == written);

    // A value taken from the input replaces one key and nothing else.
    const QString value = QString::fromUtf8(bytes.first(size / 2));
    const char *key = Keys[size % std::size(Keys)];
    back.WriteString("Lumivox", key, value);
    TIniFile after;
    after.LoadFromBytes(back.ToBytes());
    QStringList expected = before;
    expected[1 + qsizetype(size % std::size(Keys))] = after.ReadString("Lumivox", key, "<none>");
    check(readAll(after) == expected);
    const QString stored = after.ReadString("Lumivox", key, "<none>");
    check(!stored.contains(u'\n') && !stored.contains(u'\r'));
    check(stored.size() <= TIniFile::MaxValueLength);
    return 0;
}
