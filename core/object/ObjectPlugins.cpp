/*
 * Keeps objects paired with the module given for them and publishes one shared list of such pairs
 * through the interface factory. TObjectPlugins makes its list once, so each GetObjectList() call
 * answers the same one.
 */
#include "core/object/ObjectPlugins.h"

#include "core/base/CoreStrings.h"

namespace lumivox {

void THandleObjectList::checkIndex(int index) const
{
    if (index < 0 || index >= int(pairs_.size()))
        throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
}

void THandleObjectList::Add(TObject *obj, ModuleHandle module)
{
    pairs_.push_back({obj, module});
}

void THandleObjectList::Delete(int index)
{
    checkIndex(index);
    pairs_.erase(pairs_.begin() + index);
}

void THandleObjectList::Remove(TObject *obj)
{
    const int i = IndexOf(obj);
    if (i >= 0) Delete(i);
}

int THandleObjectList::IndexOf(TObject *obj)
{
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].Obj == obj) return int(i);
    return -1;
}

TObject *THandleObjectList::GetObject(int index, ModuleHandle module)
{
    checkIndex(index);
    const Pair &p = pairs_[std::size_t(index)];
    // Module 0 matches any pair: one stored with module 5 is found by asking for 0 or 5, while 7
    // gives null.
    if (module != 0 && module != p.Module) return nullptr;
    return p.Obj;
}

void THandleObjectList::SetItem(int index, TObject *obj, ModuleHandle module)
{
    checkIndex(index);
    pairs_[std::size_t(index)] = {obj, module};
}

TObjectPlugins::TObjectPlugins() : list_(make<THandleObjectList>()) {}

void RegisterObjectPlugins()
{
    Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    if (!factory) return;
    // A second call must stop here, or a new, empty list would be registered beside or over the
    // one in use.
    if (factory->TryGetFromModule(IObjectPlugins::iid, thisModuleHandle())) return;
    factory->RegisterSingleton(IObjectPlugins::iid, make<TObjectPlugins>(), thisModuleHandle());
}

} // namespace lumivox
