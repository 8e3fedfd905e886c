#pragma once

#include "support/TestSupport.h"
#include "support/XdgConfigFixture.h"

#include "core/settings/Properties.h"
#include "core/stream/VQFStream.h"

#include <QTemporaryDir>
#include <memory>

namespace lumivox::test {

// Sets an environment variable for a scope and restores it afterwards.
class EnvScope {
public:
    EnvScope(const char *name, const QByteArray &value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvScope()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvScope(const EnvScope &) = delete;
    EnvScope &operator=(const EnvScope &) = delete;

private:
    const char *name_;
    QByteArray old_;
    bool had_;
};

// The core units on a private temporary folder ($TMPDIR) and private
// registry hives, so that start-up, settings and temporary folders touch
// nothing outside the test.
class SettingsFixture : public XdgConfigFixture {
protected:
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        ASSERT_TRUE(tmp_.isValid());
        tmpScope_ = std::make_unique<EnvScope>("TMPDIR", QFile::encodeName(tmp_.path()));
        units_.append(coreUnits());
        units_.initialize();
    }
    void TearDown() override
    {
        units_.finalize();
        tmpScope_.reset();
        XdgConfigFixture::TearDown();
    }
    // The system temporary folder the test's objects see.
    QString systemTemp() const { return tmp_.path(); }

    QTemporaryDir tmp_;
    std::unique_ptr<EnvScope> tmpScope_;
    UnitList units_;
};

// A settings class with two fields in one group.
class TTestSettings : public TProperties {
    LV_CLASS(TTestSettings, TProperties)
public:
    std::int32_t Value = 7;
    QString Text = QStringLiteral("default");

    bool SaveToVQF(TVQFStream *stream) override
    {
        if (!TProperties::SaveToVQF(stream)) return false;
        stream->BeginWriteSubChunk();
        stream->WriteInteger(Value);
        stream->WriteAnsiString(Text);
        stream->EndWriteSubChunk();
        return true;
    }
    bool LoadFromVQF(TVQFStream *stream) override
    {
        if (!TProperties::LoadFromVQF(stream)) return false;
        try {
            stream->BeginReadSubChunk();
        } catch (...) {
            // As a real settings class: damaged data answers false, which
            // the tests assert on.
            return false;
        }
        bool ok = true;
        try {
            Value = stream->ReadIntegerValue();
            if (!stream->EndOfSubChunk()) Text = stream->ReadAnsiStringValue();
        } catch (...) {
            ok = false;
        }
        stream->EndReadSubChunk();
        return ok;
    }
};

// A settings class that stores only an integer, in a group of its own.
class TValueOnly : public TProperties {
    LV_CLASS(TValueOnly, TProperties)
public:
    std::int32_t Value = 0;
    bool SaveToVQF(TVQFStream *stream) override
    {
        stream->BeginWriteSubChunk();
        stream->WriteInteger(Value);
        stream->EndWriteSubChunk();
        return true;
    }
    bool LoadFromVQF(TVQFStream *stream) override
    {
        stream->BeginReadSubChunk();
        Value = stream->ReadIntegerValue();
        stream->EndReadSubChunk();
        return true;
    }
};

// A settings class whose stored form never loads.
class TFailingSettings : public TProperties {
    LV_CLASS(TFailingSettings, TProperties)
public:
    bool LoadFromVQF(TVQFStream *) override { return false; }
};

} // namespace lumivox::test
