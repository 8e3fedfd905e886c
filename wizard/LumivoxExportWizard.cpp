#include "wizard/LumivoxExportWizard.h"

#include "platform/FileNameBytes.h"
#include "core/base/FileNameCase.h"

#include "core/services/DirManagerInt.h"
#include "core/base/FileTools.h"
#include "core/base/StringListImp.h"
#include "platform/ProgramStart.h"
#include "platform/Registry.h"
#include "ui/shell/ImWorkingImp.h"
#include "project/AutoRunInf.h"
#include "project/LumivoxTools.h"
#include "programshell/SystemError.h"
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "programshell/WizardStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

namespace {

QString text(const TableText &s)
{
    return s.text();
}

// The bytes of a name for the system calls, as the core's file tools make
// them: a name that is not UTF-8 comes back as the bytes it was read from.
QByteArray enc(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return fileNameToBytes(path);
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

// The menu program as it is built next to the authoring program, and the
// name it gets on the disc.
const QString MenuName = QStringLiteral("Lumivox");
const QString StartName = QStringLiteral("Start");

// The absolute form of a path, with "." and ".." resolved; a folder keeps
// its trailing delimiter.
QString fullPath(const QString &path)
{
    if (path.isEmpty()) return path;
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (path.endsWith(QLatin1Char('/'))) full = IncludeTrailingPathDelimiterEx(full);
    return full;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return stat(enc(a).constData(), &sa) == 0 && stat(enc(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

// Gives the copied menu program its disc name, executable for everyone.
// When the destination is the program folder itself the copy is the built
// menu program, which must stay: then "Start" becomes a copy of it.
bool makeStartProgram(const QString &menu, const QString &start, const QString &builtMenu)
{
    if (sameFile(menu, builtMenu)) {
        if (!QFile::copy(menu, start)) return false;
    } else if (rename(enc(menu).constData(), enc(start).constData()) != 0) {
        return false;
    }
    // Never through a link swapped into its place since.
    return fchmodat(AT_FDCWD, enc(start).constData(), 0755, AT_SYMLINK_NOFOLLOW) == 0;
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
    const auto file = [&](const char *name) { return ResolveFileNameCase(folder, QString::fromLatin1(name)); };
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
    CopyContainerFiles(list.get(), playerDir, true, false, errorCounter, true, TCopyDurability::Deferred);
}

void TLumivoxExportWizard::CheckProject(TMenuProject *project, IErrorCounter *errorCounter)
{
    const TMenuConfig *menu = project->MenuConfig();
    const TMainConfig *main = project->MainConfig();
    // Only a start page without any character is missing; blanks pass.
    if (menu->StartPage.isEmpty())
        errorCounter->AddError(text(WizardStrings::ExportNoStartPage), 0, etCriticalError);
    if (!IsNotBlank(menu->Icon)) errorCounter->AddError(text(WizardStrings::ExportNoIcon), 0, etWarning);
    if (!IsNotBlank(main->DestinationFolder))
        errorCounter->AddError(text(WizardStrings::ExportNoDestination), 201, etCriticalError);
    if (main->CopyPlayer && !IsNotBlank(FindPlayerFolder()))
        errorCounter->AddError(text(WizardStrings::ExportNoPlayer), 201, etCriticalError);
    if (IsNotBlank(menu->Icon) && !FileExistsNoDir(menu->Icon))
        errorCounter->AddError(text(WizardStrings::ExportIconNotFound).arg(menu->Icon), 101, etCriticalError);
}

void TLumivoxExportWizard::Execute(TMenuProject *project, IErrorCounter *errorCounter)
{
    const QString homeDir = GetDirManager()->Dir(QStringLiteral("HOMEDIR"));
    // A destination typed by hand or stored by an older version may lack
    // its trailing delimiter; every name below is joined to it.
    const QString destination = IncludeTrailingPathDelimiterEx(project->MainConfig()->DestinationFolder);

    // The steps run on a worker thread so that the busy window keeps
    // moving; they record into a counter of their own, whose entries are
    // handed to the caller's counter on the GUI thread afterwards, in the
    // order they were recorded, so that its listeners run where they live.
    const Ref<TErrorCounterImp> steps = make<TErrorCounterImp>();
    std::vector<std::pair<TErrorType, int>> order;
    steps->OnError = [&order](TErrorCounter *, int index, TErrorType kind) { order.emplace_back(kind, index); };
    const auto handOver = [&] {
        errorCounter->Clear();
        for (const auto &[kind, index] : order) {
            QString message;
            std::int32_t nr = -1;
            TObject *data = nullptr;
            if (steps->GetError(index, kind, message, nr, data)) errorCounter->AddError(message, nr, kind);
        }
    };
    try {
        RunWorking(text(WizardStrings::ExportWorking), [&] {
            RunSteps(project, destination, homeDir, steps.get());
            // Whatever was written, also before an early finish, reaches
            // the disk before the export is reported.
            if (DirectoryExistsEx(destination) && !SyncDestination(destination))
                steps->AddError(text(WizardStrings::ExportCannotSync).arg(destination), 108, etCriticalError);
        });
    } catch (...) {
        // A failed export is never announced as finished, nor started.
        handOver();
        throw;
    }
    handOver();

    // The busy window is gone; report completion and start the menu.
    if (errorCounter->HasCriticalErrors()) return;
    errorCounter->AddError(text(WizardStrings::ExportDone).arg(destination), -1, etHint);
    if (project->MainConfig()->StartAfterExport) {
        const QString start = destination + StartName;
        if (const int error = StartProgram(start, {}, destination)) ShowSystemError(start, error);
    }
}

void TLumivoxExportWizard::RunSteps(TMenuProject *project, const QString &destination, const QString &homeDir,
                                    IErrorCounter *errorCounter)
{
    CheckProject(project, errorCounter);
    if (errorCounter->HasCriticalErrors()) return;

    if (!DirectoryExistsEx(destination) && !QDir().mkpath(destination)) {
        errorCounter->AddError(text(WizardStrings::ExportCannotCreateFolder).arg(destination), 202, etCriticalError);
        return;
    }

    const QString target = fullPath(destination);
    const QString iniName = target + QStringLiteral("autorun.inf");
    if (!WriteAutoRunInf(project->MenuConfig(), iniName, StartName))
        errorCounter->AddError(text(WizardStrings::ExportCannotCreateFile).arg(iniName), 102, etCriticalError);
    if (errorCounter->HasCriticalErrors()) return;
    // Linux desktops ignore "autorun.inf" and run this script instead.
    const QString scriptName = target + QString::fromLatin1(AutoRunScriptName);
    if (!WriteAutoRunScript(scriptName, StartName))
        errorCounter->AddError(text(WizardStrings::ExportCannotCreateFile).arg(scriptName), 102, etCriticalError);
    if (errorCounter->HasCriticalErrors()) return;

    // The icon (a blank one has no file and gives no entry) and the menu
    // program. An icon that already lies in the folder is left alone.
    const QString icon = project->MenuConfig()->Icon;
    const QString builtMenu = homeDir + MenuName;
    const Ref<TIFilenameContainer> files = make<TIFilenameContainer>();
    files->FileNames.Add(IsNotBlank(icon) ? fullPath(icon) : QString());
    files->FileNames.Add(builtMenu);
    CopyContainerFiles(files.get(), target, true, false, errorCounter, true, TCopyDurability::Deferred);
    if (errorCounter->HasCriticalErrors()) return;

    const QString menu = target + MenuName;
    const QString start = target + StartName;
    struct stat st;
    if (lstat(enc(start).constData(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        try {
            EraseFile(start);
        } catch (const EInOutError &) {
            errorCounter->AddError(text(WizardStrings::ExportCannotDeleteFile).arg(start), 112, etCriticalError);
            return;
        }
    }
    if (!makeStartProgram(menu, start, builtMenu)) {
        errorCounter->AddError(text(WizardStrings::ExportCannotRenameFile).arg(menu), 113, etCriticalError);
        return;
    }

    if (project->MainConfig()->CopyPlayer)
        CopyPlayerFiles(destination + QStringLiteral("Player/"), errorCounter,
                        [this](const QString &folder) { return EmptyFolder(folder); });

    WaitBeforeFinish();
}

void TLumivoxExportWizard::WaitBeforeFinish()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}

bool TLumivoxExportWizard::SyncDestination(const QString &folder)
{
    return SyncFileSystemOf(folder);
}

bool TLumivoxExportWizard::EmptyFolder(const QString &folder)
{
    return DeleteTree(folder, QStringLiteral("*.*"), true, true, true);
}

} // namespace lumivox
