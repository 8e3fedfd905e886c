/*
 * Exercises the string list, its reference-counted interface version and the file name container
 * built on it. Most tests run small tables of input and expected content, with helpers that turn
 * the list into a QStringList and an exception into its message text. Sorted lists place new
 * strings at the index found by Find, while unsorted ones accept positions from the caller. The
 * later tests cover sorting with a caller's comparison, attached objects, refused destruction and
 * the difference between copied and raw file names.
 */
#include "core/base/StringListImp.h"

#include "support/TestSupport.h"

using namespace lumivox;

namespace {

QStringList contents(const TStringList &l)
{
    return l.toStringList();
}

// Lets a test compare the outcome of a call as plain text, with a marker for success. Exceptions
// of other types pass through and fail the test.
QString errorOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const EStringListError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Number of living TTag objects, kept by their constructor and destructor. It shows whether a list
// destroys the objects attached to it.
int alive = 0;
class TTag : public TObject {
public:
    TTag() { ++alive; }
    ~TTag() override { --alive; }
};

} // namespace

TEST(StringList, SortedListsAndDuplicates)
{
    struct Case {
        const char *name;
        TDuplicates dup;
        bool caseSensitive;
        QStringList adds;
        QStringList expected;
        QString error; // expected message of the last Add, if it raises
    };
    const QString duplicateText = QStringLiteral("Stringliste gestattet keine Duplikate");
    // With dupAccept the late "A" lands in front of its equal "a", at the first matching position.
    // Case-sensitive lists still keep a letter's two forms together, as a, A, b, B. Plain
    // character codes would put A and B first.
    const Case cases[] = {
        {"ignore", dupIgnore, false, {"b", "a", "c", "A"}, {"a", "b", "c"}, {}},
        {"accept", dupAccept, false, {"b", "a", "c", "A"}, {"A", "a", "b", "c"}, {}},
        {"error", dupError, false, {"b", "a", "c", "A"}, {"a", "b", "c"}, duplicateText},
        {"case-sensitive ignore", dupIgnore, true, {"b", "B", "a", "A", "a"}, {"a", "A", "b", "B"}, {}},
        {"case-sensitive error", dupError, true, {"b", "B", "b"}, {"b", "B"}, duplicateText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStringList l;
        // Set while the list is empty, so that each Add below already goes through the sorted
        // insertion.
        l.SetSorted(true);
        l.SetDuplicates(c.dup);
        l.SetCaseSensitive(c.caseSensitive);
        // The last string is held back because it is the one that may raise; an exception from an
        // earlier one would fail the test.
        for (int i = 0; i < c.adds.size() - 1; ++i) l.Add(c.adds[i]);
        EXPECT_EQ(errorOf([&] { l.Add(c.adds.last()); }), c.error.isEmpty() ? QStringLiteral("<no error>") : c.error);
        // Also checked after an error: the refused string must leave the list as it was.
        EXPECT_EQ(contents(l), c.expected);
    }
}

TEST(StringList, FindAnswersTheInsertionIndex)
{
    TStringList l;
    l.SetDuplicates(dupAccept);
    l.AddStrings(QStringList{"d", "b", "b", "f"});
    // Sorting an already filled list puts it in order at once: d, b, b, f becomes b, b, d, f.
    l.SetSorted(true);
    ASSERT_EQ(contents(l), QStringList({"b", "b", "d", "f"}));
    struct Case {
        const char *s;
        bool found;
        int index;
    };
    // A hit answers the first of several equal strings, so "b" gives 0 and not 1. A miss answers
    // where the string would go: "c" gives 2, behind both b's, and "g" gives 4, the count, which
    // means appending.
    const Case cases[] = {{"a", false, 0}, {"b", true, 0}, {"B", true, 0}, {"c", false, 2},
                          {"d", true, 2}, {"e", false, 3}, {"f", true, 3}, {"g", false, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        // A value that no case expects, so an index left unset by Find shows up.
        int index = -7;
        EXPECT_EQ(l.Find(QString::fromLatin1(c.s), index), c.found);
        EXPECT_EQ(index, c.index);
    }
    // Add on a sorted list goes to the Find position; IndexOf uses Find.
    EXPECT_EQ(l.Add(QStringLiteral("c")), 2);
    // The list is now b, b, c, d, f, and "F" matches the last entry without regard to case.
    EXPECT_EQ(l.IndexOf(QStringLiteral("F")), 4);
    EXPECT_EQ(l.IndexOf(QStringLiteral("x")), -1);
    int index = -1;
    TStringList empty;
    EXPECT_FALSE(empty.Find(QStringLiteral("a"), index));
    EXPECT_EQ(index, 0);
}

TEST(StringList, UnsortedOperationsAndErrors)
{
    TStringList l;
    l.AddStrings(QStringList{"x", "Y"});
    // The steps run x, Y, then w, x, Y, then w, x, z, and after the exchange z, x, w.
    l.Insert(0, QStringLiteral("w"));
    l.Put(2, QStringLiteral("z"));
    l.Exchange(0, 2);
    EXPECT_EQ(contents(l), QStringList({"z", "x", "w"}));
    EXPECT_EQ(l.IndexOf(QStringLiteral("X")), 1);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf(QStringLiteral("X")), -1);

    // The number in the message is the rejected index, not the highest valid one. Here it happens
    // to equal the count.
    const QString outOfRange = QStringLiteral("Listenindex überschreitet das Maximum (3)");
    EXPECT_EQ(errorOf([&] { l.Get(3); }), outOfRange);
    EXPECT_EQ(errorOf([&] { l.Delete(3); }), outOfRange);
    // Insert accepts an index equal to the count, which appends, as the call with 3 below does.
    // The first refused index is therefore 4.
    EXPECT_EQ(errorOf([&] { l.Insert(4, {}); }), QStringLiteral("Listenindex überschreitet das Maximum (4)"));
    EXPECT_EQ(errorOf([&] { l.Get(-1); }), QStringLiteral("Listenindex überschreitet das Maximum (-1)"));
    l.Insert(3, QStringLiteral("end"));
    EXPECT_EQ(l.Get(3), QStringLiteral("end"));

    // From here on the list decides the positions. Insert and Put name a position themselves and
    // could break the order, so both are refused.
    l.SetSorted(true);
    const QString sorted = QStringLiteral("Operation bei sortierten Stringlisten nicht erlaubt");
    EXPECT_EQ(errorOf([&] { l.Insert(0, QStringLiteral("a")); }), sorted);
    EXPECT_EQ(errorOf([&] { l.Put(0, QStringLiteral("a")); }), sorted);
}

TEST(StringList, TextSplitsAtEveryLineBreak)
{
    struct Case {
        const char *text;
        QStringList lines;
    };
    // CR, LF and CR LF each end one line, but LF CR counts as two breaks and leaves an empty line
    // between. A break at the very end closes its line without opening another, so "a\r\n" is one
    // line and "\r\n" is one empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb\n\n", {"a", "", "b", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TStringList l;
        // Must be gone afterwards: SetText replaces the content and does not append.
        l.Add(QStringLiteral("old"));
        l.SetText(QString::fromLatin1(c.text));
        EXPECT_EQ(contents(l), c.lines);
    }
    TStringList l;
    l.SetText(QStringLiteral("a\nb"));
    // Reading back uses CR LF after each line, including the last, whatever breaks came in.
    EXPECT_EQ(l.GetText(), QStringLiteral("a\r\nb\r\n"));
}

TEST(StringList, CustomSortSurvivesAnyComparison)
{
    TStringList l;
    QStringList input;
    // 211 is prime and i stays below it, so the 200 numbers are all different and a lost or
    // doubled item cannot hide behind an equal one.
    for (int i = 0; i < 200; ++i) input << QString::number((i * 7919) % 211);
    l.AddStrings(input);
    unsigned seed = 1;
    // An inconsistent comparison gives some order, never a crash or a lost item.
    l.CustomSort([&seed](TStringList &, int, int) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % 3) - 1;
    });
    // Sorting copies of both sides takes the order out of the comparison and leaves the question
    // whether the items are the same.
    QStringList got = contents(l), want = input;
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);
    // Numeric order through a custom comparison.
    l.CustomSort([](TStringList &list, int a, int b) { return list.Get(a).toInt() - list.Get(b).toInt(); });
    for (int i = 1; i < l.Count(); ++i) ASSERT_LE(l.Get(i - 1).toInt(), l.Get(i).toInt());
}

TEST(InterfacedStringList, CountedLifeAndInterfaceOperations)
{
    const int before = alive;
    Ref<IStringList> list = make<TInterfacedStringList>();
    TTag tag;
    list->AddObject(QStringLiteral("b"), &tag);
    list->Add(QStringLiteral("a"));

    // AddStrings copies the strings only.
    Ref<IStringList> copy = make<TInterfacedStringList>();
    copy->AddStrings(list.get());
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetObject(0), nullptr);
    EXPECT_EQ(list->GetObject(0), &tag);
    // Appending a list to itself must stop after the two strings it had at the start. A loop
    // running up to the growing count would not end.
    copy->AddStrings(copy.get());
    EXPECT_EQ(copy->GetText(), QStringLiteral("b\r\na\r\nb\r\na\r\n"));

    // The comparison receives the list itself.
    IStringList *seen = nullptr;
    list->CustomSort([&seen](IStringList *l, int a, int b) {
        seen = l;
        return QString::compare(l->Get(a), l->Get(b));
    });
    EXPECT_EQ(seen, list.get());
    EXPECT_EQ(list->Get(0), QStringLiteral("a"));
    // The tag was attached to "b" at index 0 and moved with it to index 1.
    EXPECT_EQ(list->GetObject(1), &tag);

    // free() while a reference is out is refused and leaves the list alive.
    auto *obj = static_cast<TInterfacedStringList *>(list.get());
    try {
        obj->free();
        FAIL() << "free() did not refuse";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interface wird noch referenziert! 1 TInterfacedStringList"));
    }
    EXPECT_EQ(list->GetCount(), 2);
    // Dropping the last reference destroys the list. The tag on the stack still counts as alive,
    // hence before + 1.
    list = nullptr;
    EXPECT_EQ(alive, before + 1); // the attached object is not owned
}

TEST(FilenameContainer, CopiesAndExactReplacement)
{
    // Held by its class as well as by its interface, so the test can look at the FileNames field
    // behind the interface calls.
    Ref<TIFilenameContainer> c = make<TIFilenameContainer>();
    c->FileNames.AddStrings(QStringList{"a.jpg", "A.JPG", "b.png", "a.jpg"});
    Ref<IFilenameContainer> fc = c;
    Ref<IStringList> names = fc->GetFileNames();
    // GetFileNames hands out a separate list, so this change does not reach the container.
    names->Put(0, QStringLiteral("changed"));
    EXPECT_EQ(c->FileNames.Get(0), QStringLiteral("a.jpg"));

    fc->ReplaceFileName(QStringLiteral("a.jpg"), QStringLiteral("b.jpg"));
    // Both exact matches are replaced, at index 0 and 3. "A.JPG" stays because the comparison
    // respects case.
    EXPECT_EQ(contents(c->FileNames), QStringList({"b.jpg", "A.JPG", "b.png", "b.jpg"}));
    EXPECT_EQ(fc->GetRawFileNames()->GetText(), c->FileNames.GetText());
    EXPECT_EQ(fc->GetFileName(), QString());
    EXPECT_EQ(fc->GetOtherFileName(), QString());
    EXPECT_EQ(fc->GetContainerValue(), 0);
}
