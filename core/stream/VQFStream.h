#pragma once

#include "core/object/InterfaceFactoryInt.h"
#include "core/object/SwitchableReference.h"
#include "core/stream/VQFStreamInt.h"

#include <functional>
#include <memory>
#include <vector>

namespace lumivox {

// Headers of this version and older give the file's length in their 32-bit
// size field (sign-extended); newer ones in the 64-bit field.
inline constexpr std::uint32_t LastSize32Version = 65537;

class TFileStream;

// Raised by the container stream with a numbered code and its message.
class LV_EXPORT EVQFError : public Exception {
public:
    explicit EVQFError(std::int32_t code);
    std::int32_t Code() const { return code_; }
    // The message of a code; "Unbekannter Fehler!" for unknown ones.
    static QString ErrorText(std::int32_t code);

private:
    std::int32_t code_;
};

// An open block: where it starts and how long it is (or was read to be).
struct TChunkItem {
    std::int64_t Start = 0;
    std::int32_t Length = 0;
};
struct TVQFChunkItem : TChunkItem {
    TVQFChunkHeader Header;
};
template <class Item>
using TChunkStack = std::vector<Item>;

// Reader and writer of the chunked container format on a platform stream.
// Owner-held by default: whoever creates it frees it, which completes a
// written container (open blocks closed, header rewritten).
class TVQFStream : public Implements<TSwitchableReference, IVQFStream, IGetTStream> {
    LV_CLASS(TVQFStream, TSwitchableReference)
public:
    // Without a stream, in mode 0.
    TVQFStream();
    // On a platform stream that stays the caller's; raises EVQFError -4 when
    // a mode that reads the header finds none.
    TVQFStream(TStream *stream, std::uint8_t mode);
    ~TVQFStream() override;

    void Open(TStream *stream, std::uint8_t mode);
    // Opens for reading (mode 2) a container that may be shorter than its
    // header says. Open refuses such a file, since whatever a reader takes
    // from it is incomplete; a reader that keeps the complete chunks and
    // reports the rest as missing opens it here and asks Truncated().
    void OpenTruncated(TStream *stream);
    // The container opened by OpenTruncated ends before its header's size.
    bool Truncated() const { return truncated_; }
    void Open(const Ref<IStream> &stream, std::uint8_t mode) override;
    void SetFormatId(std::int32_t value) override { header_.FormatId = value; }
    void SetFormatVersion(std::int32_t value) override { header_.FormatVersion = value; }
    std::int32_t GetFormatId() override { return header_.FormatId; }
    std::int32_t GetFormatVersion() override { return header_.FormatVersion; }

    std::int64_t GetPosition() override;
    void SeekAbsolute(std::int64_t pos) override;
    void SeekToEnd() override;
    void SeekToFirstChunk() override;
    void SeekRelative(std::int64_t offset) override;
    bool EndOfStream() override;

    Ref<IVQFStream> OpenEmbeddedStream(std::uint8_t kind, bool grow) override;
    void CloseEmbeddedStream(IVQFStream *embedded) override;
    // A nested container of this stream's class, freed by the caller (or by
    // SkipEmbeddedStream); null when it cannot be opened.
    TVQFStream *CreateEmbeddedStream(std::uint8_t kind, bool grow);
    // Continues after the nested container.
    void SkipEmbeddedStream(TVQFStream *embedded, bool freeIt);

    void BeginWriteSubChunk() override;
    void EndWriteSubChunk() override;
    std::int32_t BeginReadSubChunk() override;
    void EndReadSubChunk() override;
    bool EndOfSubChunk() override;
    void BeginReadChunk(TVQFChunkHeader &header) override;
    void EndReadChunk() override;
    void BeginWriteChunk(std::int32_t id) override;
    void EndWriteChunk() override;
    bool EndOfChunk() override;

    void WriteAnsiString(const QString &value) override;
    void WriteWideString(const QString &value) override;
    void WriteBoolean(bool value) override;
    void WriteByte(std::uint8_t value) override;
    void WriteInteger(std::int32_t value) override;
    void WriteInt64(std::int64_t value) override;
    void WriteWord(std::uint16_t value) override;
    void WriteCardinal(std::uint32_t value) override;
    void WriteBuffer(const void *buffer, std::int32_t count) override;
    void WriteSingle(float value) override;
    void WriteDouble(double value) override;
    void WriteExtended(long double value) override;
    void WriteFloat64(double value) override;
    void WriteClassName(const TObject *obj) override;

    void ReadAnsiString(QString &value) override { value = ReadAnsiStringValue(); }
    QString ReadAnsiStringValue() override;
    void ReadWideString(QString &value) override { value = ReadWideStringValue(); }
    QString ReadWideStringValue() override;
    void ReadBoolean(bool &value) override { value = ReadBooleanValue(); }
    bool ReadBooleanValue() override;
    void ReadByte(std::uint8_t &value) override { value = ReadByteValue(); }
    std::uint8_t ReadByteValue() override;
    void ReadInteger(std::int32_t &value) override { value = ReadIntegerValue(); }
    std::int32_t ReadIntegerValue() override;
    void ReadInt64(std::int64_t &value) override { value = ReadInt64Value(); }
    std::int64_t ReadInt64Value() override;
    void ReadWord(std::uint16_t &value) override { value = ReadWordValue(); }
    std::uint16_t ReadWordValue() override;
    void ReadCardinal(std::uint32_t &value) override { value = ReadCardinalValue(); }
    std::uint32_t ReadCardinalValue() override;
    void ReadBuffer(void *buffer, std::int32_t count) override;
    void ReadSingle(float &value) override { value = ReadSingleValue(); }
    float ReadSingleValue() override;
    void ReadDouble(double &value) override { value = ReadDoubleValue(); }
    double ReadDoubleValue() override;
    void ReadFloat64(double &value) override { value = ReadDoubleValue(); }
    double ReadFloat64Value() override { return ReadDoubleValue(); }
    void ReadExtended(long double &value) override { value = ReadExtendedValue(); }
    long double ReadExtendedValue() override;
    // The class registered under the stored name; null for "" or an unknown name.
    void ReadClass(const MetaClass *&cls) { cls = ReadClassValue(); }
    const MetaClass *ReadClassValue();

    void GetErrorText(std::int32_t code, QString &text) override { text = EVQFError::ErrorText(code); }
    [[noreturn]] void RaiseError(std::int32_t code) override;
    std::int64_t GetSize() override;
    void SetSize(std::int32_t newSize) override;
    Ref<IStream> GetIStream() override;
    TStream *GetTStream() override { return stream_; }

    const TVQFHeader &Header() const { return header_; }
    std::int32_t ChunkCounter() const { return chunkCounter_; }
    std::uint8_t Mode() const { return mode_; }

    // Optional callbacks: a chunk begun for writing or reading (its id), and
    // a chunk begun for reading with its header, the stream standing at its
    // content (the position is restored after the call).
    std::function<void(std::int32_t id)> OnWriteChunk;
    std::function<void(std::int32_t id)> OnReadChunk;
    std::function<void(const TVQFChunkHeader &header, TVQFStream *stream)> OnChunk;

protected:
    // Closes the blocks still open for writing and rewrites the header where
    // the mode asks for it; raises on failure. Runs once; a class that must
    // know about failures calls it before its destructor.
    void completeContainer();
    // Lets go of the platform stream without touching it.
    void detachStream();
    bool containerCompleted() const { return completed_; }

private:
    void openOn(TStream *stream, std::uint8_t mode, bool ownsStream, bool nested);
    void releaseStream();
    TVQFStream *newOfSameClass() const;
    TStream &reader();
    TStream &writer();
    std::int64_t bytesLeft();
    void writeRaw(const void *data, std::int32_t count) { writer().WriteBuffer(data, count); }
    void readRaw(void *data, std::int32_t count);
    // One integer in little-endian order, the encoding of every number.
    template <class T>
    void writeLE(T value);
    template <class T>
    T readLE();
    void writeHeader();
    void readHeader(bool nested);
    void endWriteBlock(std::int64_t start, const TVQFChunkHeader *chunk);

    bool ownsStream_ = false;
    TStream *stream_ = nullptr;
    // stream_ when it is a file: small values are then read without a
    // virtual call.
    TFileStream *fileStream_ = nullptr;
    std::int32_t chunkCounter_ = 0;
    std::uint8_t mode_ = VQFMode::None;
    bool completed_ = false;
    bool acceptTruncated_ = false;
    bool truncated_ = false;
    TChunkStack<TChunkItem> subChunksRead_;
    TChunkStack<TChunkItem> subChunksWritten_;
    TChunkStack<TVQFChunkItem> chunksWritten_;
    TChunkStack<TVQFChunkItem> chunksRead_;
    TVQFHeader header_;
};

// The counted container stream that the interface factory hands out.
class TVQFStreamImp : public TVQFStream {
    LV_CLASS(TVQFStreamImp, TVQFStream)
public:
    using TVQFStream::TVQFStream;
    bool DefaultCounted() override { return true; }
};

// The container stream that settings objects and the slide show create.
class TVQFStreamWinTypes : public TVQFStream {
    LV_CLASS(TVQFStreamWinTypes, TVQFStream)
public:
    using TVQFStream::TVQFStream;
};

class TIVQFStreamCreator : public TCreatorOf<TVQFStreamImp> {};

} // namespace lumivox

// The container file class lives beside it.
#include "core/stream/VQFFile.h"
