#pragma once

#include "menu/MenuUnits.h"

#include "core/threads/TimerManagerImp.h"
#include "support/TestSupport.h"

namespace lumivox::test {

// The menu program's units, initialised for one test as the program does
// at start and unwound afterwards.
class MenuProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppendMenuProgramUnits(units_);
        units_.initialize();
    }
    void TearDown() override
    {
        units_.finalize();
        WaitForTimerThreads();
    }

    UnitList units_;
};

} // namespace lumivox::test
