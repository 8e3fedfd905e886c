/*
 * Checks a stream that shows a window onto part of another stream: how the window is cut to the
 * base, where reads and writes stop, and when a write may lengthen the base. The base is filled so
 * that each byte equals its own offset, which lets a value read back tell where it came from.
 * Reads and writes through the window must put the base's position back.
 */
#include "core/stream/PartialStream.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {

// The caller owns the result and frees it. Values match offsets up to 255 and would wrap after
// that.
TMemoryStream *baseOf(int size)
{
    TMemoryStream *m = create<TMemoryStream>();
    for (int i = 0; i < size; ++i) {
        const auto b = std::uint8_t(i);
        m->WriteBuffer(&b, 1);
    }
    return m;
}

} // namespace

TEST(PartialStream, WindowIsClippedToTheBase)
{
    struct Case {
        std::int64_t start, size;
        bool clip;
        std::int64_t expectedStart, expectedSize;
    };
    // The size is cut in either mode: 60 plus 50 passes the end at 100, so 40 remain. The flag
    // affects the start: 120 is pulled back to 100 with it and stays 120 without.
    const Case cases[] = {
        {120, 50, true, 100, 0},
        {60, 50, false, 60, 40},
        {10, 20, true, 10, 20},
        {120, 50, false, 120, 0},
    };
    TMemoryStream *base = baseOf(100);
    for (const Case &c : cases) {
        Ref<TPartialStream> w = make<TPartialStream>(base, c.start, c.size, c.clip);
        EXPECT_EQ(w->Start, c.expectedStart);
        EXPECT_EQ(w->GetSize(), c.expectedSize);
        w->SetSize(5); // no effect on a window
        EXPECT_EQ(w->GetSize(), c.expectedSize);
    }
    base->free();
}

TEST(PartialStream, ReadingStaysInTheWindowAndLeavesTheBase)
{
    TMemoryStream *base = baseOf(100);
    base->SetPosition(33);
    Ref<TPartialStream> w = make<TPartialStream>(base, 10, 5, false);
    std::uint8_t buf[8] = {};
    EXPECT_EQ(w->Read(buf, 8), 5);
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(buf[4], 14);
    EXPECT_EQ(w->Read(buf, 8), 0);
    EXPECT_EQ(base->GetPosition(), 33);

    // Positions are not clipped; before the window nothing is read or written.
    EXPECT_EQ(w->Seek(-3, TSeekOrigin::soEnd), 2);
    w->SetPosition(-2);
    EXPECT_EQ(w->Read(buf, 4), 0);
    EXPECT_EQ(w->Write(buf, 4), 0);
    w->Grow = true;
    EXPECT_EQ(w->Write(buf, 4), 0);
    EXPECT_EQ(base->GetSize(), 100);
    std::uint8_t at8 = 0;
    // Position -2 of a window that starts at 10 is offset 8 of the base. The buffer begins with
    // 10, so a write that slipped through would have changed the 8 found here.
    base->SetPosition(8);
    base->ReadBuffer(&at8, 1);
    EXPECT_EQ(at8, 8);
    base->free();
}

TEST(PartialStream, WritingGrowsOnlyWhenAllowed)
{
    TMemoryStream *base = baseOf(20);
    const std::uint8_t data[6] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    Ref<TPartialStream> fixed = make<TPartialStream>(base, 16, 10, false); // 4 bytes fit
    EXPECT_EQ(fixed->GetSize(), 4);
    fixed->SetPosition(2);
    // The window ends at offset 20, so from position 2 just two of the six bytes fit.
    EXPECT_EQ(fixed->Write(data, 6), 2);
    EXPECT_EQ(fixed->Write(data, 6), 0);
    EXPECT_EQ(base->GetSize(), 20);

    Ref<TPartialStream> growing = make<TPartialStream>(base, 18, 0, false);
    growing->Grow = true;
    EXPECT_EQ(growing->Write(data, 6), 6);
    EXPECT_EQ(growing->GetSize(), 6);
    // The write starts at offset 18 and adds six bytes: two replace old ones, four lengthen the
    // base from 20 to 24.
    EXPECT_EQ(base->GetSize(), 24);
    EXPECT_EQ(base->GetPosition(), 20); // where the base stood before
    base->free();
}
