/*
 * Loads the menu's icon set into an image list that the test creates itself, then fetches each
 * toolbar name and draws it. It runs on the core units and the icon unit alone, without a window.
 */
#include "support/TestSupport.h"
#include "menu/MenuIcons.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/images/ImageListImp.h"
#include "ui/images/SubImageList.h"

using namespace lumivox;

namespace {

TEST(MenuIcons, EveryToolbarNameOfTheMenuWindowIsLoaded)
{
    UnitList units;
    units.append(coreUnits());
    units.append(std::span<const UnitEntry>(&MenuIconsUnit(), 1));
    units.initialize();
    // These units are started without the rest of the program, so the bitmap creator and the
    // global image list are registered by hand before the loader runs.
    GetInterfaceFactory()->RegisterCreator(IBitmap32::iid, make<TIBitmap32Creator>(), thisModuleHandle());
    const Ref<TImageListImp> imp = make<TImageListImp>();
    GetInterfaceFactory()->RegisterSingleton(IGlobalImageList::iid, Ref<IGlobalImageList>(imp.get()),
                                             thisModuleHandle());
    LoadMenuIcons();

    const QStringList toolbar{"ARROWLEFT", "ARROWRIGHT", "ARROWTOPRIGHT", "TOOLS", "INFOBLUE", "PRINT", "ABORT"};
    // Equal counts mean that the loader stores nothing beyond the toolbar's names.
    EXPECT_EQ(imp->GetCount(), toolbar.size());
    TSubImageList list;
    list.SetImageNames(toolbar);
    for (int i = 0; i < toolbar.size(); ++i) {
        SCOPED_TRACE(toolbar[i].toStdString());
        const Ref<IBitmap32> image = imp->GetImageByName(toolbar[i]);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetDrawMode(), dmBlend);
        // Rendered at the toolbar's size with something visible in the middle.
        EXPECT_GT(qAlpha(list.GetImage(i).pixel(8, 8)), 0);
    }
    units.finalize();
}

} // namespace
