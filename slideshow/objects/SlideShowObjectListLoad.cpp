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

int TSlideShowObjectList::loadObjects(IVQFStream *stream, std::int32_t dataSize, int index, bool notify,
                                      std::int32_t &skipCounter, std::uint8_t &flags, int depth, TStoredClassCache &classes,
                                      const TLoadUndo &undo)
{
    flags = 0;
    int handled = 0;
    try {
        if (depth > MaxListDepth) throw EReadError();
        TUpdateList *updates = notify ? showUpdates() : nullptr;
        TVQFChunkHeader header;
        if (dataSize == 0) {
            const std::int64_t start = stream->GetPosition();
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
        std::int32_t n = stream->ReadIntegerValue();
        stream->SeekAbsolute(content + dataSize);
        // Every object takes at least a chunk header and a class name: a
        // count the bytes left cannot hold is damage, not a promise.
        if (n < 0 || std::int64_t(n) * SmallestObject > stream->GetSize() - stream->GetPosition()) throw EReadError();
        if (n == 0) return 0;

        TSlideShowObject *last = nullptr;
        bool afterObject = false;
        bool lastUnknown = false;
        while (n >= 0 && !stream->EndOfStream()) {
            const std::int64_t start = stream->GetPosition();
            stream->BeginReadChunk(header);
            const bool childList = header.Id == ObjectListChunk && afterObject;
            if ((n == 0 && !childList) || (header.Id != ObjectChunk && header.Id != ObjectListChunk)) {
                // The list is complete, or a chunk that never stands inside
                // a list ends it; the document's walk reads it.
                stream->EndReadChunk();
                stream->SeekAbsolute(start);
                break;
            }
            if (header.Id == ObjectChunk) {
                ++skipCounter;
                const MetaClass *cls = classes.classNamed(stream->ReadAnsiStringValue());
                TSlideShowObject *obj = cls ? newObjectOf(*cls) : nullptr;
                if (obj) {
                    try {
                        obj->LoadFromVQFStream(stream);
                    } catch (...) {
                        freeQuietly(obj);
                        throw;
                    }
                    if (undo.FreshIdentities) CreateGUID(obj->ObjectID);
                    placeMember(obj, index, updates, undo.List);
                } else {
                    flags |= ListFlag::UnknownClass;
                }
                last = obj;
                lastUnknown = !obj;
                afterObject = true;
                --n;
                stream->EndReadChunk();
                ++handled;
                continue;
            }
            // A list chunk: the child list of the object just read.
            ++skipCounter;
            const std::int64_t childContent = stream->GetPosition();
            stream->EndReadChunk();
            stream->SeekAbsolute(childContent);
            afterObject = false;
            const Ref<ICollection> collection = last ? query<ICollection>(last->identity()) : Ref<ICollection>();
            std::uint8_t childFlags = 0;
            int childHandled = 0;
            if (collection) {
                if (!collection->GetCollectionChildren()) {
                    collection->CreateCollectionChildren();
                    if (updates) updates->AddObject(last, ChangeKind::ChildListCreated, UpdateFlag::Changed);
                }
                TSlideShowObjectList *children = collection->GetCollectionChildren();
                if (!children) throw EReadError();
                childHandled = children->loadObjects(stream, header.Size - 12, -1, notify, skipCounter, childFlags,
                                                     depth + 1, classes, undo);
            } else if (lastUnknown) {
                // The children of an object that could not be made: their
                // whole subtree is read into a list of its own and dropped,
                // so that they neither join this list nor cut it short.
                OwnedPtr<TSlideShowObjectList> orphans(create<TSlideShowObjectList>());
                childHandled = orphans->loadObjects(stream, header.Size - 12, -1, false, skipCounter, childFlags,
                                                    depth + 1, classes, TLoadUndo());
            } else {
                stream->SeekAbsolute(childContent + header.Size - 12);
            }
            flags |= childFlags;
            handled += std::abs(childHandled);
            if (childFlags & ListFlag::Damaged) throw EReadError();
            if (n == 0) break;
            ++handled;
        }
        return handled;
    } catch (...) {
        logFailure(lcSlideShow(), "reading an object list");
        flags |= ListFlag::Damaged;
        return -handled;
    }
}

} // namespace lumivox
