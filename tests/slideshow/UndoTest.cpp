// Undo steps and their files: a scripted round trip over every kind of
// step, the failures a step file can meet, and the golden files of the
// four chunk kinds.

#include "slideshow/SlideShowTestSupport.h"
#include "slideshow/UndoTestSupport.h"
#include "support/WaitUntil.h"

#include "slideshow/SlideShowStrings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <unistd.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

TTestDurationObject *objectWithId(const char *id, std::int32_t ms)
{
    TTestDurationObject *obj = durationObject(ms);
    Guid::tryParse(std::string_view(id), obj->ObjectID);
    return obj;
}

// The show the golden files belong to: D0, D1, D2.
const char *const GoldenIds[] = {"{5A0D0000-1111-4222-8333-444444444400}", "{5A0D0000-1111-4222-8333-444444444401}",
                                 "{5A0D0000-1111-4222-8333-444444444402}"};

TTestDurationObject *golden(int n)
{
    return objectWithId(GoldenIds[n], 1000 * (n + 1));
}

// A show holding one object of 1000 ms; changes counts the reports of its
// undo list.
struct OneObjectShow {
    OneObjectShow()
    {
        show->Objects->Add(obj);
        undo->OnChange = [this](TObject *) { ++changes; };
    }
    OneObjectShow(const OneObjectShow &) = delete;
    OneObjectShow &operator=(const OneObjectShow &) = delete;

    OwnedPtr<TSlideShow> show{create<TSlideShow>()};
    TSlideShowObject *obj = durationObject(1000);
    TSlideShowUndoList *undo = show->UndoList;
    int changes = 0;
};

} // namespace

TEST_F(UndoFixture, ScriptedEditsUndoToTheOriginalTreeWithTheirRecords)
{
    auto show = newShow();
    TSlideShowObjectList *top = show->Objects;
    std::vector<TTestDurationObject *> a;
    for (int i = 0; i < 7; ++i) a.push_back(static_cast<TTestDurationObject *>(durationObject(1000 + i)));
    for (TTestDurationObject *obj : a) top->Add(obj);
    auto *collection = create<TTestCollection>();
    top->Add(collection);
    collection->Children()->Add(durationObject(2001));
    collection->Children()->Add(durationObject(2002));
    const QString original = treeDump(top);
    TSlideShowUndoList *undo = show->UndoList;
    int changes = 0;
    undo->OnChange = [&](TObject *) { ++changes; };

    // Insert two objects at 2: a0 a1 n0 n1 a2 ...
    TSlideShowObject *n0 = durationObject(5000);
    TSlideShowObject *n1 = durationObject(5001);
    ASSERT_TRUE(top->InsertObjects(selection({n0, n1}).get(), 2, false, true, true, true));
    // a0 to the end, a3 into the collection, the collection into itself.
    ASSERT_TRUE(top->MoveObjects(selection({a[0]}).get(), -1, true, true));
    ASSERT_TRUE(collection->Children()->MoveObjects(selection({a[3]}).get(), 0, true, true));
    const QString beforeSelfMove = treeDump(top);
    const int stepsBeforeSelfMove = undo->Count();
    ASSERT_TRUE(collection->Children()->MoveObjects(selection({collection}).get(), 0, true, true));
    EXPECT_EQ(treeDump(top), beforeSelfMove);
    EXPECT_EQ(undo->Count(), stepsBeforeSelfMove);
    // Delete the objects at 1, 3 and 5 (n0, a2, a5), then the collection
    // with its three children.
    ASSERT_EQ(top->GetObject(1), n0);
    TSlideShowObject *picked[] = {top->GetObject(1), top->GetObject(3), top->GetObject(5)};
    ASSERT_TRUE(undo->AddStep(selection({picked[0], picked[1], picked[2]}).get(), QString(), UndoKind::Delete));
    for (TSlideShowObject *obj : picked) top->Remove(obj);
    ASSERT_TRUE(undo->AddStepForObject(collection, QString(), UndoKind::Delete));
    top->Remove(collection);
    // Modify the first object.
    auto *first = static_cast<TTestDurationObject *>(top->GetObject(0));
    ASSERT_TRUE(undo->AddStepForObject(first, QString(), UndoKind::Modify));
    first->Duration = 42;
    first->Enabled = false;
    ASSERT_EQ(undo->Count(), 6);
    EXPECT_EQ(stepFiles().size(), 6);

    // What each undo records, last step first (the records of a replay
    // name the object where it is at that moment).
    const QStringList expected[] = {
        {},                                        // modify
        {"2 4", "2 4.0", "2 4.1", "2 4.2"},        // the collection and its children, parents first
        {"2 1", "2 3", "2 5"},                     // n0, a2, a5 back in ascending order
        {"3 7.0", "2 4"},                          // a3 out of the collection
        {"3 9", "2 0"},                            // a0 back to the front
        {"3 3", "3 2"},                            // the inserted objects, last first
    };
    show->BeginUpdate(); // replays record whatever the lock
    for (const QStringList &records : expected) {
        show->ClearUpdates();
        changes = 0;
        EXPECT_TRUE(undo->Undo());
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(recordsOf(show.get()), records);
    }
    show->EndUpdate();
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(treeDump(top), original);
    EXPECT_TRUE(stepFiles().isEmpty());
}

TEST_F(UndoFixture, FreeingTheShowDeletesEveryStepFile)
{
    auto show = newShow();
    TSlideShowObject *obj = durationObject(1000);
    show->Objects->Add(obj);
    for (int kind : {UndoKind::Modify, UndoKind::Insert, UndoKind::Delete, UndoKind::Move})
        show->UndoList->AddStepForObject(obj, QString(), kind);
    EXPECT_EQ(stepFiles().size(), 4);
    show.reset();
    EXPECT_TRUE(stepFiles().isEmpty());
    EXPECT_TRUE(QDir(undoFolder()).exists()); // the folder stays
}

// An object 40 levels down: its path is longer than the steps write in
// one piece. A modify and a delete step find it again; deleting it with
// the top of its chain records it once, with the chain.
TEST_F(UndoFixture, StepsOfADeeplyNestedObjectKeepItsWholePath)
{
    auto show = newShow();
    TSlideShowObjectList *top = show->Objects;
    top->Add(durationObject(1000));
    auto *chain = create<TTestCollection>();
    top->Add(chain);
    TTestCollection *level = chain;
    for (int depth = 2; depth < 40; ++depth) {
        level->Children()->Add(durationObject(depth));
        auto *next = create<TTestCollection>();
        level->Children()->Add(next);
        level = next;
    }
    auto *deepest = static_cast<TTestDurationObject *>(durationObject(4000));
    level->Children()->Add(deepest);
    ASSERT_EQ(deepest->GetPath()->Count(), 40);
    const QString original = treeDump(top);
    TSlideShowUndoList *undo = show->UndoList;

    ASSERT_TRUE(undo->AddStepForObject(deepest, QString(), UndoKind::Modify));
    deepest->Duration = 1;
    ASSERT_TRUE(undo->AddStep(selection({deepest, top->GetObject(0), chain}).get(), QString(), UndoKind::Delete));
    top->Clear();

    EXPECT_TRUE(undo->Undo());
    EXPECT_EQ(top->CountAll(), 2 + 2 * 38 + 1); // every object once
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(treeDump(top), original);
}

TEST_F(UndoFixture, CaptionsAndKinds)
{
    OneObjectShow one;
    auto &[show, obj, undo, changes] = one;
    struct Case {
        int kind;
        QString caption;
    };
    const Case cases[] = {{UndoKind::Modify, QStringLiteral("Objekt-Einstellungen ändern")},
                          {UndoKind::Insert, QStringLiteral("Objekt(e) einfügen")},
                          {UndoKind::InsertObjects, QStringLiteral("Objekt(e) einfügen")},
                          {UndoKind::Delete, QStringLiteral("Objekt(e) löschen")},
                          {UndoKind::Move, QStringLiteral("Objekt(e) verschieben")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(undo->AddStepForObject(obj, QString(), c.kind));
        QString caption;
        undo->GetUndoCaption(caption);
        EXPECT_EQ(caption, c.caption);
    }
    // A caption of the caller's replaces the class's.
    undo->AddStepForObject(obj, QStringLiteral("Drehen"), UndoKind::Modify);
    QString caption;
    undo->GetUndoCaption(caption);
    EXPECT_EQ(caption, QStringLiteral("Drehen"));
    // An unknown kind makes no step, but the list still reports.
    changes = 0;
    const int steps = undo->Count();
    EXPECT_FALSE(undo->AddStepForObject(obj, QString(), 5));
    EXPECT_EQ(undo->Count(), steps);
    EXPECT_EQ(changes, 1);
    // The caption after a real move.
    show->Objects->Add(durationObject(2000));
    show->Objects->MoveObjects(selection({obj}).get(), -1, false, true);
    undo->GetUndoCaption(caption);
    EXPECT_EQ(caption, QStringLiteral("Objekt(e) verschieben"));
}

TEST_F(UndoFixture, FailuresOfStepsAndFiles)
{
    OneObjectShow one;
    auto &[show, obj, undo, changes] = one;

    // An empty list: nothing to undo, nothing reported.
    EXPECT_FALSE(undo->Undo());
    EXPECT_EQ(changes, 0);

    // A step whose file has gone answers false and is dropped.
    ASSERT_TRUE(undo->AddStepForObject(obj, QString(), UndoKind::Modify));
    ASSERT_TRUE(QFile::remove(undo->Step(0)->StepFileName));
    EXPECT_FALSE(undo->Undo());
    EXPECT_EQ(undo->Count(), 0);

    // A cancelled step leaves neither step nor file.
    undo->BeginStep(QString(), UndoKind::InsertObjects);
    undo->AddObject(obj, false);
    ASSERT_EQ(stepFiles().size(), 1);
    undo->CancelStep();
    EXPECT_EQ(undo->Count(), 0);
    EXPECT_TRUE(stepFiles().isEmpty());

    // Undo while a step is open changes nothing; a new step ends it.
    undo->BeginStep(QString(), UndoKind::Move);
    EXPECT_FALSE(undo->Undo());
    EXPECT_EQ(undo->Count(), 1);
    TSlideShowUndoStep *open = undo->CurrentStep();
    undo->BeginStep(QString(), UndoKind::InsertObjects);
    EXPECT_FALSE(open->IsOpen());
    undo->EndStep();
    EXPECT_EQ(undo->Count(), 2);
    EXPECT_TRUE(undo->Undo());
    EXPECT_TRUE(undo->Undo());

    // A step file that cannot be deleted (a folder with content took its
    // place) is logged when the step goes, never thrown.
    ASSERT_TRUE(undo->AddStepForObject(obj, QString(), UndoKind::Modify));
    const QString name = undo->Step(0)->StepFileName;
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QDir().mkpath(name + QStringLiteral("/inhalt")));
    EXPECT_FALSE(undo->Undo());
    EXPECT_TRUE(QFileInfo(name).isDir());
    QDir(name).removeRecursively();

    // An undo folder replaced by a regular file: nothing can be recorded.
    QDir(undoFolder()).removeRecursively();
    QString folder = undoFolder();
    folder.chop(1);
    ASSERT_TRUE(writeFile(folder, "kein Ordner"));
    EXPECT_FALSE(undo->AddStepForObject(obj, QString(), UndoKind::Modify));
    EXPECT_FALSE(undo->Undo());
    EXPECT_EQ(readFile(folder), QByteArray("kein Ordner"));
}

TEST_F(UndoFixture, ANameTakenOnDiskIsDrawnAgain)
{
    SeedRandomGenerator(7);
    const int first = RandomInt(0xFFFFFFF);
    ASSERT_TRUE(QDir().mkpath(undoFolder()));
    const QString taken = undoFolder() + QStringLiteral("Undo%1.nvu").arg(first);
    ASSERT_TRUE(writeFile(taken, "fremd"));

    auto show = newShow();
    TSlideShowObject *obj = durationObject(1000);
    show->Objects->Add(obj);
    SeedRandomGenerator(7);
    ASSERT_TRUE(show->UndoList->AddStepForObject(obj, QString(), UndoKind::Modify));
    EXPECT_NE(show->UndoList->Step(0)->StepFileName, taken);
    show.reset();
    EXPECT_EQ(readFile(taken), QByteArray("fremd"));
}

// Run as a child of the test below: records 1000 steps under the parent's
// temporary root with the same seed as its sibling, writes their file
// names and leaves without freeing them.
TEST_F(UndoFixture, TwoProcessesShareNoStepFile)
{
    const QByteArray childOut = qgetenv("LUMIVOX_UNDO_CHILD_OUT");
    if (!childOut.isEmpty()) {
        qputenv("TMPDIR", qgetenv("LUMIVOX_UNDO_CHILD_ROOT"));
        SeedRandomGenerator(35);
        TSlideShow *show = create<TSlideShow>();
        TSlideShowObject *obj = durationObject(int(getpid()));
        show->Objects->Add(obj);
        // Both record their steps together: each begins once both are here.
        const QDir gate(QString::fromLocal8Bit(qgetenv("LUMIVOX_UNDO_CHILD_GATE")));
        if (!writeFile(gate.filePath(QString::number(getpid())), "here")
            || !waitUntil([&] { return gate.entryList(QDir::Files).size() == 2; }))
            _exit(4);
        QStringList names;
        for (int i = 0; i < 1000; ++i) {
            if (!show->UndoList->AddStepForObject(obj, QString(), UndoKind::Modify)) _exit(3);
            names << show->UndoList->Step(i)->StepFileName;
        }
        _exit(writeFile(QString::fromLocal8Bit(childOut), names.join(QLatin1Char('\n')).toUtf8()) ? 0 : 2);
    }
    QProcess children[2];
    QString outs[2];
    const QTemporaryDir gateDir;
    ASSERT_TRUE(gateDir.isValid());
    const QString gate = gateDir.path();
    for (int i = 0; i < 2; ++i) {
        outs[i] = root_.filePath(QStringLiteral("child%1.txt").arg(i));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMIVOX_UNDO_CHILD_OUT"), outs[i]);
        env.insert(QStringLiteral("LUMIVOX_UNDO_CHILD_ROOT"), root_.path());
        env.insert(QStringLiteral("LUMIVOX_UNDO_CHILD_GATE"), gate);
        children[i].setProcessEnvironment(env);
        children[i].start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=UndoFixture.TwoProcessesShareNoStepFile")});
    }
    QSet<QString> seen;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(children[i].waitForFinished(300000));
        ASSERT_EQ(children[i].exitCode(), 0) << children[i].readAllStandardError().toStdString();
        const QStringList names = QString::fromUtf8(readFile(outs[i])).split(QLatin1Char('\n'));
        ASSERT_EQ(names.size(), 1000);
        for (const QString &name : names) {
            EXPECT_FALSE(seen.contains(name)) << name.toStdString();
            seen.insert(name);
        }
    }
    // Each child had a folder of its own. They ended without freeing their
    // steps, as killed programs do: the files stay until the next program
    // records a step, which sweeps them.
    const QStringList first = QString::fromUtf8(readFile(outs[0])).split(QLatin1Char('\n'));
    const QStringList second = QString::fromUtf8(readFile(outs[1])).split(QLatin1Char('\n'));
    EXPECT_NE(QFileInfo(first[0]).absolutePath(), QFileInfo(second[0]).absolutePath());
    auto show = newShow();
    TSlideShowObject *obj = durationObject(1000);
    show->Objects->Add(obj);
    ASSERT_TRUE(show->UndoList->AddStepForObject(obj, QString(), UndoKind::Modify));
    int present = 0;
    for (const QString &name : std::as_const(seen)) present += QFileInfo::exists(name) ? 1 : 0;
    EXPECT_EQ(present, 0);
    // Only this program's folder is left.
    const QDir undoRoot(QDir::cleanPath(QFileInfo(first[0]).absolutePath() + QStringLiteral("/..")));
    EXPECT_EQ(undoRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

namespace {

// Starts the test program as a child that records five steps under root,
// writes their file names to out and waits to be killed.
void startHoldingChild(QProcess &child, const QString &root, const QString &out)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVOX_UNDO_HOLD_OUT"), out);
    env.insert(QStringLiteral("LUMIVOX_UNDO_CHILD_ROOT"), root);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UndoFixture.AKilledProgramsStepFilesGoWhenTheNextOneStarts")});
}

// The names the child wrote, once it wrote them all.
QStringList heldNames(QProcess &child, const QString &out)
{
    QStringList names;
    waitUntil([&] {
        names = QString::fromUtf8(readFile(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return names.size() == 5 || child.state() == QProcess::NotRunning;
    });
    return names.size() == 5 ? names : QStringList();
}

int existing(const QStringList &names)
{
    int n = 0;
    for (const QString &name : names) n += QFileInfo::exists(name) ? 1 : 0;
    return n;
}

} // namespace

// A program killed while editing leaves its step files; they go when the
// next program starts recording. A program that runs keeps its files
// whatever the others do.
TEST_F(UndoFixture, AKilledProgramsStepFilesGoWhenTheNextOneStarts)
{
    const QByteArray holdOut = qgetenv("LUMIVOX_UNDO_HOLD_OUT");
    if (!holdOut.isEmpty()) {
        qputenv("TMPDIR", qgetenv("LUMIVOX_UNDO_CHILD_ROOT"));
        TSlideShow *show = create<TSlideShow>();
        TSlideShowObject *obj = durationObject(1000);
        show->Objects->Add(obj);
        QStringList names;
        for (int i = 0; i < 5; ++i) {
            if (!show->UndoList->AddStepForObject(obj, QString(), UndoKind::Modify)) _exit(3);
            names << show->UndoList->Step(i)->StepFileName;
        }
        if (!writeFile(QString::fromLocal8Bit(holdOut), names.join(QLatin1Char('\n')).toUtf8())) _exit(2);
        for (;;) pause();
    }
    QProcess first;
    startHoldingChild(first, root_.path(), root_.filePath(QStringLiteral("first.txt")));
    const QStringList firstNames = heldNames(first, root_.filePath(QStringLiteral("first.txt")));
    ASSERT_EQ(firstNames.size(), 5) << first.readAllStandardError().toStdString();

    // This program starts recording while the first runs: it sweeps, and
    // leaves the first's files alone.
    auto show = newShow();
    TSlideShowObject *obj = durationObject(1000);
    show->Objects->Add(obj);
    ASSERT_TRUE(show->UndoList->AddStepForObject(obj, QString(), UndoKind::Modify));
    const QString mine = show->UndoList->Step(0)->StepFileName;
    EXPECT_EQ(existing(firstNames), 5);

    first.kill(); // SIGKILL
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(existing(firstNames), 5);

    QProcess second;
    startHoldingChild(second, root_.path(), root_.filePath(QStringLiteral("second.txt")));
    const QStringList secondNames = heldNames(second, root_.filePath(QStringLiteral("second.txt")));
    ASSERT_EQ(secondNames.size(), 5) << second.readAllStandardError().toStdString();
    EXPECT_EQ(existing(firstNames), 0);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(firstNames[0]).absolutePath()));
    EXPECT_EQ(existing(secondNames), 5);
    EXPECT_TRUE(QFileInfo::exists(mine));
    second.kill();
    ASSERT_TRUE(second.waitForFinished(30000));
}

// --- golden files -------------------------------------------------------------------

namespace {

struct GoldenCase {
    const char *file;
    int kind;
    std::vector<int> before; // the show the file is replayed on (golden objects; -1, -2 new ones)
};

const GoldenCase goldenCases[] = {
    {"undo_insert.nvu", UndoKind::InsertObjects, {0, -1, -2, 1, 2}},
    {"undo_modify.nvu", UndoKind::Modify, {0, 1, 2}},
    {"undo_move.nvu", UndoKind::Move, {1, 2, 0}},
    {"undo_delete.nvu", UndoKind::Delete, {0, 2}},
};

// The show a golden file is replayed on; for the modify case D1 has been
// changed since.
OwnedPtr<TSlideShow> goldenShow(const GoldenCase &c)
{
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    for (int n : c.before) show->Objects->Add(n >= 0 ? golden(n) : durationObject(9000 - n));
    if (c.kind == UndoKind::Modify) static_cast<TTestDurationObject *>(show->Objects->GetObject(1))->Duration = 7777;
    return show;
}

QString goldenTree()
{
    OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
    for (int n = 0; n < 3; ++n) list->Add(golden(n));
    return treeDump(list.get());
}

} // namespace

TEST_F(UndoFixture, GoldenFilesAreWhatTheStepsRecordAndReplay)
{
    for (const GoldenCase &c : goldenCases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = slideShowData(c.file);
        ASSERT_FALSE(bytes.isEmpty());

        // Recording the action on the golden show writes the same bytes.
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        for (int n = 0; n < 3; ++n) show->Objects->Add(golden(n));
        TSlideShowUndoList *undo = show->UndoList;
        TSlideShowObjectList *top = show->Objects;
        switch (c.kind) {
        case UndoKind::InsertObjects:
            top->InsertObjects(selection({durationObject(1), durationObject(2)}).get(), 1, false, false, true, true);
            break;
        case UndoKind::Move: top->MoveObjects(selection({top->GetObject(0)}).get(), -1, false, true); break;
        default: undo->AddStepForObject(top->GetObject(1), QString(), c.kind); break;
        }
        ASSERT_EQ(undo->Count(), 1);
        EXPECT_EQ(readFile(undo->Step(0)->StepFileName).toHex(' '), bytes.toHex(' '));

        // Replaying the golden file brings back the golden show.
        OwnedPtr<TSlideShow> replayed = goldenShow(c);
        std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(c.kind);
        step->StepFileName = root_.filePath(QLatin1String(c.file));
        ASSERT_TRUE(writeFile(step->StepFileName, bytes));
        EXPECT_TRUE(step->Restore(replayed.get()));
        EXPECT_EQ(treeDump(replayed->Objects), goldenTree());
        step.reset();
        EXPECT_FALSE(QFile::exists(root_.filePath(QLatin1String(c.file)))); // the step took its file along
    }
}

TEST_F(UndoFixture, EveryPrefixOfAGoldenFileFailsCleanly)
{
    for (const GoldenCase &c : goldenCases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = slideShowData(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        OwnedPtr<TSlideShow> show = goldenShow(c);
        const QString before = treeDump(show->Objects);
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            SCOPED_TRACE(n);
            std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(c.kind);
            step->StepFileName = root_.filePath(QStringLiteral("prefix.nvu"));
            ASSERT_TRUE(writeFile(step->StepFileName, bytes.left(n)));
            EXPECT_FALSE(step->Restore(show.get()));
            EXPECT_EQ(treeDump(show->Objects), before);
        }
    }
}

namespace {

// The last step of a show's undo list as its file holds it.
QByteArray lastStepFile(TSlideShow *show)
{
    return readFile(show->UndoList->Step(show->UndoList->Count() - 1)->StepFileName);
}

void putLE32(QByteArray &bytes, int at, std::uint32_t value)
{
    qToLittleEndian<std::uint32_t>(value, bytes.data() + at);
}

void putLE64(QByteArray &bytes, int at, std::uint64_t value)
{
    qToLittleEndian<std::uint64_t>(value, bytes.data() + at);
}

// Where the first chunk's content begins: the 32-byte header, then the
// chunk's "CHNK", id and size. The first path's count and first index
// follow.
constexpr int FirstPathIndex = 32 + 12 + 4;

} // namespace

// A step file is whole when its header promises exactly its size, the size
// read as the container reads it: headers of version 65537 and older keep
// it in the 32-bit field, newer ones in the 64-bit field. A file that is
// not whole is refused and leaves the show as it was.
TEST_F(UndoFixture, TheHeaderSizeIsReadAsTheContainerReadsIt)
{
    // A move of D0 to the end: the file that puts it back to the front.
    OwnedPtr<TSlideShow> recorded(create<TSlideShow>());
    for (int n = 0; n < 3; ++n) recorded->Objects->Add(golden(n));
    ASSERT_TRUE(recorded->Objects->MoveObjects(selection({recorded->Objects->GetObject(0)}).get(), -1, false, true));
    const QByteArray written = lastStepFile(recorded.get());
    ASSERT_GT(written.size(), 32);
    const std::uint32_t size = std::uint32_t(written.size());

    struct Case {
        const char *what;
        std::uint32_t version;
        std::uint32_t size32;
        std::uint64_t size64;
        int extraBytes;
        bool whole;
    };
    const Case cases[] = {
        {"as written", 65538, size, size, 0, true},
        {"64-bit size off in its high word", 65538, size, size + (std::uint64_t(0xDE) << 48), 0, false},
        {"64-bit size short of the file", 65538, size, size - 1, 0, false},
        {"a byte beyond the promised size", 65538, size, size, 1, false},
        {"a newer version reads the 64-bit size", 65539, 0, size, 0, true},
        {"old version: the 32-bit size counts", 65537, size, size + (std::uint64_t(0xDE) << 48), 0, true},
        {"old version: the 64-bit size does not", 65537, size + 7, size, 0, false},
        {"old version: 32-bit size short of the file", 258, size - 1, size - 1, 0, false},
        {"old version: 32-bit size beyond the file", 258, size + 1, size + 1, 0, false},
        {"old version: 32-bit size negative", 1, 0xFFFFFFFFu, std::uint64_t(-1), 0, false},
    };
    const QString moved = [] {
        OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
        for (int n : {1, 2, 0}) list->Add(golden(n));
        return treeDump(list.get());
    }();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = written + QByteArray(c.extraBytes, '\0');
        putLE32(bytes, 4, c.size32);
        putLE32(bytes, 8, c.version);
        putLE64(bytes, 24, c.size64);
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        for (int n : {1, 2, 0}) show->Objects->Add(golden(n));
        std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(UndoKind::Move);
        step->StepFileName = root_.filePath(QStringLiteral("header.nvu"));
        ASSERT_TRUE(writeFile(step->StepFileName, bytes));
        EXPECT_EQ(step->Restore(show.get()), c.whole);
        EXPECT_EQ(treeDump(show->Objects), c.whole ? goldenTree() : moved);
    }
}

// A path index below zero names no place in a list. A step whose file
// holds one is refused and changes nothing: the moved or deleted object is
// not appended to its list, and the undo reports the failure.
TEST_F(UndoFixture, APathIndexBelowZeroReversesNothing)
{
    constexpr int MoveOfTwo = 100;
    struct Case {
        const char *what;
        int kind;
        int at; // the index patched to -1
    };
    const Case cases[] = {
        {"move: old path", UndoKind::Move, FirstPathIndex},
        {"move: new path", UndoKind::Move, FirstPathIndex + 8},
        {"delete", UndoKind::Delete, FirstPathIndex},
        {"modify", UndoKind::Modify, FirstPathIndex},
        {"insert", UndoKind::InsertObjects, FirstPathIndex},
        // Two moved objects, replayed last to first: the damaged first
        // chunk must refuse the file before the second is reversed.
        {"move of two: first chunk", MoveOfTwo, FirstPathIndex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto show = newShow();
        TSlideShowObjectList *top = show->Objects;
        for (int n = 0; n < 3; ++n) top->Add(golden(n));
        TSlideShowUndoList *undo = show->UndoList;
        switch (c.kind) {
        case UndoKind::Move: // D2 to the front: its file says from [2] to [0]
            ASSERT_TRUE(top->MoveObjects(selection({top->GetObject(2)}).get(), 0, false, true));
            break;
        case MoveOfTwo:
            ASSERT_TRUE(top->MoveObjects(selection({top->GetObject(1), top->GetObject(2)}).get(), 0, false, true));
            break;
        case UndoKind::Delete:
            ASSERT_TRUE(undo->AddStepForObject(top->GetObject(0), QString(), UndoKind::Delete));
            top->Remove(top->GetObject(0));
            break;
        case UndoKind::Modify:
            ASSERT_TRUE(undo->AddStepForObject(top->GetObject(0), QString(), UndoKind::Modify));
            static_cast<TTestDurationObject *>(top->GetObject(0))->Duration = 42;
            break;
        default: ASSERT_TRUE(top->InsertObjects(selection({durationObject(5)}).get(), 0, false, false, true, true));
        }
        ASSERT_EQ(undo->Count(), 1);
        QByteArray bytes = lastStepFile(show.get());
        ASSERT_GE(bytes.size(), c.at + 4);
        putLE32(bytes, c.at, 0xFFFFFFFFu);
        ASSERT_TRUE(writeFile(undo->Step(0)->StepFileName, bytes));
        const QString before = treeDump(top);
        show->ClearUpdates();
        EXPECT_FALSE(undo->Undo());
        EXPECT_EQ(treeDump(top), before);
        EXPECT_EQ(recordsOf(show.get()), QStringList());
        EXPECT_EQ(undo->Count(), 0);
    }
}
