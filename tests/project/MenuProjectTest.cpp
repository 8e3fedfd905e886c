/*
 * Checks that a TMenuProject survives saving and loading as a container of chunks, where chunk 256
 * carries the menu configuration and 257 the main one. Some tests go through files, others build
 * containers in memory with container() and feed them to loadBytes(), which allows unknown, short
 * or damaged chunks. Around the stored values they follow the state of the project: FileName and
 * the modified mark change on success and stay after a failure. A change announced by either
 * configuration sets the mark and calls the project's handler.
 */
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include "support/TestSupport.h"
#include "support/FileHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

using namespace lumivox;
using lumivox::test::StreamFixture;
using lumivox::test::testData;

namespace {

using lumivox::test::readFile;
using lumivox::test::writeFile;

class MenuProjectTest : public StreamFixture {};

// Projects are released with free(), which plain unique_ptr would not call.
struct ProjectDeleter {
    void operator()(TMenuProject *p) const { p->free(); }
};
using Project = std::unique_ptr<TMenuProject, ProjectDeleter>;

Project newProject()
{
    return Project(create<TMenuProject>());
}

// Every field away from its default.
void setEveryField(TMenuProject &p)
{
    // ExitMessage stays at its default here, as the project file does not carry it; the test that
    // needs another value sets it itself.
    TMenuConfig &m = *p.MenuConfig();
    m.Title = QString::fromUtf8("Unsere Reise nach Zürich");
    m.Icon = "/home/anna/Bilder/reise.ico";
    m.ShowBorder = m.ShowCloseButton = m.CanResize = false;
    m.FullScreen = m.LargeToolBar = true;
    m.Width = 1024;
    // The minus sign must survive the file too, so the height is stored as a signed number.
    m.Height = -768;
    m.Style = 4;
    m.ShowToolBar = m.ShowForward = m.ShowBackward = m.ShowHomePage = m.ShowAbout = false;
    m.ShowExit = m.ShowPrint = m.ShowOptions = m.ShowBrowserContextMenu = m.ShowBrowserStatusBar = false;
    m.StartPage = "start.html";
    m.InfoPage = QString::fromUtf8("info/über.html");
    m.BaseDir = "html";
    m.StartNorvikas = false;
    m.StartableTypes = "pdf;nvs";
    TMainConfig &c = *p.MainConfig();
    c.Language = 2;
    c.DestinationFolder = "/srv/cd/Reise/";
    c.CopyPlayer = c.StartAfterExport = true;
}

// The fields the project file carries (ExitMessage is memory only).
QStringList storedFields(const TMenuProject &p)
{
    // Gives twelve entries: seven texts, four numbers and one string of 18 flags. A newly stored
    // field has to be added here, or the comparisons will not see it.
    const TMenuConfig &m = *p.MenuConfig();
    const TMainConfig &c = *p.MainConfig();
    QStringList out{m.Title, m.Icon, m.StartPage, m.InfoPage, m.BaseDir, m.StartableTypes, c.DestinationFolder};
    for (const std::int32_t i : {m.Width, m.Height, m.Style, c.Language}) out << QString::number(i);
    QString flags;
    for (const bool b : {m.ShowBorder, m.ShowCloseButton, m.CanResize, m.FullScreen, m.ShowToolBar, m.LargeToolBar,
                         m.ShowForward, m.ShowBackward, m.ShowHomePage, m.ShowAbout, m.ShowExit, m.ShowPrint,
                         m.ShowOptions, m.ShowBrowserContextMenu, m.ShowBrowserStatusBar, m.StartNorvikas,
                         c.CopyPlayer, c.StartAfterExport})
        flags += b ? u'1' : u'0';
    return out << flags;
}

// A container in memory with the given chunks, each written by its function.
QByteArray container(std::int32_t formatId, const std::vector<std::pair<std::int32_t, std::function<void(IVQFStream *)>>> &chunks)
{
    // The memory stream is declared first because the container stream works on it and has to be
    // gone before it.
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Create);
    s->SetFormatId(formatId);
    for (const auto &[id, write] : chunks) {
        // The function passed in writes only the body; the chunk around it is opened and closed
        // here. The order of the vector is the order in the container.
        s->BeginWriteChunk(id);
        write(s);
        s->EndWriteChunk();
    }
    // The container stream is released before the memory is read, so anything it still writes on
    // closing is part of the result.
    s->free();
    // This constructor copies the bytes, so the result stays valid after the memory stream is
    // destroyed.
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

bool loadBytes(TMenuProject &p, const QByteArray &bytes)
{
    TMemoryStream m;
    m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    // Writing leaves the position at the end; without going back to 0 the reader would find
    // nothing.
    m.SetPosition(0);
    // Opening can already throw when the head of the container is cut off, so callers with such
    // bytes must expect an Exception besides False.
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Read);
    const bool ok = p.LoadFromStream(s);
    s->free();
    return ok;
}

} // namespace

TEST_F(MenuProjectTest, NewMenuProjectHasTheDefaults)
{
    const Project p = newProject();
    const TMenuConfig &m = *p->MenuConfig();
    EXPECT_EQ(m.Title, "Unbenannt");
    EXPECT_EQ(m.StartableTypes, "exe;pdf;chm;hlp;doc");
    EXPECT_EQ(QString::number(m.Width) + "x" + QString::number(m.Height) + "/" + QString::number(m.Style), "640x480/3");
    EXPECT_TRUE(m.Icon.isEmpty() && m.StartPage.isEmpty() && m.InfoPage.isEmpty() && m.BaseDir.isEmpty());
    EXPECT_FALSE(m.FullScreen || m.LargeToolBar);
    EXPECT_TRUE(m.ShowBorder && m.ShowCloseButton && m.CanResize && m.ShowToolBar && m.ExitMessage && m.ShowForward &&
                m.ShowBackward && m.ShowHomePage && m.ShowAbout && m.ShowExit && m.ShowPrint && m.ShowOptions &&
                m.ShowBrowserContextMenu && m.ShowBrowserStatusBar && m.StartNorvikas);
    const TMainConfig &c = *p->MainConfig();
    EXPECT_TRUE(c.Language == 0 && c.DestinationFolder.isEmpty() && !c.CopyPlayer && !c.StartAfterExport);
    EXPECT_FALSE(p->GetModified());
    EXPECT_FALSE(p->GetOnChange());
    // SetDefaults leaves the base folder alone.
    p->MenuConfig()->BaseDir = "html";
    p->MenuConfig()->Title = "x";
    p->MenuConfig()->SetDefaults();
    EXPECT_EQ(p->MenuConfig()->BaseDir, "html");
    EXPECT_EQ(p->MenuConfig()->Title, "Unbenannt");
}

TEST_F(MenuProjectTest, NewProjectSavedAtOnceIsTheKnownFile)
{
    QTemporaryDir dir;
    const Project p = newProject();
    // The mark is set by hand so that the check below proves that saving clears it.
    p->SetModified(true);
    const QString name = dir.filePath("neu.lvm");
    ASSERT_TRUE(p->SaveToFile(name));
    EXPECT_EQ(readFile(name), testData("project/new-project.lvm"));
    EXPECT_EQ(p->FileName, name);
    EXPECT_FALSE(p->GetModified());
}

TEST_F(MenuProjectTest, ProjectFileKeepsEveryStoredField)
{
    QTemporaryDir dir;
    // A file made with every field changed (ShowPrint 0 stored before
    // ShowExit 1) loads into these values and saves back byte for byte.
    const QString fixture = QStringLiteral(LUMIVOX_TEST_DATA "/project/all-fields.lvm");
    const Project loaded = newProject();
    // Set beforehand so that a cleared mark afterwards can only come from the load.
    loaded->SetModified(true);
    ASSERT_TRUE(loaded->LoadFromFile(fixture));
    EXPECT_EQ(loaded->FileName, fixture);
    EXPECT_FALSE(loaded->GetModified());
    const Project expected = newProject();
    setEveryField(*expected);
    // setEveryField turns ShowExit off, but the fixture file holds it as 1, so the expectation is
    // adjusted.
    expected->MenuConfig()->ShowExit = true;
    EXPECT_EQ(storedFields(*loaded), storedFields(*expected));
    // ShowPrint and ShowExit are checked once more by name because they differ in this file:
    // mixing up the two neighbours would swap the results.
    EXPECT_FALSE(loaded->MenuConfig()->ShowPrint);
    EXPECT_TRUE(loaded->MenuConfig()->ShowExit);
    ASSERT_TRUE(loaded->SaveToFile(dir.filePath("copy.lvm")));
    EXPECT_EQ(readFile(dir.filePath("copy.lvm")), testData("project/all-fields.lvm"));

    // Saved and opened again; ExitMessage is not stored.
    const Project source = newProject();
    setEveryField(*source);
    // Made different from the default on purpose: the loaded project has true again, which shows
    // that the value did not travel.
    source->MenuConfig()->ExitMessage = false;
    ASSERT_TRUE(source->SaveToFile(dir.filePath("all.lvm")));
    const Project back = newProject();
    ASSERT_TRUE(back->LoadFromFile(dir.filePath("all.lvm")));
    EXPECT_EQ(storedFields(*back), storedFields(*source));
    EXPECT_TRUE(back->MenuConfig()->ExitMessage);
}

TEST_F(MenuProjectTest, LoadSkipsUnknownChunksAndKeepsWhatIsMissing)
{
    const Project source = newProject();
    setEveryField(*source);
    // Called through IProperty, SaveToStream writes only the record of the configuration;
    // container() adds the chunk around it.
    const auto menu = [&](IVQFStream *s) { static_cast<IProperty *>(source->MenuConfig())->SaveToStream(s); };
    const auto main = [&](IVQFStream *s) { static_cast<IProperty *>(source->MainConfig())->SaveToStream(s); };
    const auto junk = [](IVQFStream *s) { s->WriteAnsiString("fremde Daten"); };

    // Menu first, an unknown chunk in between: everything loads.
    const Project both = newProject();
    // A saved project has the main chunk first; here the menu comes first, so loading must go by
    // the chunk id and not by position.
    ASSERT_TRUE(loadBytes(*both, container(VQFFormat::MenuProject, {{256, menu}, {4711, junk}, {257, main}})));
    EXPECT_EQ(storedFields(*both), storedFields(*source));

    // Only the menu chunk: the main configuration keeps its values.
    const Project menuOnly = newProject();
    // Values unlike the defaults, so that "kept" can be told from "reset to default".
    menuOnly->MainConfig()->DestinationFolder = "/bleibt/";
    menuOnly->MainConfig()->Language = 7;
    menuOnly->SetModified(true);
    ASSERT_TRUE(loadBytes(*menuOnly, container(VQFFormat::MenuProject, {{256, menu}})));
    EXPECT_EQ(menuOnly->MenuConfig()->Title, source->MenuConfig()->Title);
    EXPECT_EQ(menuOnly->MainConfig()->DestinationFolder, "/bleibt/");
    EXPECT_EQ(menuOnly->MainConfig()->Language, 7);
    EXPECT_FALSE(menuOnly->GetModified());

    // A shorter record of an older writer: the fields it lacks stay.
    const auto shortMenu = [](IVQFStream *s) {
        // The menu record is made of two sub-chunks: the first holds an integer, the second the
        // fields, beginning with the title. This one ends right after the title.
        s->BeginWriteSubChunk();
        s->WriteInteger(0);
        s->EndWriteSubChunk();
        s->BeginWriteSubChunk();
        s->WriteAnsiString("Alt");
        s->EndWriteSubChunk();
    };
    const Project older = newProject();
    ASSERT_TRUE(loadBytes(*older, container(VQFFormat::MenuProject, {{256, shortMenu}})));
    EXPECT_EQ(older->MenuConfig()->Title, "Alt");
    // StartableTypes lies behind the end of the short record and so keeps the default that the new
    // project had.
    EXPECT_EQ(older->MenuConfig()->StartableTypes, "exe;pdf;chm;hlp;doc");
}

TEST_F(MenuProjectTest, ContainerOfAnotherKindIsRefusedUnchanged)
{
    const Project p = newProject();
    p->MenuConfig()->Title = "Meins";
    p->SetModified(true);
    const auto junk = [](IVQFStream *s) { s->WriteInteger(1); };
    // The chunk id 256 is the one a menu project uses, so the refusal rests on the format id
    // alone. It comes before any value or the modified mark is touched.
    EXPECT_FALSE(loadBytes(*p, container(VQFFormat::SettingsList, {{256, junk}})));
    EXPECT_EQ(p->MenuConfig()->Title, "Meins");
    EXPECT_TRUE(p->GetModified());
}

// A file that fails to load never becomes the project's file, so a later
// save cannot overwrite it.
TEST_F(MenuProjectTest, FailedLoadKeepsTheProjectFileName)
{
    QTemporaryDir dir;
    const QString settingsList = QStringLiteral(LUMIVOX_TEST_DATA "/containers/empty-settings-list.vqf");
    ASSERT_TRUE(writeFile(dir.filePath("text.lvm"), "kein Projekt"));
    QByteArray zeroChunk = testData("project/new-project.lvm");
    // The size of the main chunk starts at offset 40 with its low byte first. The chunk is far
    // shorter than 256 bytes, so clearing this one byte makes the whole size 0.
    zeroChunk[40] = 0;
    ASSERT_TRUE(writeFile(dir.filePath("zero.lvm"), zeroChunk));
    // The main chunk loads, the menu chunk reaches past the end.
    QByteArray partly = testData("project/new-project.lvm");
    // Offset 74 holds the size of the menu chunk; 1000 lies well beyond the 170 bytes of the file.
    qToLittleEndian<std::int32_t>(1000, partly.data() + 74);
    ASSERT_TRUE(writeFile(dir.filePath("partly.lvm"), partly));

    // Covers another kind of container, a file that does not exist, plain text, two damaged
    // projects and a folder. In each case LoadFromFile has to answer False and let no exception
    // out.
    for (const QString &name : {settingsList, dir.filePath("missing.lvm"), dir.filePath("text.lvm"),
                                dir.filePath("zero.lvm"), dir.filePath("partly.lvm"), dir.path()}) {
        SCOPED_TRACE(name.toStdString());
        const Project p = newProject();
        p->FileName = "Unbenannt.lvm";
        p->SetModified(true);
        EXPECT_FALSE(p->LoadFromFile(name));
        EXPECT_EQ(p->FileName, "Unbenannt.lvm");
        EXPECT_TRUE(p->GetModified());
    }
    EXPECT_EQ(readFile(settingsList), testData("containers/empty-settings-list.vqf"));
}

// Damaged sizes end the load at once with False; they never loop or
// allocate what the file does not hold.
TEST_F(MenuProjectTest, DamagedProjectFileLoadsAsFalse)
{
    const QByteArray good = testData("project/new-project.lvm");
    // The offsets below are fixed positions in this file. If the stored file changes, this stops
    // the test before it damages the wrong bytes.
    ASSERT_EQ(good.size(), 170);
    struct Case { const char *what; int offset; std::int32_t value; };
    // The sizes sit at 40 (main chunk), 74 (menu chunk) and 86 (data sub-chunk), with the title
    // length right behind at 90. 0x7FFFFFF0 is only 15 below the largest 32-bit value, so an end
    // computed in 32 bits as position plus length would overflow.
    const Case cases[] = {
        {"main chunk size 0", 40, 0},
        {"main chunk size negative", 40, -12},
        {"main chunk size below its header", 40, 11},
        {"menu chunk size past the end", 74, 1000},
        {"title length huge", 90, 0x7FFFFFFF},
        {"data sub-chunk length huge", 86, 0x7FFFFFF0},
        {"data sub-chunk length 0", 86, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bad = good;
        // data() detaches the copy from the shared buffer, so "good" stays intact for the next
        // case.
        qToLittleEndian<std::int32_t>(c.value, bad.data() + c.offset);
        const Project p = newProject();
        EXPECT_FALSE(loadBytes(*p, bad));
    }
    // Every cut of the file is refused at open or loads as False.
    for (qsizetype n = 0; n < good.size(); ++n) {
        const Project p = newProject();
        try {
            EXPECT_FALSE(loadBytes(*p, good.left(n))) << n;
        } catch (const Exception &) {
        }
    }
}

TEST_F(MenuProjectTest, ChangedConfigurationMarksTheProjectModified)
{
    const Project p = newProject();
    std::vector<TObject *> senders;
    p->SetOnChange([&](TObject *sender) { senders.push_back(sender); });
    p->SetModified(false);
    p->MenuConfig()->Title = "Neu";
    EXPECT_FALSE(p->GetModified()); // writing a field announces nothing
    // Assigning a field does not reach the project; code that edits a configuration has to call
    // Changed() for the mark and the handler to follow.
    static_cast<IProperty *>(p->MenuConfig())->Changed();
    EXPECT_TRUE(p->GetModified());
    ASSERT_EQ(senders.size(), 1u);
    // The handler receives the project as sender, not the configuration that changed.
    EXPECT_EQ(senders[0], p.get());

    p->SetModified(false);
    static_cast<IProperty *>(p->MainConfig())->Changed();
    EXPECT_TRUE(p->GetModified());
    EXPECT_EQ(senders.size(), 2u);
    // Setting the mark tells nobody.
    p->SetModified(true);
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(MenuProjectTest, FailedSaveKeepsTheUnsavedState)
{
    QTemporaryDir dir;
    const QString previous = dir.filePath("reise.lvm");
    const Project p = newProject();
    ASSERT_TRUE(p->SaveToFile(previous));
    p->MenuConfig()->Title = "Neu";
    // Needed so that the project counts as modified before the failing saves; the assignment above
    // does not do that.
    static_cast<IProperty *>(p->MenuConfig())->Changed();

    // A regular file where the folder should be, and a folder where the
    // file should be: both fail for root too.
    for (const QString &target : {previous + "/x.lvm", dir.path()}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(p->SaveToFile(target));
        EXPECT_EQ(p->FileName, previous);
        EXPECT_TRUE(p->GetModified());
    }
    // The file still holds the defaults from the first save, without the title "Neu".
    EXPECT_EQ(readFile(previous), testData("project/new-project.lvm"));
    // Hidden files are included, so a temporary file left by a failed save would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"reise.lvm"});
}
