/*
 * Checks the error counter: its events, its queries and the ownership of its errors. Every kind
 * has its own list, and an index always refers to the list of its kind. Adding an error raises the
 * event of the kind first and the general one second. The tests use the counter both directly and
 * through its reference-counted interface, which differ in how it is freed.
 */
#include "core/services/ErrorCounterImp.h"

#include "support/TestSupport.h"

#include <vector>

using namespace lumivox;

namespace {

struct Event {
    const char *name;
    int index;
    TErrorType type;
    friend bool operator==(const Event &a, const Event &b)
    {
        // Names are compared by content; comparing the pointers would depend on whether equal
        // literals share an address.
        return QByteArray(a.name) == b.name && a.index == b.index && a.type == b.type;
    }
    // GoogleTest finds this by name and uses it to print events when a comparison fails.
    friend void PrintTo(const Event &e, std::ostream *os) { *os << e.name << '(' << e.index << ',' << int(e.type) << ')'; }
};

// Records every event of a counter in order.
struct Recorder {
    std::vector<Event> events;
    // The handlers point to this recorder, so it must live as long as the counter can raise
    // events.
    void attach(TErrorCounter &c)
    {
        c.OnCriticalError = [this](TErrorCounter *, int i, TErrorType t) { events.push_back({"critical", i, t}); };
        c.OnWarning = [this](TErrorCounter *, int i, TErrorType t) { events.push_back({"warning", i, t}); };
        c.OnHint = [this](TErrorCounter *, int i, TErrorType t) { events.push_back({"hint", i, t}); };
        c.OnError = [this](TErrorCounter *, int i, TErrorType t) { events.push_back({"error", i, t}); };
    }
};

void expectEmpty(IErrorCounter &c)
{
    EXPECT_FALSE(c.HasErrors());
    EXPECT_FALSE(c.HasCriticalErrors());
    EXPECT_FALSE(c.HasWarnings());
    EXPECT_FALSE(c.HasHints());
    for (TErrorType t : {etNone, etCriticalError, etWarning, etHint}) EXPECT_EQ(c.GetCount(t), 0);
}

} // namespace

TEST(ErrorCounter, EventsCarryTheIndexInTheKindsList)
{
    auto *counter = create<TErrorCounter>();
    Recorder rec;
    rec.attach(*counter);
    expectEmpty(*counter);

    counter->AddError(QStringLiteral("w1"), 5, etWarning);
    counter->AddError(QStringLiteral("c1"), 7, etCriticalError);
    counter->AddError(QStringLiteral("c2"), 8, etCriticalError);
    counter->AddHint(QStringLiteral("h1"));
    counter->AddError(QStringLiteral("w2"), 6, etWarning);
    // An error of kind etNone is returned to the caller like the others but raises no event and is
    // not counted.
    TError *none = counter->AddError(QStringLiteral("n"), 9, etNone);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Text, QStringLiteral("n"));

    // Indexes run per kind: w2 is the fifth error added, yet it has index 1 as the second warning.
    const std::vector<Event> expected = {
        {"warning", 0, etWarning},       {"error", 0, etWarning},        {"critical", 0, etCriticalError},
        {"error", 0, etCriticalError},   {"critical", 1, etCriticalError}, {"error", 1, etCriticalError},
        {"hint", 0, etHint},             {"error", 0, etHint},           {"warning", 1, etWarning},
        {"error", 1, etWarning},
    };
    EXPECT_EQ(rec.events, expected);
    EXPECT_TRUE(counter->HasErrors());
    EXPECT_EQ(counter->GetCount(etCriticalError), 2);
    EXPECT_EQ(counter->GetCount(etWarning), 2);
    EXPECT_EQ(counter->GetCount(etHint), 1);
    EXPECT_EQ(counter->GetCount(etNone), 0);
    // A kind outside the enumeration reads as an empty list.
    EXPECT_EQ(counter->GetCount(TErrorType(7)), 0);

    // After Clear everything reads as new and indexes start at 0 again.
    counter->Clear();
    expectEmpty(*counter);
    // Clear empties the counter's lists, not the recorder. The handlers stay attached, as the next
    // event shows.
    rec.events.clear();
    counter->AddError(QStringLiteral("c3"), 1, etCriticalError);
    EXPECT_EQ(rec.events, (std::vector<Event>{{"critical", 0, etCriticalError}, {"error", 0, etCriticalError}}));
    counter->free();
}

TEST(ErrorCounter, GetErrorAndTheFreeReaders)
{
    Ref<IErrorCounter> c = make<TErrorCounterImp>();
    c->AddError(QStringLiteral("Warnung"), 12, etWarning);
    Ref<IGetTErrorCounter> getter = query<IGetTErrorCounter>(c);
    ASSERT_TRUE(getter);
    TErrorCounter *obj = getter->GetTErrorCounter();
    // Added to the object behind the interface and read through the interface below, so both must
    // be the same counter.
    obj->AddHint(QStringLiteral("Hinweis"));

    QString text = QStringLiteral("stale");
    std::int32_t nr = 0;
    // A non-null marker that is never followed; it shows that GetError really writes null for an
    // error without data.
    TObject *data = reinterpret_cast<TObject *>(1);
    EXPECT_TRUE(c->GetError(0, etHint, text, nr, data));
    EXPECT_EQ(text, QStringLiteral("Hinweis"));
    // A hint is added without a number and reports -1.
    EXPECT_EQ(nr, -1);
    EXPECT_EQ(data, nullptr);

    struct Case {
        int index;
        TErrorType type;
    };
    // In turn: past the end, negative, the kind that is not listed, a kind without errors, and an
    // unknown kind.
    for (const Case &k : {Case{1, etWarning}, Case{-1, etWarning}, Case{0, etNone}, Case{0, etCriticalError},
                          Case{0, TErrorType(9)}}) {
        SCOPED_TRACE(k.index);
        text = QStringLiteral("stale");
        nr = 33;
        EXPECT_FALSE(c->GetError(k.index, k.type, text, nr, data));
        EXPECT_TRUE(text.isEmpty());
        // A failed lookup empties the text but leaves the number as it was; the free reader gives
        // -1 instead.
        EXPECT_EQ(nr, 33);
        EXPECT_EQ(ErrorCounterText(c.get(), k.index, k.type), QString());
        EXPECT_EQ(ErrorCounterErrorNr(c.get(), k.index, k.type), -1);
    }
    EXPECT_EQ(ErrorCounterText(c.get(), 0, etWarning), QStringLiteral("Warnung"));
    EXPECT_EQ(ErrorCounterErrorNr(c.get(), 0, etWarning), 12);
}

TEST(ErrorCounter, AttachedDataIsOwnedAndLivesFollowTheirKind)
{
    static int alive = 0;
    struct TData : TObject {
        TData() { ++alive; }
        ~TData() override { --alive; }
    };
    {
        Ref<TIErrorCounterCreator> creator = make<TIErrorCounterCreator>();
        Ref<IErrorCounter> c = as<IErrorCounter>(creator->CreateInstance());
        c->AddError(QStringLiteral("x"), 1, etCriticalError)->Data = new TData;
        // This error is in no countable list, yet the counter must own it too, or its data would
        // survive the block.
        c->AddError(QStringLiteral("y"), 2, etNone)->Data = new TData;
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    // An owner-held counter refuses free() while a reference is out.
    auto *held = create<TErrorCounter>();
    {
        Ref<IErrorCounter> ref = held;
        // The refusal must leave the counter intact: it still answers through the reference. Once
        // that is released, free() succeeds.
        EXPECT_THROW(held->free(), Exception);
        EXPECT_FALSE(ref->HasErrors());
    }
    held->free();
}
