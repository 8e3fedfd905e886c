#pragma once

#include "core/object/InterfaceFactoryInt.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/images/ImageListImp.h"

// Shared set-up of the image-list tests: a bitmap creator and a fresh
// global image store, and solid images added to a store by name.
namespace lumivox::test {

inline Ref<TImageListImp> RegisterImageStore()
{
    GetInterfaceFactory()->RegisterCreator(IBitmap32::iid, make<TIBitmap32Creator>(), thisModuleHandle());
    const Ref<TImageListImp> imp = make<TImageListImp>();
    GetInterfaceFactory()->RegisterSingleton(IGlobalImageList::iid, Ref<IGlobalImageList>(imp.get()),
                                             thisModuleHandle());
    return imp;
}

inline void AddSolidImage(IImageList *store, const QString &name, int w, int h, TColor32 color)
{
    Ref<IBitmap32> b = NewBitmap32();
    b->SetSize(w, h);
    b->ClearTo(color);
    b->SetDrawMode(dmBlend);
    store->Add(b.get(), name);
}

} // namespace lumivox::test
