#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace lumivox::test {

// Points the XDG configuration folders (and with them the registry hives)
// at a temporary folder for one test: the user's hive under home/, the
// machine's under machine/.
class XdgConfigFixture : public ::testing::Test {
public:
    // Sets XDG_CONFIG_HOME and XDG_CONFIG_DIRS and restores them on exit.
    class Scope {
    public:
        Scope(const QString &home, const QString &dirs)
            : oldHome_(qgetenv("XDG_CONFIG_HOME")), oldDirs_(qgetenv("XDG_CONFIG_DIRS")),
              hadHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
              hadDirs_(qEnvironmentVariableIsSet("XDG_CONFIG_DIRS"))
        {
            qputenv("XDG_CONFIG_HOME", home.toUtf8());
            qputenv("XDG_CONFIG_DIRS", dirs.toUtf8());
        }
        ~Scope()
        {
            restore("XDG_CONFIG_HOME", hadHome_, oldHome_);
            restore("XDG_CONFIG_DIRS", hadDirs_, oldDirs_);
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        static void restore(const char *name, bool had, const QByteArray &value)
        {
            if (had)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        QByteArray oldHome_, oldDirs_;
        bool hadHome_, hadDirs_;
    };

    QString userFolder() const { return dir_.path() + QStringLiteral("/home"); }
    QString machineFolder() const { return dir_.path() + QStringLiteral("/machine"); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        scope_ = std::make_unique<Scope>(userFolder(), machineFolder());
    }
    void TearDown() override { scope_.reset(); }

    QTemporaryDir dir_;
    std::unique_ptr<Scope> scope_;
};

} // namespace lumivox::test
