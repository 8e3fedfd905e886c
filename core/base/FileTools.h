#pragma once

#include "core/services/ErrorCounterInt.h"
#include "core/base/Exception.h"
#include "core/base/StringListInt.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace lumivox {

// A failed file-system operation that the caller asked to raise.
class LV_EXPORT EInOutError : public Exception {
public:
    EInOutError(int errorCode, const QString &fileName);
    int ErrorCode;
};

// Show commands of ShellOpen.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;

// Path with a trailing "/" added when it lacks one; empty stays empty.
QString IncludeTrailingPathDelimiterEx(const QString &path);
// The same rule, testing only the last character.
QString AddTrailingBackslash(const QString &path);
// FileName without the extension of its last element. A leading dot
// marks a hidden name, not an extension.
QString RemoveFileExt(const QString &fileName);
// Path without its root: the leading "/" characters removed.
QString StripDrive(const QString &path);

// Whether a name matches a file mask ("*", "?", "[a-z]", "[!…]"), without
// regard to case; a mask ending in ".*" also matches names without a dot,
// so "*.*" matches every name.
bool MatchesMask(const QString &name, const QString &mask);

// True when the first match of the name or "*"/"?" pattern is not a
// folder, or a second match exists and is not a folder.
bool FileExistsNoDir(const QString &nameOrPattern);
bool DirectoryExistsEx(const QString &path);
// True when the folder holds nothing but hidden entries and sub-folders,
// or does not exist.
bool DirectoryIsEmpty(const QString &folder);
// The size of the first file (not folder) matching; -1 when none does.
std::int64_t GetFileSize64(const QString &fileName);
// Deletes the file; raises EInOutError on failure.
bool EraseFile(const QString &fileName);
// Deletes the folder with all its contents; symbolic links inside are
// removed as links, never followed.
bool ShellDeleteFolder(const QString &folder);
// Opens the file with the desktop's handler; false for a blank name or
// when the handler refuses. The show command has no meaning here.
bool ShellOpen(const QString &fileName, int showCommand = SW_SHOWNORMAL);

// The system's folder for temporary files, with a trailing "/".
QString GetTempPathEx();
QString GetTempFolder();
// A folder for this user's temporary files below the system's temporary
// folder ($TMPDIR, else /tmp): "lumivox-<uid>/", owned by the user with
// mode 0700, so that no other user can plant links in it. When that name is
// taken by something else, a fresh private folder of this process instead.
// Empty when none can be made.
QString GetUserTempPath();
// The running program's file (from /proc/self/exe) and its folder with a
// trailing "/".
QString GetProgramFileName();
QString GetProgramFolder();
// The program's data folder, with a trailing "/": <prefix>/share/lumivox/
// for a program installed as <prefix>/bin/<program> (when that folder
// exists), else the program's own folder (the build tree).
QString GetProgramDataFolder();
QString ProgramDataFolderOf(const QString &programFolder);
// The per-user application-data folder ($XDG_DATA_HOME, default
// ~/.local/share) with a trailing "/".
QString GetAppDataPath();
// The user's documents folder (XDG_DOCUMENTS_DIR of the user's folder
// settings, by default ~/Documents), else the home folder; with a trailing
// "/". It need not exist yet.
QString GetDocumentsPath();

// Looks for fileName relative to baseFolder (the current folder when
// empty), then in each of searchFolders. Found is the full path. Never
// changes the process's current folder; raises EInOutError when
// baseFolder is not a folder.
bool FindFileInPaths(const QString &fileName, const QString &baseFolder, const QStringList &searchFolders,
                     QString &found);

// Deletes the files of folder that match one of masks (a CR LF list),
// with sub-folders when recursive, and removes emptied sub-folders when
// removeFolders. Folders whose name begins with a dot are skipped. A
// read-only file is deleted only with clearReadOnly. Symbolic links are
// deleted as links and never entered. Folder itself stays. False when
// anything could not be deleted.
bool DeleteTree(const QString &folder, const QString &masks, bool recursive, bool removeFolders,
                bool clearReadOnly);
// Every matching file as folder + name + CR LF, sub-folders (not those
// beginning with a dot, nor links) listed in place when recursive.
QString ListFilesAsText(const QString &folder, const QString &masks, bool recursive);
QStringList ListFilesToStringList(const QString &folder, const QString &masks, bool recursive);

// Whether two names denote the same file (device and inode), or two files
// with equal names (unless ignoreNames), modification seconds, sizes and
// contents.
bool IsSameFile(const QString &fileA, const QString &fileB, bool ignoreNames);

// When a copied file's data reaches the disk: before its name appears
// (each copy synced on its own), or at the caller's one SyncFileSystemOf
// after a whole batch (the name still appears only for a complete copy).
enum class TCopyDurability { EachFile, Deferred };

// Copies every file of the container into destFolder (through a
// temporary file, keeping modification time and mode) and reports each
// failure to errorCounter as error 108. A file copied onto itself is left
// alone; a second source with the same name does not overwrite the first.
void CopyContainerFiles(IFilenameContainer *container, const QString &destFolder, bool retryReadOnly,
                        bool replaceNames, IErrorCounter *errorCounter, bool critical,
                        TCopyDurability durability = TCopyDurability::EachFile);

// Writes everything cached for the file system that holds path (a file or
// a folder) to its disk; false when the path cannot be opened or the
// system reports a write error.
bool SyncFileSystemOf(const QString &path);

} // namespace lumivox
