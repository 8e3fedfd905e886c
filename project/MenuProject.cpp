/*
 * Owns the two configurations of a menu project and moves them to and from a file, one chunk each.
 * Changes in either reach ConfigChanged, which sets the modified mark and calls onChange_.
 * SaveToFile and LoadFromFile wrap the stream methods: they open and free the file, and take over
 * its name and clear the mark only on success. Both log exceptions and return false.
 */
#include "project/MenuProject.h"
#include "project/ProjectLog.h"
#include "core/base/Guarded.h"

#include "project/MainConfig.h"
#include "project/MenuConfig.h"

#include "core/stream/VQFStream.h"

namespace lumivox {

TMenuProject::TMenuProject()
{
    // The destructor builds this same pair of method and object again to take the listener out, so
    // both places must change together.
    const auto listener = TChangeNotifierEvent::of<&TMenuProject::ConfigChanged>(this);
    try {
        menuConfig_ = create<TMenuConfig>();
        menuConfig_->GetChangeNotifier()->Add(listener, 0);
        mainConfig_ = create<TMainConfig>();
        mainConfig_->GetChangeNotifier()->Add(listener, 0);
    } catch (...) {
        // C++ runs no destructor for an object whose constructor throws, so whatever was created
        // is freed here.
        freeQuietlyAndNil(menuConfig_);
        freeQuietlyAndNil(mainConfig_);
        throw;
    }
    modified_ = false;
}

TMenuProject::~TMenuProject()
{
    // A configuration that somebody still holds must not call a dead project.
    const auto listener = TChangeNotifierEvent::of<&TMenuProject::ConfigChanged>(this);
    if (menuConfig_) menuConfig_->GetChangeNotifier()->Remove(listener);
    if (mainConfig_) mainConfig_->GetChangeNotifier()->Remove(listener);
    freeQuietlyAndNil(menuConfig_);
    freeQuietlyAndNil(mainConfig_);
}

void TMenuProject::ConfigChanged(IInterface *, std::intptr_t, std::intptr_t)
{
    // Set before the callback, so that onChange_ already finds the project modified.
    modified_ = true;
    if (onChange_) onChange_(this);
}

bool TMenuProject::SaveToFile(const QString &fileName)
{
    try {
        // Written to a temporary file beside the target, which replaces the
        // target only when the whole project was written.
        TVQFFileWinTypes *file = create<TVQFFileWinTypes>(fileName, VQFMode::Create);
        bool ok = false;
        try {
            // SaveToStream turns its own exceptions into false, which leads to Discard; the catch
            // below covers what Close or Discard raise.
            ok = SaveToStream(file);
            if (ok)
                file->Close();
            else
                file->Discard();
        } catch (...) {
            file->Discard();
            file->free();
            throw;
        }
        file->free();
        if (!ok) return false;
        FileName = fileName;
        modified_ = false;
        return true;
    } catch (...) {
        logFailure(lcProject(), "TMenuProject::SaveToFile");
        return false;
    }
}

bool TMenuProject::SaveToStream(IVQFStream *stream)
{
    try {
        stream->SetFormatId(VQFFormat::MenuProject);
        stream->SetFormatVersion(VQFFormat::MenuProjectVersion);
        stream->BeginWriteChunk(MenuProjectChunk::MainConfig);
        static_cast<IProperty *>(mainConfig_)->SaveToStream(stream);
        stream->EndWriteChunk();
        stream->BeginWriteChunk(MenuProjectChunk::MenuConfig);
        static_cast<IProperty *>(menuConfig_)->SaveToStream(stream);
        stream->EndWriteChunk();
        return true;
    } catch (...) {
        logFailure(lcProject(), "TMenuProject::SaveToStream");
        return false;
    }
}

bool TMenuProject::LoadFromFile(const QString &fileName)
{
    // LoadFromStream clears the mark after each chunk, so a load that fails later needs the
    // earlier value to put back.
    const bool wasModified = modified_;
    try {
        TVQFFileWinTypes *file = create<TVQFFileWinTypes>(fileName, VQFMode::Read);
        bool ok = false;
        try {
            ok = LoadFromStream(file);
        } catch (...) {
            file->free();
            throw;
        }
        file->free();
        // A file that is no project (or is damaged) does not become the
        // project's file: a later save must not overwrite it. Nor does it
        // clear the modified mark.
        if (!ok) {
            modified_ = wasModified;
            return false;
        }
        FileName = fileName;
        modified_ = false;
        return true;
    } catch (...) {
        logFailure(lcProject(), "TMenuProject::LoadFromFile");
        modified_ = wasModified;
        return false;
    }
}

bool TMenuProject::LoadFromStream(IVQFStream *stream)
{
    // Another format is refused before any chunk is read, so both configurations stay as they
    // were.
    if (stream->GetFormatId() != VQFFormat::MenuProject) return false;
    bool result = true;
    try {
        while (!stream->EndOfStream()) {
            TVQFChunkHeader header;
            stream->BeginReadChunk(header);
            // The load stands left of && so that it runs even after an earlier failure: false from
            // the first chunk and true from the second still give false. The two chunks may come
            // in either order, and one with another id is left unread.
            if (header.Id == MenuProjectChunk::MenuConfig)
                result = static_cast<IProperty *>(menuConfig_)->LoadFromStream(stream) && result;
            else if (header.Id == MenuProjectChunk::MainConfig)
                result = static_cast<IProperty *>(mainConfig_)->LoadFromStream(stream) && result;
            // Loaded values count as unmodified, even if a configuration reported them to
            // ConfigChanged as a change.
            modified_ = false;
            stream->EndReadChunk();
        }
    } catch (...) {
        logFailure(lcProject(), "TMenuProject::LoadFromStream");
        return false;
    }
    return result;
}

} // namespace lumivox
