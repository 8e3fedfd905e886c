/*
 * Connects the string list to callers that know only its interface, reading foreign lists through
 * IStringList and handing that interface to comparisons.
 */
#include "core/base/StringListImp.h"

namespace lumivox {

void TInterfacedStringList::AddStrings(IStringList *source)
{
    if (!source) return;
    // Read first: source may be this list.
    QStringList strings;
    const int n = source->GetCount();
    for (int i = 0; i < n; ++i) strings << source->Get(i);
    TStringList::AddStrings(strings);
}

void TInterfacedStringList::CustomSort(const TStringListCompare &compare)
{
    // Kept in the object because the lambda reads it through this; an empty function leaves the
    // order alone.
    compare_ = compare;
    if (!compare_) return;
    TStringList::CustomSort([this](TStringList &, int a, int b) { return compare_(this, a, b); });
}

Ref<IStringList> TIFilenameContainer::GetFileNames()
{
    Ref<TInterfacedStringList> list = make<TInterfacedStringList>();
    // The cast is needed because the derived class's AddStrings hides the QStringList overload.
    static_cast<TStringList &>(*list).AddStrings(FileNames.toStringList());
    return list;
}

void TIFilenameContainer::ReplaceFileName(const QString &oldName, const QString &newName)
{
    for (int i = 0; i < FileNames.Count(); ++i)
        if (FileNames.Get(i) == oldName) FileNames.Put(i, newName);
}

} // namespace lumivox
