/*
 * Starts the wizard's units on a private settings folder and follows their registrations from
 * start to end. After the start, the engine's transition plugin and its key classes can be looked
 * up, and the program settings hold an entry for the movement paths. The test then runs the
 * after-initialization list, opens the options dialog on those settings, and finalizes the units
 * to see the key classes gone.
 */
#include "wizard/LumivoxWizardProgram.h"

#include "core/object/AfterInitialization.h"
#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/settings/ProgramProperties.h"
#include "core/threads/TimerManagerImp.h"
#include "slideshow/curves/MovementPaths.h"
#include "slideshow/curves/TimeToRect.h"
#include "slideshow/transitions/TransitionPlugin.h"
#include "support/XdgConfigFixture.h"
#include "ui/dialogs/ProgramOptions.h"
#include "ui/dialogs/PropertiesListFrame.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace lumivox;

namespace {

class ProgramUnits : public test::XdgConfigFixture {
protected:
    // Runs after the test's own finalize as well, and after an ASSERT that left the test early.
    // The timer threads are awaited before the base fixture takes its environment down.
    void TearDown() override
    {
        units_.finalize();
        WaitForTimerThreads();
        test::XdgConfigFixture::TearDown();
    }
    UnitList units_;
};

bool engineKeyClassesRegistered()
{
    return GetClass(QStringLiteral("TTimeIntegerValue")) && GetClass(QStringLiteral("TTimeVector2DValue")) &&
           GetClass(QStringLiteral("TTimeRectValue"));
}

// Not the negation of the check above: once one class is gone that one is false, while this one
// stays true until all three are gone.
bool anyEngineKeyClassRegistered()
{
    return GetClass(QStringLiteral("TTimeIntegerValue")) || GetClass(QStringLiteral("TTimeVector2DValue")) ||
           GetClass(QStringLiteral("TTimeRectValue"));
}

} // namespace

TEST_F(ProgramUnits, TheWizardRegistersTheEngineAndUnwindsItsRegistries)
{
    AppendWizardUnits(units_);
    units_.initialize();
    ASSERT_NE(Plugins(), nullptr);
    EXPECT_TRUE(Plugins()->Contains(TRandomTransitionPlugin::staticClass()));
    EXPECT_TRUE(engineKeyClassesRegistered());
    EXPECT_EQ(GetClass(QStringLiteral("TTimeValue")), nullptr);

    TProgramProperties *props = GetProgramProperties();
    ASSERT_NE(props, nullptr);
    TPropertiesListItem *item = props->FindItemByClass(TMovementPathProperties::staticClass());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Category, QStringLiteral("Grundeinstellungen"));
    // The start-up sets the category again in the chosen language.
    item->Category = QStringLiteral("vorher");
    // The placeholder set just before makes the next check prove that this run wrote the category,
    // not the initialization.
    GetAfterInitialization()->RunList(true);
    EXPECT_EQ(item->Category, QStringLiteral("Grundeinstellungen"));
    // The page it names exists nowhere: it has none.
    EXPECT_TRUE(item->Object && static_cast<TProperties *>(item->Object)->GetEditorFrameClasses().isEmpty());
    QString names;
    static_cast<TProperties *>(item->Object)->EditorFrameClassNames(names);
    // Matching the line break too keeps a longer class name with the same ending from passing.
    EXPECT_TRUE(names.endsWith(QStringLiteral("\r\nTMovementPathPropertyEditorFrame")));

    // The options dialog shows the basic settings and passes over the page
    // name that resolves to no class.
    {
        // The block destroys the dialog and its working copy before the units are finalized.
        TProgramOptionsForm form;
        QStringList pages;
        for (int n = 0; n < form.Frame->Tree->topLevelItemCount(); ++n) {
            QTreeWidgetItem *c = form.Frame->Tree->topLevelItem(n);
            for (int p = 0; p < c->childCount(); ++p) pages << c->text(0) + QLatin1Char('/') + c->child(p)->text(0);
        }
        EXPECT_TRUE(pages.contains(QStringLiteral("Grundeinstellungen/Temporäres Verzeichnis"))) << pages.join(',').toStdString();
        ASSERT_NE(form.WorkingCopy(), nullptr);
        EXPECT_NE(form.WorkingCopy()->FindByClass(TMovementPathProperties::staticClass()), nullptr);
    }

    // The engine's units end before the program settings: the settings
    // entry stays while the registrations go.
    units_.finalize();
    EXPECT_FALSE(anyEngineKeyClassRegistered());
}
