#pragma once

#include "core/Units.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace lumivox::test {

// Initialises the core units for one test and finalises them afterwards,
// so that every test starts with fresh factories and an empty queue.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        units_.append(coreUnits());
        units_.initialize();
    }
    void TearDown() override { units_.finalize(); }

    UnitList units_;
};

} // namespace lumivox::test
