#pragma once

#include "core/object/ChangeNotifier.h"
#include "core/base/GUIDListImp.h"
#include "core/stream/StreamImp.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"

#include <QFile>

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

// Registers the per-use creators of streams, containers, notifiers and GUID
// lists, as the programs' standard registration does at start-up.
inline void registerStreamCreators(ModuleHandle module = thisModuleHandle())
{
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    f->RegisterCreator(IMemoryStream::iid, make<TIMemoryStreamCreator>(), module);
    f->RegisterCreator(IResourceStream::iid, make<TIResourceStreamCreator>(), module);
    f->RegisterCreator(IVQFStream::iid, make<TIVQFStreamCreator>(), module);
    f->RegisterCreator(IChangeNotifier::iid, make<TIChangeNotifierCreator>(), module);
    f->RegisterCreator(IGUIDList::iid, make<TIGUIDListCreator>(), module);
}

// CoreFixture with the stream creators registered.
class StreamFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        registerStreamCreators();
    }
};

#ifdef LUMIVOX_TEST_DATA
// The bytes of a fixture file under tests/data (empty when missing).
inline QByteArray testData(const QString &relativePath)
{
    QFile f(QStringLiteral(LUMIVOX_TEST_DATA "/") + relativePath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
#endif

} // namespace lumivox::test
