#pragma once

#include "support/SettingsFixture.h"

#include "core/object/AfterInitialization.h"
#include "core/object/Units.h"
#include "core/threads/TimerManagerImp.h"
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/shell/MainFormSkin.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "ui/images/SubImageList.h"
#include "ui/controls/AlphaImage.h"
#include "core/services/DirManagerInt.h"
#include "core/services/ApplicationInfoInt.h"
#include "ui/images/TavoGlassIcons.h"
#include "ui/UiUnits.h"
#include "ui/dialogs/WrappedFileDialog.h"
#include "wizard/LumivoxWizardForm.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

namespace lumivox::test {

// A click on a check box or radio button where its box is: the widget may
// be wider than its text, and a click beside the text is no click on it.
inline void clickButton(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// The authoring program's units on private hives and a private temporary
// folder, the main window as the program makes it, and every message box
// and file dialog answered from queues.
class WizardFormFixture : public XdgConfigFixture {
protected:
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        ASSERT_TRUE(root_.isValid());
        QDir().mkpath(path("tmp"));
        tmpScope_ = std::make_unique<EnvScope>("TMPDIR", QFile::encodeName(path("tmp")));
        // A private home: the project dialogs make the documents folder there.
        QDir().mkpath(path("home"));
        homeScope_ = std::make_unique<EnvScope>("HOME", QFile::encodeName(path("home")));
        units_.append(coreUnits());
        units_.append(uiUnits());
        units_.append({&TavoGlassIconsUnit(), 1});
        units_.append({&MainFormSkinUnit(), 1});
        units_.append({&BaseInterfacesUnit(), 1});
        units_.initialize();
        GetAfterInitialization()->RunList(true);
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            messages << r.text;
            if (answers.empty()) return int(IDOK);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        SetFileDialogHook([this](QFileDialog &d) {
            dialogs << d.objectName() + QLatin1Char('|') + d.windowTitle();
            if (files.empty()) return int(QDialog::Rejected);
            const QString file = files.front();
            files.pop_front();
            if (file.isEmpty()) return int(QDialog::Rejected);
            d.selectFile(file);
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        form.reset();
        SetMessageBoxHook({});
        SetFileDialogHook({});
        TBaseOutlookAppMainForm::SetWebPageDialogFunction({});
        units_.finalize();
        WaitForTimerThreads();
        tmpScope_.reset();
        homeScope_.reset();
        XdgConfigFixture::TearDown();
    }

    QString path(const QString &relative) const { return root_.path() + QLatin1Char('/') + relative; }
    QString folder(const QString &relative) const { return path(relative) + QLatin1Char('/'); }

    // The window, shown, with its first page up.
    TLumivoxWizardForm *open()
    {
        form.reset(CreateLumivoxWizardForm());
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->CurrentPage() != nullptr; }));
        return form.get();
    }

    // Clicks the page button at index and waits for the page of type P.
    template <class P>
    P *page(int index)
    {
        QTest::mouseClick(form->PageButtons()->Items(index), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<P *>(form->CurrentPage()) != nullptr; }));
        return qobject_cast<P *>(form->CurrentPage());
    }

    TMenuConfig *menu() const { return form->Project->MenuConfig(); }
    TMainConfig *main() const { return form->Project->MainConfig(); }
    QString caption(const QString &file) const
    {
        // The company, the product and the version of the application information.
        return QStringLiteral("Velmorin Lumivox %1   [%2]").arg(GetApplicationInfo()->GetVersion(), file);
    }

    QTemporaryDir root_;
    std::unique_ptr<EnvScope> tmpScope_;
    std::unique_ptr<EnvScope> homeScope_;
    UnitList units_;
    std::unique_ptr<TLumivoxWizardForm> form;
    QStringList messages;
    std::deque<int> answers;
    QStringList dialogs;
    // The file each file dialog chooses; an empty name cancels.
    std::deque<QString> files;
};

} // namespace lumivox::test
