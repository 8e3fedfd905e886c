/*
 * Provides a private sound system with a library file of its own and removes it afterwards. The
 * copy function finds a source, chooses a folder and copies under a fresh GUID name;
 * AcquireSoundSystem loads the result, and ReleaseSoundSystem has it deleted once the system is
 * gone.
 */
#include "slideshow/sound/FmodLibraryCopy.h"

#include "core/base/FileTools.h"
#include "core/base/SystemTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/TempDirInt.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/SoundSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumivox {

namespace {

bool IsFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder of that name does not count.
    return !path.isEmpty() && info.exists() && info.isFile();
}

QString LibrarySource(const QString &path)
{
    // A path that does not exist is no error: the search moves on to the program's own library. A
    // relative path is tested against the current directory.
    if (IsFile(path)) return path;
    const QString name = QLatin1String(DefaultSoundLibraryName);
    const QString inProgram = SoundProgramFolder() + name;
    if (IsFile(inProgram)) return inProgram;
    const QString inData = SoundProgramFolder() + QStringLiteral("Data/") + name;
    if (IsFile(inData)) return inData;
    return {};
}

QString SameFolder(const QString &folder)
{
    // Brings paths to one spelling, so that "/tmp/" and "/tmp" compare equal. Symbolic links are
    // not resolved.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

QString CopyFmodLibraryForInstance(const QString &path)
{
    const QString source = LibrarySource(path);
    if (source.isEmpty()) return {};
    QString folder;
    if (const Ref<ITempDir> temp = tryGetInterface<ITempDir>()) folder = temp->GetUniqueTempDir(QString(), true);
    // Also covers a service that names a folder which is not there.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = GetTempPathEx();
    Guid guid;
    if (CreateGUID(guid) != S_OK) return {};
    const QString target = IncludeTrailingPathDelimiterEx(folder) + guid.toString() + QStringLiteral(".so");
    if (QFileInfo::exists(target) || !QFile::copy(source, target)) {
        qCWarning(lcSlideShow) << "sound library not copied to" << target;
        return {};
    }
    return target;
}

void DeleteFmodLibraryCopy(const QString &path)
{
    // If the file cannot be removed, its folder is left alone too.
    if (path.isEmpty() || !QFile::remove(path)) return;
    const QString folder = SameFolder(QFileInfo(path).absolutePath());
    // A copy made straight in a shared temporary folder leaves it alone.
    QStringList shared{SameFolder(GetTempPathEx()), SameFolder(GetUserTempPath())};
    if (const Ref<ITempDir> temp = tryGetInterface<ITempDir>()) shared << SameFolder(temp->GetTempDir(QString(), false));
    if (shared.contains(folder)) return;
    // rmdir removes nothing but an empty folder.
    QDir().rmdir(folder);
}

} // namespace lumivox
