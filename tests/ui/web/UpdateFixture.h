#pragma once

#include "support/PythonHttpServer.h"
#include "support/SettingsFixture.h"

#include "core/object/Units.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/ErrorCounterImp.h"
#include "platform/Localizer.h"
#include "platform/ProgramStart.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/UiUnits.h"
#include "ui/web/AutoUpdateProperties.h"
#include "ui/web/LumivoxRegistrationUpdate.h"
#include "ui/web/Updater.h"

#include <QCoreApplication>
#include <vector>

namespace lumivox::test {

// The program running in English (the build's compiled translation) while
// it lives; German, the source language, again afterwards.
class RunningEnglish {
public:
    RunningEnglish()
    {
        platform::Localizer &kit = platform::Localizer::instance();
        kit.SetLanguageFolder(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/"));
        kit.SetProgramName(QStringLiteral("LumivoxWizard"));
        switched = kit.SwitchTo(1033) == platform::Localizer::SwitchError::None;
    }
    ~RunningEnglish() { platform::Localizer::instance().Reset(); }
    RunningEnglish(const RunningEnglish &) = delete;
    RunningEnglish &operator=(const RunningEnglish &) = delete;
    bool switched = false;
};

// The program's units up to the update check on private hives, a loopback
// update service, the computer "TESTHOST", a clock that says day 46000,
// and every message box and desktop hand-over captured.
class UpdateFixture : public SettingsFixture {
protected:
    static constexpr double Today = 46000;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        ui_.append(uiUnits());
        ui_.append(updateUnits());
        ui_.initialize();
        SetComputerNameHook([] { return QStringLiteral("TESTHOST"); });
        SetTodayHook([] { return Today; });
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            messages.push_back(r);
            return int(IDOK);
        });
        SetProgramStartHook([this](const ProgramStartRequest &r) {
            opened.push_back(r);
            return 0;
        });
        setService(QStringLiteral("/WebServices/UpdateService.aspx"));
    }
    void TearDown() override
    {
        SetProgramStartHook({});
        SetMessageBoxHook({});
        SetTodayHook({});
        SetComputerNameHook({});
        ui_.finalize();
        SettingsFixture::TearDown();
    }

    // The update service at path of the loopback server.
    void setService(const QString &path)
    {
        query<IUpdateServiceInfo>(GetApplicationInfo())->SetUpdateServiceURL(server.url(path));
    }
    // The critical errors recorded in counter.
    static QStringList records(const Ref<IErrorCounter> &counter)
    {
        QStringList out;
        if (!counter) return out;
        for (int i = 0; i < counter->GetCount(etCriticalError); ++i) {
            QString text;
            std::int32_t nr = 0;
            TObject *data = nullptr;
            counter->GetError(i, etCriticalError, text, nr, data);
            EXPECT_EQ(nr, -1);
            out << text;
        }
        return out;
    }

    PythonHttpServer server;
    std::vector<MessageBoxRequest> messages;
    std::vector<ProgramStartRequest> opened;

private:
    UnitList ui_;
};

} // namespace lumivox::test
