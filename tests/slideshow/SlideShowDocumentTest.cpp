// The show document: change records and locks, its settings list with the
// settings of plug-ins, file references, removing and shuffling objects,
// copies, the data container and the document's interfaces.

#include "slideshow/SlideShowDocumentTestSupport.h"

#include "core/base/RandomGenerator.h"
#include "core/plugins/ExternalPluginManager.h"
#include "slideshow/document/SlideShowInfoProperties.h"
#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/document/DataContainerSlideShowObject.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListItem.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/UpdateList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Renders an index path as dotted positions counted from 1, so the indexes 1, 0 become "2.1". A
// null path gives "-", which keeps it apart from an empty path, whose text is empty.
QString pathText(const TPath *path)
{
    if (!path) return QStringLiteral("-");
    QStringList parts;
    for (int i = 0; i < path->Count(); ++i) parts << QString::number(path->Get(i) + 1);
    return parts.join(QLatin1Char('.'));
}

// Reads one list level only; the children of a collection need a call of their own. The tests give
// objects distinct durations, so the returned numbers show which object stands where, with 0
// standing for a collection.
std::vector<int> durations(TSlideShowObjectList *list)
{
    std::vector<int> out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetObject(i)->GetDuration());
    return out;
}

// The null check sits in the loop condition, so a null list gives no names instead of being
// dereferenced.
QStringList namesOf(const Ref<IStringList> &list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i) names << list->Get(i);
    return names;
}

// [1, C(10 [11, 12]), 3] with durations as names.
TTestCollection *fillSmallTree(TSlideShow *show)
{
    // The collection joins the show before it gets its children, so 11 and 12 are added to a list
    // that already hangs in the tree. Other tests rely on the totals: five objects in all, three
    // at the top level, and top-level durations of 1 + 0 + 3 = 4.
    show->Objects->Add(durationObject(1));
    auto *c = create<TTestCollection>();
    show->Objects->Add(c);
    c->Children()->Add(durationObject(11));
    c->Children()->Add(durationObject(12));
    show->Objects->Add(durationObject(3));
    return c;
}

} // namespace

// --- changes ---------------------------------------------------------------------------

TEST_F(DocumentFixture, ChangesMarkTheShowModifiedAndBecomeRecordsOnlyWhileUnlocked)
{
    // The handlers are set after the tree is filled, so the counters see only the changes made
    // below. Filling the lists with Add leaves Modified false.
    OwnedPtr<TSlideShow> show = newShow();
    TTestCollection *c = fillSmallTree(show.get());
    int modified = 0, modifiedChanged = 0, updates = 0;
    show->OnModified = [&](TObject *) { ++modified; };
    show->OnModifiedChanged = [&](TObject *) { ++modifiedChanged; };
    show->OnUpdate = [&](TObject *) { ++updates; };
    EXPECT_FALSE(show->Modified);

    // Locks nest: two BeginUpdate calls and one EndUpdate leave the lock at 1, so the SetEnabled
    // that follows still runs locked.
    show->BeginUpdate();
    show->BeginUpdate();
    show->EndUpdate();
    // Under the lock the change sets Modified at once but leaves no record and does not call
    // OnUpdate.
    c->Children()->GetObject(1)->SetEnabled(false);
    EXPECT_TRUE(show->Modified);
    EXPECT_EQ(show->UpdateList->Count(), 0);
    EXPECT_EQ(updates, 0);
    // Takes the lock from 1 to 0. The change made under the lock is not caught up on: the list
    // holds just one record after the next change, and OnUpdate has run once.
    show->EndUpdate();
    show->EndUpdate(); // never below 0
    EXPECT_EQ(show->UpdateLock, 0);

    TSlideShowObject *obj = c->Children()->GetObject(0);
    // A direct call with a data value of 42 shows that the value is passed into the record
    // untouched. The object is child 0 of the collection at index 1, hence the path "2.1".
    obj->Changed(ChangeKind::Enabled, 42);
    ASSERT_EQ(show->UpdateList->Count(), 1);
    // This refers to an entry inside the update list, so it is read only before ClearUpdates
    // empties that list.
    const TUpdateRecord &r = show->UpdateList->Items(0);
    EXPECT_EQ(r.Data, 42);
    EXPECT_EQ(r.Object, obj);
    EXPECT_EQ(r.ObjectID, obj->ObjectID);
    EXPECT_EQ(pathText(r.Path.get()), QStringLiteral("2.1"));
    EXPECT_EQ(r.Kind, ChangeKind::Enabled);
    EXPECT_EQ(r.Flag, UpdateFlag::Changed);
    EXPECT_EQ(updates, 1);
    // OnModified on every change, OnModifiedChanged only when the flag moved.
    EXPECT_EQ(modified, 2);
    EXPECT_EQ(modifiedChanged, 1);
    // Clears the flag without the event: modifiedChanged stays at 1 although the flag did move
    // from true to false.
    show->SetModifiedQuietly(false);
    EXPECT_EQ(modifiedChanged, 1);
    EXPECT_FALSE(query<ISlideShowModified>(show->identity())->GetModified());

    // Drops the record of the change above; otherwise the count below would be 6 instead of 5.
    show->ClearUpdates();
    // The first argument ends up in Flag and the second in Kind. Each object gets one record, a
    // parent before its children, with the show's address as data and no path. OnUpdate is not
    // called for these records, so updates is still 1 afterwards.
    show->NotifyAll(7, 512);
    ASSERT_EQ(show->UpdateList->Count(), 5);
    std::vector<int> order;
    for (int i = 0; i < show->UpdateList->Count(); ++i) {
        const TUpdateRecord &n = show->UpdateList->Items(i);
        EXPECT_EQ(n.Data, reinterpret_cast<std::intptr_t>(show.get()));
        EXPECT_EQ(n.Path, nullptr);
        EXPECT_EQ(n.Kind, 512);
        EXPECT_EQ(n.Flag, 7);
        order.push_back(n.Object->GetDuration());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 0, 11, 12, 3}));
    EXPECT_EQ(show->UpdateLock, 0);
    EXPECT_EQ(updates, 1);

    // Renumber repairs indexes that a list without KeepIndexes let go.
    c->Children()->GetObject(1)->Index = 9;
    // The index was set to 9 by hand in the nested list, so getting 1 back proves that Renumber
    // goes down into collections and not just through the top level.
    show->Renumber();
    EXPECT_EQ(c->Children()->GetObject(1)->Index, 1);
}

// --- settings --------------------------------------------------------------------------

TEST_F(DocumentFixture, PlugInsThatDeclareTheProviderAddSettingsOthersAreNeverMade)
{
    // The counter is static and outlives a single test, so it has to start from 0 here.
    TTripwirePlugin::Made = 0;
    registerPlugin(TTripwirePlugin::staticClass());
    registerPlugin(TTestFileSettingsProvider::staticClass());
    // The plug-ins must be registered before this line, because the show builds its settings list
    // while it is being made. The tripwire class is registered too, yet no instance of it may come
    // into being.
    OwnedPtr<TSlideShow> show = newShow();
    EXPECT_EQ(TTripwirePlugin::Made, 0);
    std::vector<QString> names, captions;
    for (int i = 0; i < show->PropertiesList->Count(); ++i) {
        TPropertiesListItem *item = show->PropertiesList->Items(i);
        names.push_back(item->Object->className());
        captions.push_back(item->Category);
    }
    // The show's own three first, then the plug-ins' in registry order.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("TSlideShowProperties"), QStringLiteral("TMusicProperties"),
                                           QStringLiteral("TSlideShowInfoProperties"),
                                           QStringLiteral("TTestShowSettingsA"), QStringLiteral("TTestShowSettingsB"),
                                           QStringLiteral("TTestShowSettingsC"), QStringLiteral("TTestFileSettings")}));
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Norvika"), QStringLiteral("Norvika"),
                                              QStringLiteral("Norvika"), QStringLiteral("Test A"),
                                              QStringLiteral("Test B"), QStringLiteral("Test C"),
                                              QStringLiteral("Dateien")}));
    // The list holds the very objects that the show's named fields point to, not copies, so a
    // change through either is seen through the other.
    EXPECT_EQ(show->PropertiesList->GetObject(0), show->Properties);
    EXPECT_EQ(show->PropertiesList->GetObject(1), show->MusicProperties);
    EXPECT_EQ(show->PropertiesList->GetObject(2), show->InfoProperties);
    // Key is the class that contributed the entry: the show's own class for its built-in settings,
    // the provider's class for those of a plug-in.
    EXPECT_EQ(show->PropertiesList->Items(0)->Key, &TSlideShow::staticClass());
    // The cast picks the resolver base of the show, so that both sides of the comparison are
    // pointers of the same interface type.
    EXPECT_EQ(show->MusicProperties->Show, static_cast<IFileNameResolver *>(show.get()));
    EXPECT_EQ(show->PropertiesList->FindItemByClass(TTestShowSettingsB::staticClass())->Key,
              &TTestSettingsProviderB::staticClass());
}

TEST_F(DocumentFixture, TotalDurationSumsTheEnabledTopLevelObjectsAndTheMusicsEndFade)
{
    OwnedPtr<TSlideShow> show = newShow();
    EXPECT_EQ(show->GetTotalDuration(), 0);
    auto *item = create<TMusicPlayListItem>();
    item->FileName = QStringLiteral("/musik/lied.mp3");
    show->MusicProperties->PlayList->Add(item);
    show->MusicProperties->EndFadeDuration = 3500;
    EXPECT_EQ(show->GetTotalDuration(), 3500); // an empty show with active music
    fillSmallTree(show.get());
    // A disabled object must not count: with it the total below would be 4504.
    show->Objects->Add(durationObject(1000, false));
    // 1 + 0 + 3 from the enabled top-level objects plus 3500 for the fade. The collection counts
    // with its own duration of 0; its children 11 and 12 are not added.
    EXPECT_EQ(query<ISlideShowDocument>(show->identity())->GetTotalDuration(), 3504);
    // Without the fade at the end, the 3500 drop out although EndFadeDuration still holds them,
    // and 4 remains.
    show->MusicProperties->FadeOutAtEnd = false;
    EXPECT_EQ(show->GetTotalDuration(), 4);
}

TEST_F(DocumentFixture, DefaultDurationAndInfoTextsReachTheShowsSettings)
{
    OwnedPtr<TSlideShow> show = newShow();
    const Ref<ISlideShowDocument> doc = query<ISlideShowDocument>(show->identity());
    // The document interface keeps no value of its own: it writes to the show's Properties, and
    // the getter reads the same number back.
    doc->SetDefaultDuration(7000);
    EXPECT_EQ(show->Properties->DefaultDuration, 7000);
    EXPECT_EQ(doc->GetDefaultDuration(), 7000);
    // A playable object without a duration of its own plays for the
    // show's default.
    auto *playable = create<TTestPlayable>();
    // The object has to be in the show before its duration is asked for, since the fallback of
    // 7000 is the show's setting. A duration of its own, 250 below, then takes precedence.
    show->Objects->Add(playable);
    EXPECT_EQ(playable->GetDuration(), 7000);
    playable->SetDuration(250);
    EXPECT_EQ(playable->GetDuration(), 250);
    const Ref<ISlideShowInfo> info = query<ISlideShowInfo>(show->identity());
    ASSERT_TRUE(info);
    info->SetInfoText1(QStringLiteral("eins"));
    info->SetInfoText2(QStringLiteral("zwei"));
    info->SetInfoText3(QStringLiteral("drei"));
    info->SetInfoText4(QStringLiteral("vier"));
    EXPECT_EQ(show->InfoProperties->InfoText1, QStringLiteral("eins"));
    EXPECT_EQ(show->InfoProperties->InfoText4, QStringLiteral("vier"));
    EXPECT_EQ((QStringList{info->GetInfoText1(), info->GetInfoText2(), info->GetInfoText3(), info->GetInfoText4()}),
              (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei"),
                           QStringLiteral("vier")}));
    // The texts travel with the stored show.
    OwnedPtr<TSlideShow> loaded = newShow();
    // Loads into a second, fresh show, so the values checked next can only come from the stored
    // data.
    EXPECT_EQ(loadShow(loaded.get(), savedShow(show.get())), SlideShowFormat::LoadFlag::Finished);
    EXPECT_EQ(loaded->InfoProperties->InfoText3, QStringLiteral("drei"));
    EXPECT_EQ(loaded->Properties->DefaultDuration, 7000);
}

// --- files -----------------------------------------------------------------------------

TEST_F(DocumentFixture, UsedFileNamesAndReplacementsCoverTheShowItsSettingsAndEveryObject)
{
    // Registered before the show is made, so that the show's settings list contains a
    // TTestFileSettings for settingsOf to find.
    registerPlugin(TTestFileSettingsProvider::staticClass());
    OwnedPtr<TSlideShow> show = newShow();
    show->SetFileName(QStringLiteral("/daten/Urlaub.lvs"));
    auto *settings = settingsOf<TTestFileSettings>(show.get());
    ASSERT_NE(settings, nullptr);
    // The empty name and the names repeated in the objects below are deliberate: the collected
    // list must leave out the one and give each of the others once.
    settings->Names = {QStringLiteral("musik.mp3"), QString(), QStringLiteral("bild.jpg")};
    auto *top = create<TTestNamedObject>();
    top->Names = {QStringLiteral("bild.jpg")};
    show->Objects->Add(top);
    auto *c = create<TTestCollection>();
    show->Objects->Add(c);
    auto *child = create<TTestNamedObject>();
    child->Names = {QStringLiteral("kind.jpg"), QStringLiteral("musik.mp3")};
    c->Children()->Add(child);
    auto *other = create<TTestNamedObject>();
    other->Names = {QStringLiteral("anderes.jpg")};
    c->Children()->Add(other);
    auto *song = create<TMusicPlayListItem>();
    song->FileName = QStringLiteral("/musik/lied.mp3");
    show->MusicProperties->PlayList->Add(song);

    const Ref<ISlideShowFiles> files = query<ISlideShowFiles>(show->identity());
    ASSERT_TRUE(files);
    // The order is the show's own file, the music, the plug-in settings, then the objects in tree
    // order. A repeated name keeps its first place: "bild.jpg" comes from the settings, so the top
    // object adds nothing, and the child adds only "kind.jpg".
    EXPECT_EQ(namesOf(files->GetUsedFileNames()),
              (QStringList{QStringLiteral("/daten/Urlaub.lvs"), QStringLiteral("/musik/lied.mp3"),
                           QStringLiteral("musik.mp3"), QStringLiteral("bild.jpg"), QStringLiteral("kind.jpg"),
                           QStringLiteral("anderes.jpg")}));
    files->ReplaceFileName(QStringLiteral("/musik/lied.mp3"), QStringLiteral("/neu/lied.mp3"));
    EXPECT_EQ(show->MusicProperties->PlayList->Items(0)->FileName, QStringLiteral("/neu/lied.mp3"));

    files->ReplaceFileName(QStringLiteral("MUSIK.MP3"), QStringLiteral("x.mp3")); // compared with case
    EXPECT_EQ(settings->Names.value(0), QStringLiteral("musik.mp3"));
    // One call changes the name in the settings and in the nested child alike. Objects that do not
    // use the old name are not asked to replace anything, which their Replacements counters show.
    files->ReplaceFileName(QStringLiteral("musik.mp3"), QStringLiteral("/neu/musik.mp3"));
    EXPECT_EQ(settings->Names.value(0), QStringLiteral("/neu/musik.mp3"));
    EXPECT_EQ(child->Names.value(1), QStringLiteral("/neu/musik.mp3"));
    EXPECT_EQ(top->Replacements, 0);   // does not name it
    EXPECT_EQ(other->Replacements, 0);
    // The show's own file name takes part in the replacement too when it equals the old name.
    files->ReplaceFileName(QStringLiteral("/daten/Urlaub.lvs"), QStringLiteral("/kopie/Urlaub.lvs"));
    EXPECT_EQ(show->FileName, QStringLiteral("/kopie/Urlaub.lvs"));

    // The document as a plain file-name container: its own name only, and a
    // replacement sets it whatever the old name.
    const Ref<IFilenameContainer> container = query<IFilenameContainer>(show->identity());
    ASSERT_TRUE(container);
    EXPECT_EQ(namesOf(container->GetFileNames()), QStringList{QStringLiteral("/kopie/Urlaub.lvs")});
    int renamed = 0;
    show->OnNameChanged = [&](TObject *) { ++renamed; };
    // "egal" matches no name in use, yet the show is renamed and OnNameChanged fires once.
    container->ReplaceFileName(QStringLiteral("egal"), QStringLiteral("/z/Neu.lvs"));
    EXPECT_EQ(show->GetFileName(), QStringLiteral("/z/Neu.lvs"));
    EXPECT_EQ(renamed, 1);
    // The plain container left the settings alone. The name is still at position 2, so the earlier
    // replacement kept the empty entry at position 1 in its place.
    EXPECT_EQ(settings->Names.value(2), QStringLiteral("bild.jpg"));
}

TEST_F(DocumentFixture, FileNamesResolveBesideTheShowThenInTheDataFolderThenInTheProgramFolder)
{
    QTemporaryDir root;
    // Keeps the old value for the end of the test. A null array means the variable was not set,
    // which differs from set but empty.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Must come before AppDataFolder is asked, so that the data folder lies inside the temporary
    // directory and not in the user's own.
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    SetPluginFolders(root.filePath(QStringLiteral("programm")));
    const QString appData = AppDataFolder();
    for (const QString &folder : {root.filePath(QStringLiteral("schau")), appData, ProgramFolder()})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Creates an empty file; the lookup needs only its existence. A failing ASSERT_TRUE leaves the
    // lambda, not the test around it.
    auto put = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // The files overlap so that each step of the search order shows: "a.jpg" lies beside the show
    // and in the data folder, "b.jpg" in the data and program folders, "c.jpg" only in the program
    // folder. The earlier place has to win each time.
    put(root.filePath(QStringLiteral("schau/a.jpg")));
    // The name is appended directly, which relies on the folder text ending with a separator; the
    // same holds for ProgramFolder.
    put(appData + QStringLiteral("a.jpg"));
    put(appData + QStringLiteral("b.jpg"));
    put(ProgramFolder() + QStringLiteral("b.jpg"));
    put(ProgramFolder() + QStringLiteral("c.jpg"));
    // Remembered to check at the end that resolving names leaves the process's current directory
    // as it was.
    const QString cwd = QDir::currentPath();

    OwnedPtr<TSlideShow> show = newShow();
    show->FileName = root.filePath(QStringLiteral("schau/Schau.lvs"));
    struct Case {
        QString name;
        QString expected;
    };
    // Besides the three places, this covers the special results: an empty name stays empty, a name
    // starting with "?" comes back unchanged though no such file exists, and a file found nowhere
    // gives an empty text.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("?Zwischenablage"), QStringLiteral("?Zwischenablage")},
        {QStringLiteral("a.jpg"), root.filePath(QStringLiteral("schau/a.jpg"))},
        {QStringLiteral("b.jpg"), appData + QStringLiteral("b.jpg")},
        {QStringLiteral("c.jpg"), ProgramFolder() + QStringLiteral("c.jpg")},
        {QStringLiteral("fehlt.jpg"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both sides are cleaned, so a doubled separator or a "." in a path does not make equal
        // places look different.
        EXPECT_EQ(QDir::cleanPath(show->ResolveFileName(c.name)), QDir::cleanPath(c.expected));
    }
    // A show without a file name looks in the data and program folders only.
    show->FileName.clear();
    // With the show's folder out of the search, the same "a.jpg" now resolves to the copy in the
    // data folder.
    EXPECT_EQ(QDir::cleanPath(show->ResolveFileName(QStringLiteral("a.jpg"))),
              QDir::cleanPath(appData + QStringLiteral("a.jpg")));
    EXPECT_EQ(QDir::currentPath(), cwd);

    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

// --- objects ---------------------------------------------------------------------------

TEST_F(DocumentFixture, RemoveDisabledTakesEveryDisabledObjectWithItsSubtree)
{
    // [1-, 2, C3 [31-, 32, C33- [331], 34-], 4-, 5-] ("-": disabled)
    OwnedPtr<TSlideShow> show = newShow();
    show->Objects->Add(durationObject(1, false));
    show->Objects->Add(durationObject(2));
    auto *c3 = create<TTestCollection>();
    show->Objects->Add(c3);
    c3->Children()->Add(durationObject(31, false));
    c3->Children()->Add(durationObject(32));
    auto *c33 = create<TTestCollection>();
    // Only the collection itself is disabled. Its child 331 is enabled and must still go, because
    // it has no place left in the tree.
    c33->Enabled = false;
    c3->Children()->Add(c33);
    c33->Children()->Add(durationObject(331));
    c3->Children()->Add(durationObject(34, false));
    // Two disabled neighbours at the end of the list: a loop that steps forward after each removal
    // would skip the second one.
    show->Objects->Add(durationObject(4, false));
    show->Objects->Add(durationObject(5, false));
    query<ISlideShowDocument>(show->identity())->RemoveDisabled();
    ASSERT_EQ(show->Objects->Count(), 2);
    EXPECT_EQ(show->Objects->GetObject(0)->GetDuration(), 2);
    EXPECT_EQ(show->Objects->GetObject(1), c3);
    EXPECT_EQ(durations(c3->Children()), std::vector<int>{32});
    // Object 32 stood at index 1 behind the disabled 31, so the index must have been renewed by
    // the removal.
    EXPECT_EQ(c3->Children()->GetObject(0)->Index, 0);
    EXPECT_EQ(show->CountAll(), 3);
}

TEST_F(DocumentFixture, ASeededShuffleLeavesTheReversePickingOrderInEveryList)
{
    // Several seeds, so that the collection is not picked at just one position in the order.
    for (std::uint32_t seed : {1u, 2u, 77u}) {
        SCOPED_TRACE(seed);
        OwnedPtr<TSlideShow> show = newShow();
        // The durations serve as labels: 1 to 6 for the plain objects, 0 for the collection, 101
        // to 105 for its children.
        for (int i = 1; i <= 6; ++i) show->Objects->Add(durationObject(i));
        auto *c = create<TTestCollection>(); // its duration is 0
        show->Objects->Add(c);
        for (int i = 0; i < 5; ++i) c->Children()->Add(durationObject(101 + i));

        // The picks, drawn from the same seeded generator: a uniform
        // position among the objects not yet picked; a collection's
        // children are shuffled right when it is picked.
        SeedRandomGenerator(seed);
        // A std::function is used because the lambda calls itself by name. It takes the pending
        // labels by value, so erasing from them does not touch the caller's list.
        std::function<std::vector<int>(std::vector<int>, std::map<int, std::vector<int>> &)> picks =
            [&](std::vector<int> pending, std::map<int, std::vector<int>> &children) {
                std::vector<int> order;
                while (!pending.empty()) {
                    // The draws must match those of Shuffle in number, range and order, or the two
                    // sequences drift apart. Here that is one draw per pick, even when a single
                    // object is left: 7 for the top level and 5 for the children, 12 in all.
                    const auto at = std::size_t(RandomInt(int(pending.size())));
                    order.push_back(pending[at]);
                    // The collection's children draw from the same generator before the next
                    // top-level pick. Moving this behind the loop would hand their numbers to the
                    // top level. The children contain no 0, so the recursion ends there and the
                    // map "none" stays empty.
                    if (pending[at] == 0) {
                        std::map<int, std::vector<int>> none;
                        children[0] = picks({101, 102, 103, 104, 105}, none);
                    }
                    pending.erase(pending.begin() + std::ptrdiff_t(at));
                }
                return order;
            };
        std::map<int, std::vector<int>> childPicks;
        std::vector<int> topPicks = picks({1, 2, 3, 4, 5, 6, 0}, childPicks);

        // Seeding again makes Shuffle see the same numbers that the model above has just used up.
        SeedRandomGenerator(seed);
        show->Shuffle();
        // The first pick ends up last in the list: picks that start 3, 0, 1 give a list that ends
        // 1, 0, 3.
        std::reverse(topPicks.begin(), topPicks.end());
        std::reverse(childPicks[0].begin(), childPicks[0].end());
        EXPECT_EQ(durations(show->Objects), topPicks);
        EXPECT_EQ(durations(c->Children()), childPicks[0]);
        // Every moved object must also carry its new position, since paths and later changes go by
        // Index.
        for (int i = 0; i < show->Objects->Count(); ++i) EXPECT_EQ(show->Objects->GetObject(i)->Index, i);
    }
}

// --- copies ----------------------------------------------------------------------------

TEST_F(DocumentFixture, AssignAndCloneCopyNameFlagSettingsAndTheWholeObjectTree)
{
    OwnedPtr<TSlideShow> source = newShow();
    source->FileName = QStringLiteral("/a/Quelle.lvs");
    source->Modified = true;
    fillSmallTree(source.get());
    settingsOf<TTestShowSettingsB>(source.get())->Value = 5;

    source->Properties->DefaultDuration = 6000;
    // Clone hands over a new show that the caller has to free, so it goes straight into an
    // OwnedPtr.
    OwnedPtr<TSlideShow> copy(source->Clone());
    EXPECT_EQ(&copy->classType(), &TSlideShow::staticClass());
    EXPECT_EQ(copy->Properties->DefaultDuration, 6000);
    // The copied music settings must resolve names through the copy. A pointer left on the source
    // would dangle once the source is gone.
    EXPECT_EQ(copy->MusicProperties->Show, static_cast<IFileNameResolver *>(copy.get()));
    EXPECT_EQ(copy->FileName, source->FileName);
    EXPECT_TRUE(copy->Modified);
    EXPECT_EQ(settingsOf<TTestShowSettingsB>(copy.get())->Value, 5);
    // Equal values in separate objects: later changes to the copy's settings must not reach the
    // source.
    EXPECT_NE(settingsOf<TTestShowSettingsB>(copy.get()), settingsOf<TTestShowSettingsB>(source.get()));
    EXPECT_EQ(durations(copy->Objects), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(copy->CountAll(), 5); // the children too
    TSlideShowObjectList *children = copy->Objects->GetObject(1)->ChildList();
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(durations(children), (std::vector<int>{11, 12}));
    EXPECT_NE(children, source->Objects->GetObject(1)->ChildList());
    EXPECT_NE(copy->Objects->GetObject(0), source->Objects->GetObject(0));
    // The copies report to their own show, children included.
    copy->Objects->GetObject(0)->SetEnabled(false);
    // Together with the top-level change just before, this makes two records in the copy and none
    // in the source. It also shows that cloning itself leaves no records behind.
    children->GetObject(1)->SetEnabled(false);
    EXPECT_EQ(copy->UpdateList->Count(), 2);
    EXPECT_EQ(source->UpdateList->Count(), 0);

    // This way of cloning returns a show whose life is counted by references. countedShow below is
    // a bare pointer into it, so counted has to stay alive while it is used.
    const Ref<IInterface> counted = query<ISlideShowClone>(source->identity())->CloneAsInterface();
    ASSERT_TRUE(counted);
    const Ref<IGetSlideShow> get = query<IGetSlideShow>(counted.get());
    ASSERT_TRUE(get);
    auto *countedShow = dynamic_cast<TSlideShow *>(get->GetSlideShow());
    ASSERT_NE(countedShow, nullptr);
    EXPECT_TRUE(countedShow->IsCounted());
    EXPECT_EQ(countedShow->CountAll(), 5);
}

TEST_F(DocumentFixture, TheDataContainerCopiesAContainedShowByItsSourcesKind)
{
    OwnedPtr<TSlideShow> show = newShow();
    OwnedPtr<TSlideShowObject> made(query<ISlideShowDocument>(show->identity())->CreateDataContainer());
    auto *target = dynamic_cast<TDataContainerSlideShowObject *>(made.get());
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->ContainedData);

    OwnedPtr<TSlideShow> contained = newShow();
    contained->Objects->Add(durationObject(7));
    // From here on references count this show, while contained still points to it as well; the
    // release at the end of the test gives up that second hold without deleting.
    const Ref<IInterface> containedShow = contained->GetCountedInterface();
    const Ref<IInterface> plain = Ref<IInterface>(make<TFakeShow>().get());
    const Ref<IInterface> before = plain;

    struct Case {
        const char *what;
        TSlideShowObject *source;
        std::function<void()> check;
    };
    auto *fromShow = create<TDataContainerSlideShowObject>();
    fromShow->SetContainedData(containedShow);
    auto *fromPlain = create<TDataContainerSlideShowObject>();
    fromPlain->SetContainedData(plain);
    auto *otherClass = durationObject(3);
    // The three sources belong to no show, so these holders free them at the end of the test.
    OwnedPtr<TSlideShowObject> holders[] = {OwnedPtr<TSlideShowObject>(fromShow), OwnedPtr<TSlideShowObject>(fromPlain),
                                            OwnedPtr<TSlideShowObject>(otherClass)};

    target->AssignSettings(fromShow);
    ASSERT_TRUE(target->ContainedData);
    EXPECT_NE(target->ContainedData.get(), containedShow.get()); // a deep copy
    // The container stores only an interface; the way back to the object is through IGetSlideShow
    // and a checked cast.
    auto *copied = dynamic_cast<TSlideShow *>(query<IGetSlideShow>(target->ContainedData.get())->GetSlideShow());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(durations(copied->Objects), std::vector<int>{7});

    target->AssignSettings(otherClass); // another class: unchanged
    // Compares identities, so a fresh copy with equal contents would not pass: the container must
    // still hold the same show.
    EXPECT_EQ(target->ContainedData.get(), copied->identity());

    // The container lets go of its earlier copy here, so copied must not be used after this line.
    // It neither keeps the old data nor shares the source's reference.
    target->AssignSettings(fromPlain); // not copyable: none
    EXPECT_FALSE(target->ContainedData);
    EXPECT_EQ(fromPlain->ContainedData, before);
    contained.release(); // counted now: the reference frees it
}

// --- interfaces ------------------------------------------------------------------------

TEST_F(DocumentFixture, TheDocumentAnswersItsInterfaces)
{
    OwnedPtr<TSlideShow> show = newShow();
    fillSmallTree(show.get());
    IInterface *id = show->identity();
    const Ref<ISlideShowDocument> doc = query<ISlideShowDocument>(id);
    const Ref<ISlideShowDocument2> doc2 = query<ISlideShowDocument2>(id);
    ASSERT_TRUE(doc && doc2);
    // Both queries must lead to the same interface pointer, which is compared after casting the
    // second version up to the first.
    EXPECT_EQ(static_cast<ISlideShowDocument *>(doc2.get()), doc.get());
    EXPECT_EQ(doc->GetDocumentText(), QString());
    doc->SetFileName(QStringLiteral("/x/y.lvs"));
    EXPECT_EQ(doc->GetFileName(), QStringLiteral("/x/y.lvs"));

    auto *playable = create<TTestPlayable>();
    show->Objects->Add(playable);
    EXPECT_EQ(doc->GetStartTimeOf(playable), 1234);
    // An object that is not playable has no start time and is answered with -1.
    EXPECT_EQ(doc->GetStartTimeOf(show->Objects->GetObject(0)), -1);

    const Ref<ITree> tree = query<ITree>(id);
    ASSERT_TRUE(tree);
    // Top-level objects only: the three from the small tree and the playable.
    EXPECT_EQ(tree->GetItems()->Count(), 4);
    EXPECT_EQ(tree->GetObject(), show.get());
    {
        const Ref<ITreeItemList> selection = tree->CreateItemList();
        auto *list = dynamic_cast<TSlideShowObjectList *>(selection->GetObject());
        ASSERT_NE(list, nullptr);
        // A list made for a selection owns what is put into it but belongs to no show and does not
        // maintain indexes, so it can hold objects apart from the tree.
        EXPECT_TRUE(list->OwnsObjects);
        EXPECT_FALSE(list->KeepIndexes);
        EXPECT_EQ(list->Owner, nullptr);
        EXPECT_EQ(list->Count(), 0);
    }
    EXPECT_EQ(query<IGetSlideShow>(id)->GetSlideShow(), show.get());
    const Ref<IHasOwner> owned = query<IHasOwner>(id);
    const Ref<IInterface> owner = Ref<IInterface>(make<TFakeShow>().get());
    owned->SetOwner(owner);
    EXPECT_EQ(owned->GetOwner(), owner);
    // Lets go of the owner again, so the show does not hold on to it until its own end.
    owned->SetOwner({});
    // The object handed to a list of this show is attached to it.
    EXPECT_EQ(show->Objects->GetObject(1)->GetSlideShow(), show.get());
    // The caller frees the list but not its contents: the objects still belong to the show, and an
    // owning list would delete them a second time. The count of 6 is the four top-level objects
    // plus the collection's two children.
    OwnedPtr<TSlideShowObjectList> all(show->GetAllObjects());
    EXPECT_EQ(all->Count(), 6);
    EXPECT_FALSE(all->OwnsObjects);
}
