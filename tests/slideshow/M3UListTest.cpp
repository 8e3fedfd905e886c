/*
 * Checks how a music play list turns M3U text into items and items back into M3U text. Reading is
 * tested on two levels: LoadFromM3U reads a file from a temporary folder into a list, and
 * ReadM3UEntries takes the bytes and a folder and gives the names. The tables pair raw bytes with
 * the names expected, a relative name being the list's folder followed by the name as written.
 * Writing goes through SaveToM3U, and its result is loaded again to show that the names still lead
 * to their files. The tests share no state, but the cases of one table overwrite the same list
 * file.
 */
#include "SlideShowTestSupport.h"

#include "slideshow/music/M3UText.h"
#include "slideshow/music/MusicPlayList.h"
#include "support/NamedPipe.h"
#include "support/WarningRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using ListPtr = OwnedPtr<TMusicPlayList>;

QStringList fileNames(const TMusicPlayList &list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i) names.append(list.Items(i)->FileName);
    return names;
}

TEST(M3UList, LinesBecomeItemsWithTagsDroppedAndRelativeNamesInTheListsFolder)
{
    QTemporaryDir dir;
    // The folder of the list file with its slash, so Rock/Lied.mp3 in dir/liste.m3u is expected as
    // dir/Rock/Lied.mp3.
    const QString base = dir.path() + u'/';
    struct Case {
        const char *name;
        QByteArray text;
        QStringList expected;
    };
    // The code-page case mixes encodings in one text: Gr\xC3\xBC\xC3\x9F is valid UTF-8, while a
    // lone \xFC is not and has to be read as ü, even though the text starts with a UTF-8 mark. The
    // literal is split before "e.mp3" because a hex escape swallows every hex digit that follows,
    // and e is one.
    const Case cases[] = {
        {"header, tag, relative name and web address",
         "#EXTM3U\r\n#EXTINF:215,Künstler - Titel\r\nRock/Lied.mp3\r\nhttp://radio.example/strom.mp3\r\n",
         {base + "Rock/Lied.mp3", "http://radio.example/strom.mp3"}},
        {"the same with LF only",
         "#EXTM3U\n#EXTINF:215,Künstler - Titel\nRock/Lied.mp3\nhttp://radio.example/strom.mp3\n",
         {base + "Rock/Lied.mp3", "http://radio.example/strom.mp3"}},
        {"short lines stay, tags in any case and comments go", "abc\n#EX\n#extinf:1,x\n\nd.mp3", {base + "abc", base + "d.mp3"}},
        {"any scheme and absolute paths are kept",
         "HTTPS://radio.example/a.ogg\r\nsftp://host/b.mp3\r\n/musik/c.mp3\r\n",
         {"HTTPS://radio.example/a.ogg", "sftp://host/b.mp3", "/musik/c.mp3"}},
        {"UTF-8 with mark, and a code-page line",
         "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e.mp3\r\nM\xFCller.mp3\r\n",
         {base + "Grüße.mp3", base + "Müller.mp3"}},
        {"CR alone ends a line as well", "a.mp3\rb.mp3", {base + "a.mp3", base + "b.mp3"}},
    };
    const QString path = dir.filePath(QStringLiteral("liste.m3u"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, c.text));
        // A new list for each case: loading appends, so items of the case before would be counted
        // again.
        ListPtr list(create<TMusicPlayList>());
        ASSERT_TRUE(list->LoadFromM3U(path));
        EXPECT_EQ(fileNames(*list), c.expected);
        // New items have the defaults.
        if (list->Count() > 0) {
            EXPECT_EQ(list->Items(0)->Volume, 255);
            EXPECT_EQ(list->Items(0)->PauseAfter, 1000);
            // This holds for the first case too, whose tag says 215: the number is not taken over
            // as a length, and the item still counts as not measured.
            EXPECT_FALSE(list->Items(0)->HasLength());
        }
    }
}

// Lists as users and other players write them: blank lines and comments
// name no file (an item of the list's folder would be played as nothing),
// absolute names and file URLs do not move into the list's folder.
TEST(M3UList, BlankAndCommentLinesNameNothingAndAbsoluteNamesStand)
{
    // Only a string to put in front of relative names. It has to end in a slash, as the expected
    // names are plain joins without a separator.
    const QString base = QStringLiteral("/home/anna/Musik/");
    struct Case {
        const char *name;
        QByteArray text;
        QStringList expected;
    };
    // "../c.mp3" stays as written behind the folder, since reading does not tidy paths. In the
    // cases with a byte-order mark the mark has to go before the line is judged; otherwise the
    // line would not start with # and the comment or header would become an item.
    const Case cases[] = {
        {"blank lines", "\r\na.mp3\r\n\r\n   \r\n\tb.mp3\r\n", {base + "a.mp3", base + "b.mp3"}},
        {"comment lines", "# Meine Liste\n#\na.mp3\n#  b.mp3 fehlt\n", {base + "a.mp3"}},
        {"tags", "#EXTM3U\n#EXTINF:-1,Radio\n#EXTGRP:Jazz\na.mp3\n", {base + "a.mp3"}},
        {"relative names", "a.mp3\nRock/b.mp3\n../c.mp3\n", {base + "a.mp3", base + "Rock/b.mp3", base + "../c.mp3"}},
        {"absolute names", "/srv/musik/a.mp3\n/b c.ogg\n", {"/srv/musik/a.mp3", "/b c.ogg"}},
        {"file URLs", "file:///srv/musik/a.mp3\nfile://localhost/b.mp3\n",
         {"file:///srv/musik/a.mp3", "file://localhost/b.mp3"}},
        {"web addresses", "http://radio.example/strom\nhttps://radio.example/b.mp3\n",
         {"http://radio.example/strom", "https://radio.example/b.mp3"}},
        {"CR LF throughout with a last line end", "#EXTM3U\r\n\r\na.mp3\r\n# Ende\r\n", {base + "a.mp3"}},
        {"a byte-order mark before a comment", "\xEF\xBB\xBF# Liste\r\na.mp3\r\n", {base + "a.mp3"}},
        {"a byte-order mark before the header", "\xEF\xBB\xBF#EXTM3U\r\n/a.mp3\r\n", {"/a.mp3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadM3UEntries(c.text, base), c.expected);
    }
}

// Lists written by hand or exported by other players indent their tags and
// leave blanks at line ends: neither may turn a tag into an item nor a
// name into one that no file has.
TEST(M3UList, WhiteSpaceAroundALineIsIgnoredBeforeItIsJudged)
{
    QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    struct Case {
        const char *name;
        QByteArray text;
        QStringList expected;
    };
    // Judged untrimmed, "  #EXTM3U" would not start with # and "\t/srv/b.mp3" would not start with
    // a slash, so the one would become an item and the other would move into the list's folder.
    // Blanks inside a name belong to it: "Rock/b c.mp3\t" loses the tab only.
    const Case cases[] = {
        {"indented tags and comments", "  #EXTM3U\r\n\t#EXTINF:215,K\xC3\xBCnstler - Titel\r\nRock/Lied.mp3\r\n  # Ende\r\n",
         {base + "Rock/Lied.mp3"}},
        {"blanks and tabs after names", "a.mp3   \r\nRock/b c.mp3\t\r\n/srv/c.mp3 \n", {base + "a.mp3", base + "Rock/b c.mp3", "/srv/c.mp3"}},
        {"indented names, absolute paths and web addresses",
         "  a.mp3\n\t/srv/b.mp3\n  http://radio.example/strom.mp3  \n",
         {base + "a.mp3", "/srv/b.mp3", "http://radio.example/strom.mp3"}},
    };
    const QString path = dir.filePath(QStringLiteral("liste.m3u"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, c.text));
        ListPtr list(create<TMusicPlayList>());
        ASSERT_TRUE(list->LoadFromM3U(path));
        EXPECT_EQ(fileNames(*list), c.expected);
    }
}

TEST(M3UList, ReadingAppendsAndAMissingFileFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.m3u"));
    ASSERT_TRUE(writeFile(path, "a.mp3\r\n"));
    ListPtr list(create<TMusicPlayList>());
    ASSERT_TRUE(list->LoadFromM3U(path));
    // The same file again gives 1 + 1 = 2 items: reading neither empties the list first nor leaves
    // out names it already has.
    ASSERT_TRUE(list->LoadFromM3U(path));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_FALSE(list->LoadFromM3U(dir.filePath(QStringLiteral("fehlt.m3u"))));
    // A folder where the list is expected.
    EXPECT_FALSE(list->LoadFromM3U(dir.path()));
    // The two failed loads before this neither added an item nor removed one.
    EXPECT_EQ(list->Count(), 2);
}

// What is no play list is refused at once, adds nothing and is logged
// with a message naming the file: a named pipe nobody writes to (its
// watchdog frees a reader that waited, so a regression fails instead of
// hanging), an endless device under a list's name (read whole, it would
// take the memory), and a file far larger than any play list.
TEST(M3UList, PipesDevicesAndHugeFilesAreRefusedAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipePath = dir.filePath(QStringLiteral("pipe.m3u"));
    NamedPipe pipe(pipePath);
    ASSERT_TRUE(pipe.made());
    const QString zero = dir.filePath(QStringLiteral("list.m3u"));
    // The link gives the device an ordinary list name, so the ending .m3u tells nothing about what
    // is behind it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // Sparse: it costs no disc.
    const QString huge = dir.filePath(QStringLiteral("huge.m3u"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 64 << 20 is 67108864 bytes. The block around it closes the file before the list opens
        // it.
        ASSERT_TRUE(file.resize(qint64(64) << 20));
    }
    // The reason tells the two kinds of refusal apart: pipe and device are reported as not to be
    // opened, the large file as no play list.
    const struct {
        const char *name;
        QString path;
        QString reason;
    } cases[] = {
        {"named pipe", pipePath, QStringLiteral("kann nicht geöffnet werden")},
        {"endless device", zero, QStringLiteral("kann nicht geöffnet werden")},
        {"64 MiB", huge, QStringLiteral("keine Wiedergabeliste")},
    };
    // One list serves all three cases, so its count of 0 after each also shows that no earlier
    // refusal left an item.
    ListPtr list(create<TMusicPlayList>());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so that the count of 1 below is about this load alone: one
        // message with both the quoted path and the reason, neither missing nor repeated.
        WarningRecorder warnings;
        EXPECT_FALSE(list->LoadFromM3U(c.path));
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(warnings.containing({u'"' + c.path + u'"', c.reason}).size(), 1)
            << warnings.warnings().join(u'\n').toStdString();
    }
    EXPECT_FALSE(pipe.freedAReader()) << "the reader waited in the pipe until the watchdog wrote to it";
}

TEST(M3UList, WritingGivesNamesRelativeToTheListsFolderWithCRLF)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString path = root + QStringLiteral("/Listen/Meine.m3u");
    // Only the list's own folder is made. Pop and the music files do not exist, so the relative
    // names have to come from the paths alone.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Listen")));
    ListPtr list(create<TMusicPlayList>());
    for (const QString &name : {root + QStringLiteral("/Listen/Rock/Lied 1.mp3"), root + QStringLiteral("/Pop/Grüße.mp3"),
                                root + QStringLiteral("/Listen/daneben.ogg"), QStringLiteral("/kein-gemeinsamer-Ordner/x.mp3"),
                                QStringLiteral("http://radio.example/strom.mp3"), QStringLiteral("relativ/y.mp3")}) {
        auto *item = create<TMusicPlayListItem>();
        item->FileName = name;
        list->Add(item);
    }
    ASSERT_TRUE(list->SaveToM3U(path));
    // Three names become relative, one of them upwards through "../Pop". The name that shares no
    // folder with the list, the web address and the name that was relative already are written
    // unchanged.
    EXPECT_EQ(readFile(path), QByteArray("#EXTM3U\r\n"
                                         "Rock/Lied 1.mp3\r\n"
                                         "../Pop/Gr\xC3\xBC\xC3\x9F" "e.mp3\r\n"
                                         "daneben.ogg\r\n"
                                         "/kein-gemeinsamer-Ordner/x.mp3\r\n"
                                         "http://radio.example/strom.mp3\r\n"
                                         "relativ/y.mp3\r\n"));
    // Read back, the names lead to the same files.
    ListPtr again(create<TMusicPlayList>());
    ASSERT_TRUE(again->LoadFromM3U(path));
    ASSERT_EQ(again->Count(), 6);
    // Reading joins without tidying and gives root/Listen/../Pop/Grüße.mp3, hence cleanPath before
    // the comparison.
    EXPECT_EQ(QDir::cleanPath(again->Items(1)->FileName), root + QStringLiteral("/Pop/Grüße.mp3"));
    EXPECT_EQ(again->Items(3)->FileName, QStringLiteral("/kein-gemeinsamer-Ordner/x.mp3"));
}

TEST(M3UList, AnEmptyListIsTheHeaderAlone)
{
    EXPECT_EQ(WriteM3UText({}, QStringLiteral("/tmp/x.m3u")), QByteArray("#EXTM3U\r\n"));
    // Empty text gives no names at all, not a single empty one, which would stand for the folder
    // itself.
    EXPECT_TRUE(ReadM3UEntries("", QStringLiteral("/tmp/")).isEmpty());
}

} // namespace
