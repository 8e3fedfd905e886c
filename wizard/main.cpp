#include "core/object/Units.h"
#include "core/object/AfterInitialization.h"
#include "core/threads/MainThreadDispatcher.h"
#include "core/settings/ProgramProperties.h"
#include "core/threads/TimerManagerImp.h"
#include "core/threads/QtMainThreadDispatcher.h"
#include "ui/MainFormSkin.h"
#include "ui/PluginGlyphs.h"
#include "ui/QtTranslations.h"
#include "ui/RegisterBaseInterfaces.h"
#include "ui/TavoGlassIcons.h"
#include "ui/UiUnits.h"
#include "ui/web/LumivoxRegistrationUpdate.h"
#include "platform/browser/WebBrowser.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The browser engine of the HTML dialogs starts with their first page.
    lumivox::PrepareBrowserEngine();
    QApplication app(argc, argv);
    // Qt's own texts (standard buttons) in the programs' language.
    lumivox::InstallQtTranslations();
    lumivox::setMainThreadDispatcher(&lumivox::platform::qtMainThreadDispatcher());
    lumivox::UnitList units;
    units.append(lumivox::coreUnits());
    units.append(lumivox::uiUnits());
    units.append(lumivox::updateUnits());
    units.append({&lumivox::TavoGlassIconsUnit(), 1});
    units.append({&lumivox::PluginGlyphsUnit(), 1});
    units.append({&lumivox::MainFormSkinUnit(), 1});
    units.append({&lumivox::BaseInterfacesUnit(), 1});
    units.initialize();
    lumivox::GetAfterInitialization()->RunList(true);
    // Settings changed while the program ran reach the user's hive at its end.
    lumivox::SaveProgramProperties();
    units.finalize();
    lumivox::WaitForTimerThreads();
    lumivox::setMainThreadDispatcher(nullptr);
    return 0;
}
