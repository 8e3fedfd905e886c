/*
 * Checks TIniFile from bytes to values and back: how it parses numbers, finds sections and keys,
 * decodes text, and writes changes while keeping the other lines. Most tests load bytes in memory
 * through iniOf and compare what the Read methods or ToBytes return. The file tests construct a
 * TIniFile on a path, change it and call UpdateFile, which depends on the reading before it: after
 * ReadFailed the file is left alone, while a missing file counts as empty and may be created.
 */
#include "platform/IniFile.h"

#include "support/TestSupport.h"
#include "support/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace lumivox;

namespace {

using lumivox::test::readFile;

// The result has no file name, so it serves for reading values and for ToBytes, not for
// UpdateFile.
TIniFile iniOf(const QByteArray &bytes)
{
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    return ini;
}

} // namespace

TEST(IniFile, ParsesIntegersAsTheProfileFunctionsDo)
{
    struct Case { const char *text; bool ok; std::int32_t value; };
    // Decimal numbers must fit a signed 32-bit integer, so 2147483648 fails while -2147483648
    // passes. Hexadecimal ones, after $ or 0x, may fill all 32 bits: $FFFFFFFF is taken as the bit
    // pattern of -1, and $100000000 needs a 33rd bit and fails. 0x320 is 3*256 + 2*16 = 800.
    // Leading zeros do not count towards the size, and a prefix or sign without digits is no
    // number.
    const Case cases[] = {
        {"0", true, 0},           {"640", true, 640},         {"-12", true, -12},
        {"+7", true, 7},          {"$1F", true, 31},          {"$ff", true, 255},
        {"0x320", true, 800},     {"0X1", true, 1},           {"0x", false, 0},
        {"0xG", false, 0},        {"$", false, 0},            {"", false, 0},
        {"-", false, 0},          {"true", false, 0},         {"12a", false, 0},
        {" 5", false, 0},         {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"-2147483649", false, 0}, {"$FFFFFFFF", true, -1},   {"$100000000", false, 0},
        {"00000000000000000012", true, 12},                   {"-$10", true, -16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that no case expects, so a parse that reports success without storing a
        // result is noticed.
        std::int32_t v = 4711;
        EXPECT_EQ(TIniFile::ParseInteger(QString::fromUtf8(c.text), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(IniFile, ReadsNamesWithoutRegardToCaseAndTakesTheFirstMatch)
{
    // Mixes LF and CRLF line ends, a key ahead of any section, a commented key, a repeated key and
    // a repeated section name, so that each lookup below has a wrong answer it could fall for.
    const TIniFile ini = iniOf("Title=outside any section\n"
                               "; Title=comment\n"
                               "[lumivox]\n"
                               "  TITLE  =   Meine Reise  \n"
                               "title=second\n"
                               "Width=0x320\r\n"
                               "Quoted=\"  blanks kept  \"\n"
                               "Single='x'\n"
                               "Unpaired=\"x'\n"
                               "Lonely=\"\n"
                               "Empty=\n"
                               "NoEquals\n"
                               "Path=a=b\n"
                               "[ Lumivox ]\n"
                               "Height=1\n"
                               "[Other]\n"
                               "Height=2\n");
    const QString s = QStringLiteral("LUMIVOX");
    // Blanks around the name and the value are dropped, and neither the line outside the section,
    // the comment nor the later title=second wins.
    EXPECT_EQ(ini.ReadString(s, "title", "x"), "Meine Reise");
    EXPECT_EQ(ini.ReadInteger(s, "width", 0), 800);
    // One matching pair of quotes is removed, and blanks inside it stay. Differing quotes are
    // kept, and so is a lone quote, which must not count as both ends of a pair.
    EXPECT_EQ(ini.ReadString(s, "Quoted", "x"), "  blanks kept  ");
    EXPECT_EQ(ini.ReadString(s, "Single", "x"), "x");
    EXPECT_EQ(ini.ReadString(s, "Unpaired", "-"), "\"x'");
    EXPECT_EQ(ini.ReadString(s, "Lonely", "-"), "\"");
    // A key that is present but empty gives the empty text, not the default; a line without an
    // equals sign is no key at all.
    EXPECT_EQ(ini.ReadString(s, "Empty", "default"), "");
    EXPECT_TRUE(ini.ValueExists(s, "Empty"));
    EXPECT_FALSE(ini.ValueExists(s, "NoEquals"));
    // The line is split at its first equals sign only.
    EXPECT_EQ(ini.ReadString(s, "Path", ""), "a=b");
    // The first section of a name is the one read.
    EXPECT_EQ(ini.ReadInteger(s, "Height", 480), 480);
    EXPECT_EQ(ini.ReadInteger("other", "height", 0), 2);
    EXPECT_EQ(ini.ReadString("Missing", "Title", "def"), "def");
    EXPECT_FALSE(ini.SectionExists("Missing"));
    // Booleans are numbers: anything but 0 is true, no number is the default.
    const TIniFile flags = iniOf("[S]\na=true\nb=2\nc=0\nd=0x\ne=-1\n");
    // Asked with both defaults, because one answer alone could not tell whether the word "true"
    // was understood or the default returned.
    EXPECT_TRUE(flags.ReadBool("S", "a", true));
    EXPECT_FALSE(flags.ReadBool("S", "a", false));
    EXPECT_TRUE(flags.ReadBool("S", "b", false));
    EXPECT_FALSE(flags.ReadBool("S", "c", true));
    EXPECT_TRUE(flags.ReadBool("S", "d", true));
    EXPECT_TRUE(flags.ReadBool("S", "e", false));
}

TEST(IniFile, ReadsAValueUpTo2047Characters)
{
    const QString text(3000, QLatin1Char('a'));
    const TIniFile ini = iniOf("[S]\nk=" + text.toUtf8() + "\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), text.left(TIniFile::MaxValueLength));
    // A character outside the BMP at the border is dropped whole.
    const QString emoji = QString(2046, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, so the value has 2046 + 2 = 2048, one over the limit. A
    // plain cut at 2047 would leave half a surrogate pair at the end.
    EXPECT_EQ(iniOf("[S]\nk=" + emoji.toUtf8()).ReadString("S", "k", ""), QString(2046, QLatin1Char('b')));
}

TEST(IniFile, ReadsUtf8AndFallsBackToWindows1252)
{
    EXPECT_EQ(iniOf("[S]\nk=Z\xC3\xBCrich \xE2\x82\xAC\n").ReadString("S", "k", ""), QString::fromUtf8("Zürich €"));
    // A lone FC byte is not valid UTF-8, which brings in the fallback. The 80 byte tells
    // Windows-1252, where it is the euro sign, from Latin-1, where it is a control character.
    EXPECT_EQ(iniOf("[S]\nk=Z\xFCrich \x80\n").ReadString("S", "k", ""), QString::fromUtf8("Zürich €"));
    // If the mark were left in the text, the first line would not begin with a bracket and the
    // section would be missed.
    EXPECT_EQ(iniOf("\xEF\xBB\xBF[S]\nk=v\n").ReadString("S", "k", ""), "v");
}

TEST(IniFile, WritesKeysInPlaceAndKeepsEverythingElse)
{
    TIniFile ini = iniOf("; made by hand\r\n"
                         "[lumivox]\r\n"
                         "TITLE = alt\r\n"
                         "ShowCloseButton=0\r\n"
                         "\r\n"
                         "[Other]\r\n"
                         "Keep=me\r\n");
    // A replaced key keeps the file's spelling, TITLE, but loses the blanks around its equals
    // sign. New keys go behind the section's last key and before the blank line; a new section
    // goes to the end after a blank line of its own. Added lines take over the file's CRLF.
    ini.WriteString("Lumivox", "Title", "neu");
    ini.WriteInteger("Lumivox", "Width", -800);
    ini.WriteBool("Lumivox", "FullScreen", true);
    ini.WriteString("AutoRun", "open", "Start");
    // Writing an empty text keeps the key as "Keep="; it does not remove it.
    ini.WriteString("other", "keep", "");
    EXPECT_EQ(ini.ToBytes(), QByteArray("; made by hand\r\n"
                                        "[lumivox]\r\n"
                                        "TITLE=neu\r\n"
                                        "ShowCloseButton=0\r\n"
                                        "Width=-800\r\n"
                                        "FullScreen=1\r\n"
                                        "\r\n"
                                        "[Other]\r\n"
                                        "Keep=\r\n"
                                        "\r\n"
                                        "[AutoRun]\r\n"
                                        "open=Start\r\n"));
    // A file of another code page is written back as UTF-8; a byte-order
    // mark stays.
    TIniFile legacy = iniOf("\xEF\xBB\xBF[S]\na=\xE4\n");
    EXPECT_EQ(legacy.ToBytes(), QByteArray("\xEF\xBB\xBF[S]\na=\xC3\xA4\n"));
    TIniFile empty;
    empty.WriteString("S", "k", "v");
    // With nothing loaded, lines end in LF and no blank line precedes the first section.
    EXPECT_EQ(empty.ToBytes(), QByteArray("[S]\nk=v\n"));
}

// A raw line break in a value would end the line: the rest would become
// keys or sections of their own.
TEST(IniFile, NeverWritesALineBreakIntoTheFile)
{
    TIniFile ini;
    // Each CR and each LF becomes one blank, so the CRLF after "Reise" leaves two.
    ini.WriteString("Lumivox", "Title", "Reise\r\n[AutoRun]\nopen=evil\rx");
    ini.WriteString("Lumivox\n[AutoRun]", "Key\nInjected", "v");
    EXPECT_EQ(ini.ReadString("Lumivox", "Title", ""), "Reise  [AutoRun] open=evil x");
    EXPECT_FALSE(ini.SectionExists("AutoRun"));
    // Parsed again from the bytes, because a break that slipped through would split the line only
    // on the next reading. The header now reads [Lumivox [AutoRun]], so its name has to run up to
    // the last bracket.
    const TIniFile back = iniOf(ini.ToBytes());
    EXPECT_FALSE(back.SectionExists("AutoRun"));
    EXPECT_FALSE(back.ValueExists("Lumivox", "Injected"));
    EXPECT_EQ(back.ReadString("Lumivox [AutoRun]", "Key Injected", ""), "v");
}

TEST(IniFile, UpdatesTheFileThroughATemporaryFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("autorun.inf");
    {
        TIniFile missing(name);
        EXPECT_FALSE(missing.ReadFailed());
        EXPECT_FALSE(missing.SectionExists("AutoRun"));
        missing.WriteString("AutoRun", "open", "Start");
        ASSERT_TRUE(missing.UpdateFile());
    }
    EXPECT_EQ(readFile(name), QByteArray("[AutoRun]\nopen=Start\n"));
    // Sets known permissions before the second update: replacing the file through a temporary one
    // would lose them unless they are carried over.
    ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    TIniFile again(name);
    again.WriteString("AutoRun", "icon", "a.ico");
    ASSERT_TRUE(again.UpdateFile());
    EXPECT_EQ(readFile(name), QByteArray("[AutoRun]\nopen=Start\nicon=a.ico\n"));
    // Qt reports the rights of the current user beside those of the owner, so two flags set come
    // back as four.
    EXPECT_EQ(QFile::permissions(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser);
    // Hidden files are listed too, so that a leftover temporary file with a leading dot would be
    // seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"autorun.inf"});
}

TEST(IniFile, RefusesToReplaceWhatItCouldNotRead)
{
    QTemporaryDir dir;
    // A folder where the file is expected: unreadable even for root.
    const QString folder = dir.filePath("autorun.inf");
    ASSERT_TRUE(QDir().mkdir(folder));
    TIniFile ini(folder);
    EXPECT_TRUE(ini.ReadFailed());
    // The change lands in memory only. Saving it would replace content that was never read with
    // this single key.
    ini.WriteString("AutoRun", "open", "Start");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Devices and files of a size no settings file has are not read.
    EXPECT_TRUE(TIniFile("/dev/zero").ReadFailed());
    QFile huge(dir.filePath("huge.inf"));
    // Resizing gives the file its size without writing the data; one byte over the limit is enough
    // to be refused.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(TIniFile::MaxFileSize + 1));
    huge.close();
    EXPECT_TRUE(TIniFile(huge.fileName()).ReadFailed());
    // A missing folder cannot take the file.
    TIniFile lost(dir.filePath("missing/autorun.inf"));
    // At load time a missing folder looks like a missing file, so the failure shows only in
    // UpdateFile, which does not create the folder.
    EXPECT_FALSE(lost.ReadFailed());
    lost.WriteString("AutoRun", "open", "Start");
    EXPECT_FALSE(lost.UpdateFile());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// A file in UTF-16 with a byte-order mark (as Windows editors write it) is
// read as text and written back in the same encoding.
TEST(IniFileEncoding, Utf16WithByteOrderMarkIsReadAndKept)
{
    const QString text = QStringLiteral("[Lumivox]\r\nTitle=Gr\u00fc\u00dfe \u20ac\r\n");
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
        // The type is spelled out because the encoder returns a proxy that does its work on
        // conversion to a byte array.
        const QByteArray bytes = encode(text);
        TIniFile ini;
        ini.LoadFromBytes(bytes);
        EXPECT_EQ(ini.ReadString("Lumivox", "Title", "<none>"), QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
        // Before any change the output must match byte for byte, mark and CRLF included.
        EXPECT_EQ(ini.ToBytes(), bytes);
        ini.WriteString("Lumivox", "Width", "700");
        TIniFile back;
        back.LoadFromBytes(ini.ToBytes());
        // The first two bytes are the mark, FF FE or FE FF, so this one check covers both byte
        // orders.
        EXPECT_TRUE(ini.ToBytes().startsWith(bytes.left(2)));
        EXPECT_EQ(back.ReadInteger("Lumivox", "Width", 0), 700);
        EXPECT_EQ(back.ReadString("Lumivox", "Title", "<none>"), QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
    }
    // A second mark stays a character and a lone last byte a replacement
    // character: written back, the file reads the same and stays stable.
    const QByteArray odd("\xFF\xFE\xFF\xFE\xFF\xFE\xFE", 7);
    TIniFile ini;
    ini.LoadFromBytes(odd);
    const QByteArray written = ini.ToBytes();
    EXPECT_TRUE(written.startsWith(QByteArray("\xFF\xFE\xFF\xFE\xFF\xFE\xFD\xFF", 8))) << written.toHex().constData();
    TIniFile again;
    again.LoadFromBytes(written);
    EXPECT_EQ(again.ToBytes(), written);
}
