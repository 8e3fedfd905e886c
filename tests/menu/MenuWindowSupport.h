#pragma once

#include "BrowserTestSupport.h"

#include "menu/LumivoxURLPlugins.h"
#include "menu/MainForm.h"
#include "menu/MenuUnits.h"
#include "core/base/ParameterParser.h"
#include "core/threads/TimerManagerImp.h"
#include "core/object/Units.h"
#include "platform/ProgramStart.h"
#include "support/TestSupport.h"
#include "support/XdgConfigFixture.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

namespace lumivox::test {

// The menu program's services for one test, a user hive in a temporary
// folder, and every message box captured. The current folder is restored
// afterwards (the window changes it).
class MenuWindowFixture : public XdgConfigFixture {
protected:
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        ASSERT_TRUE(root_.isValid());
        oldFolder_ = QDir::currentPath();
        AppendMenuProgramUnits(units_);
        units_.initialize();
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            messages << r.text;
            return int(IDOK);
        });
        SetPrintDialogHook([this](QPrinter &) {
            ++printDialogs;
            return false;
        });
    }
    void TearDown() override
    {
        window.reset();
        SetMessageBoxHook({});
        SetPrintDialogHook({});
        units_.finalize();
        WaitForTimerThreads();
        QDir::setCurrent(oldFolder_);
        XdgConfigFixture::TearDown();
    }

    // A path below the test's temporary folder.
    QString path(const QString &relative) const { return root_.path() + QLatin1Char('/') + relative; }
    QString folder(const QString &relative) const { return path(relative) + QLatin1Char('/'); }

    // The window as the program creates it, with programFolder as the
    // program's folder and commandLine as its arguments.
    Tfrm_Main *open(const QString &programFolder, const QString &commandLine = {})
    {
        TParameterParser parameters(true);
        parameters.Text = commandLine;
        parameters.Parse();
        window = std::make_unique<Tfrm_Main>(programFolder, parameters);
        return window.get();
    }

    TMenuConfig *config() const { return window->GetMenuProject()->MenuConfig(); }

    QTemporaryDir root_;
    QString oldFolder_;
    UnitList units_;
    std::unique_ptr<Tfrm_Main> window;
    QStringList messages;
    int printDialogs = 0;
};

} // namespace lumivox::test
