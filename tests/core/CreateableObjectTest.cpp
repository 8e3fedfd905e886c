/*
 * Checks that an object can be made from its class description alone, and that classes outside the
 * creatable family give an empty reference.
 */
#include "core/object/CreateableObject.h"
#include "core/threads/TimerManagerImp.h"
#include "support/TestSupport.h"

using namespace lumivox;

TEST(CreateableObject, MadeFromItsClass)
{
    Ref<IInterface> obj = TCreateableObject::CreateFromClass(TTimerManager::staticClass());
    ASSERT_TRUE(obj);
    Ref<ITimerManager> manager = query<ITimerManager>(obj);
    EXPECT_TRUE(manager);
    // The queried interface must now keep the object alive by itself.
    obj = nullptr;
    EXPECT_EQ(manager->AddTimer()->GetInterval(), 2000u);
    manager = nullptr;

    // Classes outside the family are not made.
    EXPECT_FALSE(TCreateableObject::CreateFromClass(TInterfaceImp::staticClass()));
    EXPECT_FALSE(TCreateableObject::CreateFromClass(TTimerItem::staticClass()));
}
