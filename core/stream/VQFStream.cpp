/*
 * Reads and writes a little-endian container: a 32-byte header, then chunks, with length-prefixed
 * sub-chunks and whole containers nested through windows on the same stream. Opening attaches a
 * stream and, depending on the mode, writes or reads the header. Begin calls push a block's start
 * on a stack; the matching End calls pop it and either fill in the length or jump past the block,
 * so blocks have to be closed in reverse order. Completion closes blocks still open for writing
 * and rewrites the header with the final count and size.
 */
#include "core/stream/VQFStream.h"
#include "core/stream/Float80.h"
#include "core/base/Log.h"
#include "core/base/Guarded.h"

#include "core/base/AnsiText.h"
#include "core/object/ClassRegistry.h"
#include "core/base/CoreStrings.h"
#include "core/stream/FileStream.h"
#include "core/stream/PartialStream.h"
#include "core/stream/StreamImp.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace lumivox {

namespace {

// Four bytes of magic, five 32-bit fields and one 64-bit size: 4 + 20 + 8.
constexpr std::int32_t HeaderSize = 32;
// Magic, id and length, four bytes each. The stored length includes these 12 bytes, so a chunk
// with 8 bytes of content says 20.
constexpr std::int32_t ChunkHeaderSize = 12;

template <class T>
void putLE(std::uint8_t *p, T value)
{
    qToLittleEndian(value, p);
}
template <class T>
T getLE(const std::uint8_t *p)
{
    return qFromLittleEndian<T>(p);
}

} // namespace

// Goes through a byte array, so the stored order does not depend on the host: 258 as a 32-bit
// value becomes 02 01 00 00.
template <class T>
void TVQFStream::writeLE(T value)
{
    std::uint8_t b[sizeof(T)];
    putLE(b, value);
    writeRaw(b, std::int32_t(sizeof(T)));
}

// Without a stream fileStream_ is null too, and reader() raises EReadError; the value methods
// therefore need no check of their own.
inline void TVQFStream::readRaw(void *data, std::int32_t count)
{
    if (fileStream_)
        fileStream_->ReadExact(data, count);
    else
        reader().ReadBuffer(data, count);
}

template <class T>
T TVQFStream::readLE()
{
    std::uint8_t b[sizeof(T)];
    readRaw(b, std::int32_t(sizeof(T)));
    return getLE<T>(b);
}

// --- EVQFError -------------------------------------------------------------

QString EVQFError::ErrorText(std::int32_t code)
{
    switch (code) {
    case VQFError::NoError: return CoreStrings::VQFNoError;
    case VQFError::CannotOpen: return CoreStrings::VQFCannotOpen;
    case VQFError::NotFound: return CoreStrings::VQFNotFound;
    case VQFError::NoVQFFile: return CoreStrings::VQFNoVQFFile;
    case VQFError::BadChunkHeader: return CoreStrings::VQFBadChunkHeader;
    case VQFError::BadFormat: return CoreStrings::VQFBadFormat;
    case VQFError::CannotCreate: return CoreStrings::VQFCannotCreate;
    case VQFError::ReadError: return CoreStrings::VQFReadError;
    case VQFError::WriteError: return CoreStrings::VQFWriteError;
    default: return CoreStrings::VQFUnknownError;
    }
}

EVQFError::EVQFError(std::int32_t code) : Exception(ErrorText(code)), code_(code) {}

// --- TVQFStream: life ------------------------------------------------------

TVQFStream::TVQFStream() = default;

TVQFStream::TVQFStream(TStream *stream, std::uint8_t mode)
{
    Open(stream, mode);
}

// Completion comes before the release, because closing blocks and rewriting the header still need
// the stream.
TVQFStream::~TVQFStream()
{
    try {
        completeContainer();
    } catch (...) {
        logFailure(lcStream(), "~TVQFStream");
        // A destructor cannot report; Close() of a file reports instead.
    }
    releaseStream();
}

// Both pointers are cleared before the free, so this object no longer refers to a stream that is
// going. A borrowed stream is merely forgotten.
void TVQFStream::releaseStream()
{
    TStream *s = std::exchange(stream_, nullptr);
    fileStream_ = nullptr;
    if (ownsStream_) freeQuietly(s);
    ownsStream_ = false;
}

// Setting completed_ turns a later completeContainer() into a no-op, so the destructor writes
// nothing. Ownership is dropped without a free: whoever calls this must have another hold on the
// stream.
void TVQFStream::detachStream()
{
    stream_ = nullptr;
    fileStream_ = nullptr;
    ownsStream_ = false;
    mode_ = VQFMode::None;
    completed_ = true;
}

void TVQFStream::completeContainer()
{
    if (completed_) return;
    // Set before the work starts, so a completion that raised half way is not tried again by the
    // destructor.
    completed_ = true;
    subChunksRead_.clear();
    chunksRead_.clear();
    if (!stream_) return;
    while (!subChunksWritten_.empty()) EndWriteSubChunk();
    while (!chunksWritten_.empty()) EndWriteChunk();
    // The header comes after the blocks, since each closed chunk raises chunkCounter_. Reading and
    // headerless containers have no header to rewrite, and a stream with neither chunks nor bytes
    // stays empty.
    if ((mode_ == VQFMode::Create || mode_ == VQFMode::Update) && (chunkCounter_ > 0 || stream_->GetSize() > 0))
        writeHeader();
}

void TVQFStream::Open(TStream *stream, std::uint8_t mode)
{
    openOn(stream, mode, false, false);
}

void TVQFStream::OpenTruncated(TStream *stream)
{
    // The permission holds for this one opening. It is withdrawn on failure as well, so a later
    // Open() refuses a short container again.
    acceptTruncated_ = true;
    try {
        openOn(stream, VQFMode::Read, false, false);
    } catch (...) {
        acceptTruncated_ = false;
        throw;
    }
    acceptTruncated_ = false;
}

void TVQFStream::Open(const Ref<IStream> &stream, std::uint8_t mode)
{
    if (!stream) {
        openOn(nullptr, mode, false, false);
        return;
    }
    // This object owns the wrapper and through it the reference to the stream. openOn() records
    // the ownership before it touches the header, so the wrapper is still freed later when the
    // header turns out bad.
    openOn(create<TIStreamWrapper>(stream), mode, true, false);
}

void TVQFStream::openOn(TStream *stream, std::uint8_t mode, bool ownsStream, bool nested)
{
    // Reattaching forgets open blocks; a stream this object owned goes.
    if (stream != stream_) releaseStream();
    stream_ = stream;
    fileStream_ = dynamic_cast<TFileStream *>(stream);
    ownsStream_ = ownsStream;
    chunkCounter_ = 0;
    completed_ = false;
    truncated_ = false;
    header_ = TVQFHeader{};
    subChunksRead_.clear();
    subChunksWritten_.clear();
    chunksWritten_.clear();
    chunksRead_.clear();
    // Without a stream nothing can be positioned: the state of mode 0.
    mode_ = stream_ ? mode : VQFMode::None;
    // The header is written at once to occupy its 32 bytes; the final count and size follow at
    // completion.
    if (mode_ == VQFMode::Create) {
        stream_->SetPosition(0);
        writeHeader();
    } else if (mode_ == VQFMode::Read || mode_ == VQFMode::Update) {
        // Update keeps the stored header and, like Read, ends up at position 32, right behind it.
        // Appending chunks therefore needs SeekToEnd() first.
        stream_->SetPosition(0);
        readHeader(nested);
    }
}

TStream &TVQFStream::reader()
{
    if (!stream_) throw EReadError();
    return *stream_;
}

TStream &TVQFStream::writer()
{
    if (!stream_) throw EWriteError();
    return *stream_;
}

// Lets readers check a stored length against the data that is really there before they allocate
// memory or enter a block.
std::int64_t TVQFStream::bytesLeft()
{
    TStream &s = reader();
    return s.GetSize() - s.GetPosition();
}

// --- header ----------------------------------------------------------------

void TVQFStream::writeHeader()
{
    if (mode_ == VQFMode::None) return;
    const std::int64_t pos = stream_->GetPosition();
    const std::int64_t size = stream_->GetSize();
    header_.ChunkCount = chunkCounter_;
    // Keeps just the low 32 bits: a size of 5,000,000,000 is stored here as 705,032,704, while
    // Size64 holds the whole value.
    header_.Size32 = std::int32_t(std::uint32_t(std::uint64_t(size)));
    header_.Size64 = size;
    std::uint8_t bytes[HeaderSize];
    std::memcpy(bytes, header_.Magic.data(), 4);
    putLE<std::int32_t>(bytes + 4, header_.Size32);
    putLE<std::uint32_t>(bytes + 8, header_.Version);
    putLE<std::int32_t>(bytes + 12, header_.FormatId);
    putLE<std::int32_t>(bytes + 16, header_.ChunkCount);
    putLE<std::int32_t>(bytes + 20, header_.FormatVersion);
    putLE<std::int64_t>(bytes + 24, header_.Size64);
    stream_->SetPosition(0);
    stream_->WriteBuffer(bytes, HeaderSize);
    // At position 0 this is the first write of a new container, and the stream stays at 32, where
    // the first chunk goes. A later rewrite returns to where the writer stood.
    if (pos != 0) stream_->SetPosition(pos);
}

void TVQFStream::readHeader(bool nested)
{
    if (mode_ == VQFMode::None) return;
    std::uint8_t bytes[HeaderSize];
    stream_->ReadBuffer(bytes, HeaderSize);
    if (std::memcmp(bytes, "VLMF", 4) != 0) RaiseError(VQFError::NoVQFFile);
    std::memcpy(header_.Magic.data(), bytes, 4);
    header_.Size32 = getLE<std::int32_t>(bytes + 4);
    header_.Version = getLE<std::uint32_t>(bytes + 8);
    header_.FormatId = getLE<std::int32_t>(bytes + 12);
    header_.ChunkCount = getLE<std::int32_t>(bytes + 16);
    header_.FormatVersion = getLE<std::int32_t>(bytes + 20);
    header_.Size64 = getLE<std::int64_t>(bytes + 24);
    // Version 65537 takes its size from bytes 4 to 7, version 65538 from bytes 24 to 31. Code
    // after this point can rely on Size64 alone.
    if (header_.Version <= LastSize32Version) header_.Size64 = header_.Size32;
    // Chunks added in Update mode count on from the stored number: 3 becomes 4 after one more.
    chunkCounter_ = header_.ChunkCount;
    // A file shorter than its header says is truncated; whatever a reader
    // took from it would be incomplete, so only a reader that says so
    // (OpenTruncated) gets it. (A nested container is limited to its
    // window instead.)
    if (!nested && header_.Size64 > stream_->GetSize()) {
        if (!acceptTruncated_) throw EReadError();
        truncated_ = true;
    }
}

// --- positioning -----------------------------------------------------------

std::int64_t TVQFStream::GetPosition()
{
    if (mode_ == VQFMode::None || !stream_) return -1;
    return stream_->GetPosition();
}

// Positioning without a stream is silently ignored, whereas reading and writing values raise.
void TVQFStream::SeekAbsolute(std::int64_t pos)
{
    if (mode_ == VQFMode::None || !stream_) return;
    stream_->Seek(pos, TSeekOrigin::soBeginning);
}

void TVQFStream::SeekToEnd()
{
    if (mode_ == VQFMode::None || !stream_) return;
    stream_->Seek(0, TSeekOrigin::soEnd);
}

void TVQFStream::SeekToFirstChunk()
{
    SeekAbsolute(HeaderSize);
}

void TVQFStream::SeekRelative(std::int64_t offset)
{
    if (mode_ == VQFMode::None || !stream_) return;
    stream_->Seek(offset, TSeekOrigin::soCurrent);
}

// Without a stream the position is -1 and the size 0, so the answer is false.
bool TVQFStream::EndOfStream()
{
    return GetPosition() == GetSize();
}

std::int64_t TVQFStream::GetSize()
{
    return stream_ ? stream_->GetSize() : 0;
}

void TVQFStream::SetSize(std::int32_t newSize)
{
    writer().SetSize(newSize);
}

Ref<IStream> TVQFStream::GetIStream()
{
    return IStreamOf(stream_);
}

void TVQFStream::RaiseError(std::int32_t code)
{
    throw EVQFError(code);
}

// --- blocks ----------------------------------------------------------------

void TVQFStream::BeginWriteSubChunk()
{
    TChunkItem item;
    item.Start = GetPosition();
    // These four bytes hold the place of the length until the end is known. The block is pushed
    // after the write, so a failed write leaves no open block behind.
    WriteInteger(0);
    subChunksWritten_.push_back(item);
}

// Goes back to the block's start, stores the length and returns. The length is measured to the
// current position, so the writer must stand at the block's end when closing it. It includes the
// length field or chunk header: a sub-chunk begun at 100 with 10 bytes of content ends at 114 and
// stores 14. A null chunk stands for a sub-chunk.
void TVQFStream::endWriteBlock(std::int64_t start, const TVQFChunkHeader *chunk)
{
    TStream &s = writer();
    const std::int64_t end = GetPosition();
    const std::int64_t length = end - start;
    // Lengths are 32-bit: a longer block could only be stored corrupt.
    if (length > std::numeric_limits<std::int32_t>::max()) RaiseError(VQFError::WriteError);
    // Returns to the block's end on the failing path too, so that later writes do not land inside
    // the block.
    struct Back {
        TVQFStream *self;
        std::int64_t end;
        ~Back() { self->SeekAbsolute(end); }
    } back{this, end};
    SeekAbsolute(start);
    if (chunk) {
        std::uint8_t bytes[ChunkHeaderSize];
        std::memcpy(bytes, chunk->Magic.data(), 4);
        putLE<std::int32_t>(bytes + 4, chunk->Id);
        putLE<std::int32_t>(bytes + 8, std::int32_t(length));
        s.WriteBuffer(bytes, ChunkHeaderSize);
    } else {
        WriteInteger(std::int32_t(length));
    }
}

// An End without a Begin does nothing. The block is popped before the length is written, so a
// write that raises cannot leave it to be closed a second time.
void TVQFStream::EndWriteSubChunk()
{
    if (subChunksWritten_.empty()) return;
    const TChunkItem item = subChunksWritten_.back();
    subChunksWritten_.pop_back();
    endWriteBlock(item.Start, nullptr);
}

std::int32_t TVQFStream::BeginReadSubChunk()
{
    TChunkItem item;
    item.Start = GetPosition();
    item.Length = ReadIntegerValue();
    // A length that does not cover its own field, or that reaches past the
    // data, would make readers loop or skip into nowhere.
    if (item.Length < 4 || item.Length - 4 > bytesLeft()) throw EReadError();
    subChunksRead_.push_back(item);
    // The caller gets the content length without the field itself: a stored 14 gives 10.
    return item.Length - 4;
}

void TVQFStream::EndReadSubChunk()
{
    if (subChunksRead_.empty()) return;
    const TChunkItem item = subChunksRead_.back();
    subChunksRead_.pop_back();
    // Goes to the block's end however much was read, so a reader may leave content it does not
    // know. A block at 100 with length 14 continues at 114.
    SeekAbsolute(item.Start + item.Length);
}

bool TVQFStream::EndOfSubChunk()
{
    if (subChunksRead_.empty()) return false;
    const TChunkItem &item = subChunksRead_.back();
    // A reader that has run past the end also gets true, so a loop on this stops even when an item
    // crossed the boundary.
    return item.Start + item.Length <= GetPosition();
}

// Nothing is pushed until the header has passed the checks, so a call that raises needs no
// EndReadChunk(). With a stored size of 20, at least 8 bytes must follow the header.
void TVQFStream::BeginReadChunk(TVQFChunkHeader &header)
{
    TVQFChunkItem item;
    item.Start = GetPosition();
    std::uint8_t bytes[ChunkHeaderSize];
    readRaw(bytes, ChunkHeaderSize);
    if (std::memcmp(bytes, "CHNK", 4) != 0) RaiseError(VQFError::BadChunkHeader);
    std::memcpy(item.Header.Magic.data(), bytes, 4);
    item.Header.Id = getLE<std::int32_t>(bytes + 4);
    item.Header.Size = getLE<std::int32_t>(bytes + 8);
    // A size below the chunk's own header would read the same chunk for
    // ever; one past the end of the data is damage as well.
    if (item.Header.Size < ChunkHeaderSize || item.Header.Size - ChunkHeaderSize > bytesLeft())
        RaiseError(VQFError::BadChunkHeader);
    item.Length = item.Header.Size;
    // Pushed before the callbacks run, so EndOfChunk() already answers for this chunk inside them.
    chunksRead_.push_back(item);
    header = item.Header;
    if (OnReadChunk) OnReadChunk(item.Header.Id);
    if (OnChunk) {
        const std::int64_t content = GetPosition();
        struct Back {
            TVQFStream *self;
            std::int64_t pos;
            ~Back() { self->SeekAbsolute(pos); }
        } back{this, content};
        // The callback may read and seek as it likes, but it has to close the blocks it opens: the
        // position is put back, the stacks are not.
        OnChunk(item.Header, this);
    }
}

// Because the target comes from the stored size, a reader can skip a chunk with an unknown id by
// beginning and ending it.
void TVQFStream::EndReadChunk()
{
    if (chunksRead_.empty()) return;
    const TVQFChunkItem item = chunksRead_.back();
    chunksRead_.pop_back();
    SeekAbsolute(item.Start + item.Header.Size);
}

void TVQFStream::BeginWriteChunk(std::int32_t id)
{
    TVQFChunkItem item;
    item.Header.Id = id;
    item.Start = GetPosition();
    // The id and length stay zero for now; EndWriteChunk() writes the whole header again with the
    // id kept in the item.
    std::uint8_t bytes[ChunkHeaderSize] = {'C', 'H', 'N', 'K'};
    writeRaw(bytes, ChunkHeaderSize);
    chunksWritten_.push_back(item);
    if (OnWriteChunk) OnWriteChunk(id);
}

void TVQFStream::EndWriteChunk()
{
    if (chunksWritten_.empty()) return;
    const TVQFChunkItem item = chunksWritten_.back();
    chunksWritten_.pop_back();
    endWriteBlock(item.Start, &item.Header);
    // Counted once the length is stored, so a chunk that failed is left out. A chunk written
    // inside another one counts as well.
    ++chunkCounter_;
}

bool TVQFStream::EndOfChunk()
{
    if (chunksRead_.empty()) return false;
    const TVQFChunkItem &item = chunksRead_.back();
    return item.Start + item.Length <= GetPosition();
}

// --- nested containers -----------------------------------------------------

TVQFStream *TVQFStream::newOfSameClass() const
{
    // Uses the class of the actual object, so a nested container behaves like its outer one; the
    // plain class serves when no instance of it can be made.
    if (auto *s = newInstanceOf<TVQFStream>(classType())) return s;
    return create<TVQFStream>();
}

// Lays a window over this stream from the current position and gives it to a new container.
// Failures inside the try block are logged and answered with null, so callers test the result and
// need no catch.
TVQFStream *TVQFStream::CreateEmbeddedStream(std::uint8_t kind, bool grow)
{
    if (!stream_ || kind > VQFEmbedded::Write) return nullptr;
    TPartialStream *window = nullptr;
    TVQFStream *nested = nullptr;
    try {
        window = create<TPartialStream>(stream_, stream_->GetPosition(), 0, kind == VQFEmbedded::Read);
        // The nested container frees its window directly, which a reference-counted object would
        // not allow.
        window->MakeOwnerHeld();
        window->Grow = grow;
        nested = newOfSameClass();
        if (kind == VQFEmbedded::Read) {
            // The nested size stands in the nested header, so the window first admits just those
            // 32 bytes and is widened once the size is known.
            window->SetWindowSize(HeaderSize);
            // Clearing the local pointer hands over the ownership before openOn() can raise; the
            // catch block then frees the window once, through the nested container.
            TPartialStream *w = std::exchange(window, nullptr); // the nested stream owns it now
            nested->openOn(w, VQFMode::Read, true, true);
            if (nested->header_.Size64 < HeaderSize) throw EReadError();
            w->SetWindowSize(nested->header_.Size64);
        } else {
            const bool headed = kind == VQFEmbedded::Write;
            nested->openOn(std::exchange(window, nullptr), headed ? VQFMode::Create : VQFMode::Headerless, true, true);
            if (headed) {
                // Copied after openOn(), which resets the header. The nested container takes over
                // the format id and version, and its completion writes them.
                nested->header_ = header_;
                nested->header_.ChunkCount = 0;
            }
        }
        return nested;
    } catch (...) {
        logFailure(lcStream(), "TVQFStream::CreateEmbeddedStream");
        freeQuietly(nested);
        freeQuietly(window);
        return nullptr;
    }
}

Ref<IVQFStream> TVQFStream::OpenEmbeddedStream(std::uint8_t kind, bool grow)
{
    TVQFStream *nested = CreateEmbeddedStream(kind, grow);
    if (!nested) return {};
    return query<IVQFStream>(nested->GetCountedInterface());
}

// Moves this stream behind the window, for example to 250 for a window at 200 with size 50. The
// nested container is not freed here; it stays with the caller's reference. One that does not sit
// on a window causes no move.
void TVQFStream::CloseEmbeddedStream(IVQFStream *embedded)
{
    const Ref<IGetTStream> get = query<IGetTStream>(embedded);
    if (!get) return;
    if (auto *window = dynamic_cast<TPartialStream *>(get->GetTStream()))
        SeekAbsolute(window->Start + window->Size);
}

void TVQFStream::SkipEmbeddedStream(TVQFStream *embedded, bool freeIt)
{
    if (!embedded) return;
    // The window is asked before the free, because it goes together with the nested container that
    // owns it.
    if (auto *window = dynamic_cast<TPartialStream *>(embedded->GetTStream()))
        SeekAbsolute(window->Start + window->Size);
    if (freeIt) embedded->free();
}

// --- values ----------------------------------------------------------------

void TVQFStream::WriteAnsiString(const QString &value)
{
    // Encoded first, since the length in front counts encoded bytes and not characters. The limit
    // is checked before anything is written.
    const QByteArray bytes = EncodeAnsiText(value);
    if (bytes.size() > std::numeric_limits<std::int32_t>::max()) throw EWriteError();
    WriteInteger(std::int32_t(bytes.size()));
    writeRaw(bytes.constData(), std::int32_t(bytes.size()));
}

// The length in front counts UTF-16 units, not bytes: "abc" stores 3 and then 6 bytes. Halving the
// limit keeps n * 2 within 32 bits.
void TVQFStream::WriteWideString(const QString &value)
{
    if (value.size() > std::numeric_limits<std::int32_t>::max() / 2) throw EWriteError();
    const auto n = std::int32_t(value.size());
    WriteInteger(n);
    // On a little-endian host the text already lies in memory in the stored order and needs no
    // copy.
    if constexpr (std::endian::native == std::endian::little) {
        writeRaw(value.utf16(), n * 2);
    } else {
        QByteArray bytes(qsizetype(n) * 2, Qt::Uninitialized);
        qToLittleEndian<std::uint16_t>(value.utf16(), n, bytes.data());
        writeRaw(bytes.constData(), n * 2);
    }
}

void TVQFStream::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void TVQFStream::WriteByte(std::uint8_t value)
{
    writeRaw(&value, 1);
}

void TVQFStream::WriteInteger(std::int32_t value)
{
    writeLE(value);
}

void TVQFStream::WriteInt64(std::int64_t value)
{
    writeLE(value);
}

void TVQFStream::WriteWord(std::uint16_t value)
{
    writeLE(value);
}

void TVQFStream::WriteCardinal(std::uint32_t value)
{
    writeLE(value);
}

void TVQFStream::WriteBuffer(const void *buffer, std::int32_t count)
{
    writeRaw(buffer, count);
}

// The bit pattern takes the integer path and so gets the same byte order: 1.0f is 0x3F800000,
// stored as 00 00 80 3F.
void TVQFStream::WriteSingle(float value)
{
    WriteCardinal(std::bit_cast<std::uint32_t>(value));
}

void TVQFStream::WriteDouble(double value)
{
    WriteInt64(std::bit_cast<std::int64_t>(value));
}

void TVQFStream::WriteFloat64(double value)
{
    WriteDouble(value);
}

// Takes ten bytes in the stream whatever size long double has on the platform.
void TVQFStream::WriteExtended(long double value)
{
    std::uint8_t b[10];
    encodeExtended(value, b);
    writeRaw(b, 10);
}

// A null object is stored as an empty name, which ReadClassValue() turns back into null.
void TVQFStream::WriteClassName(const TObject *obj)
{
    WriteAnsiString(obj ? obj->className() : QString());
}

QString TVQFStream::ReadAnsiStringValue()
{
    const std::int32_t n = ReadIntegerValue();
    // A zero or negative length gives an empty string, with only the length field consumed.
    if (n < 1) return {};
    // Checked before the allocation, so a damaged length raises instead of asking for up to 2 GB.
    if (n > bytesLeft()) throw EReadError();
    QByteArray bytes(n, Qt::Uninitialized);
    readRaw(bytes.data(), n);
    return DecodeAnsiText(bytes);
}

QString TVQFStream::ReadWideStringValue()
{
    const std::int32_t n = ReadIntegerValue();
    if (n == 0) return {};
    // Here a negative length raises, unlike in ReadAnsiStringValue(). The length counts units of
    // two bytes, and the product is formed in 64 bits so that the comparison cannot overflow.
    if (n < 0 || std::int64_t(n) * 2 > bytesLeft()) throw EReadError();
    QString value(n, Qt::Uninitialized);
    readRaw(value.data(), n * 2);
    if constexpr (std::endian::native != std::endian::little)
        qFromLittleEndian<std::uint16_t>(value.utf16(), n, value.data());
    return value;
}

// Accepts a byte other than 0 as true, although WriteBoolean() stores just 0 or 1.
bool TVQFStream::ReadBooleanValue()
{
    return ReadByteValue() != 0;
}

std::uint8_t TVQFStream::ReadByteValue()
{
    std::uint8_t v;
    readRaw(&v, 1);
    return v;
}

std::int32_t TVQFStream::ReadIntegerValue()
{
    return readLE<std::int32_t>();
}

std::int64_t TVQFStream::ReadInt64Value()
{
    return readLE<std::int64_t>();
}

std::uint16_t TVQFStream::ReadWordValue()
{
    return readLE<std::uint16_t>();
}

std::uint32_t TVQFStream::ReadCardinalValue()
{
    return readLE<std::uint32_t>();
}

void TVQFStream::ReadBuffer(void *buffer, std::int32_t count)
{
    readRaw(buffer, count);
}

float TVQFStream::ReadSingleValue()
{
    return std::bit_cast<float>(ReadCardinalValue());
}

double TVQFStream::ReadDoubleValue()
{
    return std::bit_cast<double>(ReadInt64Value());
}

long double TVQFStream::ReadExtendedValue()
{
    std::uint8_t b[10];
    readRaw(b, 10);
    return decodeExtended(b);
}

const MetaClass *TVQFStream::ReadClassValue()
{
    const QString name = ReadAnsiStringValue();
    return name.isEmpty() ? nullptr : GetClass(name);
}

} // namespace lumivox
