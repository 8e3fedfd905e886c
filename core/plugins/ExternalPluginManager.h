#pragma once

#include "core/object/Plugin.h"
#include "core/plugins/PluginPackageList.h"

#include <QStringList>
#include <initializer_list>

namespace lumivox {

// Loads, remembers and unloads the plug-in modules of the program, and
// keeps the skip list of plug-in files that are not loaded again while
// they are unchanged. One process-wide instance.
//
// Skip list: one line per file, "path TAB age TAB size", the age being the
// file's modification time in nanoseconds since 1970 and the size in bytes,
// both decimal. Paths compare after conversion to upper case. Damaged lines
// (no TAB, numbers that are no numbers, overlong lines) count as absent and
// go at the next purge.
class TExternalPluginManager : public TObject {
    LV_CLASS(TExternalPluginManager, TObject)
public:
    explicit TExternalPluginManager(TPlugins *plugins);
    // UnloadAll.
    ~TExternalPluginManager() override;

    // Nothing for an empty name, a missing file or a listed unchanged
    // file (false). Else appends an entry and, with loadNow, answers its
    // Load; without, true.
    bool AddPlugin(const QString &fileName, bool loadNow);
    // Drops the lines of files that are gone or whose age or size changed.
    void PurgeKnownFiles();
    bool AnyLoadFailed() const;
    int IndexOfKnownFile(const QString &fileName) const;
    // No line for the file, or (with CheckStamps) another age or size.
    bool IsNewOrChanged(const QString &fileName) const;
    // Removes the program's registrations of the two module-owned service
    // ids, then per module in load order: Deinit, its registrations out of
    // both factories, Unload; then empties the list.
    void UnloadAll();

    TPluginPackageList *Modules() const { return modules_; }
    TPlugins *Plugins() const { return plugins_; }

    QStringList KnownFiles;
    bool CheckStamps = true;
    std::int32_t LanguageId = 0;

    // The skip-list line of a file as it is now; empty when it is missing.
    static QString KnownFileLine(const QString &fileName);

private:
    TPluginPackageList *modules_;
    TPlugins *plugins_;
};

// The process-wide manager and plug-in settings; null outside the unit's life.
TExternalPluginManager *ExternalPluginManager();
class TExternalPluginProperties;
TExternalPluginProperties *ExternalPluginProperties();

// Loads the plug-ins of the folders (and their sub-folders): every "*.plg"
// file, then every "*.lnk" link, which stands for its target. The skip list
// comes from the plug-in settings, is purged, and goes back there at the
// end. A module that fails is recorded in its entry; the answer is whether
// every load succeeded.
bool LoadPluginsFromFolders(const QStringList &folders);
bool LoadPluginsFromFolderArray(std::initializer_list<QString> folders);

// The target of a shortcut (a symbolic link whose name ends in ".lnk");
// raises when it is no link or cannot be resolved.
QString ResolveShellLink(const QString &shortcutFile);

// The program's standard folders, with a trailing "/", set when the unit
// starts: the program's folder, the per-user data folder and the preset
// and style folders below both.
QString ProgramFolder();
QString AppDataFolder();
QString PresetsFolder();
QString UserPresetsFolder();
QString StylesFolder();
QString UserStylesFolder();
// Sets the six folders from a program folder (the unit passes the running
// program's; tests pass their own).
void SetPluginFolders(const QString &programFolder);

// The per-user data folder: the system's (XDG_DATA_HOME) followed by the
// product's data folder name, or ProgramFolder + "Anwendungsdaten/" when
// the system has none. With force it is created (failures ignored).
QString GetAppDataFolder(bool force);
// A data file named by a document: empty for an empty name, a name
// beginning with "?" as it is, else the file searched next to relatedFile
// and then in ProgramFolder; empty when it is nowhere.
QString FindDataFile(const QString &name, const QString &relatedFile);
// A process-wide counter that starts at 1; each call answers the next value.
int NewRunningNumber();

// The unit: creates the manager with the program's plug-in class registry
// and adds the plug-in settings to the program settings; at its end the
// manager unloads every module.
void InitExternalPlugins();
void FinalizeExternalPlugins();

} // namespace lumivox
