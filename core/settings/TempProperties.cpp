#include "core/settings/TempProperties.h"

#include "core/object/AfterInitialization.h"
#include "core/base/FileTools.h"
#include "core/settings/ProgramProperties.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "platform/NamedMutex.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

namespace {
constexpr const char *MutexGuid = "{A72BD267-0F22-42C1-9CCF-5C66C727E953}";
constexpr qsizetype MaxMutexName = 260;
constexpr quint32 UniqueNumberLimit = 268435455; // numbers 0 to 268435454

bool makeFolder(const QString &path)
{
    return mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}
} // namespace

TTempProperties::TTempProperties()
{
    LockRoot();
}

TTempProperties::~TTempProperties()
{
    ReleaseRoot();
}

QString TTempProperties::MutexName(const QString &root)
{
    QString name = QString::fromLatin1(MutexGuid);
    for (const QChar c : root)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char(':')) name += c;
    if (name.size() > MaxMutexName) name = name.left(MaxMutexName - 1) + name.back();
    return name;
}

QString TTempProperties::LockFolder()
{
    // The session's runtime folder, where it exists, is shared by all of the
    // user's processes whatever their $TMPDIR; else the user's temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(runtime);
        if (info.isDir() && !info.isSymLink() && info.ownerId() == geteuid())
            return IncludeTrailingPathDelimiterEx(runtime) + QStringLiteral("Velmorin/locks/");
    }
    const QString user = GetUserTempPath();
    return user.isEmpty() ? QString() : user + QStringLiteral("locks/");
}

QString TTempProperties::RootFor(bool useWindowsTemp, const QString &tempDir) const
{
    // An empty or relative folder would mean the current folder, which
    // changes from start to start (only a leading "/" makes a folder
    // absolute: Qt would take ":name" for one of its resources); a name
    // holding a NUL character (a damaged stored value) names no folder: the
    // system would see it cut there, a folder of the user's whose content
    // the managed folder's cleaning would delete. Use the system's then.
    if (useWindowsTemp || !tempDir.startsWith(QLatin1Char('/')) || tempDir.contains(QChar(u'\0')))
        return GetUserTempPath();
    return IncludeTrailingPathDelimiterEx(tempDir);
}

QString TTempProperties::TempRoot() const
{
    std::lock_guard g(fieldsLock_);
    return RootFor(useWindowsTemp_, tempDir_);
}

QString TTempProperties::LockedRoot() const
{
    std::lock_guard g(fieldsLock_);
    return lockedRoot_;
}

bool TTempProperties::UseWindowsTemp() const
{
    std::lock_guard g(fieldsLock_);
    return useWindowsTemp_;
}

QString TTempProperties::TempDir() const
{
    std::lock_guard g(fieldsLock_);
    return tempDir_;
}

void TTempProperties::ManagedFolderName(QString &name)
{
    name = QStringLiteral("vq_Managed");
}

void TTempProperties::EmptyManagedFolder(const QString &root)
{
    QString managed;
    ManagedFolderName(managed);
    const QString folder = root + managed + QLatin1Char('/');
    if (DirectoryExistsEx(folder)) DeleteTree(folder, QStringLiteral("*.*"), true, true, true);
}

void TTempProperties::LockRoot()
{
    const QString root = TempRoot();
    const QString lockFolder = LockFolder();
    if (root.isEmpty() || lockFolder.isEmpty()) return;
    auto mutex = std::make_unique<platform::NamedMutex>(lockFolder, MutexName(root));
    if (!mutex->Acquire([this, &root] { EmptyManagedFolder(root); })) return;
    std::lock_guard g(fieldsLock_);
    mutex_ = std::move(mutex);
    lockedRoot_ = root;
}

void TTempProperties::ReleaseRoot()
{
    std::unique_ptr<platform::NamedMutex> mutex;
    QString root;
    {
        std::lock_guard g(fieldsLock_);
        mutex = std::move(mutex_);
        root = std::exchange(lockedRoot_, QString());
    }
    // The root tested is the one whose lock was held, whatever the fields say now.
    if (mutex) mutex->Release([this, &root] { EmptyManagedFolder(root); });
}

void TTempProperties::SetTempDir(const QString &value)
{
    if (value == TempDir()) return;
    const bool follows = !UseWindowsTemp();
    if (follows) ReleaseRoot();
    {
        std::lock_guard g(fieldsLock_);
        tempDir_ = value;
    }
    if (follows) LockRoot();
}

void TTempProperties::SetUseWindowsTemp(bool value)
{
    if (value == UseWindowsTemp()) return;
    ReleaseRoot();
    {
        std::lock_guard g(fieldsLock_);
        useWindowsTemp_ = value;
    }
    LockRoot();
}

bool TTempProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return WriteSubChunkGuarded(stream, [&] {
        stream->WriteByte(UseWindowsTemp() ? 1 : 0);
        stream->WriteAnsiString(TempDir());
    });
}

bool TTempProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    const bool ok = ReadSubChunkGuarded(stream, [&] {
        const bool useWindowsTemp = stream->ReadByteValue() != 0;
        {
            std::lock_guard g(fieldsLock_);
            useWindowsTemp_ = useWindowsTemp;
        }
        const QString tempDir = stream->ReadAnsiStringValue();
        {
            std::lock_guard g(fieldsLock_);
            tempDir_ = tempDir;
        }
    });
    // The lock goes with the root: a held lock of a root no longer used
    // would let another process empty the folder this object now works in.
    if (TempRoot() != LockedRoot()) {
        ReleaseRoot();
        LockRoot();
    }
    return ok;
}

void TTempProperties::EditorFrameClassNames(QString &names)
{
    TProperties::EditorFrameClassNames(names);
    names += QString::fromLatin1(EditorFrameNameSeparator) + QStringLiteral("TTempPropertyEditorFrame");
}

QString TTempProperties::GetTempDir(const QString &subDir, bool force)
{
    QString path = TempRoot();
    if (!subDir.isEmpty()) path = IncludeTrailingPathDelimiterEx(path + subDir);
    if (force && !path.isEmpty()) QDir().mkpath(path);
    return path;
}

QString TTempProperties::GetUniqueTempDir(const QString &prefix, bool force)
{
    for (;;) {
        const quint32 number = QRandomGenerator::global()->bounded(UniqueNumberLimit);
        const QString path = GetTempDir(prefix + QString::number(number), false);
        if (QFileInfo::exists(path)) continue;
        if (!force) return path;
        // Made atomically, so that two callers never get the same folder.
        QDir().mkpath(QFileInfo(path.chopped(1)).path());
        if (makeFolder(path) || errno != EEXIST) return path;
    }
}

Ref<IManagedDir> TTempProperties::CreateManagedDir(bool keep, const QString &name, bool force)
{
    QString managed;
    ManagedFolderName(managed);
    const QString path = GetUniqueTempDir(managed + QLatin1Char('/') + name, force);
    return make<TManagedDir>(path, Ref<IManagedTempDir>(static_cast<IManagedTempDir *>(this)), keep);
}

// --- TManagedDir -------------------------------------------------------------

TManagedDir::TManagedDir(QString path, Ref<IManagedTempDir> owner, bool keep)
    : Path(std::move(path)), Owner(std::move(owner)), Keep(keep)
{
}

TManagedDir::~TManagedDir()
{
    // Links inside are removed as links; what they point to stays.
    if (!Keep && DirectoryExistsEx(Path)) ShellDeleteFolder(Path);
}

// --- the unit ------------------------------------------------------------------

namespace {
struct TempUnit {
    TTempProperties *object = nullptr;
    Ref<IInterface> reference;
};
TempUnit &tempUnit()
{
    static TempUnit unit;
    return unit;
}

void setTempCategory()
{
    if (TProgramProperties *props = GetProgramProperties())
        props->SetCategory(TTempProperties::staticClass(), BasicSettingsCategory());
}

void nothingAtEnd() {}
} // namespace

TTempProperties *GetTempProperties()
{
    return tempUnit().object;
}

void InitTempProperties()
{
    TempUnit &unit = tempUnit();
    if (unit.object) return;
    TProgramProperties *props = GetProgramProperties();
    if (!props) return;
    auto *obj = dynamic_cast<TTempProperties *>(props->AddClass(
        &TTempProperties::staticClass(), TTempProperties::staticClass(), false, BasicSettingsCategory()));
    if (!obj) return;
    unit.object = obj;
    unit.reference = obj->GetCountedInterface();
    if (const Ref<IInterfaceFactory> factory = GetInterfaceFactory()) {
        factory->RegisterSingleton(ITempDir::iid, Ref<IInterface>(static_cast<ITempDir *>(obj)), thisModuleHandle());
        factory->RegisterSingleton(IManagedTempDir::iid, Ref<IInterface>(static_cast<IManagedTempDir *>(obj)),
                                   thisModuleHandle());
    }
    GetAfterInitialization()->Add(&setTempCategory);
    GetSecondAfterInitialization()->Add(&nothingAtEnd);
}

void FinalizeTempProperties()
{
    TempUnit &unit = tempUnit();
    if (!unit.object) return;
    if (TProgramProperties *props = GetProgramProperties()) props->RemoveObject(unit.object);
    unit.object = nullptr;
    // The factory's registrations and open managed folders may keep it a while.
    unit.reference.reset();
}

} // namespace lumivox
