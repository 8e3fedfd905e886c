// The stored show: the flat pre-order chunk layout against the golden
// files of an independent script, the reader's result flags and its
// edges, damaged and truncated files, extra data over save and load
// cycles, and saves that fail or are killed without harming the file.

#include "slideshow/SlideShowDocumentTestSupport.h"
#include "support/WaitUntil.h"

#include "core/stream/FileStream.h"
#include "slideshow/objects/ExtraData.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/objects/UpdateList.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <limits>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumivox;
using namespace lumivox::test;
using namespace lumivox::SlideShowFormat;

namespace {

constexpr Guid IdA = "{11111111-2222-4333-8444-5555555555A0}"_guid;
constexpr Guid IdA1 = "{11111111-2222-4333-8444-5555555555A1}"_guid;
constexpr Guid IdA2 = "{11111111-2222-4333-8444-5555555555A2}"_guid;
constexpr Guid IdB = "{11111111-2222-4333-8444-5555555555B0}"_guid;

QByteArray golden(const char *name)
{
    return testData(QStringLiteral("slideshow/") + QString::fromLatin1(name));
}

TMemoryStream *memoryOf(const QByteArray &bytes)
{
    auto *m = new TMemoryStream;
    if (!bytes.isEmpty()) m->WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m->SetPosition(0);
    return m;
}

template <class T>
T *withId(T *obj, const Guid &id)
{
    obj->ObjectID = id;
    return obj;
}

void putInt(QByteArray &bytes, qsizetype at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((std::uint32_t(value) >> (8 * i)) & 0xFF);
}

std::int32_t intAt(const QByteArray &bytes, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return std::int32_t(v);
}

// The ids of the top-level chunks of a container and its header's count.
std::vector<std::int32_t> chunkIds(const QByteArray &bytes, std::int32_t &count)
{
    TMemoryStream m;
    fill(m, bytes);
    OwnedPtr<TVQFStreamWinTypes> s(create<TVQFStreamWinTypes>(&m, VQFMode::Read));
    count = s->Header().ChunkCount;
    std::vector<std::int32_t> ids;
    while (!s->EndOfStream()) {
        TVQFChunkHeader h;
        s->BeginReadChunk(h);
        ids.push_back(h.Id);
        s->EndReadChunk();
    }
    return ids;
}

// The start of the n-th chunk (0-based) of the body, walking chunk by chunk.
qsizetype chunkStart(const QByteArray &bytes, int n)
{
    qsizetype at = 32;
    for (int i = 0; i < n; ++i) at += intAt(bytes, at + 8);
    return at;
}

struct Loaded {
    TLoadFlags flags = 0;
    int headersRead = 0;
};

// Loads bytes into show, counting the chunk headers the walk reads.
Loaded loadCounting(TSlideShow *show, const QByteArray &bytes)
{
    Loaded result;
    TMemoryStream m;
    fill(m, bytes);
    try {
        OwnedPtr<TVQFStreamWinTypes> s(create<TVQFStreamWinTypes>(&m, VQFMode::Read));
        s->OnReadChunk = [&](std::int32_t) { ++result.headersRead; };
        result.flags = show->LoadFromVQFStream(s.get());
    } catch (...) {
        result.flags = 0; // no container: what LoadFromStream answers
    }
    return result;
}

std::vector<Guid> treeIds(TSlideShow *show)
{
    std::vector<Guid> ids;
    for (TSlideShowObject *o = show->NextInTree(nullptr); o; o = show->NextInTree(o)) ids.push_back(o->ObjectID);
    return ids;
}

// The tree as text: "A[A1 A2] B", each object by its name in names.
QString treeText(TSlideShowObjectList *list, const std::map<Guid, QString> &names)
{
    QStringList parts;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *o = list->GetObject(i);
        const auto it = names.find(o->ObjectID);
        QString part = it != names.end() ? it->second : QStringLiteral("?");
        if (TSlideShowObjectList *children = o->ChildList(); children && children->Count() > 0)
            part += u'[' + treeText(children, names) + u']';
        parts << part;
    }
    return parts.join(u' ');
}

// A collection whose class name is as long as TTestDurationObject's, so that
// a stored show can name the one in place of the other.
class TTestCollectionNode : public TTestCollection {
    LV_CLASS(TTestCollectionNode, TTestCollection)
};

class StreamFormatFixture : public DocumentFixture {
protected:
    // Removes every settings object whose class is not listed.
    static void keepSettings(TSlideShow *show, std::initializer_list<const MetaClass *> keep)
    {
        for (int i = show->PropertiesList->Count() - 1; i >= 0; --i) {
            TInterfacedPlugin *obj = show->PropertiesList->GetObject(i);
            if (std::find(keep.begin(), keep.end(), &obj->classType()) == keep.end())
                show->PropertiesList->RemoveObject(obj);
        }
    }
    static void setSettings(TSlideShow *show, const MetaClass &cls, std::int32_t value, const char *text)
    {
        auto *s = dynamic_cast<TTestShowSettings *>(show->PropertiesList->FindByClass(cls));
        ASSERT_NE(s, nullptr);
        s->Value = value;
        s->Text = QString::fromUtf8(text);
    }

    // The show of show.vqf.
    OwnedPtr<TSlideShow> exampleShow()
    {
        OwnedPtr<TSlideShow> show = newShow();
        keepSettings(show.get(), {&TTestShowSettingsA::staticClass(), &TTestShowSettingsB::staticClass(),
                                  &TTestShowSettingsC::staticClass()});
        setSettings(show.get(), TTestShowSettingsA::staticClass(), 11, "erste");
        setSettings(show.get(), TTestShowSettingsB::staticClass(), 22, "zweite");
        setSettings(show.get(), TTestShowSettingsC::staticClass(), 33, "dritte");
        auto *a = withId(create<TTestCollection>(), IdA);
        show->Objects->Add(a);
        a->Children()->Add(withId(durationObject(1500), IdA1));
        a->Children()->Add(withId(durationObject(2500, false), IdA2));
        show->Objects->Add(withId(durationObject(4000), IdB));
        show->ExtraData->Add(memoryOf("abc"), 7);
        QByteArray ten;
        for (char c = 0; c < 10; ++c) ten.append(c);
        show->ExtraData->Add(memoryOf(ten), 9);
        return show;
    }
};

} // namespace

// --- writer ------------------------------------------------------------------------

TEST_F(StreamFormatFixture, WritesTheGoldenShowsByteForByte)
{
    OwnedPtr<TSlideShow> show = exampleShow();
    const QByteArray bytes = savedShow(show.get());
    EXPECT_EQ(bytes.toHex(' '), golden("show.vqf").toHex(' '));
    std::int32_t count = 0;
    const std::vector<std::int32_t> ids = chunkIds(bytes, count);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1040, 1040, 1040, 1026, 1025, 1026, 1025, 1025, 1025, 1280}));
    EXPECT_EQ(count, 10);

    // An empty show still writes its (empty) list and extra-data container.
    OwnedPtr<TSlideShow> empty = newShow();
    keepSettings(empty.get(), {});
    EXPECT_EQ(savedShow(empty.get()).toHex(' '), golden("empty.vqf").toHex(' '));

    OwnedPtr<TSlideShow> tree = newShow();
    keepSettings(tree.get(), {&TTestShowSettingsA::staticClass()});
    setSettings(tree.get(), TTestShowSettingsA::staticClass(), 11, "erste");
    auto *c1 = withId(create<TTestCollection>(), "{22222222-2222-4333-8444-5555555555C1}"_guid);
    tree->Objects->Add(c1);
    c1->Children()->Add(withId(durationObject(100), "{22222222-2222-4333-8444-5555555555D1}"_guid));
    auto *c2 = withId(create<TTestCollection>(), "{22222222-2222-4333-8444-5555555555C2}"_guid);
    c1->Children()->Add(c2);
    c2->Children()->Add(withId(durationObject(200), "{22222222-2222-4333-8444-5555555555D2}"_guid));
    c2->Children()->Add(withId(durationObject(300, false), "{22222222-2222-4333-8444-5555555555D3}"_guid));
    tree->Objects->Add(withId(durationObject(400), "{22222222-2222-4333-8444-5555555555D4}"_guid));
    tree->ExtraData->Add(memoryOf("x"), 5);
    EXPECT_EQ(savedShow(tree.get()).toHex(' '), golden("tree.vqf").toHex(' '));
}

TEST_F(StreamFormatFixture, AFailingSettingsSaveStopsBeforeTheObjectList)
{
    OwnedPtr<TSlideShow> show = exampleShow();
    TTestShowSettings::FailingClass = &TTestShowSettingsB::staticClass();
    TMemoryStream m;
    EXPECT_FALSE(show->SaveToStream(&m));
    std::int32_t count = 0;
    EXPECT_EQ(chunkIds(bytesOf(m), count), (std::vector<std::int32_t>{1040, 1040}));
    // A failing object ends the save as well, after its own chunk.
    TTestShowSettings::FailingClass = nullptr;
    show->Objects->Insert(1, create<TFailingObject>());
    EXPECT_FALSE(show->SaveToStream(&m));
}

// --- reader ------------------------------------------------------------------------

TEST_F(StreamFormatFixture, VersionsFormatIdsAndMagicGiveTheirFlags)
{
    struct Case {
        const char *what;
        qsizetype at;
        std::int32_t value;
        TLoadFlags flags;
        int objects;
    };
    const Case cases[] = {
        {"version 767", 20, 767, LoadFlag::TooOld, 0},
        {"version 768", 20, 768, LoadFlag::Finished, 4},
        {"version 778", 20, 778, LoadFlag::Finished, 4},
        {"version 779", 20, 779, LoadFlag::Finished | LoadFlag::Newer, 4},
        {"another format", 12, 1287, 0, 0},
        {"wrong magic", 0, 0x464D4C58, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = golden("show.vqf");
        putInt(bytes, c.at, c.value);
        OwnedPtr<TSlideShow> show = newShow();
        EXPECT_EQ(loadShow(show.get(), bytes), c.flags);
        EXPECT_EQ(show->CountAll(), c.objects);
    }
}

TEST_F(StreamFormatFixture, TheGoldenShowsLoadWithEveryObjectSettingAndBlock)
{
    OwnedPtr<TSlideShow> show = newShow();
    ASSERT_EQ(loadShow(show.get(), golden("show.vqf")), LoadFlag::Finished);
    EXPECT_EQ(treeIds(show.get()), (std::vector<Guid>{IdA, IdA1, IdA2, IdB}));
    EXPECT_FALSE(show->Objects->GetObject(0)->ChildList()->GetObject(1)->Enabled);
    EXPECT_EQ(show->Objects->GetObject(1)->GetDuration(), 4000);
    EXPECT_EQ(settingsOf<TTestShowSettingsC>(show.get())->Text, QStringLiteral("dritte"));
    ASSERT_EQ(show->ExtraData->Count(), 2);
    EXPECT_EQ(show->ExtraData->Items(0)->BlockId, 7);
    EXPECT_EQ(bytesOf(*show->ExtraData->Items(0)->BlockData), QByteArray("abc"));
    EXPECT_EQ(show->ExtraData->Items(1)->BlockData->GetSize(), 10);
    EXPECT_FALSE(show->Modified);
    EXPECT_EQ(show->UpdateList->Count(), 0);

    // The last object of a child list has children of its own: the reader
    // takes that list although its parent's count is used up, and D4 goes
    // back to the top level.
    OwnedPtr<TSlideShow> tree = newShow();
    ASSERT_EQ(loadShow(tree.get(), golden("tree.vqf")), LoadFlag::Finished);
    ASSERT_EQ(tree->Objects->Count(), 2);
    TSlideShowObjectList *c1 = tree->Objects->GetObject(0)->ChildList();
    ASSERT_NE(c1, nullptr);
    ASSERT_EQ(c1->Count(), 2);
    ASSERT_NE(c1->GetObject(1)->ChildList(), nullptr);
    EXPECT_EQ(c1->GetObject(1)->ChildList()->Count(), 2);
    EXPECT_EQ(tree->Objects->GetObject(1)->GetDuration(), 400);
    EXPECT_EQ(tree->CountAll(), 6);
    // A settings chunk of a class this show does not keep is passed over.
    EXPECT_EQ(settingsOf<TTestShowSettingsA>(tree.get())->Value, 11);

    OwnedPtr<TSlideShow> empty = newShow();
    EXPECT_EQ(loadShow(empty.get(), golden("empty.vqf")), LoadFlag::Finished);
    EXPECT_EQ(empty->CountAll(), 0);
}

TEST_F(StreamFormatFixture, ObjectsOfUnknownClassesAreDroppedAndTheirSiblingsKept)
{
    struct Case {
        const char *what;
        const MetaClass *unknown;
        std::vector<Guid> expected;
    };
    const Guid d1 = "{33333333-2222-4333-8444-5555555555D1}"_guid, d2 = "{33333333-2222-4333-8444-5555555555D2}"_guid,
               d3 = "{33333333-2222-4333-8444-5555555555D3}"_guid, c1 = "{33333333-2222-4333-8444-5555555555C1}"_guid,
               c2 = "{33333333-2222-4333-8444-5555555555C2}"_guid, p = "{33333333-2222-4333-8444-5555555555E1}"_guid;
    // [D1, C1 [P, C2 [D2]], D3] with P playable.
    OwnedPtr<TSlideShow> source = newShow();
    source->Objects->Add(withId(durationObject(1), d1));
    auto *col1 = withId(create<TTestCollection>(), c1);
    source->Objects->Add(col1);
    col1->Children()->Add(withId(create<TTestPlayable>(), p));
    auto *col2 = withId(create<TTestCollection>(), c2);
    col1->Children()->Add(col2);
    col2->Children()->Add(withId(durationObject(2), d2));
    source->Objects->Add(withId(durationObject(3), d3));
    const QByteArray bytes = savedShow(source.get());

    const Case cases[] = {
        {"an unknown object inside a list", &TTestPlayable::staticClass(), {d1, c1, c2, d2, d3}},
        // The children of an unknown collection go with it; D3 stays at
        // the top level instead of being lost.
        {"unknown collections with children", &TTestCollection::staticClass(), {d1, d3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UnRegisterClass(*c.unknown);
        OwnedPtr<TSlideShow> show = newShow();
        EXPECT_EQ(loadShow(show.get(), bytes), LoadFlag::Finished | LoadFlag::UnknownObjects);
        EXPECT_EQ(treeIds(show.get()), c.expected);
        RegisterClass(*c.unknown);
    }
}

TEST_F(StreamFormatFixture, ACloneOfANestedShowSavesTheOriginalsBytes)
{
    // A show with every settings object of a new one, [A [A1 A2 A3 [D]] B]
    // and two extra blocks.
    OwnedPtr<TSlideShow> source = newShow();
    setSettings(source.get(), TTestShowSettingsB::staticClass(), 22, "zweite");
    auto *a = withId(create<TTestCollection>(), IdA);
    source->Objects->Add(a);
    a->Children()->Add(withId(durationObject(1500), IdA1));
    a->Children()->Add(withId(durationObject(2500, false), IdA2));
    auto *deep = withId(create<TTestCollection>(), "{11111111-2222-4333-8444-5555555555A3}"_guid);
    a->Children()->Add(deep);
    deep->Children()->Add(durationObject(77));
    source->Objects->Add(withId(durationObject(4000), IdB));
    source->ExtraData->Add(memoryOf("abc"), 7);
    source->ExtraData->Add(memoryOf(QByteArray(10, 'x')), 9);
    const QByteArray original = savedShow(source.get());
    OwnedPtr<TSlideShow> copy(source->Clone());
    EXPECT_EQ(savedShow(copy.get()), original);
    // The counted copy of the data container is the same show.
    const Ref<IInterface> counted = query<ISlideShowClone>(source->identity())->CloneAsInterface();
    auto *countedShow = dynamic_cast<TSlideShow *>(query<IGetSlideShow>(counted.get())->GetSlideShow());
    ASSERT_NE(countedShow, nullptr);
    EXPECT_EQ(savedShow(countedShow), original);
}

// --- extra data ----------------------------------------------------------------------

TEST_F(StreamFormatFixture, SaveAndLoadCyclesKeepHostAndExtraBlocksExactlyOnce)
{
    // The host writes block 100 and reads it back; block 101 it wrote once
    // in an older version and no longer knows. Blocks 7 and 9 come from
    // elsewhere.
    auto withHost = [](TSlideShow *show, QByteArray *readBack) {
        show->OnWriteExtraData = [](TVQFStream *s) {
            s->BeginWriteChunk(100);
            s->WriteAnsiString(QStringLiteral("Gastgeber"));
            s->EndWriteChunk();
        };
        show->OnReadExtraData = [readBack](TVQFStream *s) {
            s->SeekToFirstChunk();
            while (!s->EndOfStream()) {
                TVQFChunkHeader h;
                s->BeginReadChunk(h);
                if (h.Id == 100) *readBack = s->ReadAnsiStringValue().toUtf8();
                s->EndReadChunk();
            }
        };
    };
    QByteArray readBack;
    OwnedPtr<TSlideShow> first = exampleShow();
    first->ExtraData->Add(memoryOf("alt"), 101);
    withHost(first.get(), &readBack);
    QByteArray bytes = savedShow(first.get());
    {
        // The first show holds the test settings only; a show read back
        // holds its own three as well.
        OwnedPtr<TSlideShow> full = newShow();
        withHost(full.get(), &readBack);
        ASSERT_EQ(loadShow(full.get(), bytes), LoadFlag::Finished);
        bytes = savedShow(full.get());
    }
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        OwnedPtr<TSlideShow> show = newShow();
        readBack.clear();
        withHost(show.get(), &readBack);
        ASSERT_EQ(loadShow(show.get(), bytes), LoadFlag::Finished);
        EXPECT_EQ(readBack, QByteArray("Gastgeber"));
        std::vector<std::int32_t> ids;
        for (int i = 0; i < show->ExtraData->Count(); ++i) ids.push_back(show->ExtraData->Items(i)->BlockId);
        EXPECT_EQ(ids, (std::vector<std::int32_t>{100, 7, 9, 101}));
        const QByteArray again = savedShow(show.get());
        EXPECT_EQ(again.size(), bytes.size());
        EXPECT_EQ(again, bytes);
        bytes = again;
    }
    // A host that reads nothing loses nothing either.
    OwnedPtr<TSlideShow> plain = newShow();
    ASSERT_EQ(loadShow(plain.get(), bytes), LoadFlag::Finished);
    plain->OnWriteExtraData = first->OnWriteExtraData;
    EXPECT_EQ(savedShow(plain.get()), bytes);
}

// --- damage ----------------------------------------------------------------------------

TEST_F(StreamFormatFixture, EveryPrefixOfTheGoldenShowsLoadsWithoutFlagOneAndWithBoundedWork)
{
    for (const char *name : {"show.vqf", "tree.vqf", "empty.vqf"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = golden(name);
        ASSERT_FALSE(whole.isEmpty());
        const int wholeObjects = [&] {
            OwnedPtr<TSlideShow> show = newShow();
            loadShow(show.get(), whole);
            return show->CountAll();
        }();
        for (qsizetype n = 0; n <= whole.size(); ++n) {
            SCOPED_TRACE(n);
            // As cut off, and with a header that claims exactly the bytes
            // that are there (a cut that the header does not give away).
            QByteArray patched = whole.left(n);
            if (n >= 32) {
                putInt(patched, 4, std::int32_t(n));
                putInt(patched, 24, std::int32_t(n));
            }
            // A cut between two chunks of the body looks like a whole show
            // to a header that claims the bytes there are.
            bool atBoundary = n == 32;
            for (qsizetype at = 32; at < whole.size(); at += intAt(whole, at + 8)) atBoundary |= at == n;
            for (int kind = 0; kind < 2; ++kind) {
                const QByteArray &bytes = kind == 0 ? whole.left(n) : patched;
                OwnedPtr<TSlideShow> show = newShow();
                const Loaded loaded = loadCounting(show.get(), bytes);
                if (n == whole.size()) {
                    EXPECT_EQ(loaded.flags, LoadFlag::Finished);
                } else if (kind == 0 || !atBoundary) {
                    EXPECT_FALSE(loaded.flags & LoadFlag::Finished);
                }
                EXPECT_LE(show->CountAll(), wholeObjects);
                // Each chunk header is read by the walk and at most twice
                // by the list readers.
                EXPECT_LE(loaded.headersRead, 3 * (n / 12) + 3);
            }
        }
    }
}

TEST_F(StreamFormatFixture, DamagedSizesCountsAndStringsEndTheWalkAndKeepWhatWasRead)
{
    const QByteArray whole = golden("show.vqf");
    // Chunks of show.vqf: 0-2 settings, 3 list, 4 A, 5 list, 6 A1, 7 A2, 8 B, 9 extra.
    struct Case {
        const char *what;
        int chunk;
        int offset; // within the chunk
        std::int32_t value;
        std::vector<Guid> kept;
    };
    const Case cases[] = {
        {"a count the bytes cannot hold", 3, 12, 0x7FFFFFFF, {}},
        {"a negative count", 5, 12, -1, {IdA}},
        {"a child count the bytes cannot hold", 5, 12, 1000, {IdA}},
        {"a chunk size below its header", 6, 8, 5, {IdA}},
        {"a chunk size past the end", 7, 8, 0x100000, {IdA, IdA1}},
        {"a class name past the end", 8, 12, 0x7FFFFFF0, {IdA, IdA1, IdA2}},
        {"an extra-data container past its chunk", 9, 12 + 24, 0x10000, {IdA, IdA1, IdA2, IdB}},
        {"a settings string past the end", 1, 12, 0x7FFFFFF0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = whole;
        putInt(bytes, chunkStart(whole, c.chunk) + c.offset, c.value);
        OwnedPtr<TSlideShow> show = newShow();
        const Loaded loaded = loadCounting(show.get(), bytes);
        EXPECT_FALSE(loaded.flags & LoadFlag::Finished);
        EXPECT_EQ(treeIds(show.get()), c.kept);
        EXPECT_LE(loaded.headersRead, 3 * (bytes.size() / 12) + 3);
    }

    // A header that promises two billion chunks: the walk ends with the data.
    QByteArray many = whole;
    putInt(many, 16, std::numeric_limits<std::int32_t>::max());
    OwnedPtr<TSlideShow> show = newShow();
    const Loaded loaded = loadCounting(show.get(), many);
    EXPECT_EQ(loaded.flags, LoadFlag::Finished);
    EXPECT_EQ(show->CountAll(), 4);
    EXPECT_LE(loaded.headersRead, 3 * (many.size() / 12) + 3);
}

// Counts that do not match what follows them, a chunk that never stands in
// a list, and a child list after an object that holds no children: the
// objects read up to there stay, and the load does not report a whole show.
TEST_F(StreamFormatFixture, MismatchedCountsForeignChunksAndStrayChildListsAreDamage)
{
    const QByteArray whole = golden("show.vqf");
    const std::map<Guid, QString> names{{IdA, "A"}, {IdA1, "A1"}, {IdA2, "A2"}, {IdB, "B"}};
    // Chunks of show.vqf: 0-2 settings, 3 list (2), 4 A, 5 list (2), 6 A1, 7 A2, 8 B, 9 extra.
    struct Case {
        const char *what;
        int chunk;
        int offset;
        std::int32_t value;
        const char *kept;
    };
    const Case cases[] = {
        {"a top-level count 2 -> 1", 3, 12, 1, "A[A1 A2]"},
        {"a top-level count 2 -> 0", 3, 12, 0, ""},
        {"a child count 2 -> 3", 5, 12, 3, "A[A1 A2 B]"},
        {"a child count 2 -> 1", 5, 12, 1, "A[A1] A2"},
        {"a child object's id 1025 -> 1027", 6, 4, IgnoredChunk, "A"},
        {"a top-level object's id 1025 -> 1027", 8, 4, IgnoredChunk, "A[A1 A2]"},
        {"an object's id 1025 -> 1280", 7, 4, ExtraDataChunk, "A[A1]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = whole;
        putInt(bytes, chunkStart(whole, c.chunk) + c.offset, c.value);
        OwnedPtr<TSlideShow> show = newShow();
        EXPECT_EQ(loadShow(show.get(), bytes), 0);
        EXPECT_EQ(treeText(show->Objects, names), QString::fromLatin1(c.kept));
    }

    // A list of five objects whose second chunk is foreign: one object is
    // read, and the load is not whole.
    {
        OwnedPtr<TSlideShow> source = newShow();
        for (int i = 0; i < 5; ++i) source->Objects->Add(durationObject(i + 1));
        QByteArray bytes = savedShow(source.get());
        std::int32_t count = 0;
        const std::vector<std::int32_t> ids = chunkIds(bytes, count);
        const int second = int(std::find(ids.begin(), ids.end(), ObjectChunk) - ids.begin()) + 1;
        putInt(bytes, chunkStart(bytes, second) + 4, IgnoredChunk);
        OwnedPtr<TSlideShow> show = newShow();
        EXPECT_EQ(loadShow(show.get(), bytes), 0);
        EXPECT_EQ(show->CountAll(), 1);
    }

    // A child list after an object that is no collection: its children
    // neither move up a level nor take the places of the list's objects.
    {
        RegisterClass(TTestCollectionNode::staticClass());
        const Guid n = "{44444444-2222-4333-8444-5555555555C0}"_guid, n1 = "{44444444-2222-4333-8444-5555555555C1}"_guid,
                   n2 = "{44444444-2222-4333-8444-5555555555C2}"_guid, d = "{44444444-2222-4333-8444-5555555555D0}"_guid;
        OwnedPtr<TSlideShow> source = newShow();
        auto *node = withId(create<TTestCollectionNode>(), n);
        source->Objects->Add(node);
        node->Children()->Add(withId(durationObject(1), n1));
        node->Children()->Add(withId(durationObject(2), n2));
        source->Objects->Add(withId(durationObject(3), d));
        QByteArray bytes = savedShow(source.get());
        OwnedPtr<TSlideShow> intact = newShow();
        ASSERT_EQ(loadShow(intact.get(), bytes), LoadFlag::Finished);
        const qsizetype at = bytes.indexOf("TTestCollectionNode");
        ASSERT_GT(at, 0);
        bytes.replace(at, 19, "TTestDurationObject");
        OwnedPtr<TSlideShow> show = newShow();
        EXPECT_EQ(loadShow(show.get(), bytes), 0);
        EXPECT_EQ(treeText(show->Objects, {{n, "N"}, {n1, "N1"}, {n2, "N2"}, {d, "D"}}), QStringLiteral("N"));
        UnRegisterClass(TTestCollectionNode::staticClass());
    }
}

// A file cut anywhere keeps exactly the objects whose chunks are complete,
// in their places in the tree, and never reports a whole show.
TEST_F(StreamFormatFixture, EveryPrefixOfTheGoldenShowsKeepsTheObjectsWhoseChunksAreComplete)
{
    for (const char *name : {"show.vqf", "tree.vqf"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = golden(name);
        OwnedPtr<TSlideShow> full = newShow();
        ASSERT_EQ(loadShow(full.get(), whole), LoadFlag::Finished);
        const std::vector<Guid> all = treeIds(full.get());
        // The ends of the object chunks, in file order (the tree's pre-order).
        std::vector<qsizetype> objectEnds;
        for (qsizetype at = 32; at < whole.size(); at += intAt(whole, at + 8))
            if (intAt(whole, at + 4) == ObjectChunk) objectEnds.push_back(at + intAt(whole, at + 8));
        ASSERT_EQ(objectEnds.size(), all.size());
        for (qsizetype n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            const auto complete = std::count_if(objectEnds.begin(), objectEnds.end(), [&](qsizetype e) { return e <= n; });
            OwnedPtr<TSlideShow> show = newShow();
            EXPECT_EQ(loadShow(show.get(), whole.left(n)) & LoadFlag::Finished, 0);
            EXPECT_EQ(treeIds(show.get()), std::vector<Guid>(all.begin(), all.begin() + complete));
            // Any other reader of the container still refuses the cut file.
            TMemoryStream m;
            fill(m, whole.left(n));
            EXPECT_THROW(OwnedPtr<TVQFStreamWinTypes>(create<TVQFStreamWinTypes>(&m, VQFMode::Read)), Exception);
        }
    }
}

TEST_F(StreamFormatFixture, AHeaderThatWasNeverCompletedLoadsAnEmptyShowWithoutFlagOne)
{
    // What a writer leaves when it stops before it rewrites the header:
    // count 0 and the sizes of the provisional header.
    QByteArray bytes = golden("show.vqf");
    putInt(bytes, 4, 0);
    putInt(bytes, 16, 0);
    putInt(bytes, 24, 0);
    OwnedPtr<TSlideShow> show = newShow();
    EXPECT_EQ(loadShow(show.get(), bytes), 0);
    EXPECT_EQ(show->CountAll(), 0);
    // A complete container of an empty body is a complete (empty) show.
    QByteArray headerOnly = golden("show.vqf").left(32);
    putInt(headerOnly, 4, 32);
    putInt(headerOnly, 16, 0);
    putInt(headerOnly, 24, 32);
    EXPECT_EQ(loadShow(show.get(), headerOnly), LoadFlag::Finished);
}

TEST_F(StreamFormatFixture, SettingsDataWithChunksOfItsOwnStillFinishes)
{
    // A settings object that writes a chunk inside its own: the header
    // counts it, the walk never meets it, and the walk still finishes at
    // the end of the body.
    class TChunkySettings : public TTestShowSettings {
    public:
        bool SaveToVQF(TVQFStream *s) override
        {
            s->BeginWriteChunk(4711);
            s->WriteInteger(Value);
            s->EndWriteChunk();
            return true;
        }
    };
    OwnedPtr<TSlideShow> show = exampleShow();
    auto *chunky = create<TChunkySettings>();
    show->PropertiesList->AddObject(nullptr, chunky, true, QStringLiteral("Test"));
    const QByteArray bytes = savedShow(show.get());
    std::int32_t count = 0;
    EXPECT_EQ(chunkIds(bytes, count).size(), 11u);
    EXPECT_EQ(count, 12);
    OwnedPtr<TSlideShow> loaded = newShow();
    EXPECT_EQ(loadShow(loaded.get(), bytes), LoadFlag::Finished);
    EXPECT_EQ(loaded->CountAll(), 4);
}

// A header that counts fewer chunks than the body holds stops the walk
// early: what was read stays, but the show is not whole (a caller that
// saved it would drop the rest). Bytes after a whole container are no
// chunks of the show.
TEST_F(StreamFormatFixture, AChunkCountThatStopsTheWalkBeforeTheEndIsNotAWholeShow)
{
    const QByteArray whole = golden("show.vqf");
    // Chunks of show.vqf: 0-2 settings, 3 list, 4 A, 5 list, 6 A1, 7 A2, 8 B, 9 extra.
    struct Case {
        const char *what;
        std::int32_t count;
        QByteArray after;
        TLoadFlags flags;
        int objects;
        int extraBlocks;
    };
    const Case cases[] = {
        {"count 0", 0, {}, 0, 0, 0},
        {"count -1", -1, {}, 0, 0, 0},
        {"count of the settings alone", 3, {}, 0, 0, 0},
        {"count one short of the extra data", 9, {}, 0, 4, 0},
        {"the right count", 10, {}, LoadFlag::Finished, 4, 2},
        {"the right count and bytes after the container", 10, "CHNK", LoadFlag::Finished, 4, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = whole + c.after;
        putInt(bytes, 16, c.count);
        OwnedPtr<TSlideShow> show = newShow();
        EXPECT_EQ(loadShow(show.get(), bytes), c.flags);
        EXPECT_EQ(show->CountAll(), c.objects);
        EXPECT_EQ(show->ExtraData->Count(), c.extraBlocks);
    }
}

// --- saving to a file ---------------------------------------------------------------------

namespace {

// A stream that takes n bytes, then fails every write.
class TFailingAfter : public TStream {
public:
    TFailingAfter(TStream *target, std::int64_t n) : target_(target), left_(n) {}
    std::int32_t Read(void *buffer, std::int32_t count) override { return target_->Read(buffer, count); }
    std::int32_t Write(const void *buffer, std::int32_t count) override
    {
        if (count > left_) throw EWriteError();
        left_ -= count;
        return target_->Write(buffer, count);
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return target_->Seek(offset, origin); }
    std::int64_t GetSize() override { return target_->GetSize(); }
    void SetSize(std::int64_t size) override { target_->SetSize(size); }

private:
    TStream *target_;
    std::int64_t left_;
};

class TSeamShow : public TSlideShow {
public:
    std::int64_t FailAfter = -1;

protected:
    TStream *SaveStreamFor(TStream *file) override
    {
        if (FailAfter < 0) return file;
        seam_.reset(new TFailingAfter(file, FailAfter));
        return seam_.get();
    }

private:
    std::unique_ptr<TFailingAfter> seam_;
};

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(StreamFormatFixture, AFailedSaveToAFileKeepsThePreviousFileByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schau.lvs"));
    OwnedPtr<TSlideShow> show = exampleShow();
    int updates = 0;
    show->OnUpdate = [&](TObject *) { ++updates; };
    ASSERT_TRUE(show->SaveToFile(path));
    EXPECT_EQ(updates, 1);
    const QByteArray before = fileBytes(path);
    EXPECT_EQ(before, golden("show.vqf"));
    EXPECT_FALSE(show->Modified); // saving leaves the flag to the host

    // Locked, the save raises no OnUpdate.
    show->BeginUpdate();
    ASSERT_TRUE(show->SaveToFile(path));
    EXPECT_EQ(updates, 1);
    show->EndUpdate();

    // A failing settings object.
    setSettings(show.get(), TTestShowSettingsA::staticClass(), 99, "geändert");
    TTestShowSettings::FailingClass = &TTestShowSettingsC::staticClass();
    EXPECT_FALSE(show->SaveToFile(path));
    TTestShowSettings::FailingClass = nullptr;
    EXPECT_EQ(fileBytes(path), before);

    // A writer that fails after n bytes, anywhere up to the last header
    // rewrite (the body and the header are written once more than the
    // file holds).
    auto *seam = create<TSeamShow>();
    OwnedPtr<TSlideShow> seamHolder(seam);
    loadShow(seam, golden("show.vqf"));
    setSettings(seam, TTestShowSettingsA::staticClass(), 99, "geändert");
    const std::int64_t total = before.size() + 32 + 32; // the body and both header rewrites
    for (std::int64_t n : {std::int64_t(0), std::int64_t(10), std::int64_t(32), std::int64_t(100),
                           std::int64_t(before.size() - 1), total - 33, total - 1}) {
        SCOPED_TRACE(n);
        seam->FailAfter = n;
        EXPECT_FALSE(seam->SaveToFile(path));
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Schau.lvs")});
    }
    seam->FailAfter = -1;
    EXPECT_TRUE(seam->SaveToFile(path));
    EXPECT_NE(fileBytes(path), before);

    // A folder where the file should be.
    EXPECT_FALSE(show->SaveToFile(dir.path()));
}

TEST_F(StreamFormatFixture, ASaveKilledAtAnyMomentLeavesAWholeShow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schau.lvs"));
    OwnedPtr<TSlideShow> show = exampleShow();
    for (int i = 0; i < 200; ++i) show->Objects->Add(durationObject(i));
    ASSERT_TRUE(show->SaveToFile(path));
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        // The kill falls at a random moment after the child began to save.
        ForkSignal saving;
        ASSERT_TRUE(saving.ok());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saving.raise();
            for (std::int32_t value = 1;; ++value) {
                setSettings(show.get(), TTestShowSettingsA::staticClass(), value, "Lauf");
                show->SaveToFile(path);
            }
        }
        const bool began = saving.waitRaised();
        ::usleep(useconds_t(2000 + QRandomGenerator::global()->bounded(20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(began) << "the child did not start";
        OwnedPtr<TSlideShow> loaded = newShow();
        TMemoryStream m;
        fill(m, fileBytes(path));
        ASSERT_EQ(loaded->LoadFromStream(&m), LoadFlag::Finished);
        EXPECT_EQ(loaded->CountAll(), 204);
    }
    EXPECT_TRUE(show->SaveToFile(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Schau.lvs")});
}
