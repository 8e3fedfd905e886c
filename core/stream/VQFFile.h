#pragma once

#include "core/stream/VQFStream.h"

#include <memory>

namespace lumivox {

class TFileStream;

// A container file. Mode 1 writes a temporary file beside the target, which
// replaces the target only when the container is completed without error:
// by Close(), or by destruction outside of an exception. A failed or
// abandoned save leaves the previous file as it was.
class TVQFFileWinTypes : public TVQFStreamWinTypes {
    LV_CLASS(TVQFFileWinTypes, TVQFStreamWinTypes)
public:
    // Without a file (nested containers of a file are made this way).
    TVQFFileWinTypes();
    // Raises EFCreateError / EFOpenError when the file cannot be created or
    // opened, EVQFError -4 when a reading mode finds no container.
    TVQFFileWinTypes(const QString &fileName, std::uint8_t mode);
    ~TVQFFileWinTypes() override;

    // Completes the container and the file; raises when that fails.
    void Close();
    // Drops a file being written in mode 1; the target stays untouched.
    void Discard();

private:
    struct FileDeleter {
        void operator()(TFileStream *f) const;
    };
    std::unique_ptr<TFileStream, FileDeleter> file_;
    int uncaughtAtStart_ = 0;
};

} // namespace lumivox
