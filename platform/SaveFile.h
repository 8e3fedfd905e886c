#pragma once

#include <QByteArrayView>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace lumivox {

// The one way the system replaces a file (projects, settings files,
// "autorun.inf", the autorun script, pictures, copies, crash reports).
//
// The new content goes into a temporary file of the target's folder: an
// unnamed one (O_TMPFILE), which gets a name only once it is complete, or,
// where the file system has none, one named after the target and the
// writing process (".<name>.<pid>.<random>"), whose leftovers the next
// save of the same target removes once their process is gone. Every write,
// the sync and the close are checked before the temporary file is renamed
// over the target: a full disk or any other failure leaves the target as
// it was, removes the temporary file, logs the target and the reason
// (lumivox.platform) and answers false with errno set. (A buffered writer
// that flushes only on commit and ignores the flush's failure would rename
// an empty file over the target and report success.)
//
// A target that is a symbolic link is saved to the file behind it (unless
// Link::Replace says to replace the link). An existing target is refused
// (EACCES) when the running user could not open it for writing: renaming
// over it would bypass that protection. Root, who may open anything, is
// refused when the owner may not write.
//
// The file keeps its owner, group and permissions (unless setPermissions
// says otherwise): the temporary file gets them before it replaces the
// target (root may give it any owner; a user, any group they belong to).
// Where that is not allowed (a user saving a colleague's group-writable
// file), a rename would hand the file to the user; the new content is then
// written into the file itself instead, after a complete, synced copy of
// the previous content beside it (named as a temporary file), which is
// written back should the writing fail and is removed once the new content
// is synced. Before writing, the space for the new content is reserved, so a
// full disk still leaves the previous file as it was.
class SaveFile {
public:
    enum class Sync {
        Durable,  // synced to the disk before the rename
        Deferred, // the caller syncs the file system once after many files
    };

    enum class Link {
        SaveBehind, // a target that is a symbolic link: the file behind it
        Replace,    // the link itself is replaced (the files of a disc folder)
    };

    explicit SaveFile(const QString &target, Sync sync = Sync::Durable, Link link = Link::SaveBehind);
    // Discards the temporary file unless committed.
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Opens the temporary file; false (errno set, logged) when the target
    // is a folder or protected, or the folder takes no new file.
    bool open();
    // Appends bytes; a short or failed write is remembered, and commit then
    // refuses.
    bool write(QByteArrayView bytes);
    // Mode bits of the new file (a new file otherwise gets 0666 less the
    // umask, a replaced one the mode it had).
    bool setPermissions(mode_t mode);
    // The temporary file's descriptor, for writers that write it themselves
    // (report their failure through fail()); -1 when not open.
    int handle() const { return fd_; }
    // Records a failure of the caller's own writing (an errno value):
    // commit refuses and the target stays.
    void fail(int error);

    // Syncs, closes and renames the temporary file over the target. False
    // (errno set, logged) when anything failed since open; the target then
    // stays as it was and the temporary file is gone.
    bool commit();
    // Drops the temporary file; the target stays untouched.
    void discard();

    // The file that is replaced (a symbolic link resolved), absolute.
    const QString &target() const { return target_; }
    // errno of the first failure, 0 when none.
    int error() const { return error_; }
    // The system's text for error().
    QString errorString() const;

private:
    bool failAndLog(int error, const char *step);
    bool keepOwner();
    bool commitInPlace();

    QString target_;
    QString tempName_; // empty for an unnamed temporary file
    Sync sync_;
    Link link_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
    // The replaced file as it was at open: owner, group and mode to keep,
    // and its identity, so that writing in place reaches no other file.
    bool exists_ = false;
    struct stat before_ {};
    // The owner cannot be kept by a rename: commit writes in place.
    bool inPlace_ = false;
    // The mode setPermissions asked for, when it differs from before_'s.
    bool modeAsked_ = false;
    mode_t mode_ = 0;
};

// Replaces target with bytes through SaveFile; false (errno set, logged)
// leaves the target as it was.
bool saveFileContents(const QString &target, QByteArrayView bytes);

// Whether the running user may replace the file at path: it could open it
// for writing (root: its owner may write). A missing file may be created.
bool mayReplaceFile(const QString &path);

} // namespace lumivox
