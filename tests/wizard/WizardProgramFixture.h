#pragma once
// The authoring program as its start sets it up, on private hives and in
// a private temporary and data folder; the language kit knows the
// program's name. A test initializes the units itself, after anything the
// units must find when they start.

#include "support/SettingsFixture.h"

#include "core/language/LanguageAccess.h"
#include "core/object/Units.h"
#include "platform/Localizer.h"
#include "wizard/LumivoxWizardProgram.h"

#include <QApplication>
#include <QFile>

#include <memory>

namespace lumivox::test {

class WizardProgramFixture : public XdgConfigFixture {
protected:
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        tmpScope_ = std::make_unique<EnvScope>("TMPDIR", QFile::encodeName(dir_.path()));
        dataScope_ = std::make_unique<EnvScope>("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/data"));
        platform::Localizer::instance().Reset();
        platform::Localizer::instance().SetProgramName(QStringLiteral("LumivoxWizard"));
    }
    void TearDown() override
    {
        platform::Localizer::instance().Reset();
        QApplication::processEvents();
        units_.finalize();
        SetLanguageAccess({});
        dataScope_.reset();
        tmpScope_.reset();
        XdgConfigFixture::TearDown();
    }

    // The program's units, started.
    void initializeUnits()
    {
        AppendWizardUnits(units_);
        units_.initialize();
    }

    std::unique_ptr<EnvScope> tmpScope_, dataScope_;
    UnitList units_;
};

} // namespace lumivox::test
