#pragma once

#include "core/object/ClassRegistry.h"
#include "core/object/Plugin.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/curves/TimeToRect.h"
#include "slideshow/transitions/TransitionPlugin.h"
#include "support/FileHelpers.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>

namespace lumivox::test {

inline QByteArray slideShowData(const char *name)
{
    return readFile(QStringLiteral(LUMIVOX_TEST_DATA "/slideshow/") + QString::fromLatin1(name));
}

// What a writer puts into a headerless container stream of that version.
inline QByteArray writtenBytes(std::int32_t version, const std::function<bool(TVQFStream *)> &write, bool &ok)
{
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    s->SetFormatVersion(version);
    ok = write(s);
    s->free();
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

// A reader's result on bytes in a headerless container stream of that version.
inline bool readBytes(const QByteArray &bytes, std::int32_t version, const std::function<bool(TVQFStream *)> &read)
{
    TMemoryStream m;
    if (!bytes.isEmpty()) m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    m.SetPosition(0);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    s->SetFormatVersion(version);
    const bool ok = read(s);
    s->free();
    return ok;
}

// A curve of any key class, for the key classes that have no curve class
// of their own: it stores, loads and hands its keys to rectangle keys.
class TTestCurve : public TTimeToValue, public TRectKeyOwner {
    LV_CLASS(TTestCurve, TTimeToValue)
public:
    TTimeValuePtr InterpolateLinear(const TTimeValue *fromKey, const TTimeValue *, float) override
    {
        return CloneKey(fromKey);
    }
    TTimeValuePtr InterpolateBezier(const TTimeValue *, const TTimeValue *cur, const TTimeValue *, const TTimeValue *,
                                    float, float, float) override
    {
        return CloneKey(cur);
    }
    TTimeValuePtr InterpolateSpline(const TTimeValue *key, std::int32_t) override { return CloneKey(key); }
    void ClampKey(TTimeValue *) override {}
    bool SameKeyValue(int, int) const override { return false; }
    int CompareKeyValues(const TTimeValue *, const TTimeValue *) const override { return 0; }

    const TTimeToValue &RectKeys() const override { return *this; }
    std::int32_t ReferenceWidth() const override { return Width; }
    std::int32_t ReferenceHeight() const override { return Height; }

    std::int32_t Width = 640;
    std::int32_t Height = 480;
};

// Two transitions of the tests' own, drawing nothing.
class TTestTransitionA : public TTransitionPlugin {
    LV_CLASS(TTestTransitionA, TTransitionPlugin)
public:
    static QString Caption() { return QStringLiteral("Test A"); }
    static QStringList ClassStrings() { return {QStringLiteral("A1"), QStringLiteral("A2")}; }
};
class TTestTransitionB : public TTransitionPlugin {
    LV_CLASS(TTestTransitionB, TTransitionPlugin)
public:
    static QString Caption() { return QStringLiteral("Test B"); }
    static QStringList ClassStrings() { return {QStringLiteral("B1")}; }
};

// A plug-in registry and the key classes for one test, as the units of
// the engine leave them; everything goes again afterwards.
class SlideShowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ownsPlugins_ = Plugins() == nullptr;
        if (ownsPlugins_) CreatePlugins();
        RegisterClass(TTimeIntegerValue::staticClass());
        RegisterClass(TTimeVector2DValue::staticClass());
        RegisterClass(TTimeRectValue::staticClass());
    }
    void TearDown() override
    {
        for (const TPluginClass *cls : registered_) Plugins()->Unregister(*cls);
        UnRegisterClass(TTimeIntegerValue::staticClass());
        UnRegisterClass(TTimeVector2DValue::staticClass());
        UnRegisterClass(TTimeRectValue::staticClass());
        if (ownsPlugins_) FreePlugins();
    }
    void registerTransition(const TPluginClass &cls)
    {
        Plugins()->Register(cls);
        registered_.push_back(&cls);
    }

private:
    bool ownsPlugins_ = false;
    std::vector<const TPluginClass *> registered_;
};

} // namespace lumivox::test
