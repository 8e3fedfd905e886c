// lvshow: a developer tool for the slide-show engine's parts. It is not
// installed with the programs.
//
//   lvshow sound FILE [--output auto|alsa|pulse|null] [--wav OUT]
//   lvshow wave FILE
//
// Plays a sound file (a stream, or a song when the file is none) through
// the sound library, as the sound system would, printing the position
// until the end (Ctrl-C stops); with --wav the mix is rendered faster than
// real time into a WAV file instead, for a listening check elsewhere.
// "wave" prints the peak overview of a sound file as the sound system
// computes it (one signed value per slice, -128 to 128, where 128 shows as
// -128). The library is the one built next to the programs, or the one
// named in LUMIVOX_SOUND_LIBRARY.
//
// Exit code 0 when the file played to its end, 1 when it could not be
// played, 2 for wrong use.
//
//   lvshow playlist FILE
//
// Prints a play-list file (a container file of format 1285) or an M3U list:
// every item with its volume, section, fades, pauses, length and curve, and
// the list's total duration. Exit code 1 when the file cannot be read.
//
//   lvshow dump FILE
//   lvshow roundtrip IN OUT
//
// dump prints a stored show: its header, the walk over its chunks (ids,
// sizes and the skip counter that passes over the chunks an object list
// took), the stored object tree with path texts and class names, the
// settings and extra-data blocks, and the flags of a load; of a file cut
// short it prints what can be read, then the error. roundtrip
// loads IN and saves it as OUT; it refuses a show that did not load whole
// or holds objects of classes it does not know (the engine's classes and
// the tool's test objects, see ShowClasses.h), since saving it would drop
// them. Exit code 0 when the show loaded whole (and was saved), 1
// otherwise, 2 for wrong use.
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/FileStream.h"
#include "core/stream/VQFStream.h"
#include "platform/RegularFile.h"
#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEntryPoints.h"
#include "slideshow/SlideShowUnit.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/PlayableSlideShowObject.h"
#include "slideshow/window/DemoSlideShowPlayer.h"
#include "slideshow/player/MovingRectSlideShowObject.h"
#include "slideshow/player/PlayerSlideShowObjectItem.h"
#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/player/SlideShowPlayerProperties.h"
#include "slideshow/sound/SoundSystem.h"
#include "slideshow/sound/SoundWaveData.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"
#include "ShowClasses.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

struct Library {
#define LV_SOUND_SLOT(slot, exported) decltype(&::exported) slot = nullptr;
    LVSOUND_ENTRY_POINTS(LV_SOUND_SLOT)
#undef LV_SOUND_SLOT
    decltype(&::lvsound_Test_SetCaptureFile) SetCaptureFile = nullptr;

    bool load(const char *path)
    {
        void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "lvshow: %s\n", dlerror());
            return false;
        }
        bool complete = true;
#define LV_SOUND_BIND(slot, exported)                                      \
    slot = reinterpret_cast<decltype(slot)>(dlsym(handle, #exported));     \
    complete = complete && slot;
        LVSOUND_ENTRY_POINTS(LV_SOUND_BIND)
#undef LV_SOUND_BIND
        SetCaptureFile = reinterpret_cast<decltype(SetCaptureFile)>(dlsym(handle, "lvsound_Test_SetCaptureFile"));
        if (!complete || !SetCaptureFile)
            std::fprintf(stderr, "lvshow: %s lacks entry points\n", path);
        return complete && SetCaptureFile;
    }
};

int Usage()
{
    std::fprintf(stderr, "usage: lvshow sound FILE [--output auto|alsa|pulse|null] [--wav OUT]\n");
    std::fprintf(stderr, "       lvshow dump FILE | lvshow roundtrip IN OUT\n");
    std::fprintf(stderr, "       lvshow playlist FILE\n");
    std::fprintf(stderr, "       lvshow schedule SHOW [--at MS]\n");
    std::fprintf(stderr, "       lvshow play SHOW [--frames N] [--start MS] [--png OUT]\n");
    std::fprintf(stderr, "       lvshow wave FILE\n");
    std::fprintf(stderr, "       lvshow script SHOW|- OP... (insert:I[:N] move:I,J@[PATH:]I delete:I,J modify:I undo)\n");
    return 2;
}

// The sound library the tool uses: the one named in LUMIVOX_SOUND_LIBRARY,
// else the one built next to the programs.
const char *SoundLibraryPath()
{
    const char *named = std::getenv("LUMIVOX_SOUND_LIBRARY");
    return named && *named ? named : LUMIVOX_SOUND_LIBRARY;
}

// The units of a program that works with shows, from the sub-command's
// start to its end, and the classes it registers on top of them (removed
// again before the units end).
class ToolUnits {
public:
    explicit ToolUnits(std::vector<const lumivox::MetaClass *> classes = {}) : classes_(std::move(classes))
    {
        units_.append(lumivox::coreUnits());
        units_.append({&lumivox::SlideShowUnit(), 1});
        units_.initialize();
        for (const lumivox::MetaClass *cls : classes_) lumivox::RegisterClass(*cls);
    }
    ~ToolUnits()
    {
        for (auto cls = classes_.rbegin(); cls != classes_.rend(); ++cls) lumivox::UnRegisterClass(**cls);
        units_.finalize();
    }
    ToolUnits(const ToolUnits &) = delete;
    ToolUnits &operator=(const ToolUnits &) = delete;

private:
    lumivox::UnitList units_;
    std::vector<const lumivox::MetaClass *> classes_;
};

// Loads a show file into show: the load's flags. Throws when the file
// cannot be opened.
lumivox::SlideShowFormat::TLoadFlags LoadShowFile(lumivox::TSlideShow *show, const char *path)
{
    lumivox::TFileStream file(QString::fromLocal8Bit(path), lumivox::TFileOpenMode::fmOpenRead);
    return show->LoadFromStream(&file);
}

// Loads a show file that must load whole; throws when it does not.
void LoadWholeShow(lumivox::TSlideShow *show, const char *path)
{
    if (!(LoadShowFile(show, path) & lumivox::SlideShowFormat::LoadFlag::Finished))
        throw std::runtime_error("no readable show");
}

// A time or count option's value: a whole number from 0 to the largest
// 32-bit one.
bool ReadCount(const char *text, std::int32_t &value)
{
    char *end = nullptr;
    const long read = std::strtol(text, &end, 10);
    if (!end || *end || read < 0 || read > std::numeric_limits<std::int32_t>::max()) return false;
    value = std::int32_t(read);
    return true;
}

bool OutputOf(const char *name, int &output)
{
    const struct {
        const char *name;
        int output;
    } outputs[] = {{"auto", LVSOUND_OUTPUT_AUTO}, {"alsa", LVSOUND_OUTPUT_ALSA}, {"pulse", LVSOUND_OUTPUT_PULSE},
                   {"null", LVSOUND_OUTPUT_NULL}};
    for (const auto &o : outputs)
        if (std::strcmp(name, o.name) == 0) {
            output = o.output;
            return true;
        }
    return false;
}

int PlaySound(Library &lib, const std::string &file, int output, const char *wav)
{
    if (wav) {
        lib.SetCaptureFile(wav);
        output = LVSOUND_OUTPUT_NONREALTIME;
    }
    const bool offline = output == LVSOUND_OUTPUT_NONREALTIME;
    if (!lib.FSOUND_SetOutput(output) || (!offline && (lib.FSOUND_GetNumDrivers() <= 0 || !lib.FSOUND_SetDriver(0))) ||
        !lib.FSOUND_Init(44100, 32, offline ? 128 : 0)) {
        std::fprintf(stderr, "lvshow: the output does not start\n");
        return 1;
    }
    int channel = -1;
    LvSoundHandle song = 0;
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 131377, 0, 0);
    if (stream) {
        lib.FSOUND_Sample_SetMode(stream, 1);
        channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
        std::printf("%s: stream of %d ms\n", file.c_str(), lib.FSOUND_Stream_GetLengthMs(stream));
    } else if ((song = lib.FMUSIC_LoadSong(file.c_str())) != 0) {
        lib.FMUSIC_PlaySong(song);
        std::printf("%s: song\n", file.c_str());
    } else {
        std::fprintf(stderr, "lvshow: %s is no sound the library can play\n", file.c_str());
        lib.FSOUND_Close();
        return 1;
    }
    auto playing = [&] { return stream ? lib.FSOUND_IsPlaying(channel) != 0 : lib.FMUSIC_IsPlaying(song) != 0; };
    auto position = [&] { return stream ? lib.FSOUND_Stream_GetTime(stream) : lib.FMUSIC_GetTime(song); };
    if (offline) {
        // At most an hour of sound, whatever the file claims.
        const long limit = 3600L * 44100 / lib.FSOUND_DSP_GetBufferLength();
        for (long block = 0; block < limit && playing() && !g_stop; ++block)
            lib.FSOUND_Update();
        std::printf("%s: %d ms rendered\n", wav, position());
    } else {
        while (playing() && !g_stop) {
            std::printf("\r%8d ms", position());
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::printf("\n");
    }
    lib.FSOUND_Close();
    return g_stop ? 1 : 0;
}


// The stored object list whose chunk content the stream stands at: its
// objects as "path  class" lines, each child list after its object. Adds
// every chunk it takes to skip, as the document's list reader does.
void StoredList(lumivox::TVQFStream &s, std::int32_t dataSize, const QString &prefix, int depth, int &skip,
                QStringList &lines)
{
    using namespace lumivox;
    const std::int64_t content = s.GetPosition();
    std::int32_t n = s.ReadIntegerValue();
    s.SeekAbsolute(content + dataSize);
    int index = 0;
    bool afterObject = false;
    while (n >= 0 && !s.EndOfStream() && depth < SlideShowFormat::MaxListDepth) {
        const std::int64_t start = s.GetPosition();
        TVQFChunkHeader h;
        s.BeginReadChunk(h);
        const bool childList = h.Id == SlideShowFormat::ObjectListChunk && afterObject;
        if ((n == 0 && !childList) || (h.Id != SlideShowFormat::ObjectChunk && h.Id != SlideShowFormat::ObjectListChunk)) {
            s.EndReadChunk();
            s.SeekAbsolute(start);
            return;
        }
        ++skip;
        if (h.Id == SlideShowFormat::ObjectChunk) {
            lines << QStringLiteral("  %1%2  %3").arg(prefix).arg(++index).arg(s.ReadAnsiStringValue());
            s.EndReadChunk();
            --n;
            afterObject = true;
            continue;
        }
        const std::int64_t childContent = s.GetPosition();
        s.EndReadChunk();
        s.SeekAbsolute(childContent);
        afterObject = false;
        StoredList(s, h.Size - 12, prefix + QString::number(index) + QLatin1Char('.'), depth + 1, skip, lines);
        if (n == 0) return;
    }
}

int ShowDocumentCommand(int argc, char **argv)
{
    using namespace lumivox;
    const bool dump = std::strcmp(argv[1], "dump") == 0;
    if (argc != (dump ? 3 : 4)) return Usage();
    QCoreApplication app(argc, argv);
    ToolUnits units(lvshow::ShowObjectClasses());
    int rc = 1;
    // A file that ends before its header's size: what was read is printed
    // first, then this error.
    QString cutShort;
    try {
        if (dump) {
            TFileStream file(QString::fromLocal8Bit(argv[2]), TFileOpenMode::fmOpenRead);
            OwnedPtr<TVQFStreamWinTypes> s(create<TVQFStreamWinTypes>());
            s->OpenTruncated(&file);
            const TVQFHeader &h = s->Header();
            std::printf("%s\nheader: size %lld  version %u  format %d  chunks %d  format version %d\n",
                        argv[2], static_cast<long long>(h.Size64), h.Version, h.FormatId, h.ChunkCount,
                        h.FormatVersion);
            if (s->Truncated())
                cutShort = QStringLiteral("%1 (the file ends after %2 of %3 bytes)")
                               .arg(QString::fromUtf8(EReadError().what()))
                               .arg(file.GetSize())
                               .arg(h.Size64);
            std::printf("walk:\n");
            QStringList tree, settings;
            int skip = 0;
            try {
                for (std::int32_t i = 0; i < h.ChunkCount && !s->EndOfStream(); ++i) {
                    const std::int64_t at = s->GetPosition();
                    TVQFChunkHeader c;
                    s->BeginReadChunk(c);
                    std::printf("  #%-4d @%-8lld id %-5d size %-8d", i, static_cast<long long>(at), c.Id, c.Size);
                    if (skip > 0) {
                        std::printf("skip %d -> %d\n", skip, skip - 1);
                        --skip;
                    } else if (c.Id == SlideShowFormat::ObjectListChunk) {
                        const std::int64_t content = s->GetPosition();
                        std::printf("list of %d\n", s->ReadIntegerValue());
                        s->SeekAbsolute(content);
                        StoredList(*s, c.Size - 12, QString(), 0, skip, tree);
                    } else if (c.Id == SlideShowFormat::SettingsChunk) {
                        settings << s->ReadAnsiStringValue();
                        std::printf("settings %s\n", qPrintable(settings.last()));
                    } else if (c.Id == SlideShowFormat::ExtraDataChunk) {
                        std::printf("extra data:");
                        TVQFStream *nested = s->CreateEmbeddedStream(VQFEmbedded::Read, false);
                        for (std::int32_t b = 0; nested && b < nested->Header().ChunkCount && !nested->EndOfStream(); ++b) {
                            TVQFChunkHeader block;
                            nested->BeginReadChunk(block);
                            std::printf(" [%d: %d bytes]", block.Id, block.Size - 12);
                            nested->EndReadChunk();
                        }
                        if (nested) s->SkipEmbeddedStream(nested, true);
                        std::printf("\n");
                    } else {
                        std::printf("\n");
                    }
                    s->EndReadChunk();
                }
            } catch (const std::exception &e) {
                std::printf("  damaged: %s\n", e.what());
            }
            std::printf("tree:\n%s%s", qPrintable(tree.join(QLatin1Char('\n'))), tree.isEmpty() ? "" : "\n");
        }
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        const SlideShowFormat::TLoadFlags flags = LoadShowFile(show.get(), argv[2]);
        std::printf("load flags: {");
        const char *sep = "";
        for (int bit : {1, 2, 4, 16})
            if (flags & bit) {
                std::printf("%s%d", sep, bit);
                sep = ", ";
            }
        std::printf("}  objects %d\n", show->CountAll());
        rc = flags & SlideShowFormat::LoadFlag::Finished ? 0 : 1;
        if (!cutShort.isEmpty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "lvshow: %s: %s\n", argv[2], qPrintable(cutShort));
            rc = 1;
        }
        if (!dump && rc != 0) {
            std::fprintf(stderr, "lvshow: %s did not load whole (damaged or cut short); nothing saved\n", argv[2]);
        } else if (!dump && (flags & SlideShowFormat::LoadFlag::UnknownObjects)) {
            std::fprintf(stderr, "lvshow: %s holds objects of classes lvshow does not know; nothing saved\n", argv[2]);
            rc = 1;
        } else if (!dump && !show->SaveToFile(QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "lvshow: %s cannot be saved\n", argv[3]);
            rc = 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lvshow: %s: %s\n", argv[2], e.what());
        rc = 1;
    }
    return rc;
}

int PrintPlayList(const char *file)
{
    using namespace lumivox;
    const QString path = QString::fromLocal8Bit(file);
    // Only a regular file is looked at, and opened without waiting: a named
    // pipe would stop the tool in the open, whatever its name.
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0 && (errno == EINVAL || errno == EISDIR)) {
        std::fprintf(stderr, "lvshow: %s: no regular file (a pipe, a device or a folder)\n", file);
        return 1;
    }
    char head[4] = {};
    const bool container = fd >= 0 && ::read(fd, head, sizeof head) == 4 && std::memcmp(head, "VLMF", 4) == 0;
    if (fd >= 0) ::close(fd);
    RegisterClass(TTimeIntegerValue::staticClass());
    OwnedPtr<TMusicPlayList> list(create<TMusicPlayList>());
    if (!(container ? list->LoadFromFile(path) : list->LoadFromM3U(path))) {
        std::fprintf(stderr, "lvshow: %s is no readable %s\n", file, container ? "play-list file" : "M3U list");
        return 1;
    }
    std::printf("%s: %s, %d items\n", file, container ? "play-list file" : "M3U list", list->Count());
    for (int i = 0; i < list->Count(); ++i) {
        const TMusicPlayListItem *item = list->Items(i);
        std::printf("%4d  %s\n      volume %d  section %d..%d ms  fades %d/%d ms  pauses %d/%d ms  length %d ms"
                    "  plays %d ms  curve %d keys\n",
                    i + 1, item->FileName.toUtf8().constData(), item->Volume, item->StartPosition, item->EndPosition,
                    item->FadeIn, item->FadeOut, item->PauseBefore, item->PauseAfter, item->Length,
                    item->PlayDuration(), item->VolumeCurve ? item->VolumeCurve->Count() : 0);
    }
    std::printf("total %d ms\n", list->TotalDuration());
    return 0;
}

//   lvshow schedule SHOW [--at MS]
//
// Loads a show and lays out its time line as a player starting at MS (0
// without --at) would: every object in tree order with its start time and
// duration, then the first scheduling pass (what it takes from the show
// and what it activates once the taken objects are prepared) and the
// cursors left for later passes. Exit code 1 when the show cannot be
// loaded, 2 for wrong use.
int ScheduleCommand(int argc, char **argv)
{
    using namespace lumivox;
    std::int32_t at = 0;
    if (argc == 5 && std::strcmp(argv[3], "--at") == 0) {
        if (!ReadCount(argv[4], at)) return Usage();
    } else if (argc != 3) {
        return Usage();
    }
    // A player whose show clock stands where the tool puts it.
    struct ManualPlayer : TSlideShowPlayer {
        std::int32_t GetShowClock() override { return Clock; }
        std::int32_t Clock = 0;
    };
    QCoreApplication app(argc, argv);
    // Plain playable objects load, as in a program that plays them.
    ToolUnits units({&TPlayableSlideShowObject::staticClass()});
    int rc = 1;
    try {
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        LoadWholeShow(show.get(), argv[2]);
        OwnedPtr<ManualPlayer> player(create<ManualPlayer>());
        player->SetSlideShow(show.get(), false);
        TSlideShowObjectList *top = show->Objects;
        player->ResetObjectTree(top);
        player->AssignStartTimes(top, 0, StartTimeMode::Sequential);
        const auto describe = [](TSlideShowObject *obj) {
            QString path;
            obj->GetPathText(path);
            return QStringLiteral("%1 %2").arg(path, obj->className());
        };
        std::printf("%s: %d objects, look-ahead %d ms\n", argv[2], show->CountAll(), player->Settings->LookAhead);
        for (TSlideShowObject *obj = top->First(); obj; obj = top->NextInTree(obj, true)) {
            auto *p = dynamic_cast<TPlayableSlideShowObject *>(obj);
            if (p && obj->Enabled)
                std::printf("  %-40s start %8d  duration %8d\n", qPrintable(describe(obj)), p->GetStartTime(),
                            obj->GetDuration());
            else
                std::printf("  %-40s %s\n", qPrintable(describe(obj)), obj->Enabled ? "not playable" : "disabled");
        }
        player->Clock = at;
        if (at != 0) {
            player->CollectObjectsAt(at, player->Cursors);
            player->PositionCursors(player->Cursors);
        }
        player->Starting = true;
        player->Schedule(player->Settings->ScheduleDueOnly);
        const auto print = [&](const char *what, TSlideShowObjectList *list) {
            std::printf("%s at %d ms:", what, at);
            for (int i = 0; i < list->Count(); ++i) std::printf(" [%s]", qPrintable(describe(list->GetObject(i))));
            std::printf("%s\n", list->Count() ? "" : " none");
        };
        print("taken", player->PendingList);
        player->CatchUp(player->PendingList, -1);
        player->Schedule(false);
        print("active", player->ActiveList);
        print("pending", player->PendingList);
        std::printf("cursors:");
        for (int i = 0; i < player->Cursors->Count(); ++i)
            if (TSlideShowObject *obj = player->Cursors->Items(i)->Object)
                std::printf(" [%s]", qPrintable(describe(obj)));
        std::printf("%s\n", player->Cursors->Count() ? "" : " none");
        rc = 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lvshow: %s: %s\n", argv[2], e.what());
    }
    return rc;
}

//   lvshow play SHOW [--frames N] [--start MS] [--png OUT]
//
// Plays a show in the demo player's window (a copy: playing shuffles the
// show and adds the end fade). With --frames the show clock moves on by
// 20 ms per frame and the window closes after N frames; --start plays from
// that time on (the window's first message seeks there); --png saves the
// last picture the window showed. Moving rectangles draw, plain playable
// objects only take their time. Exit code 0 after playing, 1 when the
// show cannot be loaded or the picture not saved, 2 for wrong use.
int PlayCommand(int argc, char **argv)
{
    using namespace lumivox;
    constexpr std::int32_t FrameTime = 20;
    std::int32_t frames = 0;
    std::int32_t start = -1;
    const char *png = nullptr;
    for (int i = 3; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--png") == 0 && hasValue) {
            png = argv[++i];
            continue;
        }
        if (!hasValue || (std::strcmp(argv[i], "--frames") != 0 && std::strcmp(argv[i], "--start") != 0))
            return Usage();
        if (!ReadCount(argv[i + 1], std::strcmp(argv[i], "--frames") == 0 ? frames : start)) return Usage();
        ++i;
    }
    QApplication app(argc, argv);
    ToolUnits units({&TPlayableSlideShowObject::staticClass(), &TMovingRectSlideShowObject::staticClass()});
    int rc = 1;
    try {
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        LoadWholeShow(show.get(), argv[2]);
        show->FileName = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        OwnedPtr<TDemoSlideShowPlayer> player(create<TDemoSlideShowPlayer>());
        if (frames > 0) {
            player->FixedFrameTime = FrameTime;
            player->MaxFrames = frames;
        }
        if (start >= 0)
            player->PlayAt(show.get(), start, true);
        else
            player->Play(show.get(), true);
        std::printf("%s: %d frames played\n", argv[2], player->FramesShown);
        rc = 0;
        if (png && !player->LastFrame.save(QString::fromLocal8Bit(png), "PNG")) {
            std::fprintf(stderr, "lvshow: %s cannot be written\n", png);
            rc = 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lvshow: %s: %s\n", argv[2], e.what());
    }
    return rc;
}

// The waveform overview of a file, through a private copy of the library
// found in the library's folder.
int ShowWave(const char *file)
{
    lumivox::SetSoundProgramFolder(QFileInfo(QString::fromLocal8Bit(SoundLibraryPath())).absolutePath());
    lumivox::TSoundWaveData wave;
    if (!wave.Analyse(QString::fromLocal8Bit(file), false, -1)) {
        std::fprintf(stderr, "lvshow: no overview of %s\n", file);
        return 1;
    }
    std::printf("%s: %d slices over %d ms\n", file, wave.SliceCount, wave.LengthMs);
    for (std::int32_t i = 0; i < wave.SliceCount; ++i)
        std::printf("%4d%c", int(static_cast<std::int8_t>(wave.Data->at(i))), i % 20 == 19 ? '\n' : ' ');
    if (wave.SliceCount % 20 != 0) std::printf("\n");
    return 0;
}


//   lvshow script SHOW OP...
//
// Applies edits and undos to a show (a show file, or "-" for an empty
// show) and prints the tree after each: every object's path, class,
// enabled state and identity, with the undo caption and step count. The
// operations, indexes counted from 0 in the top-level list:
//   insert:INDEX[:N]       N new objects (1) at INDEX (-1 appends)
//   move:I,J,...@INDEX      the objects to INDEX of the top-level list
//   move:I,J,...@PATH:INDEX to INDEX of the child list of the collection
//                           at PATH (indexes joined by dots)
//   delete:I,J,...          records a delete step, then deletes them
//   modify:I                records a modify step, then switches the
//                           object's enabled state
//   undo                    undoes the last step
// Exit code 0 when every operation succeeded, 1 when one failed (the rest
// are not run), 2 for wrong use.
int ScriptCommand(int argc, char **argv)
{
    using namespace lumivox;
    if (argc < 4) return Usage();
    QCoreApplication app(argc, argv);
    ToolUnits units;
    int rc = 0;
    {
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        if (std::strcmp(argv[2], "-") != 0) {
            try {
                LoadWholeShow(show.get(), argv[2]);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "lvshow: %s cannot be read: %s\n", argv[2], e.what());
                rc = 1;
            }
        }
        TSlideShowObjectList *top = show->Objects;
        auto indexes = [](const QString &text) {
            std::vector<int> out;
            for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) out.push_back(part.toInt());
            return out;
        };
        auto picked = [&](const QString &text, OwnedPtr<TSlideShowObjectList> &list) {
            list.reset(create<TSlideShowObjectList>(nullptr, false));
            for (int i : indexes(text)) {
                if (!top->IsValidIndex(i)) return false;
                list->Add(top->GetObject(i));
            }
            return list->Count() > 0;
        };
        std::function<void(TSlideShowObjectList *, const QString &)> print = [&](TSlideShowObjectList *list,
                                                                                  const QString &prefix) {
            for (int i = 0; i < list->Count(); ++i) {
                TSlideShowObject *obj = list->GetObject(i);
                const QString path = prefix + QString::number(i);
                std::printf("  %-8s %s%s %s\n", qPrintable(path), qPrintable(obj->className()),
                            obj->Enabled ? "" : " (aus)", qPrintable(obj->ObjectID.toString()));
                if (TSlideShowObjectList *children = obj->ChildList()) print(children, path + QLatin1Char('.'));
            }
        };
        for (int a = 3; a < argc && rc == 0; ++a) {
            const QString op = QString::fromLocal8Bit(argv[a]);
            const QString verb = op.section(QLatin1Char(':'), 0, 0);
            const QString rest = op.section(QLatin1Char(':'), 1);
            bool ok = false;
            OwnedPtr<TSlideShowObjectList> list;
            if (verb == QLatin1String("insert")) {
                list.reset(create<TSlideShowObjectList>(nullptr, false));
                const int count = rest.contains(QLatin1Char(':')) ? rest.section(QLatin1Char(':'), 1).toInt() : 1;
                for (int i = 0; i < count; ++i) list->Add(create<TSlideShowObject>());
                ok = count > 0 && top->InsertObjects(list.get(), rest.section(QLatin1Char(':'), 0, 0).toInt(), false,
                                                     true, true, true);
            } else if (verb == QLatin1String("move") && op.contains(QLatin1Char('@'))) {
                const QString where = op.section(QLatin1Char('@'), 1);
                TSlideShowObjectList *target = top;
                if (where.contains(QLatin1Char(':'))) {
                    TPath path;
                    for (const QString &part : where.section(QLatin1Char(':'), 0, 0).split(QLatin1Char('.')))
                        path.Add(part.toInt());
                    TSlideShowObject *owner = top->FindByPath(path);
                    const Ref<ICollection> collection =
                        owner ? query<ICollection>(owner->identity()) : Ref<ICollection>();
                    if (collection) collection->CreateCollectionChildren();
                    target = collection ? collection->GetCollectionChildren() : nullptr;
                }
                ok = target && picked(rest.section(QLatin1Char('@'), 0, 0), list) &&
                     target->MoveObjects(list.get(), where.section(QLatin1Char(':'), -1).toInt(), true, true);
            } else if (verb == QLatin1String("delete")) {
                ok = picked(rest, list) && show->UndoList->AddStep(list.get(), QString(), UndoKind::Delete);
                for (int i = 0; ok && i < list->Count(); ++i) top->Remove(list->GetObject(i));
            } else if (verb == QLatin1String("modify")) {
                ok = picked(rest, list) && show->UndoList->AddStep(list.get(), QString(), UndoKind::Modify);
                for (int i = 0; ok && i < list->Count(); ++i) list->GetObject(i)->SetEnabled(!list->GetObject(i)->Enabled);
            } else if (verb == QLatin1String("undo")) {
                ok = show->UndoList->Undo();
            } else {
                std::fprintf(stderr, "lvshow: unknown operation %s\n", argv[a]);
                rc = 2;
                break;
            }
            QString caption;
            show->UndoList->GetUndoCaption(caption);
            std::printf("> %s%s  (%d steps%s%s)\n", argv[a], ok ? "" : "  FAILED", show->UndoList->Count(),
                        caption.isEmpty() ? "" : ", last: ", qPrintable(caption));
            print(top, QString());
            if (!ok) rc = 1;
        }
    }
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "dump") == 0 || std::strcmp(argv[1], "roundtrip") == 0)) return ShowDocumentCommand(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "wave") == 0)
        return ShowWave(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "playlist") == 0) return PrintPlayList(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "schedule") == 0) return ScheduleCommand(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "play") == 0) return PlayCommand(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "script") == 0) return ScriptCommand(argc, argv);
    if (argc < 3 || std::strcmp(argv[1], "sound") != 0)
        return Usage();
    int output = LVSOUND_OUTPUT_AUTO;
    const char *wav = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc) {
            if (!OutputOf(argv[++i], output))
                return Usage();
        } else if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
            wav = argv[++i];
        } else {
            return Usage();
        }
    }
    Library lib;
    if (!lib.load(SoundLibraryPath()))
        return 1;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    return PlaySound(lib, argv[2], output, wav);
}
