/*
 * Drives the stream classes through reads, writes, copies, interface queries and destruction, and
 * compares the outcome with fixed bytes and sizes. The copy test uses a source that logs the size
 * of each ReadBuffer request, so the way CopyFrom splits its work becomes visible. Further tests
 * cross between interface streams and platform streams in both directions and check who owns whom.
 * The resource test registers the module's resources first, loads entries by name and by number,
 * and unregisters them at the end.
 */
#include "core/stream/StreamImp.h"

#include "support/TestSupport.h"

#include <QResource>
#include <cstring>
#include <functional>
#include <vector>

using namespace lumivox;
using lumivox::test::StreamFixture;

namespace {

// A source that records the size of every ReadBuffer call.
class TRecordingSource : public Implements<TInterfaceImp, IStream> {
public:
    explicit TRecordingSource(std::int64_t size) : size_(size) {}
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override
    {
        // The position is not clamped here. With size 100000, soBeginning and 70000 give 70000,
        // soCurrent and 10 then give 70010, and the remaining origin counts from the end, so -10
        // gives 99990.
        pos_ = origin == TSeekOrigin::soBeginning ? offset : origin == TSeekOrigin::soCurrent ? pos_ + offset : size_ + offset;
        return pos_;
    }
    std::int32_t Read(void *buffer, std::int32_t count) override
    {
        // Near the end the count shrinks to what is left: at position 70000 of 100000 a request
        // for 61440 bytes yields 30000. ReadBuffer relies on this short count to raise its error.
        const auto n = std::int32_t(std::min<std::int64_t>(count, size_ - pos_));
        std::memset(buffer, int(pos_ & 0x7F), std::size_t(n));
        pos_ += n;
        return n;
    }
    std::int32_t Write(const void *, std::int32_t) override { return 0; }
    void ReadBuffer(void *buffer, std::int32_t count) override
    {
        // Logged before the read, so a request that fails is on record as well.
        pieces.push_back(count);
        if (Read(buffer, count) != count) throw EReadError();
    }
    void WriteBuffer(const void *, std::int32_t) override { throw EWriteError(); }
    std::int64_t CopyFrom(IStream *, std::int64_t) override { return 0; }
    std::int64_t GetPosition() override { return pos_; }
    void SetPosition(std::int64_t pos) override { pos_ = pos; }
    void SetSize(std::int64_t) override {}
    std::int64_t GetSize() override { return size_; }

    std::vector<std::int32_t> pieces;

private:
    std::int64_t size_;
    std::int64_t pos_ = 0;
};

} // namespace

TEST(Streams, CopyFromCopiesInPiecesOf61440)
{
    struct Target {
        const char *name;
        // A factory instead of a finished stream, so that each pass of the loop starts with a
        // fresh, empty target.
        std::function<Ref<IStream>()> make;
    };
    const Target targets[] = {
        {"memory stream", [] { return Ref<IStream>(make<TMemoryStreamImp>()); }},
        {"wrapped platform stream", [] { return Ref<IStream>(make<TTStreamWrapper>(create<TMemoryStream>(), true)); }},
    };
    for (const Target &t : targets) {
        SCOPED_TRACE(t.name);
        Ref<TRecordingSource> source = make<TRecordingSource>(100000);
        Ref<IStream> target = t.make();
        EXPECT_EQ(target->CopyFrom(source.get(), 100000), 100000);
        // 100000 bytes are one full piece of 61440 and a rest of 38560.
        EXPECT_EQ(source->pieces, (std::vector<std::int32_t>{61440, 38560}));

        // Count 0: the whole source from its beginning, wherever it stood.
        source->pieces.clear();
        // Carrying on from here would deliver 30000 bytes in a single piece, so the total and the
        // two pieces below prove the rewind.
        source->SetPosition(70000);
        // Without emptying the target, the new bytes would follow the 100000 of the first copy and
        // the size check below would see both.
        target->SetSize(0);
        target->SetPosition(0);
        EXPECT_EQ(target->CopyFrom(source.get(), 0), 100000);
        EXPECT_EQ(target->GetSize(), 100000);
        EXPECT_EQ(source->pieces, (std::vector<std::int32_t>{61440, 38560}));

        source->pieces.clear();
        source->SetPosition(0);
        // The request is as small as the count, not a full piece cut short by the source.
        EXPECT_EQ(target->CopyFrom(source.get(), 10), 10);
        EXPECT_EQ(source->pieces, (std::vector<std::int32_t>{10}));
    }
}

TEST(Streams, MemoryStreamReadsWritesAndFillsGaps)
{
    Ref<TMemoryStreamImp> m = make<TMemoryStreamImp>();
    m->Write("abc", 3);
    // Three bytes past the end of "abc". The next write closes the gap with zeros: 3 bytes, 3
    // zeros and the x make 7.
    m->SetPosition(6);
    m->Write("x", 1);
    EXPECT_EQ(m->GetSize(), 7);
    // Both arrays get an explicit length, because a constructor that stops at the first zero would
    // compare just "abc".
    EXPECT_EQ(QByteArray(static_cast<const char *>(m->GetMemory()), 7), QByteArray("abc\0\0\0x", 7));
    char buf[8] = {};
    m->SetPosition(5);
    // From position 5 of 7 two bytes are left, and Read reports that short count instead of
    // raising.
    EXPECT_EQ(m->Read(buf, 8), 2);
    // A negative position is accepted, but reading and writing there move nothing and return 0.
    m->SetPosition(-1);
    EXPECT_EQ(m->Read(buf, 1), 0);
    EXPECT_EQ(m->Write(buf, 1), 0);
    m->SetPosition(7);
    // At the end Read would return 0. ReadBuffer turns any shortfall into an exception.
    EXPECT_THROW(m->ReadBuffer(buf, 1), EReadError);
    // Shrinking below the current position 7 pulls the position back to the new end.
    m->SetSize(2);
    EXPECT_EQ(m->GetPosition(), 2);
    EXPECT_EQ(m->GetSize(), 2);
}

TEST(Streams, InterfacesOfTheMemoryStream)
{
    Ref<TMemoryStreamImp> m = make<TMemoryStreamImp>();
    Ref<IMemoryStream> mem = query<IMemoryStream>(m->identity());
    Ref<IStream> plain = query<IStream>(m->identity());
    ASSERT_TRUE(mem && plain);
    // The cast brings both pointers to the same interface type, so equality means one and the same
    // IStream and not a second wrapper around the data.
    EXPECT_EQ(static_cast<IStream *>(mem.get()), plain.get());
    EXPECT_EQ(query<IGetTStream>(plain)->GetTStream(), static_cast<TStream *>(m.get()));
    EXPECT_EQ(IStreamOf(m.get()).get(), plain.get());
}

TEST(Streams, WrappersPassEverythingThrough)
{
    Ref<IStream> inner = make<TMemoryStreamImp>();
    {
        TIStreamWrapper *platform = create<TIStreamWrapper>(inner);
        platform->WriteBuffer("hello", 5);
        platform->Seek(1, TSeekOrigin::soBeginning);
        char buf[4] = {};
        platform->ReadBuffer(buf, 4);
        EXPECT_EQ(QByteArray(buf, 4), QByteArray("ello"));
        // Asking the wrapper for an interface gives back the wrapped stream itself, so going there
        // and back adds no layer.
        EXPECT_EQ(IStreamOf(platform).get(), inner.get());
        platform->free();
    }
    TMemoryStream plainStream;
    {
        // The stream lives on the stack, so the wrapper must leave it alone. The block drops the
        // wrapper before the size is read, which shows that the stream outlives it.
        Ref<IStream> wrapped = IStreamOf(&plainStream); // not owned
        wrapped->WriteBuffer("xy", 2);
    }
    EXPECT_EQ(plainStream.GetSize(), 2);
}

TEST(Streams, OwnerHeldStreamVetoesDestructionWhileReferenced)
{
    TMemoryStream base;
    // A window is a TStreamImp; the container stream holds its windows this way.
    struct TWindow : TStreamImp {
        std::int32_t Read(void *, std::int32_t) override { return 0; }
    };
    TWindow *w = create<TWindow>();
    w->MakeOwnerHeld();
    w->MakeOwnerHeld(); // the second call changes nothing
    Ref<IStream> extra(static_cast<IStream *>(w));
    try {
        w->free();
        FAIL() << "no veto";
    } catch (const Exception &e) {
        // The 2 counts the owner's reference and extra. Had the second MakeOwnerHeld added
        // another, it would be 3.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Interface wird noch referenziert! 2 ")));
    }
    // With extra gone just the owner's reference remains, and free() goes through. An exception
    // here would fail the test.
    extra.reset();
    w->free();
}

TEST_F(StreamFixture, ResourceStreamsViewModuleData)
{
    RegisterModuleResources(thisModuleHandle(), QStringLiteral(":/lumivox-tests"));
    const Ref<IResourceStream> res = getInterface<IResourceStream>();
    EXPECT_FALSE(res->LoadFromResourceName(thisModuleHandle(), QStringLiteral("missing"), QString::fromLatin1(RT_RCDATA)));
    // A failed load leaves the stream empty.
    EXPECT_EQ(res->GetSize(), 0);

    // The file is stored as RCDATA/Logo.txt, so both the name and the type are matched without
    // regard to case.
    ASSERT_TRUE(res->LoadFromResourceName(thisModuleHandle(), QStringLiteral("LOGO.TXT"), QStringLiteral("rcdata")));
    const QResource logo(QStringLiteral(":/lumivox-tests/RCDATA/Logo.txt"));
    EXPECT_EQ(res->GetSize(), logo.size());
    // No copy: the stream presents the module's bytes.
    EXPECT_EQ(query<IMemoryStream>(res)->GetMemory(), static_cast<const void *>(logo.data()));
    try {
        res->WriteBuffer("x", 1);
        FAIL() << "written";
    } catch (const EStreamError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden"));
    }

    // The number 100 finds the entry whose name is the text "100". The same object loads again,
    // replacing the logo.
    ASSERT_TRUE(res->LoadFromResourceID(thisModuleHandle(), 100, QString::fromLatin1(RT_RCDATA)));
    char buf[18] = {};
    res->ReadBuffer(buf, 18);
    EXPECT_EQ(QByteArray(buf, 18), QByteArray("resource named 100"));
    // Another module has none of these.
    EXPECT_FALSE(res->LoadFromResourceID(thisModuleHandle() + 1, 100, QString::fromLatin1(RT_RCDATA)));
    // Takes the registration back, after which the load that succeeded above fails.
    UnregisterModuleResources(thisModuleHandle());
    EXPECT_FALSE(res->LoadFromResourceID(thisModuleHandle(), 100, QString::fromLatin1(RT_RCDATA)));
}
