/*
 * Tests the binary container format by writing into memory or temporary files, comparing bytes and
 * reading them back. Most tests pass a writer to written(), which frees the container to complete
 * it, and a reader to readBack(), which passes on what the reader raises. A container starts with
 * a 32-byte header unless it is headerless; chunks have a 12-byte header and sub-chunks a 4-byte
 * length, and both sizes include these fields. Plain values are stored without a type, so a reader
 * has to ask for them in the order written. Later tests cover nested containers, streamable
 * objects and the replacing of files.
 */
#include "core/object/ClassRegistry.h"
#include "core/stream/FileStream.h"
#include "core/settings/PropertyImp.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <cfloat>
#include <cmath>
#include <functional>

using namespace lumivox;
using lumivox::test::StreamFixture;
using lumivox::test::testData;

namespace {

QByteArray bytesOf(TMemoryStream &m)
{
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

void fill(TMemoryStream &m, const QByteArray &bytes)
{
    // The old content is dropped first and the position reset last, since writing leaves it at the
    // end, where a reader would find nothing.
    m.SetSize(0);
    m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m.SetPosition(0);
}

// Runs body on a container written into memory and answers the bytes after
// the container was freed (which completes it).
QByteArray written(std::uint8_t mode, const std::function<void(TVQFStream &)> &body)
{
    TMemoryStream m;
    // m comes first because the container writes into it up to its own free(). The bytes may be
    // taken only after that call: sizes of blocks still open and fields of the header are filled
    // in there.
    TVQFStream *vqf = create<TVQFStream>(&m, mode);
    body(*vqf);
    vqf->free();
    return bytesOf(m);
}

// Runs a reader on bytes; the container is freed afterwards, also on errors.
void readBack(const QByteArray &bytes, std::uint8_t mode, const std::function<void(TVQFStream &)> &reader)
{
    TMemoryStream m;
    fill(m, bytes);
    // Stays null if the constructor itself raises, for example on a wrong magic, so there is
    // nothing to free. The rethrow keeps the exception's type, which the callers check.
    TVQFStream *vqf = nullptr;
    try {
        vqf = create<TVQFStream>(&m, mode);
        reader(*vqf);
    } catch (...) {
        if (vqf) vqf->free();
        throw;
    }
    vqf->free();
}

QByteArray le32(std::int32_t v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// The size counts the 12 bytes of magic, id and size too: 4 bytes of content give 16. A size
// passed in replaces the computed one, which is how damaged chunks are built; a negative one means
// compute it.
QByteArray chunkBytes(std::int32_t id, const QByteArray &content, std::int32_t size = -1)
{
    return "CHNK" + le32(id) + le32(size < 0 ? std::int32_t(12 + content.size()) : size) + content;
}

// The length includes its own 4 bytes, so a single integer is stored as the length 8 followed by
// the value.
QByteArray subBytes(const QByteArray &content)
{
    return le32(std::int32_t(4 + content.size())) + content;
}

// --- the documents of the golden files -------------------------------------

constexpr Guid StreamGuid = "{732CCCF4-1682-4C92-A086-C925281EED4F}"_guid;

void writeOneChunk(TVQFStream &s)
{
    s.BeginWriteChunk(257);
    s.BeginWriteSubChunk();
    s.WriteInteger(42);
    s.EndWriteSubChunk();
    s.EndWriteChunk();
}

void readOneChunk(TVQFStream &s)
{
    TVQFChunkHeader h;
    s.BeginReadChunk(h);
    EXPECT_EQ(h.Id, 257);
    EXPECT_EQ(s.BeginReadSubChunk(), 4);
    EXPECT_EQ(s.ReadIntegerValue(), 42);
    s.EndReadSubChunk();
    s.EndReadChunk();
    EXPECT_TRUE(s.EndOfStream());
}

void writeValueKinds(TVQFStream &s)
{
    // readValueKinds mirrors this order call by call; a value added here needs its counterpart
    // there and a new golden file.
    s.BeginWriteChunk(1);
    s.BeginWriteSubChunk();
    s.WriteAnsiString(QString());
    s.WriteAnsiString(QStringLiteral("Grüße"));
    s.WriteWideString(QStringLiteral("ab"));
    s.WriteWideString(QString());
    s.WriteWideString(QStringLiteral("Grüße €"));
    s.WriteBoolean(true);
    s.WriteBoolean(false);
    s.WriteByte(0xAB);
    s.WriteWord(0xBEEF);
    s.WriteInteger(-2);
    s.WriteCardinal(0xDEADBEEF);
    s.WriteInt64(std::int64_t(0xFEDCBA9876543210ull));
    s.WriteSingle(1.5f);
    s.WriteDouble(-2.5);
    s.WriteFloat64(0.1);
    s.WriteExtended(1.0L);
    s.WriteExtended(-0.75L);
    // The object is needed just for its class. Reading the name back as a class relies on the
    // registration done by the fixture.
    TPropertyHeader *named = create<TPropertyHeader>();
    s.WriteClassName(named);
    named->free();
    s.WriteClassName(nullptr);
    WriteGUID(&s, StreamGuid);
    const std::uint8_t raw[3] = {1, 2, 3};
    s.WriteBuffer(raw, 3);
    s.EndWriteSubChunk();
    s.EndWriteChunk();
}

void readValueKinds(TVQFStream &s)
{
    TVQFChunkHeader h;
    s.BeginReadChunk(h);
    s.BeginReadSubChunk();
    EXPECT_EQ(s.ReadAnsiStringValue(), QString());
    EXPECT_EQ(s.ReadAnsiStringValue(), QStringLiteral("Grüße"));
    EXPECT_EQ(s.ReadWideStringValue(), QStringLiteral("ab"));
    EXPECT_EQ(s.ReadWideStringValue(), QString());
    EXPECT_EQ(s.ReadWideStringValue(), QStringLiteral("Grüße €"));
    EXPECT_TRUE(s.ReadBooleanValue());
    EXPECT_FALSE(s.ReadBooleanValue());
    EXPECT_EQ(s.ReadByteValue(), 0xAB);
    EXPECT_EQ(s.ReadWordValue(), 0xBEEF);
    EXPECT_EQ(s.ReadIntegerValue(), -2);
    EXPECT_EQ(s.ReadCardinalValue(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadInt64Value(), std::int64_t(0xFEDCBA9876543210ull));
    EXPECT_EQ(s.ReadSingleValue(), 1.5f);
    EXPECT_EQ(s.ReadDoubleValue(), -2.5);
    EXPECT_EQ(s.ReadFloat64Value(), 0.1);
    EXPECT_EQ(s.ReadExtendedValue(), 1.0L);
    EXPECT_EQ(s.ReadExtendedValue(), -0.75L);
    EXPECT_EQ(s.ReadClassValue(), &TPropertyHeader::staticClass());
    EXPECT_EQ(s.ReadClassValue(), nullptr);
    Guid g;
    ReadGUID(&s, g);
    EXPECT_EQ(g, StreamGuid);
    std::uint8_t raw[3] = {};
    s.ReadBuffer(raw, 3);
    EXPECT_EQ(raw[2], 3);
    EXPECT_TRUE(s.EndOfSubChunk());
    s.EndReadSubChunk();
    s.EndReadChunk();
    EXPECT_TRUE(s.EndOfStream());
}

void writeNested(TVQFStream &s)
{
    // Set before the nested container is opened: that one is given no format id of its own here,
    // yet readNested expects to find this one in it.
    s.SetFormatId(VQFFormat::SlideShow);
    s.SetFormatVersion(VQFFormat::SlideShowVersion);
    s.BeginWriteChunk(10);
    {
        Ref<IVQFStream> nested = s.OpenEmbeddedStream(VQFEmbedded::Write, true);
        ASSERT_TRUE(nested);
        nested->BeginWriteChunk(20);
        nested->BeginWriteSubChunk();
        nested->WriteInteger(7);
        nested->EndWriteSubChunk();
        nested->EndWriteChunk();
        // The nested container has to be finished before the outer one goes on, because the 99
        // follows directly behind it.
        s.CloseEmbeddedStream(nested.get());
    }
    s.WriteInteger(99);
    s.EndWriteChunk();
}

void readNested(TVQFStream &s)
{
    EXPECT_EQ(s.Header().ChunkCount, 1); // the nested chunk is not counted here
    TVQFChunkHeader h;
    s.BeginReadChunk(h);
    EXPECT_EQ(h.Id, 10);
    {
        Ref<IVQFStream> nested = s.OpenEmbeddedStream(VQFEmbedded::Read, false);
        ASSERT_TRUE(nested);
        auto *inner = dynamic_cast<TVQFStream *>(nested.get());
        EXPECT_EQ(inner->Header().ChunkCount, 1);
        // 32 for the header, 12 for the chunk header, 4 for the sub-chunk length and 4 for the
        // integer.
        EXPECT_EQ(inner->Header().Size64, 52);
        EXPECT_EQ(nested->GetFormatId(), VQFFormat::SlideShow);
        TVQFChunkHeader nh;
        nested->BeginReadChunk(nh);
        EXPECT_EQ(nh.Id, 20);
        nested->BeginReadSubChunk();
        EXPECT_EQ(nested->ReadIntegerValue(), 7);
        nested->EndReadSubChunk();
        nested->EndReadChunk();
        EXPECT_TRUE(nested->EndOfStream());
        s.CloseEmbeddedStream(nested.get());
    }
    EXPECT_EQ(s.ReadIntegerValue(), 99);
    s.EndReadChunk();
    EXPECT_TRUE(s.EndOfStream());
}

void writeEmptySettingsList(TVQFStream &s)
{
    s.SetFormatId(VQFFormat::SettingsList);
    s.SetFormatVersion(VQFFormat::SettingsListVersion);
}

void readEmptySettingsList(TVQFStream &s)
{
    // Plain numbers instead of the constants used for writing, so a changed constant is noticed.
    EXPECT_EQ(s.GetFormatId(), 1287);
    EXPECT_EQ(s.GetFormatVersion(), 256);
    EXPECT_EQ(s.Header().ChunkCount, 0);
    EXPECT_TRUE(s.EndOfStream());
}

struct Golden {
    const char *file;
    std::function<void(TVQFStream &)> write;
    std::function<void(TVQFStream &)> read;
};

std::vector<Golden> goldenFiles()
{
    return {
        {"containers/empty-settings-list.vqf", writeEmptySettingsList, readEmptySettingsList},
        {"containers/one-chunk.vqf", writeOneChunk, readOneChunk},
        {"containers/value-kinds.vqf", writeValueKinds, readValueKinds},
        {"containers/nested.vqf", writeNested, readNested},
    };
}

class ContainerGolden : public StreamFixture {
protected:
    void SetUp() override
    {
        StreamFixture::SetUp();
        RegisterClass(TPropertyHeader::staticClass());
    }
    void TearDown() override
    {
        UnRegisterClass(TPropertyHeader::staticClass());
        StreamFixture::TearDown();
    }
};

} // namespace

TEST_F(ContainerGolden, WriterProducesTheGoldenBytesAndReaderReadsThem)
{
    for (const Golden &g : goldenFiles()) {
        SCOPED_TRACE(g.file);
        const QByteArray golden = testData(QString::fromLatin1(g.file));
        ASSERT_FALSE(golden.isEmpty());
        // Hex text with spaces makes a difference readable in the failure message. The reader
        // below gets the golden bytes and not the ones just written, so it is checked
        // independently of the writer.
        EXPECT_EQ(written(VQFMode::Create, g.write).toHex(' '), golden.toHex(' '));
        readBack(golden, VQFMode::Read, g.read);
    }
}

TEST_F(ContainerGolden, EveryPrefixOfAGoldenFileIsAnError)
{
    for (const Golden &g : goldenFiles()) {
        const QByteArray golden = testData(QString::fromLatin1(g.file));
        // n stops before the full size, which is valid. At n = 32 a file with chunks keeps a whole
        // header and nothing else; that has to fail too.
        for (qsizetype n = 0; n < golden.size(); ++n) {
            SCOPED_TRACE(QStringLiteral("%1, %2 bytes").arg(QString::fromLatin1(g.file)).arg(n).toStdString());
            EXPECT_THROW(readBack(golden.left(n), VQFMode::Read, g.read), Exception);
        }
    }
}

TEST(VQFStream, ValuesMatchTheFormatsBytes)
{
    // The stored encodings of single values, headerless.
    struct Case {
        std::function<void(TVQFStream &)> write;
        QByteArray bytes;
    };
    // A wide string stores its count in characters, then two bytes for each: 2 is followed by 6100
    // and 6200. An extended value takes 10 bytes, the 64-bit mantissa 0x8000000000000000 and then
    // 0x3FFF for sign and exponent, low bytes first. In the GUID the first three fields are turned
    // round, 732CCCF4 to F4CC2C73, and the last eight bytes stay in order.
    const Case cases[] = {
        {[](TVQFStream &s) { s.WriteAnsiString(QString()); }, QByteArray(4, 0)},
        {[](TVQFStream &s) { s.WriteWideString(QStringLiteral("ab")); }, QByteArray::fromHex("0200000061006200")},
        {[](TVQFStream &s) { s.WriteExtended(1.0L); }, QByteArray::fromHex("0000000000000080FF3F")},
        {[](TVQFStream &s) { WriteGUID(&s, StreamGuid); }, QByteArray::fromHex("F4CC2C738216924CA086C925281EED4F")},
        {[](TVQFStream &s) { s.WriteBoolean(true); }, QByteArray::fromHex("01")},
    };
    for (const Case &c : cases) EXPECT_EQ(written(VQFMode::Headerless, c.write).toHex(), c.bytes.toHex());
}

TEST(VQFStream, ExtendedValuesRoundTrip)
{
    const long double values[] = {0.0L, -0.0L, 1.0L, -0.75L, 3.14159265358979323846L, LDBL_MAX, LDBL_MIN,
                                  LDBL_MIN / 1024, -LDBL_TRUE_MIN, INFINITY, -INFINITY};
    for (long double v : values) {
        SCOPED_TRACE(double(v));
        long double back = 0;
        readBack(written(VQFMode::Headerless, [v](TVQFStream &s) { s.WriteExtended(v); }), VQFMode::Headerless,
                 [&back](TVQFStream &s) { back = s.ReadExtendedValue(); });
        EXPECT_EQ(back, v);
        // 0.0 and -0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // NaN is unequal to itself, so it cannot go through the loop's comparison.
    long double nan = 0;
    readBack(written(VQFMode::Headerless, [](TVQFStream &s) { s.WriteExtended(NAN); }), VQFMode::Headerless,
             [&nan](TVQFStream &s) { nan = s.ReadExtendedValue(); });
    EXPECT_TRUE(std::isnan(nan));
}

TEST(VQFStream, AnsiStringsReadAsUtf8OrWindows1252)
{
    struct Case {
        QByteArray stored;
        QString text;
    };
    // Bytes are taken as UTF-8 if they are valid and as Windows-1252 otherwise: FC DF is no UTF-8
    // sequence, and 80 is the euro sign in the code page. 81 has no character there and keeps its
    // number, while 9F becomes U+0178. The first two literals are split because a following e
    // would be read as part of the hex escape.
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e", QStringLiteral("Grüße")},
        {"Gr\xFC\xDF" "e \x80", QStringLiteral("Grüße €")}, // not UTF-8: the old code page
        {"\x81\x9F", QString(QChar(0x81)) + QChar(0x178)},
    };
    for (const Case &c : cases) {
        QString text;
        readBack(le32(std::int32_t(c.stored.size())) + c.stored, VQFMode::Headerless,
                 [&text](TVQFStream &s) { text = s.ReadAnsiStringValue(); });
        EXPECT_EQ(text, c.text);
    }
    // A count below 1 is the empty string and consumes nothing more.
    readBack(le32(-5) + le32(9), VQFMode::Headerless, [](TVQFStream &s) {
        // The -5 is used up as the count and nothing is skipped, so the 9 is read from directly
        // behind it.
        EXPECT_EQ(s.ReadAnsiStringValue(), QString());
        EXPECT_EQ(s.ReadIntegerValue(), 9);
    });
}

TEST(VQFStream, VersionRuleChoosesTheLengthField)
{
    struct Case {
        std::uint32_t version;
        std::int64_t expected;
    };
    // From 65538 (0x10002) on, the 64-bit field at offset 24 is the size; below that it is the
    // 32-bit field at offset 4, here 100.
    const Case cases[] = {{65537, 100}, {65538, 150}, {65539, 150}, {1, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        QByteArray bytes = "VLMF" + le32(100) + le32(std::int32_t(c.version)) + QByteArray(12, 0);
        QByteArray size64(8, 0);
        qToLittleEndian<std::int64_t>(150, size64.data());
        // 4 + 4 + 4 + 12 + 8 + 168 = 200 bytes, more than both sizes, so neither choice is refused
        // for data that is not there.
        bytes += size64 + QByteArray(168, 0);
        readBack(bytes, VQFMode::Read, [&c](TVQFStream &s) { EXPECT_EQ(s.Header().Size64, c.expected); });
    }
}

TEST(VQFStream, BadMagicsRaiseTheirCodes)
{
    try {
        // 32 bytes, the full header length, so that the magic is what fails and not the reading.
        readBack("VLMX" + QByteArray(28, 0), VQFMode::Read, [](TVQFStream &) {});
        FAIL() << "no error";
    } catch (const EVQFError &e) {
        EXPECT_EQ(e.Code(), -4);
        EXPECT_EQ(e.message(), QStringLiteral("Keine VQF-Datei!"));
    }
    try {
        readBack("CHNX" + le32(1) + le32(12), VQFMode::Headerless, [](TVQFStream &s) {
            TVQFChunkHeader h;
            s.BeginReadChunk(h);
        });
        FAIL() << "no error";
    } catch (const EVQFError &e) {
        EXPECT_EQ(e.Code(), -5);
        EXPECT_EQ(e.message(), QStringLiteral("Falscher Chunkheader!"));
    }
    QString text;
    TVQFStream *s = create<TVQFStream>();
    s->GetErrorText(-8, text);
    EXPECT_EQ(text, QStringLiteral("Fehler beim Lesen der Datei!"));
    s->GetErrorText(-77, text);
    EXPECT_EQ(text, QStringLiteral("Unbekannter Fehler!"));
    s->free();
}

TEST(VQFStream, DamagedBlocksAndLengthsAreErrorsNotLoops)
{
    struct Case {
        const char *what;
        QByteArray body;
        bool chunkError; // EVQFError -5 rather than the read error
    };
    // Sizes below the block's own header, 12 or 4, cannot be right, and a chunk size of 0 taken at
    // its word would bring the loop back to the same chunk for ever. The chunk past the end has 16
    // bytes and claims 17; the sub-chunk has 8 and claims 9. A negative count is an error for wide
    // strings, whereas ANSI strings read it as empty. 0x40000000 characters would be 0x80000000
    // bytes, which does not fit a signed 32-bit size.
    const Case cases[] = {
        {"chunk size 0", chunkBytes(1, QByteArray(), 0), true},
        {"chunk size 11", chunkBytes(1, QByteArray(), 11), true},
        {"chunk past the end", chunkBytes(1, le32(0), 17), true},
        {"sub-chunk length 0", chunkBytes(1, le32(0)), false},
        {"sub-chunk length 3", chunkBytes(1, le32(3)), false},
        {"sub-chunk past the end", chunkBytes(1, le32(9) + le32(0)), false},
        {"string longer than the data", chunkBytes(1, subBytes(le32(1000) + "abc")), false},
        {"negative wide length", chunkBytes(1, subBytes(le32(-1))), false},
        {"wide string longer than the data", chunkBytes(1, subBytes(le32(0x40000000))), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case's description decides which string kind is read, so a new case needs "wide" in
        // its text to test wide strings.
        const bool wide = QByteArray(c.what).contains("wide");
        auto reader = [wide](TVQFStream &s) {
            while (!s.EndOfStream()) {
                TVQFChunkHeader h;
                s.BeginReadChunk(h);
                s.BeginReadSubChunk();
                if (wide)
                    s.ReadWideStringValue();
                else
                    s.ReadAnsiStringValue();
                s.EndReadSubChunk();
                s.EndReadChunk();
            }
        };
        if (c.chunkError)
            EXPECT_THROW(readBack(c.body, VQFMode::Headerless, reader), EVQFError);
        else
            EXPECT_THROW(readBack(c.body, VQFMode::Headerless, reader), EReadError);
    }
}

TEST(VQFStream, ReadersSkipUnknownChunksAndUnreadRests)
{
    const QByteArray bytes = written(VQFMode::Headerless, [](TVQFStream &s) {
        s.BeginWriteChunk(300); // unknown to the reader
        s.BeginWriteSubChunk();
        s.WriteAnsiString(QStringLiteral("ignored"));
        s.EndWriteSubChunk();
        s.EndWriteChunk();
        s.BeginWriteChunk(1);
        s.BeginWriteSubChunk();
        s.WriteInteger(1);
        s.WriteInteger(2); // unread by this reader
        s.EndWriteSubChunk();
        s.WriteInteger(3);
        s.EndWriteChunk();
        s.BeginWriteChunk(2);
        s.EndWriteChunk();
    });
    std::vector<std::int32_t> seen;
    readBack(bytes, VQFMode::Headerless, [&seen](TVQFStream &s) {
        while (!s.EndOfStream()) {
            TVQFChunkHeader h;
            s.BeginReadChunk(h);
            seen.push_back(h.Id);
            // Chunk 300 is not read at all; EndReadChunk moves behind it by its size. In chunk 1
            // EndReadSubChunk jumps over the unread 2, and without that the next read would not
            // give 3.
            if (h.Id == 1) {
                s.BeginReadSubChunk();
                EXPECT_EQ(s.ReadIntegerValue(), 1);
                s.EndReadSubChunk();
                EXPECT_EQ(s.ReadIntegerValue(), 3);
            }
            s.EndReadChunk();
        }
    });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{300, 1, 2}));
}

TEST(VQFStream, TrailingFieldsAreReadOnlyWhileTheSubChunkHasData)
{
    auto storeInts = [](int count) {
        return written(VQFMode::Headerless, [count](TVQFStream &s) {
            s.BeginWriteSubChunk();
            for (int i = 1; i <= count; ++i) s.WriteInteger(i * 10);
            s.EndWriteSubChunk();
            // Stands outside the sub-chunk. A reader that took it for a missing field would get -1
            // instead of its default.
            s.WriteInteger(-1); // what follows the record
        });
    };
    for (int stored = 0; stored <= 2; ++stored) {
        SCOPED_TRACE(stored);
        readBack(storeInts(stored), VQFMode::Headerless, [stored](TVQFStream &s) {
            EXPECT_FALSE(s.EndOfSubChunk()); // none open
            EXPECT_EQ(s.BeginReadSubChunk(), stored * 4);
            // With one stored integer, first becomes 10 and second keeps its 6. This is how fields
            // can be added at the end of a record while older data stays readable.
            std::int32_t first = 5, second = 6; // defaults of fields added later
            if (!s.EndOfSubChunk()) first = s.ReadIntegerValue();
            if (!s.EndOfSubChunk()) second = s.ReadIntegerValue();
            EXPECT_EQ(first, stored >= 1 ? 10 : 5);
            EXPECT_EQ(second, stored >= 2 ? 20 : 6);
            EXPECT_TRUE(s.EndOfSubChunk());
            s.EndReadSubChunk();
            EXPECT_EQ(s.ReadIntegerValue(), -1);
        });
    }
}

TEST(VQFStream, DestroyBackPatchesOpenBlocksAndCountsChunks)
{
    const QByteArray bytes = written(VQFMode::Create, [](TVQFStream &s) {
        s.BeginWriteChunk(1);
        s.BeginWriteChunk(2);
        s.BeginWriteSubChunk();
        s.WriteInteger(5);
    });
    // Sizes from the inside out: 4 for the integer, 8 with the sub-chunk length, 20 for chunk 2
    // and 32 for chunk 1. The writer closed none of them, so free() has filled in all three.
    const QByteArray body = chunkBytes(1, chunkBytes(2, subBytes(le32(5))));
    ASSERT_EQ(bytes.size(), 32 + body.size());
    EXPECT_EQ(bytes.mid(32).toHex(' '), body.toHex(' '));
    // A chunk inside a chunk counts as well, unlike one inside a nested container.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 16), 2); // ChunkCount
    EXPECT_EQ(qFromLittleEndian<std::int64_t>(bytes.constData() + 24), bytes.size());
}

TEST(VQFStream, ReadModeNeverRewritesTheHeader)
{
    const QByteArray original = written(VQFMode::Create, writeOneChunk);
    TMemoryStream m;
    fill(m, original);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Read);
    s->SeekToEnd();
    // An empty chunk is appended, which adds the 12 bytes of its header. In create mode free()
    // would bring size and chunk count in the container's header up to date; in read mode the
    // first 32 bytes must stay as they are.
    s->BeginWriteChunk(9);
    s->EndWriteChunk();
    s->free();
    EXPECT_EQ(bytesOf(m).left(32), original.left(32));
    EXPECT_EQ(m.GetSize(), original.size() + 12);
}

TEST(VQFStream, ModeZeroHasNoPositionAndNoStreamReadsNothing)
{
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::None);
    // Without a mode the container leaves the stream alone: the position is -1, and a seek does
    // not reach m.
    EXPECT_EQ(s->GetPosition(), -1);
    s->SeekAbsolute(10);
    EXPECT_EQ(m.GetPosition(), 0);
    s->free();

    TVQFStream *empty = create<TVQFStream>();
    empty->Open(Ref<IStream>(), VQFMode::Create);
    EXPECT_EQ(empty->GetTStream(), nullptr);
    // False even without a stream, so a loop on EndOfStream ends through the error of its first
    // read and not through this test.
    EXPECT_FALSE(empty->EndOfStream());
    EXPECT_THROW(empty->ReadIntegerValue(), EReadError);
    EXPECT_THROW(empty->WriteInteger(1), EWriteError);
    empty->free();
}

TEST_F(StreamFixture, ContainerOverAnIStreamHandsTheSameStreamBack)
{
    const Ref<IMemoryStream> memory = getInterface<IMemoryStream>();
    const Ref<IVQFStream> vqf = getInterface<IVQFStream>();
    vqf->Open(memory, VQFMode::Create);
    EXPECT_EQ(vqf->GetIStream().get(), static_cast<IStream *>(memory.get()));
    vqf->WriteInteger(7);
    // 32 bytes of header and 4 of the integer, so the header's room is already taken while the
    // container is still open.
    EXPECT_EQ(memory->GetSize(), 36);
}

TEST(VQFStream, OnChunkSeesTheContentAndLeavesThePosition)
{
    const QByteArray bytes = written(VQFMode::Headerless, [](TVQFStream &s) {
        s.BeginWriteChunk(5);
        s.WriteInteger(77);
        s.EndWriteChunk();
    });
    std::vector<QString> calls;
    readBack(bytes, VQFMode::Headerless, [&calls](TVQFStream &s) {
        s.OnReadChunk = [&calls](std::int32_t id) { calls.push_back(QStringLiteral("read %1").arg(id)); };
        // The handler reads the 77 itself, and the reader below gets it again because the position
        // goes back to the start of the content. The size of 16 is 12 + 4, and OnReadChunk is
        // called before OnChunk.
        s.OnChunk = [&calls](const TVQFChunkHeader &h, TVQFStream *st) {
            calls.push_back(QStringLiteral("chunk %1 %2 %3").arg(h.Id).arg(h.Size).arg(st->ReadIntegerValue()));
        };
        TVQFChunkHeader h;
        s.BeginReadChunk(h);
        EXPECT_EQ(s.ReadIntegerValue(), 77);
    });
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("read 5"), QStringLiteral("chunk 5 16 77")}));
}

TEST(VQFStream, NestedContainerThatCannotBeOpenedIsNoStream)
{
    TMemoryStream m;
    fill(m, "CHNK" + QByteArray(40, 0)); // no "VLMF" where the nested header should be
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    // A nested container that fails to open gives null instead of raising, and the outer position
    // stays at 0, so the caller can go on from where it was.
    EXPECT_FALSE(s->OpenEmbeddedStream(VQFEmbedded::Read, false));
    EXPECT_FALSE(s->OpenEmbeddedStream(7, false));
    EXPECT_EQ(s->GetPosition(), 0);
    s->free();
}

TEST(VQFStream, HeaderlessNestedDataContinuesTheOuterStream)
{
    const QByteArray bytes = written(VQFMode::Headerless, [](TVQFStream &s) {
        s.WriteInteger(1);
        // CreateEmbeddedStream answers a plain pointer, and SkipEmbeddedStream ends the nested
        // container. Its empty chunk 3 then has the size 12, and the outer 4 follows right behind.
        TVQFStream *nested = s.CreateEmbeddedStream(VQFEmbedded::Headerless, true);
        ASSERT_NE(nested, nullptr);
        nested->WriteInteger(2);
        nested->BeginWriteChunk(3); // left open: closed when freed
        s.SkipEmbeddedStream(nested, true);
        s.WriteInteger(4);
    });
    EXPECT_EQ(bytes.toHex(' '), (le32(1) + le32(2) + chunkBytes(3, QByteArray()) + le32(4)).toHex(' '));
}

// --- self-describing objects ----------------------------------------------

namespace {

// Shared by object and maker: the ident stored with the object leads LoadInterfaceObject to the
// maker registered with the same one.
constexpr Guid ProbeIdent = "{5D6A1C1E-0B9D-4C59-8E0E-1B7B2E0C0A01}"_guid;

class TProbeObject : public Implements<TInterfaceImp, IVQFStreamable, IInterfaceIdent> {
public:
    Guid GetIdent() override { return ProbeIdent; }
    bool SaveToStream(IVQFStream *s) override
    {
        s->WriteInteger(Value);
        return true;
    }
    bool LoadFromStream(IVQFStream *s) override
    {
        Value = s->ReadIntegerValue();
        return true;
    }
    std::int32_t Value = 0;
};

class TProbeMaker : public Implements<TInterfaceImp, ICreator, IInterfaceIdent> {
public:
    Guid GetIdent() override { return ProbeIdent; }
    Ref<IInterface> CreateInstance() override { return Ref<IInterface>(make<TProbeObject>()); }
};

} // namespace

TEST_F(StreamFixture, InterfaceObjectsRoundTripAndUnknownOnesAreSkipped)
{
    GetPluginInterfaceFactory()->RegisterSingleton(IInterfaceIdent::iid, make<TProbeMaker>(), thisModuleHandle());
    Ref<TProbeObject> probe = make<TProbeObject>();
    probe->Value = 1234;
    const QByteArray bytes = written(VQFMode::Headerless, [&probe](TVQFStream &s) {
        EXPECT_TRUE(SaveInterfaceObject(&s, probe->identity()));
        // Built by hand in the form the loader expects: a sub-chunk with the ident as text and the
        // data after it.
        s.BeginWriteSubChunk(); // an object of a kind nobody provides
        s.WriteAnsiString(QStringLiteral("{00000000-1111-2222-3333-444444444444}"));
        s.WriteInteger(99);
        s.EndWriteSubChunk();
        s.WriteInteger(-1);
    });
    readBack(bytes, VQFMode::Headerless, [](TVQFStream &s) {
        Ref<IInterface> obj;
        LoadInterfaceObject(&s, obj);
        ASSERT_TRUE(obj);
        EXPECT_EQ(dynamic_cast<TProbeObject *>(query<IVQFStreamable>(obj).get())->Value, 1234);
        LoadInterfaceObject(&s, obj);
        // obj still held the first object before this call, so the loader has to clear it. The -1
        // read next shows that the whole sub-chunk was passed over.
        EXPECT_FALSE(obj);
        EXPECT_EQ(s.ReadIntegerValue(), -1);
    });
}

TEST_F(StreamFixture, CloneStreamableCopiesThroughMemory)
{
    Ref<TProbeObject> a = make<TProbeObject>();
    Ref<TProbeObject> b = make<TProbeObject>();
    a->Value = 55;
    EXPECT_TRUE(CloneStreamable(a.get(), b.get()));
    EXPECT_EQ(b->Value, 55);
}

// --- files ---------------------------------------------------------------

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(VQFFile, SaveReplacesTheTargetOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.vqf"));
    auto *first = create<TVQFFileWinTypes>(path, VQFMode::Create);
    writeOneChunk(*first);
    first->Close();
    first->free();
    const QByteArray saved = fileBytes(path);
    EXPECT_EQ(saved, written(VQFMode::Create, writeOneChunk));

    // A writer that raises is freed while unwinding: the old file stays.
    try {
        auto *failing = create<TVQFFileWinTypes>(path, VQFMode::Create);
        struct Free {
            TVQFFileWinTypes *f;
            ~Free() { f->free(); }
        } guard{failing};
        failing->WriteInteger(1);
        throw Exception(QStringLiteral("abgebrochen"));
    } catch (const Exception &) {
    }
    EXPECT_EQ(fileBytes(path), saved);

    auto *dropped = create<TVQFFileWinTypes>(path, VQFMode::Create);
    dropped->WriteInteger(1);
    dropped->Discard();
    dropped->free();
    EXPECT_EQ(fileBytes(path), saved);

    // Freed normally, the container is completed and replaces the file.
    auto *second = create<TVQFFileWinTypes>(path, VQFMode::Create);
    // No chunk is written and Close() is not called, so free() alone has to finish the file, which
    // is then just the 32-byte header.
    second->SetFormatId(VQFFormat::SettingsList);
    second->free();
    EXPECT_EQ(fileBytes(path).size(), 32);
    // Hidden files are listed too, because a leftover temporary file could have a name starting
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary files left

    auto *reader = create<TVQFFileWinTypes>(path, VQFMode::Read);
    EXPECT_EQ(reader->GetFormatId(), VQFFormat::SettingsList);
    reader->free();
}

TEST(VQFFile, FilesThatCannotBeOpenedRaiseThePlatformError)
{
    QTemporaryDir dir;
    EXPECT_THROW(create<TVQFFileWinTypes>(dir.filePath(QStringLiteral("missing.vqf")), VQFMode::Read), EFOpenError);
    // A folder where the file should be (refused for root as well).
    EXPECT_THROW(create<TVQFFileWinTypes>(dir.path(), VQFMode::Create), EFCreateError);
    QFile text(dir.filePath(QStringLiteral("text.vqf")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a container at all, but long enough for a header");
    text.close();
    EXPECT_THROW(create<TVQFFileWinTypes>(text.fileName(), VQFMode::Read), EVQFError);
}

// A file container larger than the file stream's buffer: values of every
// width straddle the buffer's refills and read back as written, and a file
// cut short in the middle of a value is refused.
TEST(VQFFile, ValuesAcrossTheFileBufferReadBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.vqf"));
    constexpr int Chunks = 70000; // about 2.4 MB
    {
        auto *w = create<TVQFFileWinTypes>(path, VQFMode::Create);
        for (int i = 0; i < Chunks; ++i) {
            // A chunk has 12 + 1 + 2 + 4 + 8 + 4 = 31 bytes plus one to five digits. Its length
            // does not stay the same, so values meet the buffer's borders at different places.
            w->BeginWriteChunk(300);
            w->WriteByte(std::uint8_t(i));
            w->WriteWord(std::uint16_t(i * 3));
            w->WriteInteger(i * 7);
            w->WriteInt64(std::int64_t(i) * 1000003);
            w->WriteAnsiString(QString::number(i));
            w->EndWriteChunk();
        }
        w->Close();
        w->free();
    }
    auto *r = create<TVQFFileWinTypes>(path, VQFMode::Read);
    int i = 0;
    for (; !r->EndOfStream(); ++i) {
        TVQFChunkHeader h;
        r->BeginReadChunk(h);
        // ASSERT ends the test at the first difference; with EXPECT a single shift could report
        // failures for tens of thousands of chunks.
        ASSERT_EQ(r->ReadByteValue(), std::uint8_t(i));
        ASSERT_EQ(r->ReadWordValue(), std::uint16_t(i * 3));
        ASSERT_EQ(r->ReadIntegerValue(), i * 7);
        ASSERT_EQ(r->ReadInt64Value(), std::int64_t(i) * 1000003);
        ASSERT_EQ(r->ReadAnsiStringValue(), QString::number(i));
        r->EndReadChunk();
    }
    EXPECT_EQ(i, Chunks);
    r->free();

    // Cut inside the last chunk's 64-bit value.
    QFile f(path);
    // ReadWrite keeps the content; QFile empties a file opened with WriteOnly alone.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    ASSERT_TRUE(f.resize(size - 9));
    f.close();
    // The header's size no longer matches: refused when opened.
    EXPECT_THROW(create<TVQFFileWinTypes>(path, VQFMode::Read), EStreamError);
}
