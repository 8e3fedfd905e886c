#include "core/services/FolderManagerImp.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A dialog adapter that records what it was given and, when harvested,
// hands over a chosen folder and names.
class TFakeDialog : public Implements<TInterfaceImp, IFolderManagerDialog> {
public:
    void GetKey(QString &key) override { key = OwnKey; }
    void Preset(const QString &recentText, const QString &initialFolder) override
    {
        PresetRecent = recentText;
        PresetFolder = initialFolder;
    }
    void Harvest(IFolderManagerSink *sink, const QString &recentText) override
    {
        HarvestRecent = recentText;
        if (!ChosenFolder.isNull()) sink->AddLast(ChosenFolder);
        if (!ChosenNames.isNull()) sink->AddRecent(ChosenNames);
    }

    QString OwnKey = QStringLiteral("OwnKey");
    QString PresetRecent, PresetFolder, HarvestRecent;
    QString ChosenFolder, ChosenNames;
};

QString lines(std::initializer_list<const char *> names)
{
    QString text;
    for (const char *n : names) text += QString::fromUtf8(n) + CRLF;
    return text;
}

} // namespace

TEST(FolderManager, HarvestFeedsTheCurrentKeysListsAndTheStateTextHasItsExactForm)
{
    const Ref<TFolderManager> fm = make<TFolderManager>();
    const Ref<TFakeDialog> dlg = make<TFakeDialog>();
    dlg->ChosenFolder = QStringLiteral("/home/u/Bilder/");
    dlg->ChosenNames = lines({"b.png", "a.png"});
    fm->AttachDialog(dlg.get(), QStringLiteral("Open"));
    dlg->ChosenFolder = QString();
    dlg->ChosenNames = QString();
    fm->AttachDialog(dlg.get(), QString()); // the dialog's own key, nothing chosen

    const QString expected = QStringLiteral("Open\t/home/u/Bilder/\r\n\tb.png\r\na.png\r\n") + QChar(8)
                             + QStringLiteral("OwnKey\t\t");
    EXPECT_EQ(fm->GetStateText(), expected);

    // Preset: the recent text and the last folder without its slash.
    fm->PresetDialog(dlg.get(), QStringLiteral("/default/"), QStringLiteral("Open"));
    EXPECT_EQ(dlg->PresetRecent, lines({"b.png", "a.png"}));
    EXPECT_EQ(dlg->PresetFolder, QStringLiteral("/home/u/Bilder"));
    // A key never seen before is created and opens in the default folder.
    fm->PresetDialog(dlg.get(), QStringLiteral("/default/"), QStringLiteral("New"));
    EXPECT_EQ(dlg->PresetFolder, QStringLiteral("/default"));
    EXPECT_EQ(dlg->PresetRecent, QString());
    EXPECT_EQ(fm->Count(), 3);
}

TEST(FolderManager, ListsKeepTheirLimitsAndMoveCaseVariantsToTheTop)
{
    const Ref<TFolderManager> fm = make<TFolderManager>();
    const Ref<TFakeDialog> dlg = make<TFakeDialog>();
    fm->AttachDialog(dlg.get(), QStringLiteral("K"));
    for (int i = 1; i <= 25; ++i) fm->AddRecent(QStringLiteral("name%1").arg(i));
    TRecentListItem *item = fm->Current();
    ASSERT_EQ(item->Recent.Count(), 25);
    EXPECT_EQ(item->Recent.Get(0), QStringLiteral("name25"));
    fm->AddRecent(QStringLiteral("name26"));
    EXPECT_EQ(item->Recent.Count(), 25);
    EXPECT_EQ(item->Recent.Get(24), QStringLiteral("name2")) << "the oldest went";
    fm->AddRecent(QStringLiteral("NAME10"));
    EXPECT_EQ(item->Recent.Count(), 25);
    EXPECT_EQ(item->Recent.Get(0), QStringLiteral("NAME10")) << "moved up, written as given";
    EXPECT_EQ(item->Recent.IndexOf(QStringLiteral("name10")), 0);

    // The last-folder list holds exactly the first line given.
    fm->AddLast(lines({"/one/", "/two/", "/three/"}));
    ASSERT_EQ(item->Last.Count(), 1);
    EXPECT_EQ(item->Last.Get(0), QStringLiteral("/one/"));
    fm->AddLast(QString());
    EXPECT_EQ(item->Last.Get(0), QStringLiteral("/one/"));
    // A names text ending in CR LF adds no empty name.
    fm->AddRecent(lines({"x", "y"}));
    EXPECT_EQ(item->Recent.Get(0), QStringLiteral("x"));
    EXPECT_EQ(item->Recent.IndexOf(QString()), -1);
}

TEST(FolderManager, StateTextRoundTripsAndKeysDifferingInCaseAreTwo)
{
    const Ref<TFolderManager> fm = make<TFolderManager>();
    const QString text = QStringLiteral("Key\t/a/\r\n\tx\r\ny\r\n") + QChar(8) + QStringLiteral("key\t\tz\r\n")
                         + QChar(8) + QStringLiteral("Empty\t\t");
    ASSERT_TRUE(fm->SetStateText(text));
    EXPECT_EQ(fm->Count(), 3);
    EXPECT_EQ(fm->GetStateText(), text);
    // Missing fields read as empty lists.
    ASSERT_TRUE(fm->SetStateText(QStringLiteral("Solo")));
    EXPECT_EQ(fm->GetStateText(), QStringLiteral("Solo\t\t"));
    ASSERT_TRUE(fm->SetStateText(QString()));
    EXPECT_EQ(fm->Count(), 0);
}

TEST(FolderManager, SeparatorsInsideNamesNeverCorruptTheState)
{
    const Ref<TFolderManager> fm = make<TFolderManager>();
    const Ref<TFakeDialog> dlg = make<TFakeDialog>();
    const QString good = QStringLiteral("K\t/a/\r\n\tx\r\n");
    ASSERT_TRUE(fm->SetStateText(good));

    // A damaged text (a fourth field, a lone line feed) changes nothing.
    EXPECT_FALSE(fm->SetStateText(QStringLiteral("A\tb\r\n\tc\r\n\textra")));
    EXPECT_FALSE(fm->SetStateText(QStringLiteral("A\t\tname\nwith lf\r\n")));
    EXPECT_EQ(fm->GetStateText(), good);

    // Names with TAB, U+0008 or a lone CR or LF are not recorded.
    fm->AttachDialog(dlg.get(), QStringLiteral("K"));
    fm->AddRecent(QStringLiteral("tab\tname") + CRLF + QStringLiteral("bs") + QChar(8) + QStringLiteral("name") + CRLF
                  + QStringLiteral("lf\nname") + CRLF + QStringLiteral("fine"));
    EXPECT_EQ(fm->GetStateText(), QStringLiteral("K\t/a/\r\n\tfine\r\nx\r\n"));
    // A key holding a separator lives in memory but is not stored.
    fm->AttachDialog(dlg.get(), QStringLiteral("bad\tkey"));
    fm->AddRecent(QStringLiteral("n"));
    EXPECT_EQ(fm->GetStateText(), QStringLiteral("K\t/a/\r\n\tfine\r\nx\r\n"));
    // Replacing the state forgets the current key instead of keeping a freed one.
    ASSERT_TRUE(fm->SetStateText(good));
    EXPECT_EQ(fm->Current(), nullptr);
    fm->AddRecent(QStringLiteral("ignored"));
    EXPECT_EQ(fm->GetStateText(), good);
}
