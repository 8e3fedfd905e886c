/*
 * Generates small WAV files, runs TSoundWaveData over them and checks the overview that results:
 * one signed peak byte per slice of time. The tests on real files share a fixture that redirects
 * TMPDIR and the sound program folder and puts both back afterwards; the callback test uses a fake
 * library instead, and the stored-form tests need no sound system. The WAV files and the temporary
 * copies made by the analysis live in separate folders, so a test can assert that nothing is left
 * over, after success as well as after a refusal. The stored-form tests start from the five slices
 * of Sample and pass through Save and Load in memory, which makes both a successful load and an
 * untouched object recognisable.
 */
#include "SoundFakeLibrary.h"

#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/TempDirInt.h"
#include "core/stream/StreamImp.h"
#include "core/stream/VQFStream.h"
#include "slideshow/sound/SoundSystem.h"
#include "slideshow/sound/SoundSystemProperties.h"
#include "slideshow/sound/SoundWaveData.h"

#include "support/NamedPipe.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>
#include <sndfile.h>
#include <vector>

using namespace lumivox;

namespace {

// Mono 16-bit WAV at rate.
bool WriteWav(const QString &fileName, int rate, const std::vector<std::int16_t> &samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(fileName.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file) return false;
    // With one channel, items and frames are the same number, so the sample count can be passed as
    // it stands.
    const sf_count_t written = sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    // Closing completes the header and flushes the data, so it comes before the return on a short
    // write too, and before anyone opens the file.
    sf_close(file);
    return written == sf_count_t(samples.size());
}

// The sample count is rounded, not truncated, so that a product just below a whole number does not
// lose a sample. Constant(8000, 5, 16384) gives 40000 samples.
std::vector<std::int16_t> Constant(int rate, double seconds, std::int16_t value)
{
    return std::vector<std::int16_t>(std::size_t(std::lround(rate * seconds)), value);
}

// A sine of frequency at full scale.
std::vector<std::int16_t> Sine(int rate, double seconds, double frequency)
{
    std::vector<std::int16_t> s(std::size_t(std::lround(rate * seconds)));
    // The phase comes from the index, so it starts at zero and does not drift. At 4000 Hz a 500 Hz
    // sine takes 8 samples per period: 0, 23170, 32767, 23170, 0 and the same negated, so the full
    // peak is really hit.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::lround(32767.0 * std::sin(2 * M_PI * frequency * double(i) / rate)));
    return s;
}

// Joins two signals in time. The left one is taken by value and extended; the right one stays as
// it is. Both must have the same rate, which the samples do not carry.
std::vector<std::int16_t> operator+(std::vector<std::int16_t> a, const std::vector<std::int16_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The analysis mixes blocks of 32 ms; the last one, partly past the end,
// is spread over the slices it reaches (at most 8 of them here).
constexpr int LastBlockSlices = 10;

// Reads the stored byte as signed whatever the signedness of plain char: 0x80 becomes -128 and
// 0xC0 becomes -64. Data must have been allocated.
std::int8_t SliceAt(const TSoundWaveData &w, int i)
{
    return static_cast<std::int8_t>(w.Data->at(i));
}

// The real library in non-realtime mode, found in the program folder the
// sound system looks in; temporary folders below a folder of the test's own.
class SoundWaveFixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // The old value is saved before it is overwritten, and TMPDIR is changed before the base
        // SetUp, so that what starts there already sees the test's folder.
        oldTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp_.path().toUtf8());
        test::CoreFixture::SetUp();
        SetSoundProgramFolder(QFileInfo(QStringLiteral(LUMIVOX_SOUND_LIBRARY)).absolutePath());
        ASSERT_TRUE(files_.isValid());
        tempRoot_ = getInterface<ITempDir>()->GetTempDir(QString(), true);
        // Guards the leftover checks: if the temporary root lay elsewhere, tempEntries would look
        // at a folder shared with other programs.
        ASSERT_TRUE(tempRoot_.startsWith(tmp_.path()));
    }
    // Undoes SetUp in reverse order: sound folder, core, then TMPDIR.
    void TearDown() override
    {
        SetSoundProgramFolder(GetProgramFolder());
        test::CoreFixture::TearDown();
        // qgetenv gives an empty array for an unset variable, so an empty saved value leads to
        // unsetting it.
        if (oldTmp_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp_);
    }
    QString file(const char *name) const { return files_.filePath(QString::fromLatin1(name)); }
    // Everything below the temporary root but the lock files.
    QStringList tempEntries() const
    {
        // Hidden entries are included so that leftovers with a leading dot count too. Only the top
        // level is listed, which is enough, since a file left deeper shows up through its folder.
        QStringList entries = QDir(tempRoot_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.removeAll(QStringLiteral("locks"));
        return entries;
    }

    // Both folders are created with the fixture, before SetUp changes TMPDIR. So files_ lies
    // beside tmp_ and not inside it, and the WAV files do not count as leftovers.
    QTemporaryDir tmp_;
    QTemporaryDir files_;
    QByteArray oldTmp_;
    QString tempRoot_;
};

// A peak is divided by 256 and rounded, with the tie 128 / 256 = 0.5 going to 0 and 192 / 256 =
// 0.75 to 1. 32767 rounds up to 128, which does not fit a signed byte, so both extremes share
// 0x80.
TEST_F(SoundWaveFixture, PeakBytes)
{
    const struct {
        std::int32_t peak;
        std::uint8_t byte;
    } cases[] = {{32767, 0x80}, {-32768, 0x80}, {16384, 64}, {-16384, 0xC0}, {0, 0}, {128, 0}, {192, 1}, {-256, 0xFF}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.peak);
        EXPECT_EQ(TSoundWaveData::PeakByte(c.peak), c.byte);
    }
}

TEST_F(SoundWaveFixture, SliceCountFollowsTheLength)
{
    const struct {
        const char *name;
        double seconds;
        // -1 asks for the whole file; a positive value is the number of milliseconds to analyse.
        std::int32_t lengthAsked;
        std::int32_t lengthMs;
        std::int32_t slices;
    } cases[] = {
        {"five.wav", 5, -1, 5000, 1000},
        {"twenty.wav", 20, -1, 20000, 2000},
        {"twenty.wav", 20, 3000, 3000, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.lengthAsked));
        // The twenty-second file serves two cases and is written once.
        if (!QFileInfo::exists(file(c.name))) {
            ASSERT_TRUE(WriteWav(file(c.name), 8000, Constant(8000, c.seconds, 16384)));
        }
        TSoundWaveData wave;
        ASSERT_TRUE(wave.Analyse(file(c.name), false, c.lengthAsked));
        EXPECT_EQ(wave.LengthMs, c.lengthMs);
        EXPECT_EQ(wave.SliceCount, c.slices);
        ASSERT_TRUE(wave.HasData());
        ASSERT_EQ(wave.Data->size(), c.slices);
        // A constant half-scale signal: every slice holds 64 (the last mixed
        // block, which reaches past the end, is spread over the last slices).
        // The file's rate is converted band-limited: the abrupt start rings
        // over the first slice by up to 9 % (a band-limited step's overshoot).
        EXPECT_GE(SliceAt(wave, 0), 64);
        // 64 raised by 9 % is 69.8, hence the limit of 70.
        EXPECT_LE(SliceAt(wave, 0), 70);
        // Slice 0 was checked above with its own range, and the last slices are left out because
        // the final block blurs them.
        for (int i = 1; i < c.slices - LastBlockSlices; ++i) ASSERT_EQ(SliceAt(wave, i), 64) << i;
    }
    EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(',').toStdString();
}

TEST_F(SoundWaveFixture, ExplicitLengthStopsEarly)
{
    // Three seconds of silence, then full scale: only the silence is seen.
    ASSERT_TRUE(WriteWav(file("late.wav"), 4000, Constant(4000, 3, 0) + Constant(4000, 7, 32767)));
    TSoundWaveData wave;
    ASSERT_TRUE(wave.Analyse(file("late.wav"), false, 3000));
    EXPECT_EQ(wave.LengthMs, 3000);
    ASSERT_EQ(wave.SliceCount, 1000);
    // Slices here are 3 ms long. Blocks of 32 ms do not divide 3000 ms: the 94th starts at 2976
    // ms, which is slice 992, and would end at 3008 ms, within the loud part. The last ten slices
    // are therefore not counted.
    int loud = 0;
    for (int i = 0; i < wave.SliceCount - LastBlockSlices; ++i) loud += SliceAt(wave, i) != 0;
    EXPECT_EQ(loud, 0);
}

TEST_F(SoundWaveFixture, SilenceThenFullScaleSine)
{
    // 500 Hz at the analysis rate: every 2 ms slice holds a whole period.
    ASSERT_TRUE(WriteWav(file("half.wav"), 4000, Constant(4000, 1, 0) + Sine(4000, 1, 500)));
    TSoundWaveData wave;
    ASSERT_TRUE(wave.Analyse(file("half.wav"), false, -1));
    EXPECT_EQ(wave.LengthMs, 2000);
    ASSERT_EQ(wave.SliceCount, 1000);
    // One slice is 2 ms, so the sine begins at slice 500. That is 1000 ms, inside the block from
    // 992 to 1024 ms, so the exact edge shows that peaks are taken per slice and not per block.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(SliceAt(wave, i), 0) << i;
    for (int i = 500; i < 1000 - LastBlockSlices; ++i) {
        const auto byte = static_cast<std::uint8_t>(SliceAt(wave, i));
        // Full scale, +128 or -128.
        ASSERT_EQ(byte, 0x80) << i;
    }
}

TEST_F(SoundWaveFixture, RefusedFilesLeaveNothingBehind)
{
    ASSERT_TRUE(WriteWav(file("ok.wav"), 4000, Constant(4000, 1, 100)));
    // The copies hold valid WAV data, so it is the extension that gets them refused, in upper case
    // as well.
    QFile::copy(file("ok.wav"), file("song.mid"));
    QFile::copy(file("ok.wav"), file("song.RMI"));
    QFile empty(file("empty.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile whole(file("ok.wav"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(file("cut.wav"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A plain PCM WAV header takes 44 bytes, so 30 bytes end before the sample data begins.
    cut.write(bytes.left(30)); // inside the header
    cut.close();
    // A header that claims 1 Hz: 88 000 frames would play for a day.
    ASSERT_TRUE(WriteWav(file("onehertz.wav"), 1, Constant(88000, 1, 100)));
    // A named pipe nobody writes to: refused at once, not waited on.
    test::NamedPipe pipe(file("pipe.wav"));
    ASSERT_TRUE(pipe.made());

    const struct {
        const char *name;
        bool copies; // a private library copy was made (and must be gone)
    } cases[] = {{"song.mid", false}, {"song.RMI", false}, {"empty.wav", true}, {"cut.wav", true}, {"missing.wav", true},
                 {"onehertz.wav", true}, {"pipe.wav", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TSoundWaveData wave;
        EXPECT_FALSE(wave.Analyse(file(c.name), false, -1));
        // Checked after each file, so that a leftover is reported under the name of the file that
        // caused it.
        EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(',').toStdString();
    }
    EXPECT_FALSE(pipe.freedAReader()) << "the analysis waited in the pipe until the watchdog wrote to it";
    // The decision rests on the name alone, as no such files exist. Case does not matter, but the
    // longer extension midi is not on the refused list.
    EXPECT_FALSE(TSoundWaveData::CanAnalyse(QStringLiteral("a.Mid")));
    EXPECT_TRUE(TSoundWaveData::CanAnalyse(QStringLiteral("a.midi")));
    EXPECT_TRUE(TSoundWaveData::CanAnalyse(QString()));

    // Without the library: False, nothing copied.
    SetSoundProgramFolder(files_.path());
    // The file is a sound one-second WAV, which leaves the absent library as the cause of the
    // refusal.
    TSoundWaveData wave;
    EXPECT_FALSE(wave.Analyse(file("ok.wav"), false, -1));
    EXPECT_TRUE(tempEntries().isEmpty());
}

// The developer tool's overview of a file whose header claims 1 Hz: refused
// at once, with the reason on the error output.
TEST_F(SoundWaveFixture, ToolRefusesAbsurdSampleRateWithAMessage)
{
    ASSERT_TRUE(WriteWav(file("onehertz.wav"), 1, Constant(88000, 1, 100)));
    QProcess tool;
    // The child gets a copy of the current environment, including the TMPDIR set by the fixture,
    // plus the path of the library.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMIVOX_SOUND_LIBRARY"), QStringLiteral(LUMIVOX_SOUND_LIBRARY));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(LUMIVOX_LVSHOW), {QStringLiteral("wave"), file("onehertz.wav")});
    // Waits up to two minutes. The exit code and the outputs are read only after the process has
    // ended.
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QByteArray errors = tool.readAllStandardError();
    EXPECT_EQ(tool.exitCode(), 1) << tool.readAllStandardOutput().toStdString();
    EXPECT_TRUE(errors.contains("sample rate 1 Hz is outside 1000-768000 Hz")) << errors.toStdString();
}

TEST(SoundWaveCallback, SlicesNeverReadPastTheBlock)
{
    // 83 frames for two slices: each slice is round(41.5) = 42 frames long
    // and the second starts at frame 42, so unclamped it would read frame 83.
    test::FakeSoundLibrary fake;
    // The fake is declared before the system and so destroyed after it; the system must not
    // outlive its library.
    ASSERT_TRUE(fake.ok());
    std::unique_ptr<TSoundSystem> system(CreateSoundSystem(false, false, 0, true, false, 4000, QString(), 32));
    ASSERT_TRUE(system->IsActive());
    TSoundWaveData wave;
    // 9999 ms over 1000 slices is about 10 ms each, so the 20.75 ms of this block cover two
    // slices.
    wave.LengthMs = 9999;
    wave.Allocate(1000);
    TSoundWaveData::AnalysisContext ctx;
    ctx.System = system.get();
    ctx.Data = &wave;
    // Exactly the block's size on the heap: the sanitizer sees any read past it.
    auto block = std::make_unique<std::int16_t[]>(83 * 2);
    // Samples are interleaved in two channels: the first 42 frames hold 1000 and the other 41 hold
    // -2000, so the boundary falls exactly between the slices.
    for (int i = 0; i < 83 * 2; ++i) block[i] = i < 42 * 2 ? 1000 : -2000;
    EXPECT_EQ(TSoundWaveData::AnalysisCallback(block.get(), block.get(), 83, &ctx), block.get());
    // 83 frames of two 16-bit channels are 332 bytes, and at 4000 Hz they last 20.75 ms.
    EXPECT_EQ(ctx.Bytes, 83 * 4);
    EXPECT_DOUBLE_EQ(ctx.Position, 20.75);
    EXPECT_EQ(SliceAt(wave, 0), 4);  // 1000 / 256 = 3.9
    EXPECT_EQ(SliceAt(wave, 1), -8); // -2000 / 256 = -7.8
    // The slice after the block keeps the zero it had after Allocate.
    EXPECT_EQ(SliceAt(wave, 2), 0);
}

// --- stored form ------------------------------------------------------------

QByteArray Save(TSoundWaveData &wave)
{
    TMemoryStream memory;
    TVQFStream *stream = create<TVQFStream>(&memory, VQFMode::Headerless);
    EXPECT_TRUE(wave.SaveToVQF(stream));
    stream->free();
    // The bytes are copied, as the memory stream ends with this function.
    return QByteArray(static_cast<const char *>(memory.Memory()), qsizetype(memory.GetSize()));
}

// Loads from a copy of bytes, rewound to the start because writing left the position at the end.
// If asked, it reports where reading stopped, which shows whether the load took more than its own
// data.
bool Load(TSoundWaveData &wave, const QByteArray &bytes, std::int64_t *position = nullptr)
{
    TMemoryStream memory;
    if (!bytes.isEmpty()) memory.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    memory.SetPosition(0);
    TVQFStream *stream = create<TVQFStream>(&memory, VQFMode::Headerless);
    const bool ok = wave.LoadFromVQF(stream);
    stream->free();
    if (position) *position = memory.GetPosition();
    return ok;
}

// The caller owns the result. The values cover zero, small, positive and negative peaks, including
// the extreme byte 0x80.
TSoundWaveData *Sample()
{
    auto *wave = new TSoundWaveData;
    wave->Allocate(5);
    const char bytes[] = {0, 1, 64, char(0x80), char(0xC0)};
    std::memcpy(wave->Data->data(), bytes, 5);
    wave->LengthMs = 2500;
    return wave;
}

TEST(SoundWaveStoredForm, MatchesTheGoldenFile)
{
    std::unique_ptr<TSoundWaveData> wave(Sample());
    const QByteArray golden = test::testData(QStringLiteral("slideshow/wave_data.bin"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Save(*wave), golden);

    TSoundWaveData loaded;
    ASSERT_TRUE(Load(loaded, golden));
    EXPECT_EQ(loaded.LengthMs, 2500);
    EXPECT_EQ(loaded.SliceCount, 5);
    EXPECT_EQ(*loaded.Data, *wave->Data);
    // Saving the loaded object again must give the same bytes, so nothing is lost on the way in.
    EXPECT_EQ(Save(loaded), golden);

    const QByteArray empty = test::testData(QStringLiteral("slideshow/wave_data_empty.bin"));
    TSoundWaveData none;
    // The length is stored even when there are no slices.
    none.LengthMs = 777;
    EXPECT_EQ(Save(none), empty);
}

TEST(SoundWaveStoredForm, EmptyOverviewReadsOnlyItsOwnSubChunks)
{
    QByteArray bytes = test::testData(QStringLiteral("slideshow/wave_data_empty.bin"));
    ASSERT_FALSE(bytes.isEmpty());
    const qsizetype own = bytes.size();
    // The size is given explicitly because the literal contains zero bytes, at which a plain
    // append would stop.
    bytes.append("\x04\x00\x00\x00trailing", 12);
    // Starting from a filled object shows that loading an empty overview removes the old slices.
    std::unique_ptr<TSoundWaveData> wave(Sample());
    std::int64_t position = 0;
    ASSERT_TRUE(Load(*wave, bytes, &position));
    EXPECT_FALSE(wave->HasData());
    EXPECT_EQ(wave->SliceCount, 0);
    EXPECT_EQ(wave->LengthMs, 777);
    EXPECT_EQ(position, own);
}

TEST(SoundWaveStoredForm, EveryPrefixFails)
{
    const QByteArray golden = test::testData(QStringLiteral("slideshow/wave_data.bin"));
    ASSERT_FALSE(golden.isEmpty());
    for (qsizetype n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        std::unique_ptr<TSoundWaveData> wave(Sample());
        // A marker different from the 2500 in the file: a load that set the length before failing
        // would be noticed.
        wave->LengthMs = 1;
        EXPECT_FALSE(Load(*wave, golden.left(n)));
        EXPECT_EQ(wave->LengthMs, 1);
        EXPECT_EQ(wave->SliceCount, 5);
    }
}

TEST(SoundWaveStoredForm, CountsThatDisagreeWithTheBytesAreRefused)
{
    const QByteArray golden = test::testData(QStringLiteral("slideshow/wave_data.bin"));
    ASSERT_FALSE(golden.isEmpty());
    const struct {
        const char *name;
        std::int32_t sliceCount;
    } cases[] = {{"more slices than bytes", 6}, {"fewer", 4}, {"negative", -5}, {"none", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = golden;
        // data() detaches the array from golden, with which it shares its bytes until then, so
        // each case starts from the intact file. The five slice bytes stay as they are; only the
        // count changes.
        std::memcpy(bytes.data() + 8, &c.sliceCount, 4); // after the length field and LengthMs
        std::unique_ptr<TSoundWaveData> wave(Sample());
        wave->LengthMs = 1;
        EXPECT_FALSE(Load(*wave, bytes));
        EXPECT_EQ(wave->LengthMs, 1);
        EXPECT_EQ(wave->SliceCount, 5);
        EXPECT_EQ(wave->Data->size(), 5);
    }
}

TEST(SoundWaveStoredForm, CloneAndAssign)
{
    std::unique_ptr<TSoundWaveData> wave(Sample());
    std::unique_ptr<TSoundWaveData> copy(wave->Clone());
    EXPECT_EQ(copy->SliceCount, 5);
    EXPECT_EQ(copy->LengthMs, 2500);
    EXPECT_EQ(*copy->Data, *wave->Data);
    // Changing the original after cloning proves that the copy has its own bytes.
    wave->Data->data()[0] = 9;
    EXPECT_EQ(copy->Data->at(0), 0);

    TSoundWaveData empty;
    // Assigning an empty object drops the five slices of the target instead of keeping them.
    copy->Assign(empty);
    EXPECT_FALSE(copy->HasData());
    EXPECT_EQ(copy->SliceCount, 0);
}

} // namespace
