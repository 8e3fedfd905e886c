// vqfdump: prints a container file's header and its tree of chunks, nested
// containers and sub-chunks with their offsets and sizes. A developer tool
// for looking into stored files; it is not installed with the programs.
//
// Values inside a block carry no tags, so the tool shows as a sub-chunk
// only what has a length that fits its place; anything else is shown as
// plain data with the first bytes in hexadecimal.
//
//   vqfdump FILE...
//
// Exit code 0 when every file could be walked to its end, 1 when a file is
// damaged (the tree is printed up to the damage, then the error), 2 for
// wrong use.
#include "core/stream/FileStream.h"
#include "core/stream/PartialStream.h"
#include "core/stream/VQFStream.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtEndian>

#include <cinttypes>
#include <cstdio>
#include <cstring>

using namespace lumivox;

namespace {

constexpr int PreviewBytes = 16;

const char *formatName(std::int32_t id)
{
    switch (id) {
    case VQFFormat::SettingsList: return "settings list";
    case VQFFormat::MenuProject: return "menu project";
    case VQFFormat::SlideShow: return "slide show";
    case VQFFormat::UndoStep: return "undo step";
    case VQFFormat::MusicPlayList: return "music play list";
    default: return nullptr;
    }
}

class Dumper {
public:
    explicit Dumper(std::FILE *out) : out_(out) {}

    // Walks a file: its header (read here as it stands, so that a file
    // shorter than its header says still shows what it has), then the body.
    void dumpFile(TVQFStream &s, bool headed)
    {
        if (headed) {
            std::uint8_t b[32];
            s.ReadBuffer(b, 32);
            TVQFHeader h;
            h.Size32 = qFromLittleEndian<std::int32_t>(b + 4);
            h.Version = qFromLittleEndian<std::uint32_t>(b + 8);
            h.FormatId = qFromLittleEndian<std::int32_t>(b + 12);
            h.ChunkCount = qFromLittleEndian<std::int32_t>(b + 16);
            h.FormatVersion = qFromLittleEndian<std::int32_t>(b + 20);
            h.Size64 = qFromLittleEndian<std::int64_t>(b + 24);
            printHeader(h, s.GetSize(), 0, 0);
        }
        walk(s, s.GetSize(), 0, 0);
    }

private:
    void indent(std::int64_t offset, int depth)
    {
        std::fprintf(out_, "@%-8" PRId64 " %*s", offset, depth * 2, "");
    }

    void printHeader(const TVQFHeader &h, std::int64_t present, std::int64_t base, int depth)
    {
        indent(base, depth);
        std::fprintf(out_, "header  version %" PRIu32 " (0x%08" PRIX32 ")  format %" PRId32, h.Version, h.Version,
                     h.FormatId);
        if (const char *name = formatName(h.FormatId)) std::fprintf(out_, " (%s)", name);
        std::fprintf(out_, "  format version %" PRId32 "  chunks %" PRId32 "  size32 %" PRId32 "  size64 %" PRId64 "\n",
                     h.FormatVersion, h.ChunkCount, h.Size32, h.Size64);
        // Old headers give the length in Size32 only.
        const std::int64_t length = h.Version <= 65537 ? std::int64_t(h.Size32) : h.Size64;
        if (length != present) {
            indent(base, depth);
            std::fprintf(out_, "note: %" PRId64 " bytes present, the header gives %" PRId64 "\n", present, length);
        }
    }

    // Whether the next four bytes are tag; the position stays.
    static bool peekTag(TVQFStream &s, std::int64_t end, const char *tag)
    {
        if (end - s.GetPosition() < 4) return false;
        char bytes[4];
        s.ReadBuffer(bytes, 4);
        s.SeekRelative(-4);
        return std::memcmp(bytes, tag, 4) == 0;
    }

    static std::int64_t peekLength(TVQFStream &s)
    {
        const std::int32_t n = s.ReadIntegerValue();
        s.SeekRelative(-4);
        return n;
    }

    void preview(TVQFStream &s, std::int64_t count)
    {
        const int n = int(count < PreviewBytes ? count : PreviewBytes);
        std::uint8_t bytes[PreviewBytes];
        s.ReadBuffer(bytes, n);
        s.SeekRelative(-n);
        for (int i = 0; i < n; ++i) std::fprintf(out_, "%s%02x", i ? " " : ": ", bytes[i]);
        if (count > n) std::fprintf(out_, " …");
    }

    // The blocks between the position and end.
    void walk(TVQFStream &s, std::int64_t end, std::int64_t base, int depth)
    {
        while (s.GetPosition() < end) {
            const std::int64_t at = s.GetPosition();
            if (peekTag(s, end, "CHNK")) {
                TVQFChunkHeader h;
                s.BeginReadChunk(h);
                indent(base + at, depth);
                std::fprintf(out_, "chunk %" PRId32 "  size %" PRId32 "\n", h.Id, h.Size);
                walk(s, at + h.Size, base, depth + 1);
                s.EndReadChunk();
            } else if (peekTag(s, end, "VLMF")) {
                Ref<IVQFStream> nested = s.OpenEmbeddedStream(VQFEmbedded::Read, false);
                if (!nested) throw EVQFError(VQFError::NoVQFFile);
                auto *inner = dynamic_cast<TVQFStream *>(nested.get());
                indent(base + at, depth);
                std::fprintf(out_, "nested container\n");
                printHeader(inner->Header(), inner->GetSize(), base + at, depth + 1);
                walk(*inner, inner->GetSize(), base + at, depth + 1);
                s.CloseEmbeddedStream(nested.get());
            } else if (end - at >= 4 && peekLength(s) >= 4 && peekLength(s) <= end - at) {
                const std::int32_t length = s.BeginReadSubChunk();
                indent(base + at, depth);
                std::fprintf(out_, "sub-chunk  length %" PRId32, length + 4);
                const bool blocks = peekTag(s, at + 4 + length, "CHNK") || peekTag(s, at + 4 + length, "VLMF");
                if (length > 0 && !blocks) preview(s, length);
                std::fprintf(out_, "\n");
                if (blocks) walk(s, at + 4 + length, base, depth + 1);
                s.EndReadSubChunk();
            } else {
                indent(base + at, depth);
                std::fprintf(out_, "data  %" PRId64 " bytes", end - at);
                preview(s, end - at);
                std::fprintf(out_, "\n");
                s.SeekAbsolute(end);
            }
        }
    }

    std::FILE *out_;
};

int dumpFile(const QString &path)
{
    std::printf("%s\n", qPrintable(path));
    TFileStream *file = nullptr;
    TVQFStream *vqf = nullptr;
    int rc = 0;
    try {
        file = create<TFileStream>(path, TFileOpenMode::fmOpenRead);
        char magic[4] = {};
        const bool headed = file->Read(magic, 4) == 4 && std::memcmp(magic, "VLMF", 4) == 0;
        file->SetPosition(0);
        if (!headed) std::printf("(no header: headerless data)\n");
        vqf = create<TVQFStream>(file, VQFMode::Headerless);
        Dumper(stdout).dumpFile(*vqf, headed);
    } catch (const Exception &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: at offset %" PRId64 ": %s\n", qPrintable(path), vqf ? vqf->GetPosition() : 0,
                     qPrintable(e.message()));
        rc = 1;
    }
    if (vqf) vqf->free();
    if (file) file->free();
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty() || files.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: vqfdump FILE...\n");
        return 2;
    }
    int rc = 0;
    for (const QString &f : files) rc |= dumpFile(f);
    return rc;
}
