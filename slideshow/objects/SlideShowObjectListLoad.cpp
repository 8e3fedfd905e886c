// Reading a stored object list: the flat pre-order layout of a show, in
// which a list chunk holds only its count and is followed by its objects,
// each directly followed by its child list.

#include "core/base/Guarded.h"
#include "core/base/SystemTools.h"
#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/objects/SlideShowFormat.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/UpdateList.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"
#include "slideshow/objects/ShowStream.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace lumivox {

namespace {

using namespace SlideShowFormat;

// The smallest stored object: a chunk header and an empty class name.
constexpr std::int64_t SmallestObject = 16;

TSlideShowObject *newObjectOf(const MetaClass &cls)
{
    TObject *obj = cls.newInstance();
    // The class was checked to be a show-object class.
    return obj ? static_cast<TSlideShowObject *>(obj) : nullptr;
}

} // namespace

const MetaClass *TSlideShowObjectList::StoredObjectClass(const QString &className)
{
    const MetaClass *cls = nullptr;
    if (TPlugins *plugins = Plugins()) cls = plugins->FindByName(className);
    if (!cls) cls = GetClass(className);
    if (cls && !cls->inheritsFrom(TSlideShowObject::staticClass())) cls = nullptr;
    return cls;
}

// The classes of stored objects (StoredObjectClass). The last few names of
// a read are kept: a show holds many objects of few classes.
struct TStoredClassCache {
    const MetaClass *classNamed(const QString &name)
    {
        for (const auto &[known, cls] : entries)
            if (known == name) return cls;
        const MetaClass *cls = TSlideShowObjectList::StoredObjectClass(name);
        if (entries.size() >= 8) entries.erase(entries.begin());
        entries.emplace_back(name, cls);
        return cls;
    }
    std::vector<std::pair<QString, const MetaClass *>> entries;
};

// Where a load records its undo: the show's undo list, and whether the
// loaded objects take fresh identities (pasted copies).
struct TSlideShowObjectList::TLoadUndo {
    TSlideShowUndoList *List = nullptr;
    bool FreshIdentities = false;
};

int TSlideShowObjectList::LoadObjects(IVQFStream *stream, std::int32_t dataSize, int index, bool notify,
                                      bool recordUndo, bool createUndoStep, std::int32_t &skipCounter,
                                      std::uint8_t &flags)
{
    return loadRecorded(stream, dataSize, index, notify, recordUndo, createUndoStep, skipCounter, flags, false);
}

int TSlideShowObjectList::loadRecorded(IVQFStream *stream, std::int32_t dataSize, int index, bool notify,
                                       bool recordUndo, bool createUndoStep, std::int32_t &skipCounter,
                                       std::uint8_t &flags, bool freshIdentities)
{
    TLoadUndo undo;
    undo.FreshIdentities = freshIdentities;
    if (recordUndo) undo.List = showUndo();
    const bool ownStep = undo.List && createUndoStep;
    if (ownStep) undo.List->BeginStep(QString(), UndoKind::InsertObjects);
    TStoredClassCache classes;
    const int countBefore = Count();
    const int result = loadObjects(stream, dataSize, index, notify, skipCounter, flags, 0, classes, undo);
    if (ownStep) {
        // A step goes only when it holds nothing: objects that went in
        // stay undoable, also when the read then broke off.
        if (result == 0 && Count() == countBefore)
            undo.List->CancelStep();
        else
            undo.List->EndStep();
    }
    return result;
}

int TSlideShowObjectList::LoadObjectsFromStream(TStream *stream, std::int32_t dataSize, int index, bool notify,
                                                bool recordUndo, bool createUndoStep, std::int32_t &skipCounter,
                                                std::uint8_t &flags)
{
    flags = 0;
    try {
        const OwnedPtr<TVQFStreamWinTypes> vqf = NewShowStream(stream);
        return LoadObjects(vqf.get(), dataSize, index, notify, recordUndo, createUndoStep, skipCounter, flags);
    } catch (...) {
        logFailure(lcSlideShow(), "reading an object list from a stream");
        flags |= ListFlag::Damaged;
        return 0;
    }
}

// One read of a stored list: the stream, where new members go, and what
// the read counts. A child list is read by a read of its own that shares
// the skip counter, the class cache and the undo target.
struct TSlideShowObjectList::TListRead {
    IVQFStream *Stream;
    int Index; // where the next member goes; -1 appends
    bool Notify;
    TUpdateList *Updates;
    std::int32_t &SkipCounter;
    int Depth;
    TStoredClassCache &Classes;
    const TLoadUndo &Undo;
    std::uint8_t Flags = 0;
    int Handled = 0;              // chunks handled so far
    TSlideShowObject *Last = nullptr; // the object just read; null when it could not be made
    bool AfterObject = false;     // the chunk before was an object
};

int TSlideShowObjectList::loadObjects(IVQFStream *stream, std::int32_t dataSize, int index, bool notify,
                                      std::int32_t &skipCounter, std::uint8_t &flags, int depth, TStoredClassCache &classes,
                                      const TLoadUndo &undo)
{
    TListRead read{stream, index, notify, nullptr, skipCounter, depth, classes, undo};
    try {
        if (depth > MaxListDepth) throw EReadError();
        read.Updates = notify ? showUpdates() : nullptr;
        readMembers(read, readCount(read, dataSize));
        flags = read.Flags;
        return read.Handled;
    } catch (...) {
        logFailure(lcSlideShow(), "reading an object list");
        flags = read.Flags | ListFlag::Damaged;
        return -read.Handled;
    }
}

// The list chunk's count; the stream then stands after the list chunk. A
// read that is to find the list chunk itself (dataSize 0) and finds another
// puts the position back and gives 0.
std::int32_t TSlideShowObjectList::readCount(TListRead &read, std::int32_t dataSize)
{
    IVQFStream *stream = read.Stream;
    if (dataSize == 0) {
        const std::int64_t start = stream->GetPosition();
        TVQFChunkHeader header;
        stream->BeginReadChunk(header);
        if (header.Id != ObjectListChunk) {
            stream->EndReadChunk();
            stream->SeekAbsolute(start);
            return 0;
        }
        dataSize = header.Size - 12;
        const std::int64_t content = stream->GetPosition();
        stream->EndReadChunk();
        stream->SeekAbsolute(content);
    }
    const std::int64_t content = stream->GetPosition();
    const std::int32_t n = stream->ReadIntegerValue();
    stream->SeekAbsolute(content + dataSize);
    // Every object takes at least a chunk header and a class name: a
    // count the bytes left cannot hold is damage, not a promise.
    if (n < 0 || std::int64_t(n) * SmallestObject > stream->GetSize() - stream->GetPosition()) throw EReadError();
    return n;
}

// The n objects of the list, each with the child list that follows it. The
// list is complete when n objects were read and the chunk after them is not
// the last one's child list. Whatever else the count meets is damage: the
// data ends first, a chunk that never stands inside a list comes first, or
// a child list follows an object that cannot hold children. What was read
// up to there stays.
void TSlideShowObjectList::readMembers(TListRead &read, std::int32_t n)
{
    IVQFStream *stream = read.Stream;
    if (n == 0) return;
    while (!stream->EndOfStream()) {
        const std::int64_t start = stream->GetPosition();
        TVQFChunkHeader header;
        stream->BeginReadChunk(header);
        const bool childList = header.Id == ObjectListChunk && read.AfterObject;
        if (n == 0 && !childList) {
            // Complete: the chunk belongs to an enclosing list or to the
            // document's walk.
            stream->EndReadChunk();
            stream->SeekAbsolute(start);
            return;
        }
        if (header.Id != ObjectChunk && !childList) throw EReadError();
        // A chunk cut off by the end of the data is not read in part.
        if (start + header.Size > stream->GetSize()) throw EReadError();
        ++read.SkipCounter;
        if (header.Id == ObjectChunk) {
            readMember(read);
            --n;
            stream->EndReadChunk();
            ++read.Handled;
            continue;
        }
        const std::int64_t content = stream->GetPosition();
        stream->EndReadChunk();
        stream->SeekAbsolute(content);
        readChildList(read, header.Size - 12);
        // A child list taken after the last object ends the list uncounted.
        if (n == 0) return;
        ++read.Handled;
    }
    if (n > 0) throw EReadError();
}

// One object chunk: the class name, then the object's own data. An object
// whose class is unknown is counted but not made.
void TSlideShowObjectList::readMember(TListRead &read)
{
    const MetaClass *cls = read.Classes.classNamed(read.Stream->ReadAnsiStringValue());
    TSlideShowObject *obj = cls ? newObjectOf(*cls) : nullptr;
    if (obj) {
        try {
            obj->LoadFromVQFStream(read.Stream);
        } catch (...) {
            freeQuietly(obj);
            throw;
        }
        if (read.Undo.FreshIdentities) CreateGUID(obj->ObjectID);
        placeMember(obj, read.Index, read.Updates, read.Undo.List);
    } else {
        read.Flags |= ListFlag::UnknownClass;
    }
    read.Last = obj;
    read.AfterObject = true;
}

// The child list of the object just read, the stream standing after its
// list chunk.
void TSlideShowObjectList::readChildList(TListRead &read, std::int32_t dataSize)
{
    const bool unknownParent = read.Last == nullptr;
    TSlideShowObject *parent = read.Last;
    read.AfterObject = false;
    std::uint8_t childFlags = 0;
    int childHandled = 0;
    if (unknownParent) {
        // The children of an object that could not be made: their whole
        // subtree is read into a list of its own and dropped, so that they
        // neither join this list nor cut it short.
        OwnedPtr<TSlideShowObjectList> orphans(create<TSlideShowObjectList>());
        childHandled = orphans->loadObjects(read.Stream, dataSize, -1, false, read.SkipCounter, childFlags,
                                            read.Depth + 1, read.Classes, TLoadUndo());
    } else {
        // Only a collection has children; a list after anything else would
        // put its objects into this list.
        const Ref<ICollection> collection = query<ICollection>(parent->identity());
        if (!collection) throw EReadError();
        if (!collection->GetCollectionChildren()) {
            collection->CreateCollectionChildren();
            if (read.Updates) read.Updates->AddObject(parent, ChangeKind::ChildListCreated, UpdateFlag::Changed);
        }
        TSlideShowObjectList *children = collection->GetCollectionChildren();
        if (!children) throw EReadError();
        childHandled = children->loadObjects(read.Stream, dataSize, -1, read.Notify, read.SkipCounter, childFlags,
                                             read.Depth + 1, read.Classes, read.Undo);
    }
    read.Flags |= childFlags;
    read.Handled += std::abs(childHandled);
    if (childFlags & ListFlag::Damaged) throw EReadError();
}

} // namespace lumivox
