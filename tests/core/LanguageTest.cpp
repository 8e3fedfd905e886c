/*
 * Covers language support from locale numbers up to stored language settings. Locale ids and their
 * abbreviations come first, since the localized file names, the list of installed languages and
 * the translation loader all build on them. Further tests check switching the language with its
 * messages, discarding outdated language files by a stamp of their module, and reading translation
 * texts by line, section and file. Localizer, language access, switch feedback and application
 * info are process-wide, so tests that change them put them back at the end.
 */
#include "core/language/LanguageAccess.h"
#include "core/language/LanguageFiles.h"
#include "core/language/LanguageProperties.h"
#include "core/language/SimpleTranslation.h"
#include "core/services/ApplicationInfoImp.h"
#include "core/stream/Stream.h"
#include "platform/LocaleIds.h"
#include "platform/Localizer.h"
#include "platform/Registry.h"
#include "support/FileHelpers.h"
#include "support/SettingsFixture.h"
#include "support/XdgConfigFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivox;
using platform::Localizer;
using test::writeFile;

namespace {

// The kit back to German without folders around every case.
struct KitScope {
    KitScope() { Localizer::instance().Reset(); }
    ~KitScope()
    {
        // Also drops the access and feedback a test may have installed; the next test would
        // otherwise find an access where it expects none.
        Localizer::instance().Reset();
        SetLanguageAccess({});
        SetLanguageSwitchFeedback({});
    }
};

} // namespace

TEST(LocaleIds, AbbreviationsAndIdentifiers)
{
    struct Case {
        platform::LocaleId id;
        const char *abbreviation;
    };
    // The low ten bits of an id name the language, the bits above them the region: 1031 is 1024 +
    // 7, German with region 1. A bare 7 has no region and gives two letters instead of three. Ids
    // without a known language, here 0 and 0x7ff, give an empty text.
    const Case cases[] = {{1031, "DEU"}, {1033, "ENU"}, {2070, "PTG"}, {1038, "HUN"}, {2055, "DES"},
                          {7, "DE"},     {9, "EN"},     {12, "FR"},   {0, ""},      {0x7ff, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(platform::LocaleAbbreviation(c.id), QString::fromLatin1(c.abbreviation));
        // The way back is checked only where there is an abbreviation; an empty text maps to 0,
        // which could not return 0x7ff.
        if (c.id != 0 && *c.abbreviation) {
            EXPECT_EQ(platform::LocaleFromAbbreviation(QLatin1String(c.abbreviation)), c.id);
        }
    }
    EXPECT_EQ(platform::LocaleFromAbbreviation(QStringLiteral("enu")), 1033u);
    EXPECT_EQ(platform::LocaleFromAbbreviation(QStringLiteral("XYZ")), 0u);
    EXPECT_EQ(platform::LocaleFromAbbreviation(QString()), 0u);
    EXPECT_TRUE(platform::IsNeutralLocale(7));
    EXPECT_FALSE(platform::IsNeutralLocale(1031));
    // A neutral id matches each region of its language: 7 fits both 1031 (1024 + 7) and 3079 (3 *
    // 1024 + 7). Two different regions do not match each other, even though both are German.
    EXPECT_TRUE(platform::SameLanguage(7, 1031));
    EXPECT_TRUE(platform::SameLanguage(3079, 7));
    EXPECT_FALSE(platform::SameLanguage(1031, 3079));
    EXPECT_FALSE(platform::SameLanguage(9, 1031));
    EXPECT_EQ(platform::QLocaleOf(1033).language(), QLocale::English);
    EXPECT_EQ(platform::EnglishLanguageName(1038), QStringLiteral("Hungarian"));
    EXPECT_EQ(platform::NativeLanguageName(1031), QStringLiteral("Deutsch"));
}

TEST(LanguageAccess, LocalizedFileNames)
{
    KitScope kit;
    QTemporaryDir dir;
    const QString langFolder = dir.path() + QStringLiteral("/Lang");
    const QString moduleFolder = dir.path() + QStringLiteral("/user/LangDLL");
    const Ref<ILanguageAccess> access = make<TLanguageAccess>(langFolder, moduleFolder);
    EXPECT_TRUE(QFileInfo(moduleFolder).isDir()) << "the module language folder is created";
    QString folder;
    access->GetModuleLanguageFolder(folder);
    // The folder comes back with a trailing slash that the constructor argument did not have.
    EXPECT_EQ(folder, moduleFolder + QLatin1Char('/'));
    EXPECT_EQ(access->GetCurrentLocale(), 1031u);

    struct Case {
        bool inLangFolder, langBeforeExt;
        QString expected;
    };
    const QString file = QStringLiteral("/some/folder/Help.txt");
    const Case cases[] = {
        {false, false, QStringLiteral("/some/folder/Help.txt.DEU")},
        {false, true, QStringLiteral("/some/folder/Help.DEU.txt")},
        {true, false, langFolder + QStringLiteral("/Help.txt.DEU")},
        {true, true, langFolder + QStringLiteral("/Help.DEU.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        QString result;
        access->GetLocalizedFileName(file, c.inLangFolder, c.langBeforeExt, result);
        EXPECT_EQ(result, c.expected);
    }
    QString noExt;
    // Without an extension there is nothing to put the language before, so it goes to the end
    // despite the flag.
    access->GetLocalizedFileName(QStringLiteral("/a/README"), false, true, noExt);
    EXPECT_EQ(noExt, QStringLiteral("/a/README.DEU"));

    // A neutral locale gives two letters.
    ASSERT_EQ(Localizer::instance().SwitchTo(7), Localizer::SwitchError::None);
    QString neutral;
    access->GetLocalizedFileName(file, false, false, neutral);
    EXPECT_EQ(neutral, QStringLiteral("/some/folder/Help.txt.DE"));

    // Found only when it is a file.
    writeFile(langFolder + QStringLiteral("/Help.txt.DE"), "x");
    // A folder now bears the exact name that the search with the language before the extension
    // looks for.
    QDir().mkpath(langFolder + QStringLiteral("/Help.DE.txt"));
    QString found;
    access->FindLocalizedFileName(file, true, false, found);
    EXPECT_EQ(found, langFolder + QStringLiteral("/Help.txt.DE"));
    // found still holds the path of the previous hit, so an empty result also shows that a miss
    // clears it.
    access->FindLocalizedFileName(file, true, true, found);
    EXPECT_TRUE(found.isEmpty()) << "a folder of that name is no file";
    // The localized file exists only in the language folder, and this call looks beside the
    // original.
    access->FindLocalizedFileName(file, false, false, found);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(access->TranslateModule(0));
}

TEST(LanguageAccess, InstalledLanguagesAndSwitchMessages)
{
    KitScope kit;
    QTemporaryDir dir;
    Localizer &localizer = Localizer::instance();
    // Program name and folder decide which files count as installed languages: the pattern is
    // name, abbreviation, then .lng.
    localizer.SetProgramName(QStringLiteral("Prog"));
    localizer.SetLanguageFolder(dir.path());
    const Ref<ILanguageAccess> access = make<TLanguageAccess>(dir.path(), QString());
    EXPECT_FALSE(access->HasLanguageChoice());
    writeFile(dir.path() + QStringLiteral("/Prog.DEU.lng"), "");
    EXPECT_FALSE(access->HasLanguageChoice()) << "one language is no choice";
    writeFile(dir.path() + QStringLiteral("/Prog.ENU.lng"), "not a translation");
    writeFile(dir.path() + QStringLiteral("/Other.FRA.lng"), "");
    writeFile(dir.path() + QStringLiteral("/Prog.XYZ.lng"), "");
    // Files are judged by name alone at this point, so the unreadable ENU file counts.
    // Other.FRA.lng belongs to another program name and XYZ is no known abbreviation, which leaves
    // 1031 and 1033.
    EXPECT_TRUE(access->HasLanguageChoice());
    EXPECT_EQ(localizer.InstalledLanguages(), (std::vector<platform::LocaleId>{1031, 1033}));
    // Neutral English, 9, is resolved to the installed regional English.
    EXPECT_EQ(localizer.InstalledLanguageOf(9), 1033u);

    // Static storage lets the callbacks below use these variables without capturing anything. They
    // are cleared by hand because they would keep their contents if the test ran again in the same
    // process.
    static QStringList shown;
    static int working = 0;
    shown.clear();
    SetLanguageSwitchFeedback({[](const QString &caption) {
                                   ++working;
                                   shown << caption;
                               },
                               [] { --working; }, [](const QString &text) { shown << text; }});
    // The ENU file exists but its content is no translation, so the switch fails after the busy
    // window has opened. shown receives the caption first and the error text second.
    access->SwitchLanguage(1033);
    EXPECT_EQ(working, 0) << "the busy window closes also on failure";
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Sprachwechsel"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Fehler beim Wechseln der Sprache (")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Prog.ENU.lng")));
    EXPECT_EQ(access->GetCurrentLocale(), 1031u) << "a failed switch changes nothing";

    shown.clear();
    // No Prog file exists for French, 1036, so this fails for a missing file where the attempt
    // above failed for a bad one.
    access->SwitchLanguage(1036);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Fehler beim Wechseln der Sprache (")));

    // German is the program's own language: it needs no file.
    QFile::remove(dir.path() + QStringLiteral("/Prog.DEU.lng"));
    shown.clear();
    access->SwitchLanguage(7);
    // A successful switch also shows two texts: the caption and then the request to restart.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Um den Vorgang vollständig abzuschließen, starten Sie bitte die Anwendung neu."));
    EXPECT_EQ(access->GetCurrentLocale(), 7u);
}

// --- language-file stamps ------------------------------------------------------

class SyncLanguageFilesTest : public test::XdgConfigFixture {
protected:
    QString modules() const { return work_.path() + QStringLiteral("/prog"); }
    QString langDll() const { return work_.path() + QStringLiteral("/LangDLL"); }
    // Returns -1 when the key or the value is missing. The registry gives a signed number, so
    // callers cast it to unsigned before comparing it with a stamp; from 2044 on the year would
    // reach the sign bit.
    std::int32_t storedStamp(const QString &module)
    {
        TRegistry reg(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(key)) return -1;
        if (!reg.ValueExists(module)) return -1;
        return reg.ReadInteger(module);
    }
    bool exists(const QString &name) const { return QFileInfo::exists(langDll() + QLatin1Char('/') + name); }
    void setModule(const QString &name, const QByteArray &bytes, const QDateTime &time)
    {
        const QString path = modules() + QLatin1Char('/') + name;
        writeFile(path, bytes);
        // The time is set after writing, since writing the file gives it the current time. A
        // failing ASSERT leaves only this helper, and the test itself goes on.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }

    QTemporaryDir work_;
    const QString key = QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\LangDLL");
};

TEST_F(SyncLanguageFilesTest, StampsDecideWhichFilesGo)
{
    const QDateTime t1(QDate(2024, 5, 17), QTime(13, 45, 22));
    // One module has an extension and one has none. Language files are matched by the name without
    // it: Prog.DEU belongs to Prog.plg.
    setModule(QStringLiteral("Prog.plg"), "12345", t1);
    setModule(QStringLiteral("Tool"), "abc", t1);
    writeFile(langDll() + QStringLiteral("/Prog.DEU"), "compiled");
    writeFile(langDll() + QStringLiteral("/Prog.ENU"), "compiled");
    writeFile(langDll() + QStringLiteral("/Tool.DEU"), "compiled");
    writeFile(langDll() + QStringLiteral("/Orphan.DEU"), "compiled");

    // DOS date (2024-1980)<<9 | 5<<5 | 17, time 13<<11 | 45<<5 | 11, plus the size.
    const std::uint32_t dos = ((44u << 9 | 5u << 5 | 17u) << 16) | (13u << 11 | 45u << 5 | 11u);
    // The size is added to the packed date: five bytes give dos + 5. DOS time counts seconds in
    // steps of two, hence 11 for 22 seconds. A missing module has stamp 0.
    EXPECT_EQ(ModuleStamp(modules() + QStringLiteral("/Prog.plg")), dos + 5);
    EXPECT_EQ(ModuleStamp(modules() + QStringLiteral("/missing")), 0u);

    // New: the stamps are stored, nothing is deleted.
    SyncLanguageFiles(langDll(), modules(), key);
    EXPECT_EQ(std::uint32_t(storedStamp(QStringLiteral("Prog.plg"))), dos + 5);
    EXPECT_EQ(std::uint32_t(storedStamp(QStringLiteral("Tool"))), dos + 3);
    // Orphan.DEU has no module to take a stamp from, so nothing is stored for it.
    EXPECT_EQ(storedStamp(QStringLiteral("Orphan")), -1);
    EXPECT_TRUE(exists(QStringLiteral("Prog.DEU")) && exists(QStringLiteral("Tool.DEU")));

    // Unchanged: everything stays.
    SyncLanguageFiles(langDll(), modules(), key);
    EXPECT_TRUE(exists(QStringLiteral("Prog.DEU")) && exists(QStringLiteral("Prog.ENU")));

    // Changed (another size, then another date): its files go, the new stamp is stored.
    setModule(QStringLiteral("Prog.plg"), "1234567", t1);
    // The time is still t1, so the size alone, now seven bytes, makes the stamp differ.
    SyncLanguageFiles(langDll(), modules(), key);
    EXPECT_FALSE(exists(QStringLiteral("Prog.DEU")));
    EXPECT_FALSE(exists(QStringLiteral("Prog.ENU")));
    EXPECT_TRUE(exists(QStringLiteral("Tool.DEU")));
    EXPECT_TRUE(exists(QStringLiteral("Orphan.DEU"))) << "a file without module stays";
    EXPECT_EQ(std::uint32_t(storedStamp(QStringLiteral("Prog.plg"))), dos + 7);

    // Same size, one hour later. The hour field starts at bit 11 and goes from 13 to 14, so the
    // stamp grows by 1 << 11.
    setModule(QStringLiteral("Tool"), "abc", t1.addSecs(3600));
    SyncLanguageFiles(langDll(), modules(), key);
    EXPECT_FALSE(exists(QStringLiteral("Tool.DEU")));
    EXPECT_EQ(std::uint32_t(storedStamp(QStringLiteral("Tool"))), dos + (1u << 11) + 3);
}

// --- simple translation ----------------------------------------------------------

TEST(SimpleTranslation, LinesCommentsAndValues)
{
    TSimpleTranslation t;
    struct Case {
        const char *line, *stripped, *key, *value, *comment;
    };
    // A comma starts a comment only if an equals sign follows it, and the comment ends at the
    // first one. A comma after that sign is part of the value, and so is a second equals sign:
    // A,=B=C gives key A and value B=C. A line without any equals sign is all key.
    const Case cases[] = {
        {"Key,a note=Value", "Key=Value", "Key", "Value", "a note"},
        {"Key=Value, with comma", "Key=Value, with comma", "Key", "Value, with comma", ""},
        {"Key=", "Key=", "Key", "", ""},
        {"=Value", "=Value", "", "Value", ""},
        {"no equals, here", "no equals, here", "no equals, here", "", ""},
        {"A,=B=C", "A=B=C", "A", "B=C", ""},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The comment starts out filled, so the cases without one show that SplitLine clears it.
        QString stripped, key, value, comment = QStringLiteral("old");
        t.StripComment(QString::fromUtf8(c.line), stripped);
        EXPECT_EQ(stripped, QString::fromUtf8(c.stripped));
        t.SplitLine(QString::fromUtf8(c.line), key, value, comment);
        EXPECT_EQ(key, QString::fromUtf8(c.key));
        EXPECT_EQ(value, QString::fromUtf8(c.value));
        EXPECT_EQ(comment, QString::fromUtf8(c.comment));
    }

    TStringList list;
    list.SetText(QStringLiteral("Title=Hallo\nempty=\nTITLE=second\nbad line"));
    QString value;
    t.GetText(&list, QStringLiteral("title"), QStringLiteral("dflt"), value);
    EXPECT_EQ(value, QStringLiteral("Hallo")) << "the first line of that name, compared as the list compares";
    // An empty value counts as no translation and yields the default, as do a line without an
    // equals sign and a null list.
    t.GetText(&list, QStringLiteral("empty"), QStringLiteral("dflt"), value);
    EXPECT_EQ(value, QStringLiteral("dflt"));
    t.GetText(&list, QStringLiteral("bad line"), QStringLiteral("dflt"), value);
    EXPECT_EQ(value, QStringLiteral("dflt"));
    t.GetText(nullptr, QStringLiteral("x"), QStringLiteral("dflt"), value);
    EXPECT_EQ(value, QStringLiteral("dflt"));
}

TEST(SimpleTranslation, SectionsOfLoadedLines)
{
    TSimpleTranslation t;
    EXPECT_FALSE(t.LoadSection(QStringLiteral("Main"), false, true, false)) << "no lines yet";
    auto *lines = new TStringList;
    lines->SetText(QStringLiteral("[Main]\nCaption,window title=Menü\n\nHint=Tipp\n[Empty]\n[Other]\nX=1"));
    // With false as second argument the object keeps this very list and owns it from here on; the
    // test must not delete it.
    t.SetLines(lines, false);
    EXPECT_EQ(t.Lines(), lines) << "the object takes the list over";

    // Only the last part of a path names the section, so this finds [Main]. The third argument
    // strips the comments from the lines; the blank line between the two entries is left out.
    ASSERT_TRUE(t.LoadSection(QStringLiteral("/any/folder/Main"), false, true, false));
    EXPECT_EQ(t.Section()->toStringList(), (QStringList{QStringLiteral("Caption=Menü"), QStringLiteral("Hint=Tipp")}));
    ASSERT_TRUE(t.LoadSection(QStringLiteral("Main"), false, false, false));
    EXPECT_EQ(t.Section()->Get(0), QStringLiteral("Caption,window title=Menü"));
    EXPECT_FALSE(t.LoadSection(QStringLiteral("Empty"), false, true, false)) << "followed directly by the next section";
    // A failed load also drops the section loaded before, so callers cannot go on reading stale
    // lines.
    EXPECT_EQ(t.Section(), nullptr);
    EXPECT_TRUE(t.LoadSection(QStringLiteral("Other"), false, true, false));
    EXPECT_FALSE(t.LoadSection(QStringLiteral("Missing"), false, true, false));

    TStringList source;
    source.SetText(QStringLiteral("a=1"));
    // source lives on the stack, so it has to be copied; an object that took it over would later
    // delete memory not obtained from new.
    t.SetLines(&source, true);
    EXPECT_NE(t.Lines(), &source);
    EXPECT_EQ(t.Lines()->Get(0), QStringLiteral("a=1"));
}

// The object's own lists handed back to it: copied or kept, never read
// after they were freed (the sanitizer build sees any such read).
TEST(SimpleTranslation, SetLinesWithItsOwnLists)
{
    TSimpleTranslation t;
    auto *lines = new TStringList;
    lines->SetText(QStringLiteral("[Main]\nKey=Wert"));
    t.SetLines(lines, false);

    // Source and destination are the same list here, so the copy must be complete before the old
    // list is freed.
    t.SetLines(t.Lines(), true);
    ASSERT_NE(t.Lines(), nullptr);
    EXPECT_EQ(t.Lines()->toStringList(), (QStringList{QStringLiteral("[Main]"), QStringLiteral("Key=Wert")}));

    TStringList *own = t.Lines();
    // Taking over a list already owned must change nothing; freeing the old list first would leave
    // a dangling pointer.
    t.SetLines(own, false);
    EXPECT_EQ(t.Lines(), own) << "the list it owns stays";
    EXPECT_EQ(t.Lines()->Count(), 2);

    ASSERT_TRUE(t.LoadSection(QStringLiteral("Main"), false, false, false));
    TStringList *section = t.Section();
    // Ownership moves from the section to the lines. Section must become null, or the same list
    // would have two owners and be deleted twice.
    t.SetLines(section, false);
    EXPECT_EQ(t.Lines(), section) << "the section becomes the lines";
    EXPECT_EQ(t.Section(), nullptr);
    EXPECT_EQ(t.Lines()->toStringList(), QStringList{QStringLiteral("Key=Wert")});

    t.SetLines(t.Lines(), true);
    EXPECT_EQ(t.Lines()->toStringList(), QStringList{QStringLiteral("Key=Wert")});
}

TEST(SimpleTranslation, FilesInTheirEncodings)
{
    KitScope kit;
    QTemporaryDir dir;
    const QString text = QStringLiteral("[S]\nKey=Größe €\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // The encoder writes no byte order mark by default, so FF FE is put in front by hand.
    QByteArray utf16Bytes = QByteArray("\xFF\xFE", 2) + QByteArray(utf16(text));
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The last entry is Windows-1252, where F6, DF and 80 stand for ö, ß and €. These bytes are
    // not valid UTF-8, which is what tells the file from the first one, as neither has a mark. Its
    // literal is split after DF because the following e would otherwise be read as another hex
    // digit.
    const Case cases[] = {
        {"utf8.txt", text.toUtf8()},
        {"utf8bom.txt", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf16.txt", utf16Bytes},
        {"cp1252.txt", QByteArray("[S]\r\nKey=Gr\xF6\xDF" "e \x80\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.bytes);
        TSimpleTranslation t;
        ASSERT_TRUE(t.LoadFile(path, false, false));
        QString value;
        t.GetText(t.Lines(), QStringLiteral("Key"), QString(), value);
        // The value must also be free of the carriage return that ends the line in the
        // Windows-1252 file.
        EXPECT_EQ(value, QStringLiteral("Größe €"));
    }

    TSimpleTranslation t;
    EXPECT_FALSE(t.LoadFile(dir.path() + QStringLiteral("/missing.txt"), false, false));
    EXPECT_EQ(t.Lines(), nullptr);
    EXPECT_FALSE(t.LoadFile(dir.path(), false, false)) << "a folder is no file";

    // Localized without a language access: false, no failure.
    writeFile(dir.path() + QStringLiteral("/texts.txt.DEU"), "A=deutsch\n");
    EXPECT_FALSE(t.LoadFile(dir.path() + QStringLiteral("/texts.txt"), true, false));
    SetLanguageAccess(make<TLanguageAccess>(dir.path() + QStringLiteral("/lang"), QString()));
    // Only texts.txt.DEU exists. The plain name is turned into the localized one through the
    // language access set just before.
    ASSERT_TRUE(t.LoadFile(dir.path() + QStringLiteral("/texts.txt"), true, false));
    EXPECT_EQ(t.Lines()->Get(0), QStringLiteral("A=deutsch"));
    EXPECT_FALSE(t.LoadFile(dir.path() + QStringLiteral("/texts.txt"), true, true)) << "not in the language folder";

    // AddFile appends; a section file replaces the section lookup.
    ASSERT_TRUE(t.LoadFile(dir.path() + QStringLiteral("/utf8.txt"), false, false));
    ASSERT_TRUE(t.AddFile(dir.path() + QStringLiteral("/texts.txt"), true, false));
    // Two lines come from utf8.txt and one from the localized file; the final line break adds no
    // empty line. The failed AddFile below must leave all three in place.
    EXPECT_EQ(t.Lines()->Count(), 3);
    EXPECT_FALSE(t.AddFile(dir.path() + QStringLiteral("/none.txt"), false, false));
    EXPECT_EQ(t.Lines()->Count(), 3);
    writeFile(dir.path() + QStringLiteral("/Sec.DEU"), "b=2\na=1\n");
    // Loads Sec.DEU as a section of its own, without a [Sec] heading. The last argument sorts the
    // lines, so b=2, a=1 becomes a=1, b=2.
    ASSERT_TRUE(t.LoadSection(dir.path() + QStringLiteral("/Sec"), true, true, true));
    EXPECT_EQ(t.Section()->toStringList(), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}));
}

// --- language settings -----------------------------------------------------------

class LanguagePropertiesTest : public test::SettingsFixture {
protected:
    // Undoes the process-wide settings before the base fixture takes down its own part.
    void TearDown() override
    {
        Localizer::instance().Reset();
        SetLanguageAccess({});
        SetLanguageInfo({});
        test::SettingsFixture::TearDown();
    }
};

TEST_F(LanguagePropertiesTest, StoredBytesRoundTrip)
{
    TLanguageProperties *registered = GetLanguageProperties();
    ASSERT_NE(registered, nullptr) << "the unit adds the settings to the program settings";
    EXPECT_EQ(registered->Language, 7);
    EXPECT_TRUE(registered->ShowLanguageDialog);

    TLanguageProperties props;
    props.Language = 1038;
    props.ShowLanguageDialog = false;
    TMemoryStream stream;
    ASSERT_TRUE(props.SaveToStream(&stream, 0, 0));
    const QByteArray bytes(static_cast<const char *>(stream.Memory()), int(stream.GetSize()));
    // A sub-chunk: its length (4 bytes, itself included), Language, ShowLanguageDialog.
    EXPECT_EQ(bytes.toHex(), QByteArray("090000000e04000000"));

    TLanguageProperties loaded;
    // Saving leaves the position at the end of the stream; without going back, the load would find
    // nothing to read.
    stream.Seek(0, TSeekOrigin::soBeginning);
    ASSERT_TRUE(loaded.LoadFromStream(&stream, 0, 0));
    // Neither value equals its default of 7 and true, so both must have come from the stream.
    EXPECT_EQ(loaded.Language, 1038);
    EXPECT_FALSE(loaded.ShowLanguageDialog);

    TMemoryStream empty;
    EXPECT_FALSE(loaded.LoadFromStream(&empty, 0, 0)) << "a missing sub-chunk fails the load";
}

TEST_F(LanguagePropertiesTest, PageOfferedOnlyWithAChoice)
{
    QTemporaryDir dir;
    Localizer::instance().SetProgramName(QStringLiteral("Prog"));
    Localizer::instance().SetLanguageFolder(dir.path());
    // An empty file is enough, because the choice of languages is determined by file names.
    writeFile(dir.path() + QStringLiteral("/Prog.DEU.lng"), "");
    TLanguageProperties props;
    QString names;
    props.EditorFrameClassNames(names);
    EXPECT_TRUE(names.isEmpty()) << "no language access";
    SetLanguageAccess(make<TLanguageAccess>(dir.path(), QString()));
    props.EditorFrameClassNames(names);
    EXPECT_TRUE(names.isEmpty()) << "one language";
    writeFile(dir.path() + QStringLiteral("/Prog.ENU.lng"), "");
    props.EditorFrameClassNames(names);
    // The class name is preceded by a line break, even when it is the only entry.
    EXPECT_EQ(names, QStringLiteral("\r\nTLanguagePropertyEditorFrame"));

    // Two languages are installed and an access is set by now, so this override alone withholds
    // the page. names still holds the class name, which the call must clear.
    struct NoChange : TLumivoxApplicationInfo {
        bool CanChangeLanguage() override { return false; }
    };
    SetLanguageInfo(make<NoChange>());
    props.EditorFrameClassNames(names);
    EXPECT_TRUE(names.isEmpty()) << "the application forbids changing the language";
}
