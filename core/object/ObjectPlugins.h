#pragma once

#include "core/object/InterfaceFactoryInt.h"

#include <vector>

namespace lumivox {

// A list of {object, module} pairs; the objects are never freed by it.
struct IHandleObjectList : IInterface {
    static constexpr Guid iid = "{68B2152C-4D6B-4C25-B7C7-201835E4708B}"_guid;
    virtual void Add(TObject *obj, ModuleHandle module) = 0;
    virtual void Delete(int index) = 0;
    virtual void Remove(TObject *obj) = 0;
    virtual int IndexOf(TObject *obj) = 0;
    virtual int Count() = 0;
    // The pair's object; null when module is not 0 and differs from the pair's.
    virtual TObject *GetObject(int index, ModuleHandle module) = 0;
    virtual void SetItem(int index, TObject *obj, ModuleHandle module) = 0;
};

struct IObjectPlugins : IInterface {
    static constexpr Guid iid = "{44C8685D-0A02-479C-BD1B-21AF17D62E5D}"_guid;
    virtual Ref<IHandleObjectList> GetObjectList() = 0;
};

class THandleObjectList : public Implements<TInterfaceImp, IHandleObjectList> {
    LV_CLASS(THandleObjectList, TInterfaceImp)
public:
    void Add(TObject *obj, ModuleHandle module) override;
    void Delete(int index) override;
    void Remove(TObject *obj) override;
    int IndexOf(TObject *obj) override;
    int Count() override { return int(pairs_.size()); }
    TObject *GetObject(int index, ModuleHandle module) override;
    void SetItem(int index, TObject *obj, ModuleHandle module) override;

private:
    struct Pair {
        TObject *Obj;
        ModuleHandle Module;
    };
    void checkIndex(int index) const;
    std::vector<Pair> pairs_;
};

class TObjectPlugins : public Implements<TInterfaceImp, IObjectPlugins> {
    LV_CLASS(TObjectPlugins, TInterfaceImp)
public:
    TObjectPlugins();
    Ref<IHandleObjectList> GetObjectList() override { return list_; }

private:
    Ref<IHandleObjectList> list_;
};

// Registers the program's object-plug-in list unless one is registered.
void RegisterObjectPlugins();

} // namespace lumivox
