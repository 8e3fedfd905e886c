#pragma once

#include "core/base/IntegerList.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lumivox {

struct IVQFStream;
class TSlideShow;
class TSlideShowObject;
class TSlideShowObjectList;
class TUndoStepFile;
class MetaClass;
struct TVQFChunkHeader;

// The chunk ids of an undo file (document kind 1284).
namespace UndoChunk {
inline constexpr std::int32_t Insert = 256; // path
inline constexpr std::int32_t Modify = 257; // path, object data; a move step: old path, new path
inline constexpr std::int32_t Delete = 258; // path, class name, object data
} // namespace UndoChunk

// The kinds of step the undo list makes.
namespace UndoKind {
inline constexpr int Modify = 0;
inline constexpr int Insert = 1; // 1 and 2 both insert
inline constexpr int InsertObjects = 2;
inline constexpr int Delete = 3;
inline constexpr int Move = 4;
} // namespace UndoKind

// One editing action on a group of objects. What reverses it lives in a
// small container file of its own below the user's temporary folder
// ("NVSUndo/p<pid>-<x>/Undo<n>.nvu"), which the step owns for its whole life and
// deletes when it goes.
class TSlideShowUndoStep {
public:
    TSlideShowUndoStep();
    virtual ~TSlideShowUndoStep();
    TSlideShowUndoStep(const TSlideShowUndoStep &) = delete;
    TSlideShowUndoStep &operator=(const TSlideShowUndoStep &) = delete;

    QString Caption;
    QString StepFileName;

    // The folder of this process's step files: a folder of its own below
    // the user's temporary root + "NVSUndo/" (see UndoFolder.h).
    static QString StepFolder();
    // Claims a name in the step folder that no file has yet: the file is
    // created exclusively, a name already taken is drawn again. Answers the
    // open descriptor (-1 when the folder refuses) and sets name.
    virtual int MakeFileName(QString &name);
    // Writes the chunk of one object; true in the base class.
    virtual bool WriteObject(IVQFStream *file, TSlideShowObject *obj);
    // Reverses one object's action from the chunk the file stands in.
    virtual bool RestoreChunk(IVQFStream *file, TSlideShow *show);
    // Replays the step file: false when there is none, it is no undo file,
    // or a chunk cannot be reversed (later chunks are then passed over).
    virtual bool Restore(TSlideShow *show);
    // Begin, every object of the list until one fails, Close.
    virtual bool Record(TSlideShowObjectList *objects, const QString &caption);
    // Record over the objects in this order.
    bool RecordObjects(const std::vector<TSlideShowObject *> &objects, const QString &caption);
    // A non-empty caption replaces Caption; claims the file and opens it
    // for writing. When the folder or the file cannot be made the step
    // has no open file and records nothing.
    virtual void Begin(const QString &caption);
    // Completes the open file; false when there is none or completing fails.
    virtual bool Close();
    // With recursive, the object's descendants first (last child first).
    virtual bool AddObject(TSlideShowObject *obj, bool recursive);
    bool IsOpen() const { return StepFile != nullptr; }

protected:
    // A chunk of the step file: where it starts, and the key a step may
    // order its replay by.
    struct TChunkKey {
        std::int64_t Start = 0;
        std::vector<std::int32_t> Path;
    };
    TUndoStepFile *StepFile = nullptr; // while the step is being recorded
    // Claims a new file in folder as MakeFileName does; -1 with errno set
    // when the folder refuses.
    static int claimFileIn(const QString &folder, QString &name);
    // The chunk order in which Restore replays: file order here.
    virtual bool BottomUp() const { return false; }
    // How many paths each chunk of the step begins with (a move: the old
    // and the new place).
    virtual int PathsPerChunk() const { return 1; }
    // Reads the key of the chunk the file stands in; none in the base class.
    virtual void KeyOf(IVQFStream *, const TVQFChunkHeader &, std::vector<std::int32_t> &) {}
    // Reorders the chunks of a replay (given in replay order).
    virtual void OrderChunks(std::vector<TChunkKey> &) {}
};

// Replays its chunks from the last to the first.
class TSlideShowUndoBottomUp : public TSlideShowUndoStep {
protected:
    bool BottomUp() const override { return true; }
};

// The settings of objects before a change: chunk 257 with path and data.
class TSlideShowUndoModify : public TSlideShowUndoStep {
public:
    TSlideShowUndoModify();
    bool WriteObject(IVQFStream *file, TSlideShowObject *obj) override;
    bool RestoreChunk(IVQFStream *file, TSlideShow *show) override;
};

// Inserted objects: chunk 256 with the path; undoing frees them.
class TSlideShowUndoInsert : public TSlideShowUndoBottomUp {
public:
    TSlideShowUndoInsert();
    bool WriteObject(IVQFStream *file, TSlideShowObject *obj) override;
    bool RestoreChunk(IVQFStream *file, TSlideShow *show) override;
};

// Objects about to be deleted: chunk 258 with path, class name and data,
// one for the object and one for each descendant (a collection's children
// go with it). Undoing puts them back in ascending path order, so that
// every object returns to the place it had.
class TSlideShowUndoDelete : public TSlideShowUndoBottomUp {
public:
    TSlideShowUndoDelete();
    bool Record(TSlideShowObjectList *objects, const QString &caption) override;
    bool WriteObject(IVQFStream *file, TSlideShowObject *obj) override;
    bool RestoreChunk(IVQFStream *file, TSlideShow *show) override;

protected:
    void KeyOf(IVQFStream *file, const TVQFChunkHeader &chunk, std::vector<std::int32_t> &key) override;
    void OrderChunks(std::vector<TChunkKey> &chunks) override;

private:
    bool writeOne(IVQFStream *file, TSlideShowObject *obj);
    std::pair<QByteArray, const MetaClass *> lastClass_{}; // the stored name and class of the last restored object
    QByteArray name_; // the stored class name being read
    TPath path_;      // the path being read
};

// Moved objects: chunk 257 with the old and the new path.
class TSlideShowUndoMove : public TSlideShowUndoBottomUp {
public:
    TSlideShowUndoMove();
    void WriteMove(IVQFStream *file, const TPath &oldPath, TSlideShowObject *obj);
    // WriteMove on the open file; false instead of raising.
    bool AddMoved(TSlideShowObject *obj, const TPath *oldPath);
    bool RestoreChunk(IVQFStream *file, TSlideShow *show) override;

protected:
    int PathsPerChunk() const override { return 2; }
};

// A new step of the kind (0 to 4); none for another kind.
std::unique_ptr<TSlideShowUndoStep> NewUndoStep(int kind);

} // namespace lumivox
