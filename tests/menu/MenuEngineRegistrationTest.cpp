/*
 * Starts the menu program's units and then asks the running registries for slide-show classes that
 * must be absent. The test fills and initialises the unit list itself, and the fixture unwinds it.
 */
#include "menu/MenuUnits.h"

#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/settings/ProgramProperties.h"
#include "core/threads/TimerManagerImp.h"
#include "slideshow/curves/MovementPaths.h"
#include "slideshow/transitions/TransitionPlugin.h"
#include "support/XdgConfigFixture.h"

#include <gtest/gtest.h>

using namespace lumivox;

namespace {

class MenuProgramUnits : public test::XdgConfigFixture {
protected:
    void TearDown() override
    {
        // Reverse of the start: the units go first, then the timer threads are waited for, and the
        // base fixture is taken down last.
        units_.finalize();
        WaitForTimerThreads();
        test::XdgConfigFixture::TearDown();
    }
    UnitList units_;
};

} // namespace

// The slide-show engine belongs to the authoring program alone.
TEST_F(MenuProgramUnits, TheMenuProgramRegistersNoneOfTheEngine)
{
    AppendMenuProgramUnits(units_);
    units_.initialize();
    // Without a plugin list the absence check on the next line would call through null, so the
    // test stops here.
    ASSERT_NE(Plugins(), nullptr);
    EXPECT_FALSE(Plugins()->Contains(TRandomTransitionPlugin::staticClass()));
    EXPECT_EQ(GetClass(QStringLiteral("TTimeIntegerValue")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TTimeVector2DValue")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TTimeRectValue")), nullptr);
    TProgramProperties *props = GetProgramProperties();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->FindItemByClass(TMovementPathProperties::staticClass()), nullptr);
}
