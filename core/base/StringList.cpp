/*
 * Implements a list of strings with attached objects that can keep itself sorted. Additions go
 * through AddObject, which in a sorted list lets Find choose the place and applies the duplicate
 * rule; inserting or overwriting at a given index is refused there. Find bisects, so it depends on
 * the items being in the order of CompareStrings, and a change of case sensitivity therefore sorts
 * a sorted list again.
 */
#include "core/base/StringList.h"

#include "core/base/StableSort.h"

#include "core/base/CoreStrings.h"

namespace lumivox {

// limit is the last index allowed: GetCount() - 1 for access, GetCount() for insertion, where the
// end is a valid place. On an empty list access has the limit -1, so every index raises.
void TStringList::checkIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw EStringListError(CoreStrings::ListIndexOutOfBounds.arg(index));
}

void TStringList::checkNotSorted() const
{
    if (sorted_) throw EStringListError(CoreStrings::SortedListError);
}

int TStringList::CompareStrings(const QString &a, const QString &b) const
{
    const int ci = QString::compare(a, b, Qt::CaseInsensitive);
    // "a" and "A" tie in the first comparison. By code "a" (97) is above "A" (65), so the sign is
    // turned to put "a" first.
    if (!caseSensitive_ || ci != 0) return ci;
    // Same letters: the lower-case form first, as the platform's word order has it.
    return -QString::compare(a, b, Qt::CaseSensitive);
}

void TStringList::Clear()
{
    items_.clear();
}

int TStringList::Add(const QString &s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const QString &s, TObject *obj)
{
    int index = GetCount();
    // Find sets index to the insertion place even when it returns false; an unsorted list keeps
    // the count and appends. With dupAccept the new item lands before its equals, and with
    // dupIgnore the existing item keeps its own object.
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError(CoreStrings::DuplicateString);
    }
    insertItem(index, s, obj);
    return index;
}

void TStringList::AddStrings(const TStringList &source)
{
    const std::vector<Item> items = source.items_; // source may be this list
    for (const Item &item : items) AddObject(item.s, item.obj);
}

void TStringList::AddStrings(const QStringList &source)
{
    for (const QString &s : source) Add(s);
}

void TStringList::Assign(const TStringList &source)
{
    // Otherwise Clear would empty the source before it is read.
    if (&source == this) return;
    Clear();
    // Only items are copied; this list's own sorting, case and duplicate settings stay and govern
    // how they are added.
    AddStrings(source);
}

void TStringList::Delete(int index)
{
    checkIndex(index, GetCount() - 1);
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const QString &s) const
{
    if (sorted_) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(items_[std::size_t(i)].s, s) == 0) return i;
    return -1;
}

void TStringList::Insert(int index, const QString &s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const QString &s, TObject *obj)
{
    checkNotSorted();
    checkIndex(index, GetCount());
    insertItem(index, s, obj);
}

void TStringList::insertItem(int index, const QString &s, TObject *obj)
{
    items_.insert(items_.begin() + index, Item{s, obj});
}

QString TStringList::Get(int index) const
{
    checkIndex(index, GetCount() - 1);
    return items_[std::size_t(index)].s;
}

void TStringList::Put(int index, const QString &s)
{
    checkNotSorted();
    checkIndex(index, GetCount() - 1);
    items_[std::size_t(index)].s = s;
}

TObject *TStringList::GetObject(int index) const
{
    checkIndex(index, GetCount() - 1);
    return items_[std::size_t(index)].obj;
}

void TStringList::PutObject(int index, TObject *obj)
{
    checkIndex(index, GetCount() - 1);
    items_[std::size_t(index)].obj = obj;
}

void TStringList::Exchange(int index1, int index2)
{
    checkIndex(index1, GetCount() - 1);
    checkIndex(index2, GetCount() - 1);
    std::swap(items_[std::size_t(index1)], items_[std::size_t(index2)]);
}

void TStringList::sortBy(const CompareFn &compare)
{
    // Fewer than two items are in order already, and compare is not called.
    if (items_.size() < 2) return;
    const std::vector<int> order = stableSortOrder(GetCount(), [&](int a, int b) { return compare(*this, a, b); });
    std::vector<Item> sorted;
    sorted.reserve(order.size());
    // order names each position once, so no item is moved from twice.
    for (int i : order) sorted.push_back(std::move(items_[std::size_t(i)]));
    items_ = std::move(sorted);
}

void TStringList::CustomSort(const CompareFn &compare)
{
    // Another order in a sorted list would break the bisection in Find.
    if (sorted_ || !compare) return;
    sortBy(compare);
}

void TStringList::Sort()
{
    sortBy([](TStringList &list, int a, int b) {
        return list.CompareStrings(list.items_[std::size_t(a)].s, list.items_[std::size_t(b)].s);
    });
}

bool TStringList::Find(const QString &s, int &index) const
{
    // The first position whose string is not below s.
    int lo = 0, hi = GetCount();
    // Looking for "c" in a, c, c, e: mid 2 gives hi = 2, mid 1 gives hi = 1, mid 0 is below and
    // gives lo = 1, the first "c".
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareStrings(items_[std::size_t(mid)].s, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    return lo < GetCount() && CompareStrings(items_[std::size_t(lo)].s, s) == 0;
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_) return;
    // Duplicates already in the list survive this, since the duplicate rule acts only on adding.
    // Switching sorting off leaves the order as it is.
    if (sorted) Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_) return;
    caseSensitive_ = caseSensitive;
    // Keep a sorted list sorted under the new comparison, so Find stays right.
    if (sorted_) Sort();
}

void TStringList::SetText(const QString &text)
{
    Clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
        Add(text.mid(start, end - start));
        // Two tests in a row take CR LF as one break, while LF CR counts as two. "a\r\n\nb" gives
        // "a", an empty string and "b".
        if (end < n && text[end] == QLatin1Char('\r')) ++end;
        if (end < n && text[end] == QLatin1Char('\n')) ++end;
        start = end;
    }
}

QString TStringList::GetText() const
{
    QString text;
    for (const Item &item : items_) {
        text += item.s;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList TStringList::toStringList() const
{
    QStringList list;
    list.reserve(GetCount());
    for (const Item &item : items_) list << item.s;
    return list;
}

} // namespace lumivox
