#pragma once

#include "core/services/ErrorCounterImp.h"

#include <QString>
#include <functional>

namespace lumivox {

class TMenuProject;

// Empties a folder completely; false when anything stays. The export uses
// DeleteTree; tests put a refusing one in its place.
using TFolderEmptier = std::function<bool(const QString &folder)>;

// The installation folder of the slide-show player, with a trailing "/", as
// the player's installer registered it in the machine's hive; empty when no
// player is installed.
QString FindPlayerFolder();

// Replaces the folder playerDir by a fresh copy of the installed player's
// files. Problems go to the counter as critical errors. Each file gets its
// name only when completely copied; making the data durable is left to the
// caller (the export syncs once at its end).
void CopyPlayerFiles(const QString &playerDir, IErrorCounter *errorCounter, const TFolderEmptier &emptyFolder = {});

// Turns a menu project into a disc folder: checks the project, creates the
// destination folder, writes "autorun.inf", copies the icon and the menu
// program (as "Start"), optionally the player's files into "Player/", and
// optionally starts the finished menu. Every problem goes to the counter;
// a critical error ends the export before its next step. Made for one
// export, used on the GUI thread.
class TLumivoxExportWizard {
public:
    TLumivoxExportWizard() = default;
    virtual ~TLumivoxExportWizard() = default;
    TLumivoxExportWizard(const TLumivoxExportWizard &) = delete;
    TLumivoxExportWizard &operator=(const TLumivoxExportWizard &) = delete;

    // Records the problems that forbid or spoil an export; adds to what
    // the counter holds.
    void CheckProject(TMenuProject *project, IErrorCounter *errorCounter);
    // The whole export. The counter is cleared first; without a critical
    // error it ends with the hint naming the finished folder. Raises only
    // what a called routine raises (the counter then holds what was
    // recorded until then, without the final hint).
    void Execute(TMenuProject *project, IErrorCounter *errorCounter);

protected:
    // The pause of one second before the export finishes, while the busy
    // window stays up. Benchmarks and tests shorten it.
    virtual void WaitBeforeFinish();
    // Empties an existing "Player" folder (DeleteTree); tests refuse.
    virtual bool EmptyFolder(const QString &folder);
    // Makes everything the export wrote durable, once for the whole export
    // (each copy got its name only when complete): one sync of the file
    // system that holds the destination folder. False when the system
    // reports a write error. Benchmarks leave it out to compare like with
    // like.
    virtual bool SyncDestination(const QString &folder);

private:
    // Steps 3 to 13 of the export, run away from the GUI thread.
    void RunSteps(TMenuProject *project, const QString &destination, const QString &homeDir,
                  IErrorCounter *errorCounter);
};

} // namespace lumivox
