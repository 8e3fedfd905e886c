#pragma once
// The decoders the sound library is built on, called directly as a program
// would, and a file played through the library: the two sides of the
// sound benchmarks' decoding comparisons.

#include "SoundLibrary.h"

#include <cstdint>
#include <string>

namespace lumivox::bench {

// The file opened as a stream and mixed, non-realtime, block by block to
// its end (the library loaded and started by the caller).
void PlayThroughLibrary(Library &lib, const std::string &file);

// The whole file decoded in blocks of `block` frames, as shorts or (floats)
// as floats; buffered: over the library's own buffered file reader instead
// of the decoder's plain reads. The frames decoded.
std::int64_t DecodeWithSndfile(const std::string &file, int block, bool floats = false, bool buffered = false);
// The same with mpg123, as 16-bit frames.
std::int64_t DecodeWithMpg123(const std::string &file, int block, bool buffered = false);

} // namespace lumivox::bench
