#include "LumivoxExportWizard.h"

#include "core/FileTools.h"
#include "core/StringListImp.h"
#include "platform/Registry.h"
#include "wizard/project/LumivoxTools.h"
#include "wizard/project/WizardStrings.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QByteArray enc(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return QFile::encodeName(path);
}

// Whether the folder at path is the player's installation or holds it:
// replacing it would destroy the installation the export copies from.
bool holdsFolder(const QString &path, const QString &inner)
{
    const QString outer = QFileInfo(path).canonicalFilePath();
    const QString in = QFileInfo(inner).canonicalFilePath();
    if (outer.isEmpty() || in.isEmpty()) return false;
    return in == outer || in.startsWith(IncludeTrailingPathDelimiterEx(outer));
}

// Removes an existing "Player" folder with everything in it. A symbolic link
// in its place is removed as a link: nothing outside the destination is ever
// emptied. False when something stays.
bool removePlayerFolder(const QString &playerDir, const QString &playerFolder, const TFolderEmptier &emptyFolder)
{
    const QByteArray name = enc(playerDir);
    struct stat st;
    if (lstat(name.constData(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) return unlink(name.constData()) == 0;
    if (!S_ISDIR(st.st_mode)) return true; // not a folder: creating it will fail
    // The player installed inside the destination is left as it is; its
    // files are copied onto themselves, which changes nothing.
    if (IsNotBlank(playerFolder) && holdsFolder(playerDir, playerFolder)) return true;
    const bool emptied =
        emptyFolder ? emptyFolder(playerDir) : DeleteTree(playerDir, QStringLiteral("*.*"), true, true, true);
    return emptied && rmdir(name.constData()) == 0;
}

bool createFolder(const QString &folder)
{
    const QByteArray name = enc(folder);
    if (mkdir(name.constData(), 0777) == 0) return true;
    struct stat st;
    return errno == EEXIST && stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

QString FindPlayerFolder()
{
    static const char *const prefixes[] = {
        "\\SOFTWARE\\Velmorin\\Norvika Quorra",
        "\\SOFTWARE\\Velmorin\\Norvika Vessa",
        "\\SOFTWARE\\Velmorin\\Norvika",
    };
    QString folder;
    TRegistry registry(HKEY_LOCAL_MACHINE);
    for (int version : {7, 6, 5}) {
        if (!folder.isEmpty()) break;
        for (const char *prefix : prefixes) {
            const QString key = QString::fromLatin1(prefix) + QLatin1Char('\\') + QString::number(version)
                                + QStringLiteral(".x");
            if (!registry.OpenKeyReadOnly(key)) continue;
            // An opened key ends the search of its version, even without
            // a folder in it.
            folder = IncludeTrailingPathDelimiterEx(registry.ReadString(QStringLiteral("InstallDir")));
            registry.CloseKey();
            break;
        }
    }
    return folder;
}

void CopyPlayerFiles(const QString &playerDir, IErrorCounter *errorCounter, const TFolderEmptier &emptyFolder)
{
    const QString folder = FindPlayerFolder();
    if (!IsNotBlank(folder)) errorCounter->AddError(text(WizardStrings::ExportNoPlayer), 201, etCriticalError);

    if (!removePlayerFolder(playerDir, folder, emptyFolder))
        errorCounter->AddError(text(WizardStrings::ExportCannotDeleteFolder).arg(playerDir), 204, etCriticalError);
    if (errorCounter->HasCriticalErrors()) return;

    if (!createFolder(playerDir)) {
        errorCounter->AddError(text(WizardStrings::ExportCannotCreateFolder).arg(playerDir), 202, etCriticalError);
        return;
    }

    // The player's files, each found with its exact name first (the player
    // was made for a file system that ignores case).
    const auto file = [&](const char *name) { return FindFileNoCase(folder, QString::fromLatin1(name)); };
    const auto optional = [&](const char *name) {
        const QString path = file(name);
        return FileExistsNoDir(path) ? path : QString();
    };
    const Ref<TIFilenameContainer> list = make<TIFilenameContainer>();
    TStringList &names = list->FileNames;
    names.Add(file("norvika.jpg"));
    const QString fmod = optional("fmod.dll");
    names.Add(fmod.isEmpty() ? file("fmodex.dll") : fmod);
    names.Add(file("lwf215p.dll"));
    names.Add(file("lwf_jp2.dll"));
    names.Add(optional("CalibrationTable2.txt"));
    names.Add(optional("CalibrationTable4.txt"));
    names.Add(optional("CalibrationTable8.txt"));
    names.Add(optional("player.cfg"));
    names.Add(file("Player.exe"));
    // The player built for this platform, when the installation has one.
    names.Add(optional("Player"));
    CopyContainerFiles(list.get(), playerDir, true, false, errorCounter, true);
}

} // namespace lumivox
