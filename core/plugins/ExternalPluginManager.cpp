/*
 * Finds plug-in files in folders, loads them as modules and takes them out again, skipping files
 * that a list of path, age and size lines marks as known. LoadPluginsFromFolders copies that list
 * from the settings into the manager, purges it, passes the found files to AddPlugin and hands the
 * list back. The manager, the settings pointer and the folder paths are process-wide state, filled
 * by InitExternalPlugins and reset by FinalizeExternalPlugins. Unloading takes registrations out
 * of the program's factories, so these must still be set when the manager is freed.
 */
#include "core/plugins/ExternalPluginManager.h"
#include "core/plugins/PluginsLog.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/base/FileTools.h"
#include "core/object/AfterInitialization.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/plugins/ExternalPluginProperties.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/TempDirInt.h"
#include "core/settings/ProgramProperties.h"
#include "platform/SharedObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace lumivox {

namespace {

// Services that modules may register in the program's factory and that
// must not outlive them; nothing in the program registers them.
constexpr Guid ModuleOwnedServices[] = {
    "{891FCAD2-E524-4ACF-9CF9-70AC1FFE3FF2}"_guid,
    "{26485AC6-30C3-4A09-A408-8BC9834FBDE6}"_guid,
};

constexpr QChar Tab = QLatin1Char('\t');
// Longer lines are no path of this system's files: damaged.
constexpr qsizetype MaxKnownFileLine = 8192;

struct FileStamp {
    std::int64_t age = -1;
    std::int64_t size = -1;
    bool exists() const { return age != -1; }
};

// An empty name, a failed stat and a directory all give the stamp -1, -1, which counts as missing.
// stat follows symbolic links, so a link gets the stamp of its target.
FileStamp stampOf(const QString &fileName)
{
    struct stat st;
    if (fileName.isEmpty() || stat(QFile::encodeName(fileName).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    // Seconds and nanoseconds become one number: 1700000000 s and 5 ns give 1700000000000000005,
    // which still fits 64 bits.
    return {std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, std::int64_t(st.st_size)};
}

// One skip-list line; ok is false for a damaged line.
struct KnownFile {
    QString path;
    FileStamp stamp;
    bool ok = false;
};

KnownFile parseLine(const QString &line)
{
    KnownFile k;
    if (line.size() > MaxKnownFileLine) return k;
    const QStringList parts = line.split(Tab);
    // Exactly two TABs are required, so a path that itself contains one makes the line damaged.
    if (parts.size() != 3 || parts[0].isEmpty()) return k;
    bool ageOk = false, sizeOk = false;
    k.path = parts[0];
    k.stamp.age = parts[1].toLongLong(&ageOk);
    k.stamp.size = parts[2].toLongLong(&sizeOk);
    k.ok = ageOk && sizeOk;
    return k;
}

bool samePath(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

struct Folders {
    QString program, appData, presets, userPresets, styles, userStyles;
};
// Kept for the whole process: units finalised by a static unit list (or
// at exit) still ask for the folders after function statics are gone.
Folders &folders()
{
    static Folders &f = *new Folders;
    return f;
}

struct Unit {
    TExternalPluginManager *manager = nullptr;
    TExternalPluginProperties *settings = nullptr;
};
Unit &unit()
{
    static Unit u;
    return u;
}

std::atomic<int> &runningNumber()
{
    static std::atomic<int> n{1};
    return n;
}

void setPluginSettingsCategory()
{
    if (TProgramProperties *props = GetProgramProperties())
        props->SetCategory(TExternalPluginProperties::staticClass(), BasicSettingsCategory());
}

} // namespace

// ---- TExternalPluginManager ------------------------------------------------

TExternalPluginManager::TExternalPluginManager(TPlugins *plugins)
    : modules_(create<TPluginPackageList>(this)), plugins_(plugins)
{
}

TExternalPluginManager::~TExternalPluginManager()
{
    // Must run before the list is freed, because it walks the entries. The class registry in
    // plugins_ is only borrowed and is left alone.
    UnloadAll();
    freeAndNil(modules_);
}

QString TExternalPluginManager::KnownFileLine(const QString &fileName)
{
    const FileStamp s = stampOf(fileName);
    if (!s.exists()) return {};
    // Writes the fields in the order parseLine reads them, for example /p/a.plg,
    // 1700000000000000000 and 4096.
    return fileName + Tab + QString::number(s.age) + Tab + QString::number(s.size);
}

bool TExternalPluginManager::AddPlugin(const QString &fileName, bool loadNow)
{
    // A missing file without a line counts as new, so its existence has to be checked as well.
    if (fileName.isEmpty() || !IsNewOrChanged(fileName) || !stampOf(fileName).exists()) return false;
    auto *item = create<TPluginPackageListItem>(fileName);
    item->UnloadOnFree = true;
    // Added before the load, so the entry is already in the list when Load fails, and
    // AnyLoadFailed can find it.
    modules_->Add(item);
    return loadNow ? item->Load(false) : true;
}

void TExternalPluginManager::PurgeKnownFiles()
{
    // Walks from the end, so that removing a line does not shift those still to be visited.
    for (qsizetype i = KnownFiles.size(); i-- > 0;) {
        const KnownFile k = parseLine(KnownFiles[i]);
        if (!k.ok) {
            KnownFiles.removeAt(i);
            continue;
        }
        const FileStamp now = stampOf(k.path);
        // Without the existence check, a line holding -1 for both numbers would match a missing
        // file.
        if (!now.exists() || now.age != k.stamp.age || now.size != k.stamp.size) KnownFiles.removeAt(i);
    }
}

bool TExternalPluginManager::AnyLoadFailed() const
{
    for (int i = 0; i < modules_->Count(); ++i)
        if (modules_->Items(i)->LoadFailed) return true;
    return false;
}

int TExternalPluginManager::IndexOfKnownFile(const QString &fileName) const
{
    for (qsizetype i = 0; i < KnownFiles.size(); ++i) {
        const QString &line = KnownFiles[i];
        if (line.size() > MaxKnownFileLine) continue;
        const qsizetype tab = line.indexOf(Tab);
        // tab is -1 without a TAB and 0 for an empty path; both are passed over. The numbers are
        // not checked here, so the first line with a matching path wins.
        if (tab > 0 && samePath(line.left(tab), fileName)) return int(i);
    }
    return -1;
}

bool TExternalPluginManager::IsNewOrChanged(const QString &fileName) const
{
    const int index = IndexOfKnownFile(fileName);
    if (index < 0) return true;
    // With CheckStamps off, being listed is enough to skip a file, whatever its age or size.
    if (!CheckStamps) return false;
    const KnownFile k = parseLine(KnownFiles[index]);
    if (!k.ok) return true;
    const FileStamp now = stampOf(fileName);
    // Either difference is enough: a line with age 100 and size 10 no longer covers a file with
    // age 100 and size 12.
    return now.age != k.stamp.age || now.size != k.stamp.size;
}

void TExternalPluginManager::UnloadAll()
{
    // Both references are held through the whole walk. Either factory may be null, and then only
    // its own steps are left out.
    const Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    const Ref<IPluginInterfaceFactory> pluginFactory = GetPluginInterfaceFactory();
    if (factory) {
        for (const Guid &iid : ModuleOwnedServices) {
            // Unregister removes the first registration; a registration
            // that hands out nothing ends the walk (nothing to release).
            while (factory->TryGet(iid)) factory->Unregister(iid);
        }
    }
    for (int i = 0; i < modules_->Count(); ++i) {
        TPluginPackageListItem *item = modules_->Items(i);
        item->Deinit();
        // Registrations go while the module is still loaded, because releasing what it registered
        // may run its code. An entry with a zero handle skips this but still gets Deinit and
        // Unload.
        if (item->Module != 0) {
            if (factory) factory->UnregisterModule(item->Module);
            if (pluginFactory) pluginFactory->UnregisterModule(item->Module);
        }
        item->Unload();
    }
    // The emptied list makes a repeated call harmless, such as the destructor's after an explicit
    // UnloadAll.
    modules_->Clear();
}

// ---- Folders and loading ----------------------------------------------------

TExternalPluginManager *ExternalPluginManager()
{
    return unit().manager;
}

TExternalPluginProperties *ExternalPluginProperties()
{
    return unit().settings;
}

QString ResolveShellLink(const QString &shortcutFile)
{
    QString target, error;
    if (!platform::ResolveSymbolicLink(shortcutFile, target, error))
        throw Exception(CoreStrings::ShellLinkNotResolved.arg(shortcutFile, error));
    return target;
}

bool LoadPluginsFromFolders(const QStringList &folderList)
{
    TExternalPluginManager *manager = ExternalPluginManager();
    if (!manager) return false;
    TExternalPluginProperties *settings = ExternalPluginProperties();
    // Without settings the manager goes on with the list it already has.
    if (settings) manager->KnownFiles = settings->KnownFiles;
    manager->PurgeKnownFiles();

    QStringList files;
    for (const QString &folder : folderList) {
        if (folder.isEmpty()) continue;
        files += ListFilesToStringList(folder, QStringLiteral("*.Plg"), true);
        files += ListFilesToStringList(folder, QStringLiteral("*.lnk"), true);
    }
    // Taken by value because a link is replaced by its target; the skip list is then searched for
    // the target's path, not the link's.
    for (QString file : files) {
        try {
            if (QFileInfo(file).suffix().toUpper() == QLatin1String("LNK")) file = ResolveShellLink(file);
            manager->AddPlugin(file, true);
        } catch (const std::exception &e) {
            // One bad file does not stop the others. A link that cannot be resolved throws before
            // an entry exists, so it is logged without affecting the result.
            qCWarning(lcPlugins) << file << QString::fromUtf8(e.what());
        }
    }
    // Covers all entries of the manager, so a failed one from an earlier call also counts.
    const bool result = !manager->AnyLoadFailed();
    // Done even after a failed load; it purges once more before storing.
    if (settings) settings->TakeKnownFiles(*manager);
    return result;
}

bool LoadPluginsFromFolderArray(std::initializer_list<QString> folderArray)
{
    return LoadPluginsFromFolders(QStringList(folderArray));
}

QString ProgramFolder() { return folders().program; }
QString AppDataFolder() { return folders().appData; }
QString PresetsFolder() { return folders().presets; }
QString UserPresetsFolder() { return folders().userPresets; }
QString StylesFolder() { return folders().styles; }
QString UserStylesFolder() { return folders().userStyles; }

void SetPluginFolders(const QString &programFolder)
{
    Folders &f = folders();
    // Must be set before GetAppDataFolder, whose fallback path is built on ProgramFolder. From
    // /opt/app the program folder becomes /opt/app/ and the styles folder
    // /opt/app/Presets/Styles/.
    f.program = IncludeTrailingPathDelimiterEx(programFolder);
    f.appData = GetAppDataFolder(false);
    const QString presets = QStringLiteral("Presets/");
    const QString styles = QStringLiteral("Styles/");
    f.presets = f.program + presets;
    f.userPresets = f.appData + presets;
    f.styles = f.program + presets + styles;
    f.userStyles = f.appData + presets + styles;
}

QString GetAppDataFolder(bool force)
{
    QString path = GetAppDataPath();
    // The fallback folder gets no data folder name; that is added only to the system's path, and
    // only when application info is available.
    if (path.isEmpty()) {
        path = ProgramFolder() + CoreStrings::AppDataFallbackFolder + QLatin1Char('/');
    } else if (const Ref<IApplicationInfo> info = TryGetApplicationInfo()) {
        path += info->GetDataFolderName();
    }
    if (force) QDir().mkpath(path);
    return path;
}

QString FindDataFile(const QString &name, const QString &relatedFile)
{
    if (name.isEmpty()) return {};
    if (name.startsWith(QLatin1Char('?'))) return name;
    QStringList searchFolders;
    const QFileInfo related(relatedFile);
    // A related name without a slash is ignored, as it would otherwise resolve against the current
    // directory.
    if (!relatedFile.isEmpty() && relatedFile.contains(QLatin1Char('/')) && related.absoluteDir().exists())
        searchFolders << related.absolutePath();
    if (!ProgramFolder().isEmpty()) searchFolders << ProgramFolder();
    // Also guards first() below, which needs a list that is not empty.
    if (searchFolders.isEmpty()) return {};
    QString found;
    try {
        FindFileInPaths(name, searchFolders.first(), searchFolders, found);
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << name << QString::fromUtf8(e.what());
        // The search may have filled this before it threw; a failure has to answer empty.
        found.clear();
    }
    return found;
}

int NewRunningNumber()
{
    // One atomic step, so concurrent callers get different numbers; the first call answers 2.
    return ++runningNumber();
}

// ---- The unit -----------------------------------------------------------------

void InitExternalPlugins()
{
    Unit &u = unit();
    // A repeated call keeps the existing manager and its modules.
    if (u.manager) return;
    SetPluginFolders(QFileInfo(GetProgramFileName()).absolutePath());
    CreatePlugins();
    u.manager = create<TExternalPluginManager>(lumivox::Plugins());
    // Without program properties, or if the object has another type, settings stays null and
    // loading works without it.
    if (TProgramProperties *props = GetProgramProperties()) {
        u.settings = dynamic_cast<TExternalPluginProperties *>(props->AddClass(
            &TExternalPluginProperties::staticClass(), TExternalPluginProperties::staticClass(), true,
            BasicSettingsCategory()));
    }
    GetAfterInitialization()->Add(&setPluginSettingsCategory);
}

void FinalizeExternalPlugins()
{
    Unit &u = unit();
    u.settings = nullptr;
    // Unloads the modules through the destructor. The folders are reset only afterwards, so code
    // that runs during unloading can still ask for them.
    freeAndNil(u.manager);
    if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory()) factory->Unregister(ITempDir::iid);
    folders() = Folders{};
}

} // namespace lumivox
