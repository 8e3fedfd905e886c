/*
 * Joins the string list class to its counted interface and builds a simple file-name container on
 * top. Calls through IStringList land in overrides that mostly hand over to TStringList, which
 * holds the data and the rules; only adding another list and custom sorting need code of their
 * own. The container keeps its names in a plain list and gives callers a counted copy of them.
 */
#pragma once

#include "core/object/InterfaceImp.h"
#include "core/base/StringListInt.h"

namespace lumivox {

// The platform string list as a counted IStringList: the last release
// destroys it; free() while references are out is refused.
class TInterfacedStringList : public Implements<CountedObject<TStringList>, IStringList> {
    LV_CLASS(TInterfacedStringList, TStringList)
public:
    // The qualified name matters in all these forwarders: a bare Clear() would call this override
    // again and recurse without end.
    void Clear() override { TStringList::Clear(); }
    int AddObject(const QString &s, TObject *obj) override { return TStringList::AddObject(s, obj); }
    int Add(const QString &s) override { return TStringList::Add(s); }
    // Hides both TStringList overloads of this name; they are reached through a TStringList
    // reference. A null source adds nothing.
    void AddStrings(IStringList *source) override;
    void Delete(int index) override { TStringList::Delete(index); }
    int IndexOf(const QString &s) override { return TStringList::IndexOf(s); }
    void Insert(int index, const QString &s) override { TStringList::Insert(index, s); }
    void InsertObject(int index, const QString &s, TObject *obj) override { TStringList::InsertObject(index, s, obj); }
    QString Get(int index) override { return TStringList::Get(index); }
    void Put(int index, const QString &s) override { TStringList::Put(index, s); }
    int GetCount() override { return TStringList::GetCount(); }
    TObject *GetObject(int index) override { return TStringList::GetObject(index); }
    void PutObject(int index, TObject *obj) override { TStringList::PutObject(index, obj); }
    void Exchange(int index1, int index2) override { TStringList::Exchange(index1, index2); }
    // compare receives this list as an IStringList and must not change it while the sort runs,
    // since the indexes refer to the current items.
    void CustomSort(const TStringListCompare &compare) override;
    void Sort() override { TStringList::Sort(); }
    bool Find(const QString &s, int &index) override { return TStringList::Find(s, index); }
    bool GetSorted() override { return TStringList::GetSorted(); }
    void SetSorted(bool sorted) override { TStringList::SetSorted(sorted); }
    bool GetCaseSensitive() override { return TStringList::GetCaseSensitive(); }
    void SetCaseSensitive(bool caseSensitive) override { TStringList::SetCaseSensitive(caseSensitive); }
    TDuplicates GetDuplicates() override { return TStringList::GetDuplicates(); }
    void SetDuplicates(TDuplicates duplicates) override { TStringList::SetDuplicates(duplicates); }
    void SetText(const QString &text) override { TStringList::SetText(text); }
    QString GetText() override { return TStringList::GetText(); }

private:
    // The comparison of the current custom sort.
    TStringListCompare compare_;
};

// The plain file-name container: the owner fills FileNames directly.
class TIFilenameContainer : public Implements<TInterfaceImp, IFilenameContainer> {
    LV_CLASS(TIFilenameContainer, TInterfaceImp)
public:
    // There is no single file name here: reading gives an empty string and setting is ignored.
    QString GetFileName() override { return {}; }
    void SetFileName(const QString &) override {}
    // Each call builds a new list, so changes made to the result do not reach FileNames.
    Ref<IStringList> GetFileNames() override;
    // Replaces every exact (case-sensitive) match.
    void ReplaceFileName(const QString &oldName, const QString &newName) override;
    Ref<IStringList> GetRawFileNames() override { return GetFileNames(); }
    // Goes through the virtual GetFileName, so a subclass that overrides that one changes this
    // result too.
    QString GetOtherFileName() override { return GetFileName(); }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 0; }

    // Has to stay unsorted: ReplaceFileName writes through Put, which raises EStringListError on a
    // sorted list.
    TStringList FileNames;
};

} // namespace lumivox
