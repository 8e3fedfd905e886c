#pragma once

#include "core/object/InterfaceImp.h"
#include "core/settings/Properties.h"
#include "core/services/TempDirInt.h"

#include <memory>
#include <mutex>

namespace lumivox {

namespace platform {
class NamedMutex;
}

// The temporary-folder settings: the user's temporary root (the system's
// by default), and the provider of temporary and managed folders below it.
// Every object holds the named lock of its root; the managed folder
// "vq_Managed/" of a root is emptied only by the first holder when it
// starts and by the last holder when it lets go, across processes.
class TTempProperties : public Implements<TProperties, ITempDir, IManagedTempDir> {
    LV_CLASS(TTempProperties, TProperties)
public:
    TTempProperties();
    ~TTempProperties() override;

    bool SaveToVQF(TVQFStream *stream) override;
    // Sets both fields; the lock follows the root when it changed.
    bool LoadFromVQF(TVQFStream *stream) override;
    void EditorFrameClassNames(QString &names) override;
    virtual void ManagedFolderName(QString &name);

    QString GetTempDir(const QString &subDir, bool force) override;
    QString GetUniqueTempDir(const QString &prefix, bool force) override;
    Ref<IManagedDir> CreateManagedDir(bool keep, const QString &name, bool force) override;

    bool UseWindowsTemp() const;
    QString TempDir() const;
    // Nothing when unchanged (exact comparison); else the lock moves to the new root.
    void SetTempDir(const QString &value);
    void SetUseWindowsTemp(bool value);

    // The root in use, with a trailing "/": the user's system temporary
    // folder with UseWindowsTemp or without an absolute TempDir (a relative
    // one would depend on the folder the program started from; one holding
    // a NUL character names no folder), else TempDir.
    QString TempRoot() const;
    // The root whose lock this object holds; empty when it holds none.
    QString LockedRoot() const;

    // "{A72BD267-0F22-42C1-9CCF-5C66C727E953}" followed by root without its
    // separators ("/", "\" and ":"), cut to 260 characters by keeping the
    // first 259 and the last.
    static QString MutexName(const QString &root);
    // Where the lock files of the temporary roots live: the user's runtime
    // folder ($XDG_RUNTIME_DIR) + "Velmorin/locks/", else the user's
    // temporary folder + "locks/".
    static QString LockFolder();

private:
    void LockRoot();
    void ReleaseRoot();
    void EmptyManagedFolder(const QString &root);
    QString RootFor(bool useWindowsTemp, const QString &tempDir) const;

    mutable std::mutex fieldsLock_;
    bool useWindowsTemp_ = true;
    QString tempDir_;
    std::unique_ptr<platform::NamedMutex> mutex_;
    QString lockedRoot_;
};

// A managed temporary folder; deleted with its contents when its last
// reference goes, unless it is kept. Holds its settings object alive.
class TManagedDir : public Implements<TInterfaceImp, IManagedDir> {
    LV_CLASS(TManagedDir, TInterfaceImp)
public:
    TManagedDir(QString path, Ref<IManagedTempDir> owner, bool keep);
    ~TManagedDir() override;
    QString GetPath() override { return Path; }

    const QString Path;
    const Ref<IManagedTempDir> Owner;
    const bool Keep;
};

// The temporary-folder unit: adds TTempProperties to the program settings,
// registers the object as the ITempDir and IManagedTempDir of the program,
// and keeps it counted until the unit ends.
void InitTempProperties();
void FinalizeTempProperties();
// The program-wide object; null outside the unit's life.
TTempProperties *GetTempProperties();

} // namespace lumivox
