// Stores any bytes in the settings hive as the value of one of the
// programs' settings objects and loads the settings list from the hive, as
// the programs do at start: the temporary folder, the language, the plug-in
// skip list, the update check's record and the don't-show-again answers.
// Whatever the value holds, the load must end without a crash, a hang or a
// leak, and leave an object that saves and loads again: what it saves loads
// into a fresh object that saves the same bytes. The temporary root stays
// absolute, the plug-in manager takes the skip list, and the answers keep
// one status per key whatever the letter case.
//
// The input: byte 0 picks the settings object (in the order above), the
// rest is its stored value.
//
//   ProgramSettingsFuzz corpus/ fuzz/corpus/program_settings
#include "core/language/LanguageProperties.h"
#include "core/object/Units.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/plugins/ExternalPluginProperties.h"
#include "core/settings/PropertiesList.h"
#include "core/settings/TempProperties.h"
#include "core/stream/Stream.h"
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/web/AutoUpdateProperties.h"

#include "fuzz/FuzzHive.h"

#include <QByteArray>
#include <QHash>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (ok) return;
    std::fprintf(stderr, "ProgramSettingsFuzz: check in line %d failed\n", line);
    std::abort();
}

const QString Key = QStringLiteral("\\Software\\Velmorin\\Fuzz\\ProgProperties");

// A loaded value names any folder as the temporary root, and the first
// holder of a root's lock empties the root's managed folder: here that
// folder has a name no real folder has. The lock goes back to the scratch
// root before the object does (the base's destructor uses the real name).
class TScratchTempProperties : public TTempProperties {
public:
    ~TScratchTempProperties() override { SetUseWindowsTemp(true); }
    void ManagedFolderName(QString &name) override { name = QStringLiteral("vq_Managed-fuzz-never-a-folder"); }
};

TProperties *newSettings(int which)
{
    switch (which) {
    case 0: return create<TScratchTempProperties>();
    case 1: return create<TLanguageProperties>();
    case 2: return create<TExternalPluginProperties>();
    case 3: return create<TVelmorinAutoUpdateProperties>();
    default: return create<TDontShowAgainDialogProperties>();
    }
}
constexpr int SettingsCount = 5;

QByteArray saved(TProperties *props)
{
    TMemoryStream m;
    check(props->SaveToStream(&m, 0, 0));
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

bool load(TProperties *props, const QByteArray &data)
{
    TMemoryStream m;
    if (!data.isEmpty()) m.WriteBuffer(data.constData(), std::int32_t(data.size()));
    m.SetPosition(0);
    return props->LoadFromStream(&m, 0, 0);
}

fuzz::ScratchHive *g_hive = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    // The hive's folder first: the units may look for settings.
    static fuzz::ScratchHive hive(Key);
    g_hive = &hive;
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    // Finalised at exit before the statics made in their initialisation go.
    std::atexit([] { units.finalize(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 65536) return 0;
    const int which = data[0] % SettingsCount;

    // The list holds every object; the hive only the picked one's value.
    OwnedPtr<TPropertiesList> list(create<TPropertiesList>());
    TProperties *props = nullptr;
    for (int i = 0; i < SettingsCount; ++i) {
        TProperties *obj = newSettings(i);
        list->AddObject(&obj->classType(), obj, true, QString());
        if (i == which) props = obj;
    }
    g_hive->store(props->className(), data + 1, int(size - 1));
    check(list->LoadFromRegistry(Key, 0, HKEY_CURRENT_USER, 0));

    // Whatever was read stores again, and that loads to the same object.
    const QByteArray first = saved(props);
    OwnedPtr<TProperties> again(newSettings(which));
    check(load(again.get(), first));
    check(saved(again.get()) == first);

    if (auto *temp = dynamic_cast<TTempProperties *>(props)) {
        // Never a root relative to the current folder; the lock held is the root's.
        const QString root = temp->TempRoot();
        check(root.startsWith(QLatin1Char('/')) && root.endsWith(QLatin1Char('/')));
        check(temp->LockedRoot().isEmpty() || temp->LockedRoot() == root);
        check(temp->GetTempDir(QStringLiteral("sub"), false) == root + QStringLiteral("sub/"));
    } else if (auto *plugins = dynamic_cast<TExternalPluginProperties *>(props)) {
        // The plug-in manager takes the skip list at start and checks it
        // against the files (which it only looks at).
        OwnedPtr<TExternalPluginManager> manager(create<TExternalPluginManager>(nullptr));
        manager->KnownFiles = plugins->KnownFiles;
        manager->IsNewOrChanged(QStringLiteral("/usr/lib/lumivox/plugins/Effekte.plg"));
        manager->PurgeKnownFiles();
        check(manager->KnownFiles.size() <= plugins->KnownFiles.size());
    } else if (auto *answers = dynamic_cast<TDontShowAgainDialogProperties *>(props)) {
        QHash<QString, int> seen;
        for (int i = 0; i < answers->Count(); ++i) {
            const QString key = answers->Key(i);
            if (const auto it = seen.constFind(key.toCaseFolded()); it != seen.cend())
                check(answers->Key(*it).compare(key, Qt::CaseInsensitive) != 0);
            seen.insert(key.toCaseFolded(), i);
        }
    }
    return 0;
}
