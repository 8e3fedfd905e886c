#pragma once

#include "core/object/Interface.h"
#include "core/base/StringList.h"

#include <functional>

namespace lumivox {

struct IStringList;

// Compares the strings at two indexes of list; the sign orders them.
using TStringListCompare = std::function<int(IStringList *list, int index1, int index2)>;

// A string list offered as a counted interface, so that lists cross module
// and object boundaries without agreeing on an owner.
struct IStringList : IInterface {
    static constexpr Guid iid = "{131E55A3-F3D0-44A6-86BE-24CD59A505C7}"_guid;
    virtual void Clear() = 0;
    virtual int AddObject(const QString &s, TObject *obj) = 0;
    virtual int Add(const QString &s) = 0;
    // Appends the strings of source in order (not their objects).
    virtual void AddStrings(IStringList *source) = 0;
    virtual void Delete(int index) = 0;
    virtual int IndexOf(const QString &s) = 0;
    virtual void Insert(int index, const QString &s) = 0;
    virtual void InsertObject(int index, const QString &s, TObject *obj) = 0;
    virtual QString Get(int index) = 0;
    virtual void Put(int index, const QString &s) = 0;
    virtual int GetCount() = 0;
    virtual TObject *GetObject(int index) = 0;
    virtual void PutObject(int index, TObject *obj) = 0;
    virtual void Exchange(int index1, int index2) = 0;
    virtual void CustomSort(const TStringListCompare &compare) = 0;
    virtual void Sort() = 0;
    virtual bool Find(const QString &s, int &index) = 0;
    virtual bool GetSorted() = 0;
    virtual void SetSorted(bool sorted) = 0;
    virtual bool GetCaseSensitive() = 0;
    virtual void SetCaseSensitive(bool caseSensitive) = 0;
    virtual TDuplicates GetDuplicates() = 0;
    virtual void SetDuplicates(TDuplicates duplicates) = 0;
    virtual void SetText(const QString &text) = 0;
    virtual QString GetText() = 0;
};

// An object that refers to files: its names can be collected, copied and
// replaced by the names of the copies without knowing the object's class.
struct IFilenameContainer : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000213}"_guid;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString &name) = 0;
    // Every file the object uses, as a new list.
    virtual Ref<IStringList> GetFileNames() = 0;
    virtual void ReplaceFileName(const QString &oldName, const QString &newName) = 0;
    virtual Ref<IStringList> GetRawFileNames() = 0;
    virtual QString GetOtherFileName() = 0;
    virtual void FileNamesChanged() = 0;
    virtual int GetContainerValue() = 0;
};

} // namespace lumivox
