/*
 * Opens the platform file that fits the mode and lets the base container work on it. The base only
 * borrows the file, so closing, discarding and a failed opening each detach the base before file_
 * frees it. The base destructor then finds a completed container and writes nothing to a file that
 * is gone.
 */
#include "core/stream/VQFFile.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/stream/FileStream.h"

#include <exception>

namespace lumivox {

void TVQFFileWinTypes::FileDeleter::operator()(TFileStream *f) const
{
    freeQuietly(f);
}

TVQFFileWinTypes::TVQFFileWinTypes() = default;

// The number of exceptions in flight is noted at the start. A container made during unwinding
// starts at 1, still sees 1 when it ends normally, and so is closed, not discarded.
TVQFFileWinTypes::TVQFFileWinTypes(const QString &fileName, std::uint8_t mode)
    : uncaughtAtStart_(std::uncaught_exceptions())
{
    switch (mode) {
    case VQFMode::Create: file_.reset(create<TSaveFileStream>(fileName)); break;
    case VQFMode::Update: file_.reset(create<TFileStream>(fileName, TFileOpenMode::fmOpenReadWrite)); break;
    default: file_.reset(create<TFileStream>(fileName, TFileOpenMode::fmOpenRead)); break;
    }
    try {
        Open(file_.get(), mode);
    } catch (...) {
        // When the constructor raises, file_ is freed before the base destructor runs.
        detachStream();
        throw;
    }
}

TVQFFileWinTypes::~TVQFFileWinTypes()
{
    if (!file_) return;
    // Destroyed by an exception: whatever was written is incomplete.
    if (std::uncaught_exceptions() > uncaughtAtStart_) {
        Discard();
        return;
    }
    try {
        Close();
    } catch (...) {
        logFailure(lcStream(), "~TVQFFileWinTypes");
        // The previous file is kept; Close() is how a writer learns of it.
    }
}

void TVQFFileWinTypes::Close()
{
    if (!file_) return;
    try {
        completeContainer();
        if (auto *save = dynamic_cast<TSaveFileStream *>(file_.get()))
            save->Commit();
        else
            file_->Flush();
    } catch (...) {
        Discard();
        throw;
    }
    detachStream();
    file_.reset();
}

void TVQFFileWinTypes::Discard()
{
    if (!file_) return;
    if (auto *save = dynamic_cast<TSaveFileStream *>(file_.get())) save->Discard();
    detachStream();
    file_.reset();
}

} // namespace lumivox
