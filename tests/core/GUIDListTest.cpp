/*
 * Exercises the GUID list's three ways of handling duplicates and the ordering function used to
 * compare GUIDs. The first test takes a single list through accepting, ignoring and refusing
 * duplicates, so each step relies on the contents left by the one before. The second checks the
 * comparison over every pair and triple of a fixed set of GUIDs, then uses the same set to check
 * the list's own item comparison.
 */
#include "core/base/GUIDListImp.h"

#include "support/TestSupport.h"

#include <algorithm>

using namespace lumivox;

namespace {
constexpr Guid A = "{00000001-0000-0000-0000-000000000000}"_guid;
constexpr Guid B = "{00000002-0000-0000-0000-000000000000}"_guid;
constexpr Guid C = "{00000003-0000-0000-0000-000000000000}"_guid;
constexpr Guid D = "{00000004-0000-0000-0000-000000000000}"_guid;
} // namespace

TEST(GUIDList, DuplicateRules)
{
    Ref<TGUIDList> list = make<TGUIDList>();
    EXPECT_EQ(list->GetDuplicates(), GUIDListDuplicates::Accept);
    list->Add(A);
    list->Add(A);
    EXPECT_EQ(list->GetCount(), 2);

    list->Clear();
    for (const Guid &g : {A, B, C, D}) list->Add(g);
    // Both 0 and 7 act as the ignoring mode: Add returns the index of the D already present, 3,
    // and Insert leaves the four items alone.
    for (std::uint8_t ignoring : {std::uint8_t(0), std::uint8_t(7)}) {
        list->SetDuplicates(ignoring);
        EXPECT_EQ(list->Add(D), 3);
        list->Insert(0, D);
        EXPECT_EQ(list->GetCount(), 4);
    }

    list->SetDuplicates(GUIDListDuplicates::Error);
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one braced list.
    for (auto op : {+[](IGUIDList *l) { l->Add(B); }, +[](IGUIDList *l) { l->Insert(1, B); }}) {
        try {
            op(list.get());
            FAIL() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Duplikate in Liste nicht erlaubt"));
        }
        EXPECT_EQ(list->GetCount(), 4);
    }
    list->Put(0, B); // Put does not check
    // The list is now B, B, C, D. IndexOf reports the first match, and after Delete(0) the second
    // B moves down to index 0.
    EXPECT_EQ(list->IndexOf(B), 0);
    EXPECT_EQ(list->IndexOf("{00000009-0000-0000-0000-000000000000}"_guid), -1);
    EXPECT_THROW(list->Get(4), Exception);
    EXPECT_THROW(list->Delete(-1), Exception);
    list->Delete(0);
    EXPECT_EQ(list->Get(0), B);
}

// Sorting with CompareGUIDs must give one consistent order, also for parts
// that differ by more than half their range (a subtraction would wrap).
TEST(GUIDList, CompareGUIDsIsATotalOrder)
{
    const Guid guids[] = {
        "{00000000-0000-0000-0000-000000000000}"_guid, "{7FFFFFFF-0000-0000-0000-000000000000}"_guid,
        "{80000000-0000-0000-0000-000000000000}"_guid, "{FFFFFFFF-0000-0000-0000-000000000000}"_guid,
        "{00000000-FFFF-0000-0000-000000000000}"_guid, "{00000000-0000-8000-0000-000000000000}"_guid,
        "{00000000-0000-0000-0000-0000FFFFFFFF}"_guid, "{00000000-0000-0000-FF00-000000000000}"_guid,
        "{00000000-0000-0000-00FF-000000000000}"_guid, "{00000000-0000-0000-0000-000000000080}"_guid,
    };
    for (const Guid &a : guids)
        for (const Guid &b : guids) {
            EXPECT_EQ(CompareGUIDs(a, b) == 0, a == b);
            // Demands exact negation, so the two results must agree in size as well as differ in
            // sign.
            EXPECT_EQ(CompareGUIDs(a, b), -CompareGUIDs(b, a));
            for (const Guid &c : guids)
                if (CompareGUIDs(a, b) < 0 && CompareGUIDs(b, c) < 0) {
                    EXPECT_LT(CompareGUIDs(a, c), 0);
                }
        }
    // The last eight bytes count as two little-endian halves: byte 3 outranks byte 0.
    EXPECT_GT(CompareGUIDs("{00000000-0000-0000-0000-010000000000}"_guid,
                           "{00000000-0000-0000-FF00-000000000000}"_guid),
              0);

    Ref<TGUIDList> list = make<TGUIDList>();
    for (const Guid &g : guids) list->Add(g);
    std::vector<Guid> sorted(std::begin(guids), std::end(guids));
    std::sort(sorted.begin(), sorted.end(), [](const Guid &a, const Guid &b) { return CompareGUIDs(a, b) < 0; });
    for (const Guid &g : sorted) EXPECT_GE(list->IndexOf(g), 0);
    // Items 0 and 3 differ only in the first part, 00000000 against FFFFFFFF. Read as signed, the
    // latter would be -1 and sort first.
    EXPECT_LT(list->CompareItems(0, 3), 0);
}
