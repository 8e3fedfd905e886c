#include "slideshow/undo/SlideShowUndoStep.h"

#include "slideshow/undo/UndoFolder.h"

#include "core/base/FileTools.h"
#include "core/base/Guarded.h"
#include "core/base/RandomGenerator.h"
#include "core/stream/FileStream.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "platform/AnsiText.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowFormat.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/UpdateList.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lumivox {

// The descriptor of a step file (claimed for writing, or opened for a
// replay), as a file stream.
class TUndoFileStream : public TFileStream {
    LV_CLASS(TUndoFileStream, TFileStream)
public:
    TUndoFileStream(int fd, const QString &name) : TFileStream(fd, name) {}
    // Writes what is buffered and closes; raises when the system refuses.
    void Finish() { closeHandle(); }
};

// A step file being written: the container over the claimed descriptor.
class TUndoStepFile : public TVQFStreamWinTypes {
    LV_CLASS(TUndoStepFile, TVQFStreamWinTypes)
public:
    TUndoStepFile(TUndoFileStream *file) : TVQFStreamWinTypes(file, VQFMode::Create), file_(file)
    {
        SetFormatId(VQFFormat::UndoStep);
        SetFormatVersion(VQFFormat::UndoStepVersion);
    }
    ~TUndoStepFile() override
    {
        guardedStep(lcSlideShow(), "completing an undo file", [this] { completeContainer(); });
        detachStream();
        freeQuietly(file_);
    }
    // Completes the header and the file; raises on failure.
    void Finish()
    {
        completeContainer();
        file_->Finish();
    }

private:
    TUndoFileStream *file_;
};

namespace {

using namespace SlideShowFormat;

void writePath(IVQFStream *file, const TPath &path)
{
    file->WriteInteger(path.Count());
    for (int i = 0; i < path.Count(); ++i) file->WriteInteger(path.Get(i));
}

// An object's current path, written as writePath does, in one piece: the
// count and the indexes, top-level index first. A step writes one for
// every object it records.
void writeObjectPath(IVQFStream *file, TSlideShowObject *obj)
{
    constexpr int Inline = 32;
    std::uint8_t bytes[4 * (Inline + 1)];
    int depth = 1;
    for (TSlideShowObject *parent = obj->GetParent(); parent; parent = parent->GetParent())
        if (++depth > Inline) {
            writePath(file, *obj->GetPath());
            return;
        }
    qToLittleEndian<std::int32_t>(depth, bytes);
    int at = depth;
    for (TSlideShowObject *o = obj; o; o = o->GetParent()) qToLittleEndian<std::int32_t>(o->Index, bytes + 4 * at--);
    file->WriteBuffer(bytes, 4 * (depth + 1));
}

// Reads a path into path (cleared first). An index below zero names no
// place in a list: the file is damaged, and the chunk is not reversed (a
// moved or deleted object would otherwise be appended to its list).
void readPathInto(IVQFStream *file, TPath &path)
{
    const std::int32_t n = file->ReadIntegerValue();
    // A path no deeper than a stored tree can be, and within the file.
    if (n < 0 || n > MaxListDepth + 1 || std::int64_t(n) * 4 > file->GetSize() - file->GetPosition())
        throw EReadError();
    path.Clear();
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t index = file->ReadIntegerValue();
        if (index < 0) throw EReadError();
        path.Add(index);
    }
}

std::unique_ptr<TPath> readPath(IVQFStream *file)
{
    auto path = std::make_unique<TPath>();
    readPathInto(file, *path);
    return path;
}

TSlideShowObject *objectAt(TSlideShow *show, const TPath &path)
{
    TSlideShowObject *obj = show->Objects->FindByPath(path);
    if (!obj) throw EReadError();
    return obj;
}

// Takes obj out of its list without freeing it.
void takeOut(TSlideShowObject *obj)
{
    if (!obj->OwnerList) throw EReadError();
    obj->OwnerList->RemoveObject(obj, false);
}

// The root that holds the processes' step folders: the user's temporary
// root + "NVSUndo/"; empty without a temporary root.
QString undoRoot()
{
    const QString root = GetUserTempPath();
    return root.isEmpty() ? QString() : root + QStringLiteral("NVSUndo/");
}

} // namespace

// --- the base step ------------------------------------------------------------------

TSlideShowUndoStep::TSlideShowUndoStep() = default;

TSlideShowUndoStep::~TSlideShowUndoStep()
{
    if (StepFile) freeQuietly(std::exchange(StepFile, nullptr));
    if (StepFileName.isEmpty()) return;
    // A file that cannot be deleted stays behind; the step goes anyway.
    const QByteArray name = QFile::encodeName(StepFileName);
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        qCWarning(lcSlideShow) << "an undo file could not be deleted:" << StepFileName << strerror(errno);
}

QString TSlideShowUndoStep::StepFolder()
{
    return UndoFolder::processFolder(undoRoot());
}

int TSlideShowUndoStep::MakeFileName(QString &name)
{
    return claimFileIn(StepFolder(), name);
}

int TSlideShowUndoStep::claimFileIn(const QString &folder, QString &name)
{
    for (;;) {
        name = folder + QStringLiteral("Undo%1.nvu").arg(RandomInt(0xFFFFFFF));
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno == EEXIST) continue; // taken: draw again
        const int err = errno;
        name.clear();
        errno = err;
        return -1;
    }
}

bool TSlideShowUndoStep::WriteObject(IVQFStream *, TSlideShowObject *)
{
    return true;
}

bool TSlideShowUndoStep::RestoreChunk(IVQFStream *, TSlideShow *)
{
    return true;
}

void TSlideShowUndoStep::Begin(const QString &caption)
{
    if (!caption.isEmpty()) Caption = caption;
    if (StepFile) return;
    // The folder is looked up once (its first use makes it); it is made
    // again only when the first claim finds it missing.
    const QString folder = StepFolder();
    if (folder.isEmpty()) {
        qCWarning(lcSlideShow) << "the undo folder could not be made:" << folder;
        return;
    }
    QString name;
    int fd = claimFileIn(folder, name);
    if (fd < 0 && errno == ENOENT) {
        // The folder was removed behind the program's back: it is made
        // again, and locked again as this process's own.
        if (!UndoFolder::remake(undoRoot())) {
            qCWarning(lcSlideShow) << "the undo folder could not be made:" << folder;
            return;
        }
        fd = claimFileIn(folder, name);
    }
    if (fd < 0) {
        qCWarning(lcSlideShow) << "an undo file could not be created in" << folder << strerror(errno);
        return;
    }
    StepFileName = name;
    TUndoFileStream *file = nullptr;
    try {
        file = create<TUndoFileStream>(fd, name);
        StepFile = create<TUndoStepFile>(file);
    } catch (...) {
        logFailure(lcSlideShow(), "opening an undo file");
        if (file) freeQuietly(file);
        else ::close(fd);
    }
}

bool TSlideShowUndoStep::Close()
{
    if (!StepFile) return false;
    TUndoStepFile *file = std::exchange(StepFile, nullptr);
    const bool ok = guarded(lcSlideShow(), "closing an undo file", [file] {
        file->Finish();
        return true;
    });
    freeQuietly(file);
    return ok;
}

bool TSlideShowUndoStep::Record(TSlideShowObjectList *objects, const QString &caption)
{
    std::vector<TSlideShowObject *> all;
    for (int i = 0; objects && i < objects->Count(); ++i) all.push_back(objects->GetObject(i));
    return RecordObjects(all, caption);
}

bool TSlideShowUndoStep::RecordObjects(const std::vector<TSlideShowObject *> &objects, const QString &caption)
{
    Begin(caption);
    if (!StepFile) return false;
    bool ok = guarded(lcSlideShow(), "recording an undo step", [&] {
        for (TSlideShowObject *obj : objects)
            if (!WriteObject(StepFile, obj)) return false;
        return true;
    });
    if (!Close()) ok = false;
    return ok;
}

bool TSlideShowUndoStep::AddObject(TSlideShowObject *obj, bool recursive)
{
    if (!StepFile || !obj) return false;
    if (recursive)
        if (TSlideShowObjectList *children = obj->ChildList())
            for (int i = children->Count() - 1; i >= 0; --i)
                if (!AddObject(children->GetObject(i), true)) return false;
    return guarded(lcSlideShow(), "recording an object", [&] { return WriteObject(StepFile, obj); });
}

// Replays record their changes in the show's update list whatever its
// update lock.
bool TSlideShowUndoStep::Restore(TSlideShow *show)
{
    if (!show || StepFileName.isEmpty()) return false;
    const QByteArray encoded = QFile::encodeName(StepFileName);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    return guarded(lcSlideShow(), "undoing a step", [&] {
        // Step files are small: the file stream's buffer takes the whole
        // file with its first read, the replay then seeks in memory.
        TUndoFileStream *opened = nullptr;
        try {
            opened = create<TUndoFileStream>(fd, StepFileName);
        } catch (...) {
            ::close(fd);
            throw;
        }
        OwnedPtr<TUndoFileStream> stream(opened);
        OwnedPtr<TVQFStreamWinTypes> file(create<TVQFStreamWinTypes>(stream.get(), VQFMode::Read));
        if (file->GetFormatId() != VQFFormat::UndoStep) return false;
        // The whole file is walked before anything is reversed: a damaged
        // or cut file changes nothing.
        const TVQFHeader &header = file->Header();
        if (header.Size64 != file->GetSize()) return false;
        std::vector<TChunkKey> chunks;
        for (std::int32_t i = 0; i < header.ChunkCount; ++i) {
            if (file->EndOfStream()) return false;
            TChunkKey key;
            key.Start = file->GetPosition();
            TVQFChunkHeader chunk;
            file->BeginReadChunk(chunk);
            if (std::uint32_t(chunk.Id - UndoChunk::Insert) < 4u) {
                // Paths are checked here, so that one naming no place (an
                // index below zero) refuses the file before any chunk of
                // it is reversed.
                const std::int64_t at = file->GetPosition();
                TPath path;
                for (int p = 0; p < PathsPerChunk(); ++p) readPathInto(file.get(), path);
                file->SeekAbsolute(at);
            }
            KeyOf(file.get(), chunk, key.Path);
            file->EndReadChunk();
            chunks.push_back(std::move(key));
        }
        if (BottomUp()) std::reverse(chunks.begin(), chunks.end());
        OrderChunks(chunks);
        bool result = true;
        for (const TChunkKey &key : chunks) {
            file->SeekAbsolute(key.Start);
            TVQFChunkHeader chunk;
            file->BeginReadChunk(chunk);
            if (result && std::uint32_t(chunk.Id - UndoChunk::Insert) < 4u) {
                result = guarded(lcSlideShow(), "reversing an undo chunk",
                                 [&] { return RestoreChunk(file.get(), show); });
            }
            file->EndReadChunk();
        }
        return result;
    });
}

// --- modify -------------------------------------------------------------------------

TSlideShowUndoModify::TSlideShowUndoModify()
{
    Caption = SlideShowStrings::UndoModifyCaption;
}

bool TSlideShowUndoModify::WriteObject(IVQFStream *file, TSlideShowObject *obj)
{
    file->BeginWriteChunk(UndoChunk::Modify);
    writeObjectPath(file, obj);
    const bool ok = obj->SaveToVQFStream(file);
    file->EndWriteChunk();
    return ok;
}

bool TSlideShowUndoModify::RestoreChunk(IVQFStream *file, TSlideShow *show)
{
    TSlideShowObject *obj = objectAt(show, *readPath(file));
    return obj->LoadFromVQFStream(file);
}

// --- insert -------------------------------------------------------------------------

TSlideShowUndoInsert::TSlideShowUndoInsert()
{
    Caption = SlideShowStrings::UndoInsertCaption;
}

bool TSlideShowUndoInsert::WriteObject(IVQFStream *file, TSlideShowObject *obj)
{
    file->BeginWriteChunk(UndoChunk::Insert);
    writeObjectPath(file, obj);
    file->EndWriteChunk();
    return true;
}

bool TSlideShowUndoInsert::RestoreChunk(IVQFStream *file, TSlideShow *show)
{
    TSlideShowObject *obj = objectAt(show, *readPath(file));
    if (!obj->OwnerList) return false;
    show->UpdateList->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Removed);
    obj->OwnerList->Remove(obj);
    return true;
}

// --- delete -------------------------------------------------------------------------

TSlideShowUndoDelete::TSlideShowUndoDelete()
{
    Caption = SlideShowStrings::UndoDeleteCaption;
}

// Every object with its descendants in pre-order; an object whose ancestor
// is recorded as well goes with that ancestor, not twice.
bool TSlideShowUndoDelete::Record(TSlideShowObjectList *objects, const QString &caption)
{
    const int count = objects ? objects->Count() : 0;
    std::vector<TSlideShowObject *> given;
    given.reserve(std::size_t(count));
    bool nested = false; // only objects below the top level can be covered
    for (int i = 0; i < count; ++i) {
        given.push_back(objects->GetObject(i));
        if (given.back() && given.back()->GetParent()) nested = true;
    }
    std::unordered_set<TSlideShowObject *> recorded;
    if (nested) recorded.insert(given.begin(), given.end());
    std::vector<TSlideShowObject *> flat;
    flat.reserve(given.size());
    const std::function<void(TSlideShowObjectList *)> addChildren = [&](TSlideShowObjectList *children) {
        for (int i = 0; i < children->Count(); ++i) {
            TSlideShowObject *child = children->GetObject(i);
            flat.push_back(child);
            if (TSlideShowObjectList *below = child->ChildList()) addChildren(below);
        }
    };
    for (TSlideShowObject *obj : given) {
        bool covered = false;
        if (nested)
            for (TSlideShowObject *parent = obj->GetParent(); parent && !covered; parent = parent->GetParent())
                covered = recorded.count(parent) > 0;
        if (covered) continue;
        flat.push_back(obj);
        if (TSlideShowObjectList *children = obj->ChildList()) addChildren(children);
    }
    return RecordObjects(flat, caption);
}

bool TSlideShowUndoDelete::WriteObject(IVQFStream *file, TSlideShowObject *obj)
{
    return writeOne(file, obj);
}

bool TSlideShowUndoDelete::writeOne(IVQFStream *file, TSlideShowObject *obj)
{
    file->BeginWriteChunk(UndoChunk::Delete);
    writeObjectPath(file, obj);
    file->WriteClassName(obj);
    const bool ok = obj->SaveToVQFStream(file);
    file->EndWriteChunk();
    return ok;
}

void TSlideShowUndoDelete::KeyOf(IVQFStream *file, const TVQFChunkHeader &chunk, std::vector<std::int32_t> &key)
{
    if (chunk.Id != UndoChunk::Delete) return;
    readPathInto(file, path_);
    key.resize(std::size_t(path_.Count()));
    for (int i = 0; i < path_.Count(); ++i) key[std::size_t(i)] = path_.Get(i);
}

// Ascending path order: every path was taken in the tree before the
// deletion, so putting the objects back from the smallest path on returns
// each to its old place (parents before their children).
void TSlideShowUndoDelete::OrderChunks(std::vector<TChunkKey> &chunks)
{
    // A step recorded in list order comes back in exactly reverse order.
    const auto descending = [](const TChunkKey &a, const TChunkKey &b) { return b.Path < a.Path; };
    if (std::is_sorted(chunks.begin(), chunks.end(), descending) &&
        std::adjacent_find(chunks.begin(), chunks.end(),
                           [](const TChunkKey &a, const TChunkKey &b) { return a.Path == b.Path; }) == chunks.end()) {
        std::reverse(chunks.begin(), chunks.end());
        return;
    }
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const TChunkKey &a, const TChunkKey &b) { return a.Path < b.Path; });
}

bool TSlideShowUndoDelete::RestoreChunk(IVQFStream *file, TSlideShow *show)
{
    readPathInto(file, path_);
    // A step holds many objects of few classes: the stored name of the last
    // class is kept, and only a different name is decoded and looked up.
    const std::int32_t n = file->ReadIntegerValue();
    if (n > 0 && n > file->GetSize() - file->GetPosition()) throw EReadError();
    name_.resize(std::max(n, 0));
    if (n > 0) file->ReadBuffer(name_.data(), n);
    if (!lastClass_.second || name_ != lastClass_.first) lastClass_ = {name_, TSlideShowObjectList::StoredObjectClass(DecodeAnsiText(name_))};
    TSlideShowObject *obj =
        lastClass_.second ? static_cast<TSlideShowObject *>(lastClass_.second->newInstance()) : nullptr;
    if (!obj) return false;
    try {
        obj->LoadFromVQFStream(file);
        if (!show->Objects->InsertAtPath(obj, path_)) {
            freeQuietly(obj);
            return false;
        }
    } catch (...) {
        if (!obj->OwnerList || obj->OwnerList->IndexOf(obj) < 0) freeQuietly(obj);
        throw;
    }
    show->UpdateList->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Inserted);
    return true;
}

// --- move ---------------------------------------------------------------------------

TSlideShowUndoMove::TSlideShowUndoMove()
{
    Caption = SlideShowStrings::UndoMoveCaption;
}

void TSlideShowUndoMove::WriteMove(IVQFStream *file, const TPath &oldPath, TSlideShowObject *obj)
{
    file->BeginWriteChunk(UndoChunk::Modify);
    writePath(file, oldPath);
    writeObjectPath(file, obj);
    file->EndWriteChunk();
}

bool TSlideShowUndoMove::AddMoved(TSlideShowObject *obj, const TPath *oldPath)
{
    if (!StepFile || !obj || !oldPath) return false;
    return guarded(lcSlideShow(), "recording a move", [&] {
        WriteMove(StepFile, *oldPath, obj);
        return true;
    });
}

bool TSlideShowUndoMove::RestoreChunk(IVQFStream *file, TSlideShow *show)
{
    const std::unique_ptr<TPath> oldPath = readPath(file);
    const std::unique_ptr<TPath> newPath = readPath(file);
    TSlideShowObject *obj = objectAt(show, *newPath);
    show->UpdateList->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Removed);
    takeOut(obj);
    // An object that cannot go back stays where it was, never lost.
    if (!show->Objects->InsertAtPath(obj, *oldPath)) {
        show->Objects->InsertAtPath(obj, *newPath);
        show->UpdateList->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Inserted);
        return false;
    }
    show->UpdateList->AddObject(obj, ChangeKind::Loaded, UpdateFlag::Inserted);
    return true;
}

std::unique_ptr<TSlideShowUndoStep> NewUndoStep(int kind)
{
    switch (kind) {
    case UndoKind::Modify: return std::make_unique<TSlideShowUndoModify>();
    case UndoKind::Insert:
    case UndoKind::InsertObjects: return std::make_unique<TSlideShowUndoInsert>();
    case UndoKind::Delete: return std::make_unique<TSlideShowUndoDelete>();
    case UndoKind::Move: return std::make_unique<TSlideShowUndoMove>();
    default: return nullptr;
    }
}

} // namespace lumivox
