#pragma once

#include "core/base/Exception.h"
#include "core/object/Object.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lumivox {

// Raised by string lists: index out of range, a refused duplicate, an
// operation that a sorted list does not allow.
class LV_EXPORT EStringListError : public Exception {
public:
    using Exception::Exception;
};

// What a sorted list does with a string it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// An ordered list of strings, each with an optional attached object (not
// owned), optionally kept sorted. Comparison ignores case unless
// CaseSensitive is set; case-sensitive order puts a lower-case letter
// before its upper-case form ("a" < "A" < "b").
class TStringList : public TObject {
    LV_CLASS(TStringList, TObject)
public:
    // Compares the strings at two indexes; the sign orders them.
    using CompareFn = std::function<int(TStringList &list, int index1, int index2)>;

    TStringList() = default;
    ~TStringList() override = default;

    int GetCount() const { return int(items_.size()); }
    int Count() const { return GetCount(); }
    void Clear();
    int Add(const QString &s);
    int AddObject(const QString &s, TObject *obj);
    void AddStrings(const TStringList &source);
    void AddStrings(const QStringList &source);
    void Assign(const TStringList &source);
    void Delete(int index);
    int IndexOf(const QString &s) const;
    void Insert(int index, const QString &s);
    void InsertObject(int index, const QString &s, TObject *obj);
    QString Get(int index) const;
    void Put(int index, const QString &s);
    TObject *GetObject(int index) const;
    void PutObject(int index, TObject *obj);
    void Exchange(int index1, int index2);

    // Sorts an unsorted list with compare (a sorted list stays as it is).
    // Any compare function is safe: an inconsistent one gives some order,
    // never a crash.
    void CustomSort(const CompareFn &compare);
    void Sort();
    // Bisection search of a sorted list: index is where s is (its first
    // occurrence) or would be inserted.
    bool Find(const QString &s, int &index) const;

    bool GetSorted() const { return sorted_; }
    void SetSorted(bool sorted);
    bool GetCaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates GetDuplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

    // Replaces the content by the lines of text (CR LF, LF or CR end a
    // line; a line break at the very end adds no empty line).
    void SetText(const QString &text);
    // Every string followed by CR LF.
    QString GetText() const;
    QStringList toStringList() const;

    // The list's own string comparison (by CaseSensitive).
    int CompareStrings(const QString &a, const QString &b) const;

private:
    struct Item {
        QString s;
        TObject *obj = nullptr;
    };
    void checkIndex(int index, int limit) const;
    void checkNotSorted() const;
    void insertItem(int index, const QString &s, TObject *obj);
    void sortBy(const CompareFn &compare);

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

} // namespace lumivox
