#pragma once

#include "core/stream/StreamInt.h"

#include <QString>
#include <array>

namespace lumivox {

// Open modes of a container stream.
namespace VQFMode {
inline constexpr std::uint8_t None = 0;             // no positioning, no header
inline constexpr std::uint8_t Create = 1;           // writes a fresh header, rewritten on destroy
inline constexpr std::uint8_t Read = 2;             // reads and checks the header
inline constexpr std::uint8_t Update = 3;           // reads the header, rewritten on destroy
inline constexpr std::uint8_t Headerless = 4;       // body only, from the current position
inline constexpr std::uint8_t HeaderlessShared = 5; // the same; a file opened shared
} // namespace VQFMode

// Kinds of nested containers.
namespace VQFEmbedded {
inline constexpr std::uint8_t Headerless = 0;
inline constexpr std::uint8_t Read = 1;
inline constexpr std::uint8_t Write = 2;
} // namespace VQFEmbedded

// Error codes of the container format; each has its message (GetErrorText).
namespace VQFError {
inline constexpr std::int32_t NoError = 0;
inline constexpr std::int32_t CannotOpen = -2;
inline constexpr std::int32_t NotFound = -3;
inline constexpr std::int32_t NoVQFFile = -4;
inline constexpr std::int32_t BadChunkHeader = -5;
inline constexpr std::int32_t BadFormat = -6;
inline constexpr std::int32_t CannotCreate = -7;
inline constexpr std::int32_t ReadError = -8;
inline constexpr std::int32_t WriteError = -9;
} // namespace VQFError

// Document kinds (FormatId) and the layout versions their writers set.
namespace VQFFormat {
inline constexpr std::int32_t SettingsList = 1287;
inline constexpr std::int32_t SettingsListVersion = 256;
inline constexpr std::int32_t MenuProject = 4353;
inline constexpr std::int32_t MenuProjectVersion = 257;
inline constexpr std::int32_t SlideShow = 1281;
inline constexpr std::int32_t SlideShowVersion = 778;
inline constexpr std::int32_t UndoStep = 1284;
inline constexpr std::int32_t UndoStepVersion = 778;
inline constexpr std::int32_t MusicPlayList = 1285;
inline constexpr std::int32_t MusicPlayListVersion = 256;
} // namespace VQFFormat

// The 32-byte file header, in file order.
struct TVQFHeader {
    std::array<char, 4> Magic{'V', 'L', 'M', 'F'};
    std::int32_t Size32 = 0;
    std::uint32_t Version = 65538;
    std::int32_t FormatId = 0;
    std::int32_t ChunkCount = 0;
    std::int32_t FormatVersion = 0;
    std::int64_t Size64 = 0;
};

// The 12-byte header of a chunk.
struct TVQFChunkHeader {
    std::array<char, 4> Magic{'C', 'H', 'N', 'K'};
    std::int32_t Id = 0;
    std::int32_t Size = 0;
};

class TObject;

// Reader and writer of the chunked container format. Every read that comes
// short raises EReadError; a damaged block raises EVQFError or EReadError
// before anything is allocated or skipped.
struct IVQFStream : IInterface {
    static constexpr Guid iid = "{EEA3FF3B-6B26-4D44-8EE7-EB221BAF619A}"_guid;

    // Takes (and then owns) a platform-stream view of stream; a null stream
    // leaves the container without one.
    virtual void Open(const Ref<IStream> &stream, std::uint8_t mode) = 0;
    virtual void SetFormatId(std::int32_t value) = 0;
    virtual void SetFormatVersion(std::int32_t value) = 0;
    virtual std::int32_t GetFormatId() = 0;
    virtual std::int32_t GetFormatVersion() = 0;

    // -1 in mode 0, where seeks do nothing.
    virtual std::int64_t GetPosition() = 0;
    virtual void SeekAbsolute(std::int64_t pos) = 0;
    virtual void SeekToEnd() = 0;
    virtual void SeekToFirstChunk() = 0;
    virtual void SeekRelative(std::int64_t offset) = 0;
    virtual bool EndOfStream() = 0;

    // A nested container at the current position (kinds in VQFEmbedded);
    // null when it cannot be opened. Close continues after it.
    virtual Ref<IVQFStream> OpenEmbeddedStream(std::uint8_t kind, bool grow) = 0;
    virtual void CloseEmbeddedStream(IVQFStream *embedded) = 0;

    virtual void BeginWriteSubChunk() = 0;
    virtual void EndWriteSubChunk() = 0;
    // Answers the content length.
    virtual std::int32_t BeginReadSubChunk() = 0;
    virtual void EndReadSubChunk() = 0;
    // Whether the innermost sub-chunk being read has no data left.
    virtual bool EndOfSubChunk() = 0;
    virtual void BeginReadChunk(TVQFChunkHeader &header) = 0;
    virtual void EndReadChunk() = 0;
    virtual void BeginWriteChunk(std::int32_t id) = 0;
    virtual void EndWriteChunk() = 0;
    virtual bool EndOfChunk() = 0;

    virtual void WriteAnsiString(const QString &value) = 0;
    virtual void WriteWideString(const QString &value) = 0;
    virtual void WriteBoolean(bool value) = 0;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual void WriteInteger(std::int32_t value) = 0;
    virtual void WriteInt64(std::int64_t value) = 0;
    virtual void WriteWord(std::uint16_t value) = 0;
    virtual void WriteCardinal(std::uint32_t value) = 0;
    virtual void WriteBuffer(const void *buffer, std::int32_t count) = 0;
    virtual void WriteSingle(float value) = 0;
    virtual void WriteDouble(double value) = 0;
    virtual void WriteExtended(long double value) = 0;
    virtual void WriteFloat64(double value) = 0;
    // The object's class name; the empty string for none.
    virtual void WriteClassName(const TObject *obj) = 0;

    virtual void ReadAnsiString(QString &value) = 0;
    virtual QString ReadAnsiStringValue() = 0;
    virtual void ReadWideString(QString &value) = 0;
    virtual QString ReadWideStringValue() = 0;
    virtual void ReadBoolean(bool &value) = 0;
    virtual bool ReadBooleanValue() = 0;
    virtual void ReadByte(std::uint8_t &value) = 0;
    virtual std::uint8_t ReadByteValue() = 0;
    virtual void ReadInteger(std::int32_t &value) = 0;
    virtual std::int32_t ReadIntegerValue() = 0;
    virtual void ReadInt64(std::int64_t &value) = 0;
    virtual std::int64_t ReadInt64Value() = 0;
    virtual void ReadWord(std::uint16_t &value) = 0;
    virtual std::uint16_t ReadWordValue() = 0;
    virtual void ReadCardinal(std::uint32_t &value) = 0;
    virtual std::uint32_t ReadCardinalValue() = 0;
    virtual void ReadBuffer(void *buffer, std::int32_t count) = 0;
    virtual void ReadSingle(float &value) = 0;
    virtual float ReadSingleValue() = 0;
    virtual void ReadDouble(double &value) = 0;
    virtual double ReadDoubleValue() = 0;
    virtual void ReadFloat64(double &value) = 0;
    virtual double ReadFloat64Value() = 0;
    virtual void ReadExtended(long double &value) = 0;
    virtual long double ReadExtendedValue() = 0;

    virtual void GetErrorText(std::int32_t code, QString &text) = 0;
    [[noreturn]] virtual void RaiseError(std::int32_t code) = 0;
    virtual std::int64_t GetSize() = 0;
    virtual void SetSize(std::int32_t newSize) = 0;
    // The platform stream as IStream (itself, or a wrapper that does not own it).
    virtual Ref<IStream> GetIStream() = 0;
};

// Objects that save and load themselves through a container stream.
struct IVQFStreamable : IInterface {
    static constexpr Guid iid = "{1D3D7117-10A3-4503-A4FE-3804D394F37E}"_guid;
    virtual bool SaveToStream(IVQFStream *stream) = 0;
    virtual bool LoadFromStream(IVQFStream *stream) = 0;
};

} // namespace lumivox
