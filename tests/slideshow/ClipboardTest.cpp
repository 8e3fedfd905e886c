// Copying object lists to the clipboard and pasting them back, through a
// fake clipboard and once through the system clipboard offscreen.

#include "slideshow/UndoTestSupport.h"

#include "slideshow/objects/SlideShowClipboard.h"

#include <QGuiApplication>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Keeps the copied bytes in memory. Offered is separate from Bytes so that a test can let HasData
// and GetData disagree, for example data announced but empty.
class FakeClipboard : public IClipboardBackend {
public:
    bool HasData() override { return Offered; }
    QByteArray GetData() override { return Bytes; }
    void SetData(const QByteArray &bytes) override
    {
        Bytes = bytes;
        Offered = true;
    }
    QByteArray Bytes;
    bool Offered = false;
};

class ClipboardFixture : public UndoFixture {
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        // Setting a backend returns the one used before, which TearDown needs.
        previous_ = SetClipboardBackend(&clipboard);
    }
    void TearDown() override
    {
        // The fake is a member of this fixture, so it must be taken out of use before the fixture
        // is destroyed. This also undoes the switch to the system clipboard made in the last test.
        SetClipboardBackend(previous_);
        UndoFixture::TearDown();
    }
    // a (1000 ms), K with children x, y, then b (2000 ms).
    static void fill(TSlideShow *show)
    {
        show->Objects->Add(durationObject(1000));
        auto *collection = create<TTestCollection>();
        show->Objects->Add(collection);
        collection->Children()->Add(durationObject(10));
        collection->Children()->Add(durationObject(11, false));
        show->Objects->Add(durationObject(2000));
    }
    FakeClipboard clipboard;

private:
    IClipboardBackend *previous_ = nullptr;
};

// The dump without identities.
QString shape(TSlideShowObjectList *list)
{
    QStringList lines = treeDump(list).split(QLatin1Char('\n'));
    // Drops the part after the last blank of the line, which is the identity; "a b c" becomes "a
    // b".
    for (QString &line : lines) line = line.section(QLatin1Char(' '), 0, -2);
    return lines.join(QLatin1Char('\n'));
}

QSet<Guid> identities(TSlideShowObjectList *list)
{
    QSet<Guid> ids;
    // The temporary list only borrows the objects, which go on living in the list passed in.
    // AddFlat brings in nested objects as well, so K and its two children count as three.
    OwnedPtr<TSlideShowObjectList> all(create<TSlideShowObjectList>(nullptr, false));
    all->AddFlat(list);
    for (int i = 0; i < all->Count(); ++i) ids.insert(all->GetObject(i)->ObjectID);
    return ids;
}

QByteArray containerOf(std::int32_t formatId, std::int32_t firstChunk)
{
    TMemoryStream m;
    {
        // The inner block ends the container stream before bytesOf reads the memory.
        OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>(&m, VQFMode::Create));
        vqf->SetFormatId(formatId);
        vqf->SetFormatVersion(VQFFormat::SlideShowVersion);
        vqf->BeginWriteChunk(firstChunk);
        // The integer 0 is the whole body; under chunk 1026 it stands for a list without objects.
        vqf->WriteInteger(0);
        vqf->EndWriteChunk();
    }
    return bytesOf(m);
}

} // namespace

// QSet needs this to hold Guid values. It hashes the 16 bytes of the identity, so equal identities
// give equal hashes.
size_t qHash(const Guid &g, size_t seed = 0)
{
    return qHash(QByteArray(reinterpret_cast<const char *>(g.toBytes().data()), 16), seed);
}

TEST_F(ClipboardFixture, CopyAndPasteRoundTripWithFreshIdentitiesAndUndo)
{
    auto source = newShow();
    fill(source.get());
    ASSERT_TRUE(source->Objects->CopyToClipboard());

    auto target = newShow();
    target->Objects->Add(durationObject(5));
    target->Objects->Add(durationObject(6));
    const QString before = treeDump(target->Objects);
    // The target holds two objects, so index 1 puts the copies between them: 5, a, K, b, 6.
    EXPECT_TRUE(target->Objects->PasteFromClipboard(1, true));
    // The three top-level objects went in at 1, the children with K.
    ASSERT_EQ(target->Objects->Count(), 5);
    OwnedPtr<TSlideShowObjectList> pasted(create<TSlideShowObjectList>(nullptr, false));
    for (int i = 1; i <= 3; ++i) pasted->Add(target->Objects->GetObject(i));
    EXPECT_EQ(shape(pasted.get()), shape(source->Objects));
    // One record per pasted object, five in all; the children appear by their path below K, as 2.0
    // and 2.1.
    EXPECT_EQ(recordsOf(target.get()), (QStringList{"2 1", "2 2", "2 2.0", "2 2.1", "2 3"}));
    // Fresh identities, none shared with the source or among the copies.
    const QSet<Guid> sourceIds = identities(source->Objects);
    const QSet<Guid> pastedIds = identities(pasted.get());
    EXPECT_EQ(pastedIds.size(), 5);
    EXPECT_FALSE(pastedIds.intersects(sourceIds));
    // A second paste gives other identities again.
    EXPECT_TRUE(target->Objects->AppendFromClipboard(false));
    EXPECT_EQ(target->Objects->Count(), 8);
    // Two objects of its own and twice the five copies make 12 different identities.
    EXPECT_EQ(identities(target->Objects).size(), 2 + 5 + 5);

    QString caption;
    target->UndoList->GetUndoCaption(caption);
    EXPECT_EQ(caption, QStringLiteral("Objekt(e) einfügen"));
    // Each paste is one undo step, however many objects it brought in. The final dump includes
    // identities, so the two original objects must be the very same ones.
    EXPECT_TRUE(target->UndoList->Undo());
    EXPECT_TRUE(target->UndoList->Undo());
    EXPECT_EQ(treeDump(target->Objects), before);
}

TEST_F(ClipboardFixture, ForeignContentPastesNothing)
{
    struct Case {
        const char *name;
        bool offered;
        QByteArray bytes;
    };
    // The first case offers well-formed bytes but announces none, so HasData alone decides. The
    // last one is a valid container and still must leave no undo step, as it adds nothing.
    const Case cases[] = {
        {"nothing offered", false, containerOf(VQFFormat::SlideShow, 1026)},
        {"foreign bytes", true, QByteArray("kein Container, nur Text")},
        {"empty", true, QByteArray()},
        {"another format", true, containerOf(VQFFormat::UndoStep, 1026)},
        {"no object list first", true, containerOf(VQFFormat::SlideShow, 1040)},
        {"an empty list", true, containerOf(VQFFormat::SlideShow, 1026)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto show = newShow();
        fill(show.get());
        const QString before = treeDump(show->Objects);
        clipboard.Offered = c.offered;
        clipboard.Bytes = c.bytes;
        // The result is true although nothing was pasted, so callers cannot read from it whether
        // objects were added.
        EXPECT_TRUE(show->Objects->PasteFromClipboard(0, true)); // answered as callers know it
        EXPECT_EQ(treeDump(show->Objects), before);
        EXPECT_EQ(show->UndoList->Count(), 0);
        EXPECT_TRUE(stepFiles().isEmpty());
    }
}

TEST_F(ClipboardFixture, SystemClipboardRoundTripOffscreen)
{
    // The system clipboard of Qt belongs to the QGuiApplication; a plain QCoreApplication would
    // not do.
    ASSERT_NE(qobject_cast<QGuiApplication *>(QCoreApplication::instance()), nullptr);
    // Passing null removes the fake, after which ClipboardBackend() answers with the system's
    // backend.
    SetClipboardBackend(nullptr);
    IClipboardBackend *system = ClipboardBackend();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, &clipboard);

    auto source = newShow();
    fill(source.get());
    ASSERT_TRUE(source->Objects->CopyToClipboard());
    EXPECT_TRUE(system->HasData());
    auto target = newShow();
    EXPECT_TRUE(target->Objects->AppendFromClipboard(false));
    EXPECT_EQ(shape(target->Objects), shape(source->Objects));
}
