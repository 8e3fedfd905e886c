/*
 * Checks the music play list, its items and the music settings that hold it: durations, stored
 * layouts, copies, file names, play-list files, damaged input and the sounds that items open.
 * Stored data is compared with golden files, which are loaded, checked field by field and written
 * again byte for byte. The format id and version of the stream decide which item layout is read,
 * so the helpers set them by hand where the bytes have no header. The sound tests run on the
 * shared sound system over a fake library, which has to be acquired before an item opens a sound
 * and released after the test. The limit on file writes is shared between tests as well and is
 * lifted after each one.
 */
#include "ShowSettingsSupport.h"
#include "SoundFakeLibrary.h"

#include "slideshow/document/FileNameResolverInt.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/music/MusicFileWriter.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundSystem.h"

#include <QDir>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

constexpr std::int32_t ShowId = VQFFormat::SlideShow;
constexpr std::int32_t ShowVersion = VQFFormat::SlideShowVersion;

using ItemPtr = OwnedPtr<TMusicPlayListItem>;
using ListPtr = OwnedPtr<TMusicPlayList>;
using MusicPtr = OwnedPtr<TMusicProperties>;

// The pointer has no owner yet and has to go into an ItemPtr or a list at once. Without a length
// given the item counts as never measured.
TMusicPlayListItem *newItem(const QString &fileName, std::int32_t length = MusicLength::NotMeasured)
{
    auto *item = create<TMusicPlayListItem>();
    item->FileName = fileName;
    item->Length = length;
    return item;
}

// Reads an item from bare bytes. A headerless stream cannot tell its format, so id and version are
// set before loading; they choose the layout. Empty bytes give an empty stream, which the tests of
// cut-off data use for length 0.
bool readItem(TMusicPlayListItem &item, const QByteArray &bytes, std::int32_t formatId, std::int32_t version)
{
    TMemoryStream m;
    if (!bytes.isEmpty()) m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m.SetPosition(0);
    OwnedPtr<TVQFStream> s(create<TVQFStream>(&m, VQFMode::Headerless));
    s->SetFormatId(formatId);
    s->SetFormatVersion(version);
    return item.LoadFromStream(s.get());
}

// A failed save is reported here, but the bytes are returned all the same, so the calling test
// goes on.
QByteArray itemBytes(TMusicPlayListItem &item)
{
    bool ok = false;
    const QByteArray bytes = writtenBytes(0, [&](TVQFStream *s) { return item.SaveToStream(s); }, ok);
    EXPECT_TRUE(ok);
    return bytes;
}

// Leaves the volume curve with keys at the times given (value = time / 10).
void setCurve(TMusicPlayListItem &item, std::initializer_list<std::int32_t> times)
{
    item.CreateVolumeCurve();
    for (std::int32_t t : times) {
        TTimeValuePtr key(create<TTimeIntegerValue>());
        key->SetTime(t);
        static_cast<TTimeIntegerValue *>(key.get())->SetValue(t / 10);
        // The curve takes the key over; key is empty after this and must not be used again.
        item.VolumeCurve->AddKey(std::move(key));
    }
}

// A show that resolves "rel/…" into "/show/rel/…" and nothing else.
class TFakeShow : public Implements<TInterfaceImp, IFileNameResolver> {
public:
    QString ResolveFileName(const QString &name) override
    {
        // An empty result means that the show does not know the name, and the caller has to fall
        // back to the stored one.
        return name.startsWith(QLatin1String("rel/")) ? QStringLiteral("/show/") + name : QString();
    }
};

class MusicFixture : public SlideShowFixture {
protected:
    void TearDown() override
    {
        // The limit holds for later saves too. Lifting it here keeps a test that stopped half-way
        // from making the next ones fail.
        SetMusicFileWriteLimit(-1);
        SlideShowFixture::TearDown();
    }
};

// --- items ------------------------------------------------------------------------------

TEST_F(MusicFixture, TotalDurationAddsPausesBeforeAndBetweenTheItems)
{
    ListPtr list(create<TMusicPlayList>());
    EXPECT_EQ(list->TotalDuration(), 0);
    list->Add(newItem(QStringLiteral("a.mp3"), 60000));
    list->Add(newItem(QStringLiteral("b.mp3"), 60000));
    // 60000 + 1000 + 60000: the first item's default pause of 1000 counts because another item
    // follows, the last item's does not.
    EXPECT_EQ(list->TotalDuration(), 121000);
    list->Items(1)->PauseBefore = 500;
    // A pause before the second item comes on top of the pause after the first; the two are added,
    // not merged.
    EXPECT_EQ(list->TotalDuration(), 121500);
}

TEST_F(MusicFixture, PlayDurationFollowsTheSectionAndTheKnownLength)
{
    struct Case {
        std::int32_t end, length, getLength, duration;
    };
    // StartPosition 5000 throughout; -2 is an item never measured, which
    // has no known length either (no negative duration).
    const Case cases[] = {
        {0, 60000, 60000, 55000}, {20000, 60000, 60000, 15000}, {20000, -1, -1, 15000},
        {0, -1, -1, -1},          {20000, -2, -1, 15000},       {0, -2, -1, -1},
    };
    // An end of 0 means the end of the file and needs the length: 60000 - 5000 = 55000. An end of
    // 20000 needs none, so 20000 - 5000 = 15000 holds even with an unknown length. With neither
    // end nor length the result is -1 and not something like -1 - 5000.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.end << " length " << c.length);
        ItemPtr item(newItem(QStringLiteral("a.mp3"), c.length));
        item->StartPosition = 5000;
        item->EndPosition = c.end;
        EXPECT_EQ(item->GetLength(), c.getLength);
        EXPECT_EQ(item->PlayDuration(), c.duration);
        // A length of -1 counts as measured, though without a result; only -2 asks for measuring.
        EXPECT_EQ(item->HasLength(), c.length != MusicLength::NotMeasured);
    }
}

TEST_F(MusicFixture, TheStreamDecidesTheItemLayout)
{
    struct Case {
        std::int32_t id, version;
        bool current;
    };
    // For shows the layout changes between 771 and 772. A settings list goes by other numbers:
    // version 0 has the current layout and 256 the old one, so a plain comparison of versions
    // would not do for all ids.
    const Case cases[] = {{ShowId, 771, false}, {ShowId, 772, true}, {ShowId, 778, true},
                          {VQFFormat::MusicPlayList, 256, true},     {VQFFormat::SettingsList, 0, true},
                          {VQFFormat::SettingsList, 256, false},     {0, 0, true}};
    ItemPtr stored(newItem(QStringLiteral("Neu.mp3"), 42000));
    stored->Volume = 201;
    stored->PauseBefore = 300;
    const QByteArray current = itemBytes(*stored);
    const QByteArray old = slideShowData("item_771.bin");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.version);
        ItemPtr item(newItem(QStringLiteral("vorher.mp3")));
        // The pause and the curve are set beforehand so that the checks can tell a field that was
        // read from one that was left alone.
        item->PauseBefore = 77;
        setCurve(*item, {0, 1000});
        ASSERT_TRUE(readItem(*item, c.current ? current : old, c.id, c.version));
        if (c.current) {
            EXPECT_EQ(item->FileName, QStringLiteral("Neu.mp3"));
            EXPECT_EQ(item->Volume, 201);
            EXPECT_EQ(item->Length, 42000);
            EXPECT_EQ(item->PauseBefore, 300);
            // Stored without a curve: the curve it had is gone.
            EXPECT_EQ(item->VolumeCurve, nullptr);
        } else {
            EXPECT_EQ(item->FileName, QStringLiteral("Alt.mp3"));
            EXPECT_EQ(item->Volume, 180);
            EXPECT_EQ(item->StartPosition, 1000);
            EXPECT_EQ(item->EndPosition, 50000);
            EXPECT_EQ(item->FadeIn, 500);
            EXPECT_EQ(item->FadeOut, 700);
            EXPECT_EQ(item->PauseAfter, 2000);
            EXPECT_EQ(item->Length, 45000);
            // Not in the old layout: kept.
            EXPECT_EQ(item->PauseBefore, 77);
            ASSERT_NE(item->VolumeCurve, nullptr);
            EXPECT_EQ(item->VolumeCurve->Count(), 2);
        }
    }
}

TEST_F(MusicFixture, ItemCopiesCarryTheCurveButNotTheSound)
{
    ItemPtr item(newItem(QStringLiteral("a.mp3"), 1234));
    item->Volume = 17;
    item->StartPosition = 1;
    item->EndPosition = 2;
    item->FadeIn = 3;
    item->FadeOut = 4;
    item->PauseAfter = 5;
    item->PauseBefore = 6;
    setCurve(*item, {0, 500, 900});
    ItemPtr copy = item->Clone();
    // Comparing the written bytes covers every stored field and the curve in one go. The numbers
    // set above all differ, so two fields swapped in copying would show as well.
    EXPECT_EQ(itemBytes(*copy), itemBytes(*item));
    ASSERT_NE(copy->VolumeCurve, nullptr);
    // The copy needs a curve of its own; a shared one would change with the original and end with
    // it.
    EXPECT_NE(copy->VolumeCurve, item->VolumeCurve);
    // Copying an item without a curve removes the target's.
    ItemPtr plain(newItem(QStringLiteral("b.mp3")));
    // copy has a curve at this point, so the check below shows that it is removed and not just
    // never made.
    copy->Assign(plain.get());
    EXPECT_EQ(copy->VolumeCurve, nullptr);
    EXPECT_EQ(copy->FileName, QStringLiteral("b.mp3"));
}

// --- music settings ---------------------------------------------------------------------

TEST_F(MusicFixture, GoldenMusicSettingsLoadAndAreWrittenAgainByteForByte)
{
    const QByteArray golden = slideShowData("music_settings.bin");
    MusicPtr music(create<TMusicProperties>());
    // An item from before the load. If the list were not emptied first, the count below would be
    // 3.
    music->PlayList->Add(newItem(QStringLiteral("weg.mp3")));
    ASSERT_TRUE(loadSettings(*music, golden, ShowId, ShowVersion));
    EXPECT_TRUE(music->MusicEnabled);
    EXPECT_FALSE(music->FadeOutAtEnd);
    EXPECT_EQ(music->EndFadeDuration, 3500);
    EXPECT_FALSE(music->RepeatPlayList);
    EXPECT_EQ(music->MusicVolume, 200);
    EXPECT_TRUE(music->MusicFollowsShow);
    EXPECT_EQ(music->MusicValue1, 310);
    EXPECT_EQ(music->MusicValue2, 41);
    EXPECT_TRUE(music->MusicFlag3);
    // The list is emptied before the stored items are read.
    ASSERT_EQ(music->PlayList->Count(), 2);
    const TMusicPlayListItem *first = music->PlayList->Items(0);
    EXPECT_EQ(first->FileName, QStringLiteral("Musik/Intro.mp3"));
    EXPECT_EQ(first->Volume, 200);
    EXPECT_EQ(first->StartPosition, 5000);
    EXPECT_EQ(first->FadeIn, 1000);
    EXPECT_EQ(first->FadeOut, 2000);
    EXPECT_EQ(first->PauseAfter, 1500);
    EXPECT_EQ(first->Length, 60000);
    EXPECT_EQ(first->PauseBefore, 250);
    ASSERT_NE(first->VolumeCurve, nullptr);
    EXPECT_EQ(first->VolumeCurve->Count(), 3);
    EXPECT_EQ(first->VolumeCurve->ValueAt(2000), 255);
    const TMusicPlayListItem *second = music->PlayList->Items(1);
    EXPECT_EQ(second->EndPosition, 20000);
    EXPECT_FALSE(second->HasLength());
    EXPECT_EQ(second->VolumeCurve, nullptr);
    // Covers what the checks above do not name: a field dropped, changed or moved on loading or
    // saving would make the bytes differ from the file.
    EXPECT_EQ(settingsBytes(*music, ShowId, ShowVersion), golden);
}

TEST_F(MusicFixture, OlderShowsStoreTheVolumeInOneByteAndItemsInTheOldLayout)
{
    MusicPtr music(create<TMusicProperties>());
    // The settings have no version of their own to go by; the 771 passed here also reaches the
    // items of the list, which are then read in the old layout.
    ASSERT_TRUE(loadSettings(*music, slideShowData("music_settings_771.bin"), ShowId, 771));
    EXPECT_EQ(music->MusicVolume, 180);
    EXPECT_EQ(music->MusicValue1, 300);
    EXPECT_EQ(music->MusicValue2, 40);
    ASSERT_EQ(music->PlayList->Count(), 1);
    EXPECT_EQ(music->PlayList->Items(0)->FileName, QStringLiteral("Alt.mp3"));
    EXPECT_EQ(music->PlayList->Items(0)->Volume, 180);
    EXPECT_EQ(music->PlayList->Items(0)->Length, 30000);
}

TEST_F(MusicFixture, CopiesKeepTheVolumeEveryLaterFieldAndThePlayList)
{
    MusicPtr source(create<TMusicProperties>());
    source->MusicEnabled = false;
    source->EndFadeDuration = 999;
    source->MusicVolume = 200;
    source->MusicFollowsShow = true;
    source->MusicValue1 = 1;
    source->MusicValue2 = 2;
    source->MusicFlag3 = true;
    source->PlayList->Add(newItem(QStringLiteral("a.mp3"), 1000));
    source->PlayList->Add(newItem(QStringLiteral("b.mp3")));
    // The curve of an item in the list is the deepest part of the settings, so it shows whether
    // the copy goes all the way down.
    setCurve(*source->PlayList->Items(1), {0, 100});
    MusicPtr target(create<TMusicProperties>());
    target->Assign(source.get());
    EXPECT_FALSE(target->MusicEnabled);
    EXPECT_EQ(target->EndFadeDuration, 999);
    EXPECT_EQ(target->MusicVolume, 200);
    EXPECT_TRUE(target->MusicFollowsShow);
    EXPECT_EQ(target->MusicValue1, 1);
    EXPECT_EQ(target->MusicValue2, 2);
    EXPECT_TRUE(target->MusicFlag3);
    // Catches fields that are not checked one by one, including those of the items.
    EXPECT_EQ(settingsBytes(*target, ShowId, ShowVersion), settingsBytes(*source, ShowId, ShowVersion));
    ASSERT_EQ(target->PlayList->Count(), 2);
    EXPECT_NE(target->PlayList->Items(1)->VolumeCurve, nullptr);
}

TEST_F(MusicFixture, MusicIsActiveOnlyWhenOnFadingAndNotEmpty)
{
    struct Case {
        bool enabled, fade, items, active;
    };
    // Each of the last three rows switches off a single condition, so leaving out any of the three
    // checks fails exactly one row.
    const Case cases[] = {{true, true, true, true},
                          {false, true, true, false},
                          {true, false, true, false},
                          {true, true, false, false}};
    for (const Case &c : cases) {
        MusicPtr music(create<TMusicProperties>());
        music->MusicEnabled = c.enabled;
        music->FadeOutAtEnd = c.fade;
        if (c.items) music->PlayList->Add(newItem(QStringLiteral("a.mp3")));
        EXPECT_EQ(music->IsMusicActive(), c.active) << c.enabled << c.fade << c.items;
    }
}

TEST_F(MusicFixture, FileNamesAreResolvedByTheShowAndReplacedByRawOrResolvedName)
{
    MusicPtr music(create<TMusicProperties>());
    music->PlayList->Add(newItem(QStringLiteral("rel/a.mp3")));
    music->PlayList->Add(newItem(QStringLiteral("/abs/b.mp3")));
    music->PlayList->Add(newItem(QStringLiteral("rel/a.mp3")));
    // Without a show nothing can be resolved, and both lists hold the stored names.
    EXPECT_EQ(music->GetFileNames()->GetText(), music->GetRawFileNames()->GetText());
    Ref<TFakeShow> show = make<TFakeShow>();
    music->Show = show.get();
    const Ref<IStringList> resolved = music->GetFileNames();
    ASSERT_EQ(resolved->GetCount(), 3);
    EXPECT_EQ(resolved->Get(0), QStringLiteral("/show/rel/a.mp3"));
    // Resolving gives nothing: the stored name.
    EXPECT_EQ(resolved->Get(1), QStringLiteral("/abs/b.mp3"));
    // Resolving gives new strings only; the names in the items stay as stored.
    EXPECT_EQ(music->GetRawFileNames()->Get(0), QStringLiteral("rel/a.mp3"));

    // No item stores this name. It matches because rel/a.mp3 resolves to it, and it has to change
    // both items with that name, the first and the third. The next call matches by the stored name
    // instead.
    music->ReplaceFileName(QStringLiteral("/show/rel/a.mp3"), QStringLiteral("/copy/a.mp3"));
    music->ReplaceFileName(QStringLiteral("/abs/b.mp3"), QStringLiteral("b.mp3"));
    // Names are compared with case.
    music->ReplaceFileName(QStringLiteral("B.MP3"), QStringLiteral("nie.mp3"));
    const Ref<IStringList> raw = music->GetRawFileNames();
    EXPECT_EQ(raw->Get(0), QStringLiteral("/copy/a.mp3"));
    EXPECT_EQ(raw->Get(1), QStringLiteral("b.mp3"));
    EXPECT_EQ(raw->Get(2), QStringLiteral("/copy/a.mp3"));
    EXPECT_EQ(music->GetContainerValue(), -1);
    // The show was declared after the settings and is therefore destroyed before them, so the link
    // is cut while both still exist.
    music->Show = nullptr;
}

// --- play-list files --------------------------------------------------------------------

TEST_F(MusicFixture, PlayListFilesAreWrittenAsTheGoldenFileAndLoadAppending)
{
    QTemporaryDir dir;
    const QByteArray golden = slideShowData("playlist.vqf");
    MusicPtr music(create<TMusicProperties>());
    ASSERT_TRUE(loadSettings(*music, slideShowData("music_settings.bin"), ShowId, ShowVersion));
    const QString path = dir.filePath(QStringLiteral("liste.vqf"));
    // The list comes from the show's settings but is written as a file of its own, with the header
    // of that format, which the golden file contains too.
    ASSERT_TRUE(music->PlayList->SaveToFile(path));
    EXPECT_EQ(readFile(path), golden);

    ListPtr list(create<TMusicPlayList>());
    list->Add(newItem(QStringLiteral("schon da.mp3")));
    ASSERT_TRUE(list->LoadFromFile(path));
    // The item that was there stays in front, and the two from the file follow at index 1 and 2.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(1)->FileName, QStringLiteral("Musik/Intro.mp3"));
    EXPECT_NE(list->Items(1)->VolumeCurve, nullptr);
    EXPECT_EQ(list->Items(2)->EndPosition, 20000);
}

TEST_F(MusicFixture, FilesOfAnotherKindOrALaterVersionReadNothing)
{
    QTemporaryDir dir;
    const QByteArray golden = slideShowData("playlist.vqf");
    struct Case {
        std::int32_t id, version;
    };
    // The first row has the right version under the wrong id, the second the right id with a
    // version one above the 256 that is read.
    for (const Case c : {Case{ShowId, 256}, Case{VQFFormat::MusicPlayList, 257}}) {
        QByteArray bytes = golden;
        // Id and version are 32-bit little-endian numbers at offsets 12 and 20 of the file; the
        // rest of the golden file stays intact, so only these two can be the cause of the result.
        qToLittleEndian(c.id, bytes.data() + 12);
        qToLittleEndian(c.version, bytes.data() + 20);
        const QString path = dir.filePath(QStringLiteral("fremd.vqf"));
        ASSERT_TRUE(writeFile(path, bytes));
        ListPtr list(create<TMusicPlayList>());
        // Such a file is no failure: loading returns true and adds nothing, so a caller has to
        // look at the count. Only the missing file below gives false.
        EXPECT_TRUE(list->LoadFromFile(path)) << c.id << "/" << c.version;
        EXPECT_EQ(list->Count(), 0);
    }
    ListPtr list(create<TMusicPlayList>());
    EXPECT_FALSE(list->LoadFromFile(dir.filePath(QStringLiteral("fehlt.vqf"))));
}

TEST_F(MusicFixture, AFailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString playList = dir.filePath(QStringLiteral("liste.vqf"));
    const QString m3u = dir.filePath(QStringLiteral("liste.m3u"));
    const QByteArray previous("die vorige Datei");
    ASSERT_TRUE(writeFile(playList, previous));
    ASSERT_TRUE(writeFile(m3u, previous));
    ListPtr list(create<TMusicPlayList>());
    // The number of items matters: written with absolute names the M3U file has 9 bytes of header,
    // 10 lines of 21 and 40 lines of 22, together 1099 bytes. With 45 items it would be 989, and
    // the save under the limit of 1000 would succeed.
    for (int i = 0; i < 50; ++i) list->Add(newItem(QStringLiteral("/musik/Stück %1.mp3").arg(i), 1000 * i));
    // The limits let the write fail at the first byte, early on and close to the end. In each case
    // the old content has to be intact, so it may be replaced only after the new data is written
    // completely.
    for (qint64 limit : {0, 1, 31, 32, 100, 1000}) {
        SCOPED_TRACE(limit);
        SetMusicFileWriteLimit(limit);
        EXPECT_FALSE(list->SaveToFile(playList));
        EXPECT_FALSE(list->SaveToM3U(m3u));
        EXPECT_EQ(readFile(playList), previous);
        EXPECT_EQ(readFile(m3u), previous);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
    SetMusicFileWriteLimit(-1);
    // Without the limit the same list saves over the old content, which shows that the failures
    // above came from the limit alone.
    EXPECT_TRUE(list->SaveToFile(playList));
    ListPtr again(create<TMusicPlayList>());
    ASSERT_TRUE(again->LoadFromFile(playList));
    EXPECT_EQ(again->Count(), 50);
}

// --- damaged data -----------------------------------------------------------------------

TEST_F(MusicFixture, EveryPrefixOfTheGoldenFilesFailsToLoad)
{
    const QByteArray music = slideShowData("music_settings.bin");
    // n stays below the size because the whole file does load. Trying every length puts the cut
    // into each field and also between two fields, where a reader that does not notice the end
    // would report success.
    for (qsizetype n = 0; n < music.size(); ++n) {
        MusicPtr props(create<TMusicProperties>());
        EXPECT_FALSE(loadSettings(*props, music.left(n), ShowId, ShowVersion)) << n;
    }
    const QByteArray old = slideShowData("music_settings_771.bin");
    for (qsizetype n = 0; n < old.size(); ++n) {
        MusicPtr props(create<TMusicProperties>());
        EXPECT_FALSE(loadSettings(*props, old.left(n), ShowId, 771)) << n;
    }
    const QByteArray item = slideShowData("item_771.bin");
    for (qsizetype n = 0; n < item.size(); ++n) {
        ItemPtr it(create<TMusicPlayListItem>());
        // Length 0 is part of this too: an item read from an empty stream must fail instead of
        // keeping its defaults.
        EXPECT_FALSE(readItem(*it, item.left(n), ShowId, 771)) << n;
    }
    QTemporaryDir dir;
    const QByteArray file = slideShowData("playlist.vqf");
    const QString path = dir.filePath(QStringLiteral("teil.vqf"));
    for (qsizetype n = 0; n < file.size(); ++n) {
        ASSERT_TRUE(writeFile(path, file.left(n)));
        ListPtr list(create<TMusicPlayList>());
        // A cut-off file gives false, unlike a complete file of another kind or a later version,
        // which gives true with an empty list.
        EXPECT_FALSE(list->LoadFromFile(path)) << n;
    }
}

} // namespace

// --- sounds -----------------------------------------------------------------------------

namespace {

// The shared sound system on the recording fake library, as the player
// starts it.
class MusicSoundFixture : public MusicFixture {
protected:
    void SetUp() override
    {
        MusicFixture::SetUp();
        ASSERT_TRUE(fake_.ok());
        // Needs the fake library in place, as starting the system already calls into it. A failed
        // ASSERT in SetUp skips the test body, so the tests can rely on an active system.
        AcquireSharedSoundSystem(false, false, 0, true, false, 0, QString(), 32);
        ASSERT_NE(SharedSoundSystem(), nullptr);
        ASSERT_TRUE(SharedSoundSystem()->IsActive());
        // Forgets the calls made while starting, so that the first call a test looks up is one of
        // its own.
        fake_.reset();
    }
    void TearDown() override
    {
        // The system is released before the base cleans up. The test's items are gone by then, and
        // with them their sounds.
        ReleaseSharedSoundSystem(true);
        MusicFixture::TearDown();
    }
    // A member and not a local, so that it still exists when TearDown releases the system that
    // calls it.
    FakeSoundLibrary fake_;
};

TEST_F(MusicSoundFixture, AnOpenedSoundMeasuresAnItemThatHasNoLengthYet)
{
    fake_.setResult("FSOUND_Stream_GetLengthMs", 61000);
    ItemPtr item(newItem(QStringLiteral("alt.mp3")));
    item->OpenSound(QStringLiteral("neu.mp3"), false);
    ASSERT_NE(item->Sound, nullptr);
    // The name passed in replaces the item's own, which is why the call with an empty name below
    // opens neu.mp3 and not alt.mp3.
    EXPECT_EQ(item->FileName, QStringLiteral("neu.mp3"));
    EXPECT_EQ(item->Length, 61000);
    EXPECT_EQ(fake_.callsOf("FSOUND_Stream_Open").front(), "FSOUND_Stream_Open(neu.mp3,305,0,0)");
    // A known length stays; an empty name opens the item's own file, looping when asked.
    item->Length = 5000;
    item->OpenSound(QString(), true);
    EXPECT_EQ(item->Length, 5000);
    EXPECT_EQ(fake_.callsOf("FSOUND_Stream_Open").back(), "FSOUND_Stream_Open(neu.mp3,131377,0,0)");
    // Not measured yet: the sound tells; a sound that cannot tell gives -1, never -2.
    item->Length = MusicLength::NotMeasured;
    // The stored length is not changed by asking: the next call gives the new answer of the sound
    // and not 61000 again.
    EXPECT_EQ(item->GetLength(), 61000);
    fake_.setResult("FSOUND_Stream_GetLengthMs", -1);
    EXPECT_EQ(item->GetLength(), MusicLength::Unknown);
    // No end is set, so the duration depends on the length and is unknown with it.
    EXPECT_EQ(item->PlayDuration(), MusicLength::Unknown);
}

TEST_F(MusicSoundFixture, AFileThatCannotBeOpenedLeavesASilentSoundAndTheOldLength)
{
    for (std::int32_t length : {MusicLength::NotMeasured, 42000}) {
        SCOPED_TRACE(length);
        fake_.reset();
        // Both ways to open a file are told to give 0; if only one failed, the other could still
        // open the sound.
        fake_.pushResult("FSOUND_Stream_Open", 0);
        fake_.pushResult("FMUSIC_LoadSong", 0);
        // A length the library would report if asked. The item must not take it over, because the
        // sound is not open.
        fake_.setResult("FSOUND_Stream_GetLengthMs", 61000);
        ItemPtr item(newItem(QStringLiteral("fehlt.mp3"), length));
        item->OpenSound(QString(), false);
        ASSERT_NE(item->Sound, nullptr);
        EXPECT_FALSE(item->Sound->IsOpen());
        EXPECT_EQ(item->Length, length);
        // Playing a sound that is not open has to do nothing, so callers need not check for it.
        item->Sound->Play();
        EXPECT_FALSE(item->Sound->IsPlaying());
    }
}

TEST_F(MusicSoundFixture, FreeingTheSoundTakesItOutOfTheSystemsLists)
{
    ItemPtr item(newItem(QStringLiteral("a.mp3")));
    item->OpenSound(QString(), false);
    TSoundSystem *system = SharedSoundSystem();
    // The list refers to the same sound as the item. If freeing the sound left it there, the
    // system would go on using a sound that no longer exists.
    system->MusicList->Add(item->Sound);
    ASSERT_EQ(system->MusicList->Count(), 1);
    item->FreeSound();
    EXPECT_EQ(item->Sound, nullptr);
    EXPECT_EQ(system->MusicList->Count(), 0);
    // Reading an item lets go of its sound, and so does the item's end.
    item->OpenSound(QString(), false);
    system->EffectList->Add(item->Sound);
    // itemBytes writes the item before readItem changes it, so the item is read from its own data.
    // Id and version 0 stand for the current layout, as in the layout test.
    ASSERT_TRUE(readItem(*item, itemBytes(*item), 0, 0));
    EXPECT_EQ(item->Sound, nullptr);
    EXPECT_EQ(system->EffectList->Count(), 0);
    item->OpenSound(QString(), false);
    system->MusicList->Add(item->Sound);
    // Destroys the item without FreeSound being called first. system remains valid, since the
    // shared system is released only in TearDown.
    item.reset();
    EXPECT_EQ(system->MusicList->Count(), 0);
}

} // namespace
