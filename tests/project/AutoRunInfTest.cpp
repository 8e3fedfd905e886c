/*
 * Checks how a TMenuConfig travels into an autorun.inf and back: WriteAutoRunInf writes it,
 * LoadFromIni reads it from a file or from an ini held in memory. The tests take configurations
 * from the fixture and compare either raw bytes, which hold the layout, order and line ends of the
 * file, or the text form built by fields(), which holds what a reader gets. The last two tests
 * make writing fail and check that what was on disk stays as it was.
 */
#include "project/AutoRunInf.h"
#include "project/MenuConfig.h"

#include "platform/IniFile.h"
#include "support/TestSupport.h"
#include "support/FileHelpers.h"
#include "support/FullFileSystem.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

using namespace lumivox;
using lumivox::test::StreamFixture;
using lumivox::test::testData;

namespace {

using lumivox::test::readFile;
using lumivox::test::writeFile;

class AutoRunInfTest : public StreamFixture {
protected:
    // A fresh configuration, as the menu program makes one.
    TMenuConfig *config()
    {
        // The vector owns the object and the caller gets a plain pointer. When the vector grows it
        // moves the owners, not the configurations, so a test can hold several pointers from
        // earlier calls until the fixture goes.
        configs_.push_back(std::unique_ptr<TMenuConfig, Deleter>(create<TMenuConfig>()));
        return configs_.back().get();
    }
    QTemporaryDir dir;

private:
    // The objects come from create<>() and are released with free(), so the default delete of
    // unique_ptr must not be used here.
    struct Deleter {
        void operator()(TMenuConfig *c) const { c->free(); }
    };
    std::vector<std::unique_ptr<TMenuConfig, Deleter>> configs_;
};

// These values belong to the stored file sample-autorun.inf, which is compared byte for byte; a
// change here needs the same change there.
void setSample(TMenuConfig &m)
{
    m.Title = QString::fromUtf8("Unsere Reise nach Zürich");
    m.Icon = "/home/anna/Bilder/reise.ico";
    m.ShowBorder = true;
    m.FullScreen = false;
    m.Width = 800;
    m.Height = 600;
    m.Style = 2;
    m.CanResize = false;
    m.LargeToolBar = true;
    m.ShowAbout = m.ShowPrint = false;
    m.StartPage = "index.html";
    m.InfoPage = "info/impressum.html";
    m.ShowBrowserContextMenu = false;
    m.StartNorvikas = false;
    m.BaseDir = "html";
    m.StartableTypes = "exe;pdf";
    // Neither is written.
    m.ShowCloseButton = false;
    m.ExitMessage = false;
}

// Every field of the configuration as text, for whole comparisons.
QStringList fields(const TMenuConfig &m)
{
    // Gives ten entries: six texts, three numbers and one string of 17 flags, "11101011111111111"
    // for a new configuration. A field left out here would drop out of the comparisons unnoticed.
    QStringList out{m.Title, m.Icon, m.StartPage, m.InfoPage, m.BaseDir, m.StartableTypes};
    for (const std::int32_t i : {m.Width, m.Height, m.Style}) out << QString::number(i);
    QString flags;
    for (const bool b : {m.ShowBorder, m.ShowCloseButton, m.CanResize, m.FullScreen, m.ShowToolBar, m.LargeToolBar,
                         m.ExitMessage, m.ShowForward, m.ShowBackward, m.ShowHomePage, m.ShowAbout, m.ShowExit,
                         m.ShowPrint, m.ShowOptions, m.ShowBrowserContextMenu, m.ShowBrowserStatusBar, m.StartNorvikas})
        flags += b ? u'1' : u'0';
    return out << flags;
}

} // namespace

TEST_F(AutoRunInfTest, SampleProjectWritesTheKnownFile)
{
    TMenuConfig *m = config();
    setSample(*m);
    const QString name = dir.filePath("autorun.inf");
    ASSERT_TRUE(WriteAutoRunInf(m, name, "Start"));
    // The third argument of WriteAutoRunInf ends up as the value of "open"; the comparison covers
    // key order and line ends as well.
    EXPECT_EQ(readFile(name), testData("project/sample-autorun.inf"));
}

TEST_F(AutoRunInfTest, NewProjectWritesTheDefaults)
{
    const QString name = dir.filePath("autorun.inf");
    ASSERT_TRUE(WriteAutoRunInf(config(), name, "Start"));
    const QByteArray text = readFile(name);
    EXPECT_TRUE(text.startsWith("[AutoRun]\nopen=Start\nicon=\n\n[Lumivox]\nTitle=Unbenannt\n")) << text.constData();
    EXPECT_TRUE(text.endsWith("StartPage=\nInfoPage=\nShowBrowserContextMenu=1\nShowBrowserStatusBar=1\n"
                              "StartNorvikas=1\nBaseDir=\nStartableTypes=exe;pdf;chm;hlp;doc\n"));
    // The line break in front of the key makes this match a whole line, so a longer key with the
    // same ending does not count.
    for (const char *line : {"\nWidth=640\n", "\nHeight=480\n", "\nStyle=3\n", "\nFullScreen=0\n", "\nLargeToolBar=0\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    // Of the 17 flags two are not written, which leaves 15; FullScreen and LargeToolBar are 0 by
    // default, so 13 lines end in "=1".
    EXPECT_EQ(text.count("=1\n"), 13);
    // Two section lines, the blank line between them, open and icon make 5; the 15 flags, 3
    // numbers and 5 texts under [Lumivox] make 23 more.
    EXPECT_EQ(text.count("\n"), 28);
    EXPECT_FALSE(text.contains("ShowCloseButton"));
    EXPECT_FALSE(text.contains("ExitMessage"));

    // Read back: the same settings.
    TMenuConfig *back = config();
    EXPECT_TRUE(back->LoadFromIni(name));
    EXPECT_EQ(fields(*back), fields(*config()));
}

TEST_F(AutoRunInfTest, ExportedSettingsReadBackEqual)
{
    TMenuConfig *m = config();
    setSample(*m);
    m->Title = "  Titel mit  Leerzeichen";
    // Together with the sample this moves nearly all written flags off their defaults, so a key
    // that is lost on the way shows up as a default in the result.
    m->ShowToolBar = m->ShowForward = m->ShowBackward = m->ShowHomePage = m->ShowOptions = false;
    m->ShowExit = m->ShowBrowserStatusBar = false;
    m->FullScreen = true;
    // Negative and zero sizes pass through unchanged; neither writer nor reader limits them.
    m->Width = -1;
    m->Height = 0;
    const QString name = dir.filePath("autorun.inf");
    ASSERT_TRUE(WriteAutoRunInf(m, name, "Start"));
    TMenuConfig *back = config();
    ASSERT_TRUE(back->LoadFromIni(name));
    // Only the icon's file name travels; leading blanks of a value are part
    // of the file format's trimming.
    m->Icon = "reise.ico";
    m->Title = "Titel mit  Leerzeichen";
    // The sample has both at false, but they are not in the file, so the reader leaves them at
    // their default of true.
    m->ShowCloseButton = m->ExitMessage = true;
    EXPECT_EQ(fields(*back), fields(*m));
}

TEST_F(AutoRunInfTest, WritingKeepsWhatTheFileAlreadyHolds)
{
    const QString name = dir.filePath("autorun.inf");
    // The section and key names differ in case from those the writer uses, and the lines end in CR
    // LF, to show that existing spelling and line ends are kept.
    ASSERT_TRUE(writeFile(name, "; vom Brennprogramm\r\n"
                                "[autorun]\r\n"
                                "OPEN=alt.exe\r\n"
                                "label=Reise\r\n"
                                "\r\n"
                                "[LUMIVOX]\r\n"
                                "ShowCloseButton=0\r\n"
                                "title=Alt\r\n"
                                "\r\n"
                                "[Fremd]\r\n"
                                "Wert=1\r\n"));
    TMenuConfig *m = config();
    m->Title = "Neu";
    ASSERT_TRUE(WriteAutoRunInf(m, name, "Start"));
    const QByteArray text = readFile(name);
    // Keys that exist get their new value in place. Missing ones such as icon go to the end of
    // their section, before the blank line that closes it.
    EXPECT_TRUE(text.startsWith("; vom Brennprogramm\r\n[autorun]\r\nOPEN=Start\r\nlabel=Reise\r\nicon=\r\n\r\n"
                                "[LUMIVOX]\r\nShowCloseButton=0\r\ntitle=Neu\r\nShowBorder=1\r\n"))
        << text.constData();
    EXPECT_TRUE(text.endsWith("StartableTypes=exe;pdf;chm;hlp;doc\r\n\r\n[Fremd]\r\nWert=1\r\n"));
    // The count is case-sensitive: a hit would mean that a second title key was added beside the
    // existing "title".
    EXPECT_EQ(text.count("Title="), 0);

    TMenuConfig *back = config();
    back->LoadFromIni(name);
    // The key is read although the writer does not produce it, so a 0 already in the file
    // overrides the default of true.
    EXPECT_FALSE(back->ShowCloseButton);
    EXPECT_EQ(back->Title, "Neu");
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("Fremd", "Wert", ""), "1");
}

TEST_F(AutoRunInfTest, ReaderTakesValuesAsTheFileFormatGivesThem)
{
    struct Case {
        const char *line;
        std::function<QString(const TMenuConfig &)> field;
        const char *expected;
    };
    const auto fullScreen = [](const TMenuConfig &m) { return QString::number(m.FullScreen); };
    const auto border = [](const TMenuConfig &m) { return QString::number(m.ShowBorder); };
    const auto width = [](const TMenuConfig &m) { return QString::number(m.Width); };
    const auto title = [](const TMenuConfig &m) { return m.Title; };
    const auto types = [](const TMenuConfig &m) { return m.StartableTypes; };
    // A number or flag that cannot be parsed falls back to the field's default: "true" gives 0 for
    // FullScreen but 1 for ShowBorder. Any nonzero number sets a flag, and both $ and 0x start a
    // hexadecimal value ($1F is 31, 0x320 is 800). An empty value empties a text but leaves a
    // number at its default. The byte FC alone is not valid UTF-8 and is still read as "ü".
    const Case cases[] = {
        {"FullScreen=true", fullScreen, "0"},
        {"ShowBorder=true", border, "1"},
        {"FullScreen=2", fullScreen, "1"},
        {"FullScreen=0x1", fullScreen, "1"},
        {"FullScreen=0x", fullScreen, "0"},
        {"ShowBorder=0", border, "0"},
        {"ShowBorder=", border, "1"},
        {"Width=$1F", width, "31"},
        {"Width=0x320", width, "800"},
        {"Width=", width, "640"},
        {"Width=abc", width, "640"},
        {"width=1024", width, "1024"},
        {"WIDTH = -5", width, "-5"},
        {"Title=", title, ""},
        {"Title=Meine Reise", title, "Meine Reise"},
        {"Title=\"Meine Reise\"", title, "Meine Reise"},
        {"Title=Z\xC3\xBCrich", title, "Zürich"},
        {"Title=Z\xFCrich", title, "Zürich"},
        {"StartableTypes=", types, ""},
        {"StartableTypes=pdf", types, "pdf"},
        {"Other=1", types, "exe;pdf;chm;hlp;doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The ini has no file name and gets its content from memory, so these cases do not touch
        // the disk.
        TIniFile ini;
        ini.LoadFromBytes(QByteArray("[Lumivox]\n") + c.line + "\n");
        TMenuConfig *m = config();
        EXPECT_TRUE(m->LoadFromIni(ini));
        EXPECT_EQ(c.field(*m), QString::fromUtf8(c.expected));
    }
}

TEST_F(AutoRunInfTest, ReaderKeepsDefaultsForMissingKeys)
{
    // No file at all: every field as a new configuration has it.
    TMenuConfig *missing = config();
    // The value set beforehand must be gone after the load: a missing file counts as success and
    // yields the defaults, not the former content.
    missing->Icon = "vorher.ico";
    EXPECT_TRUE(missing->LoadFromIni(dir.filePath("AutoRun.inf")));
    EXPECT_EQ(fields(*missing), fields(*config()));

    // ShowPrint 0 without ShowExit; the icon comes from "AutoRun"; "open"
    // is not read.
    const QString name = dir.filePath("autorun.inf");
    ASSERT_TRUE(writeFile(name, "[AutoRun]\nopen=Start\nicon=menu.ico\n[Lumivox]\nShowPrint=0\n"));
    TMenuConfig *m = config();
    m->LoadFromIni(name);
    EXPECT_FALSE(m->ShowPrint);
    EXPECT_TRUE(m->ShowExit);
    EXPECT_EQ(m->Icon, "menu.ico");
    TMenuConfig *expected = config();
    expected->ShowPrint = false;
    expected->Icon = "menu.ico";
    EXPECT_EQ(fields(*m), fields(*expected));
}

// A line break in a text value never reaches the file raw: it would add
// keys or whole sections.
TEST_F(AutoRunInfTest, LineBreaksInTextsCannotInjectKeys)
{
    TMenuConfig *m = config();
    // CR and LF each become one blank, so CR LF leaves two blanks in the title read back and the
    // single LF in StartPage leaves one.
    m->Title = "Reise\r\n[AutoRun]\r\nopen=evil";
    m->StartPage = "a.html\nShowBorder=0";
    const QString name = dir.filePath("autorun.inf");
    ASSERT_TRUE(WriteAutoRunInf(m, name, "Start"));
    const TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("AutoRun", "open", ""), "Start");
    TMenuConfig *back = config();
    back->LoadFromIni(name);
    EXPECT_EQ(back->Title, "Reise  [AutoRun]  open=evil");
    EXPECT_EQ(back->StartPage, "a.html ShowBorder=0");
    EXPECT_TRUE(back->ShowBorder);
}

TEST_F(AutoRunInfTest, FailedWriteLeavesTheFileAsItWas)
{
    // A folder where the file is expected, and a missing folder: both fail
    // for root too.
    const QString folder = dir.filePath("autorun.inf");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Something inside the folder shows that the failed write did not clear or replace it.
    ASSERT_TRUE(writeFile(folder + "/inside", "x"));
    EXPECT_FALSE(WriteAutoRunInf(config(), folder, "Start"));
    EXPECT_EQ(readFile(folder + "/inside"), "x");
    EXPECT_FALSE(WriteAutoRunInf(config(), dir.filePath("fehlt/autorun.inf"), "Start"));
    // Hidden entries are listed too, so a temporary file left behind would show, as would a folder
    // "fehlt" created on the way.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"autorun.inf"});
}

// The files of an earlier export stay whole when the disc folder's file
// system is full, however small the new content is.
TEST_F(AutoRunInfTest, AFullDiskKeepsTheFilesOfTheLastExport)
{
    test::FullFileSystem fs;
    LUMIVOX_REQUIRE_MOUNT(fs);
    const QString inf = fs.filePath("autorun.inf");
    const QString script = fs.filePath("autorun.sh");
    TMenuConfig *m = config();
    setSample(*m);
    ASSERT_TRUE(WriteAutoRunInf(m, inf, "Start"));
    ASSERT_TRUE(WriteAutoRunScript(script, "Start"));
    const QByteArray infBefore = readFile(inf), scriptBefore = readFile(script);
    ASSERT_TRUE(fs.fill());

    // The new title is shorter than the old one, as "Neu" is shorter than "Start" below.
    // Overwriting in place might still fit on the full disk, so the failure shows that the new
    // content needs space of its own first.
    m->Title = "Zweite Fassung";
    EXPECT_FALSE(WriteAutoRunInf(m, inf, "Start"));
    EXPECT_FALSE(WriteAutoRunScript(script, "Neu"));
    TIniFile ini(inf);
    // This changes only the ini in memory; UpdateFile is the step that has to write and fails.
    ini.WriteString("Extra", "Key", "1");
    EXPECT_FALSE(ini.UpdateFile());

    EXPECT_EQ(readFile(inf), infBefore);
    EXPECT_EQ(readFile(script), scriptBefore);
    EXPECT_EQ(QDir(fs.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"autorun.inf", "autorun.sh", "filler"}));
}
