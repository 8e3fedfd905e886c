// Scaling durations: one object by a factor (limits, neighbours, aspects,
// the show's default), and a list towards a target total.

#include "slideshow/UndoTestSupport.h"

#include "slideshow/objects/DurationAspectInt.h"
#include "slideshow/objects/DurationScalingInfo.h"

#include <QRegularExpression>

#include <limits>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// A curve that keeps the product of the factors it was scaled by.
class TRecordingCurve : public Implements<TInterfaceImp, ITimeCurveScaling> {
public:
    explicit TRecordingCurve(double *scale) : scale_(scale) {}
    void ScaleTimes(float factor) override { *scale_ *= double(factor); }

private:
    double *scale_;
};

// An object with the three aspects; each curve's scale is stored with the
// object, so that a restored object has its curves back as well.
class TAspectObject : public Implements<TTestDurationObject, IScaleAspect171, IScaleAspect174, IScaleAspect1DEE> {
    LV_CLASS(TAspectObject, TTestDurationObject)
public:
    double Scale[3] = {1, 1, 1}; // 171, 174, 1DEE
    bool Own = true;
    int SetCalls = 0;
    bool HasOwnDuration() override { return Own; }
    void SetDuration(std::int32_t ms) override
    {
        ++SetCalls;
        Duration = ms;
    }
    Ref<ITimeCurveScaling> curve(int i) { return Ref<ITimeCurveScaling>(make<TRecordingCurve>(&Scale[i])); }
    // The three interfaces share their one method; the engine asks for an
    // aspect and takes its curve at once, so the aspect asked last names it.
    Ref<ITimeCurveScaling> GetTimeCurve() override { return curve(lastAsked_); }
    HResult queryInterface(const Guid &iid, void **out) override
    {
        if (iid == IScaleAspect171::iid) lastAsked_ = 0;
        if (iid == IScaleAspect174::iid) lastAsked_ = 1;
        if (iid == IScaleAspect1DEE::iid) lastAsked_ = 2;
        return Implements::queryInterface(iid, out);
    }
    bool SaveToVQFStream(IVQFStream *s) override
    {
        const bool ok = TTestDurationObject::SaveToVQFStream(s);
        for (double v : Scale) s->WriteFloat64(v);
        return ok;
    }
    bool LoadFromVQFStream(IVQFStream *s) override
    {
        if (!TTestDurationObject::LoadFromVQFStream(s)) return false;
        for (double &v : Scale) v = s->ReadFloat64Value();
        return true;
    }

private:
    int lastAsked_ = 0;
};

TAspectObject *aspectObject(std::int32_t ms)
{
    auto *obj = create<TAspectObject>();
    obj->Duration = ms;
    return obj;
}

TDurationScalingInfo *infoOf(TSlideShowObject *obj)
{
    TDurationScalingInfo *info = obj->CreateDurationScalingInfo();
    info->ScaleAspect171 = info->ScaleAspect174 = info->ScaleAspect1DEE = true;
    return info;
}

} // namespace

TEST_F(UndoFixture, ScaleDurationRoundsClampsAndKeepsTheDefault)
{
    struct Case {
        const char *name;
        std::int32_t duration;
        double factor;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"twice", 3000, 2, 6000},
        {"a half, even", 2500, 0.5, 1250},
        {"a half of an odd number: halves to even", 2501, 0.5, 1250},
        {"a half upwards to even", 2503, 0.5, 1252},
        {"a huge factor stops at the largest duration", 3000, 1e10, std::numeric_limits<std::int32_t>::max()},
        {"a negative factor stops at 0", 3000, -2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedPtr<TAspectObject> obj(aspectObject(c.duration));
        obj->ScaleDuration(c.factor);
        EXPECT_EQ(obj->Duration, c.expected);
    }

    // An object that follows the show's default keeps following it when the
    // new duration is the default; outside a show it is set.
    auto show = newShow();
    show->SetDefaultDuration(6000);
    TAspectObject *follower = aspectObject(3000);
    follower->Own = false;
    show->Objects->Add(follower);
    follower->ScaleDuration(2);
    EXPECT_EQ(follower->SetCalls, 0);
    follower->ScaleDuration(3);
    EXPECT_EQ(follower->SetCalls, 1);
    OwnedPtr<TAspectObject> loose(aspectObject(3000));
    loose->Own = false;
    loose->ScaleDuration(2);
    EXPECT_EQ(loose->SetCalls, 1);
}

TEST_F(UndoFixture, ScaleDurationLimitsScaleTheAspectsWithTheDuration)
{
    OwnedPtr<TAspectObject> obj(aspectObject(3000));
    infoOf(obj.get())->MinDuration = 4000;
    obj->ScaleDuration(1);
    EXPECT_EQ(obj->Duration, 4000);
    for (double s : obj->Scale) EXPECT_FLOAT_EQ(float(s), 4000.0f / 3000.0f);

    OwnedPtr<TAspectObject> capped(aspectObject(3000));
    infoOf(capped.get())->MaxDuration = 5000;
    capped->ScaleDuration(2);
    EXPECT_EQ(capped->Duration, 5000);
    for (double s : capped->Scale) EXPECT_FLOAT_EQ(float(s), 5000.0f / 3000.0f);

    // Only the aspects the info names.
    OwnedPtr<TAspectObject> partly(aspectObject(1000));
    infoOf(partly.get())->ScaleAspect174 = false;
    partly->ScaleDuration(2);
    EXPECT_EQ(partly->Scale[0], 2);
    EXPECT_EQ(partly->Scale[1], 1);
    EXPECT_EQ(partly->Scale[2], 2);
}

TEST_F(UndoFixture, ScaleDurationTakesTheNeighbours)
{
    auto show = newShow();
    TAspectObject *first = aspectObject(1000);
    TAspectObject *second = aspectObject(2000);
    auto *collection = create<TTestCollection>();
    show->Objects->Add(first);
    show->Objects->Add(second);
    show->Objects->Add(collection);
    TAspectObject *child = aspectObject(500);
    collection->Children()->Add(child);
    for (TAspectObject *obj : {first, second, child}) infoOf(obj)->UseNeighbourDuration = true;

    first->ScaleDuration(3);  // no neighbour, no parent: scaled
    second->ScaleDuration(3); // the previous object's duration
    child->ScaleDuration(3);  // the parent's duration (a collection has 0)
    EXPECT_EQ(first->Duration, 3000);
    EXPECT_EQ(second->Duration, 3000);
    EXPECT_EQ(child->Duration, 0);
}

TEST_F(UndoFixture, ScaleDurationsReachesTheTargetAndKeepsTheObjects)
{
    auto show = newShow();
    TSlideShowObjectList *top = show->Objects;
    for (int i = 0; i < 3; ++i) top->Add(aspectObject(1000));
    infoOf(top->GetObject(0));                      // no limits, its aspects scale
    infoOf(top->GetObject(2))->MaxDuration = 1000; // keeps the factor from working on it
    auto *collection = create<TTestCollection>();
    top->Add(collection);
    collection->Children()->Add(aspectObject(700));
    const QString identities = treeDump(top).replace(QRegularExpression(QStringLiteral(" \\d+ ")), QStringLiteral(" "));
    std::vector<TSlideShowObject *> objects;
    for (int i = 0; i < top->Count(); ++i) objects.push_back(top->GetObject(i));
    show->ClearUpdates();

    const std::int32_t total = top->ScaleDurations(6000, nullptr, 0.0, 0, 10);
    // Rounding stops the last passes a step short at most.
    EXPECT_NEAR(total, 6000, 2);
    EXPECT_EQ(top->EnabledDurationSum(), total);
    EXPECT_NEAR(static_cast<TAspectObject *>(top->GetObject(0))->Duration, 2500, 1);
    EXPECT_EQ(static_cast<TAspectObject *>(top->GetObject(2))->Duration, 1000);
    // The same objects, identities and children as before, and the aspects
    // scaled once (by the last pass's factor), not once per pass.
    for (int i = 0; i < top->Count(); ++i) EXPECT_EQ(top->GetObject(i), objects[std::size_t(i)]);
    EXPECT_EQ(collection->Children()->Count(), 1);
    EXPECT_EQ(treeDump(top).replace(QRegularExpression(QStringLiteral(" \\d+ ")), QStringLiteral(" ")), identities);
    EXPECT_NEAR(static_cast<TAspectObject *>(top->GetObject(0))->Scale[0], 2.5, 1e-3);
}

TEST_F(UndoFixture, ScaleDurationsEdgeCases)
{
    {
        SCOPED_TRACE("target 0 scales once by 1");
        OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
        list->Add(aspectObject(1000));
        list->Add(aspectObject(2000));
        infoOf(list->GetObject(0))->MinDuration = 1500;
        EXPECT_EQ(list->ScaleDurations(0, nullptr, 0.01, 0, 10), 3500);
    }
    {
        SCOPED_TRACE("a total of 0 changes nothing");
        OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
        list->Add(aspectObject(0));
        TAspectObject *disabled = aspectObject(5000);
        disabled->Enabled = false;
        list->Add(disabled);
        EXPECT_EQ(list->ScaleDurations(9000, nullptr, 0.01, 0, 10), 0);
        EXPECT_EQ(disabled->Duration, 5000);
        EXPECT_EQ(disabled->SetCalls, 0);
    }
    {
        SCOPED_TRACE("MaxPasses ends a target that cannot be reached");
        OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
        list->Add(aspectObject(1000));
        list->Add(aspectObject(1000));
        infoOf(list->GetObject(0))->MaxDuration = 1000;
        infoOf(list->GetObject(1))->MaxDuration = 1500;
        EXPECT_EQ(list->ScaleDurations(10000, nullptr, 0.0, -1, 3), 2500);
    }
}
