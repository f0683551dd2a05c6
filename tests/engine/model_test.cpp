// The model base: default operations, speed matching, sorting, snapshots and value texts.
#include "engine/model.h"

#include "core/units.h"
#include "core/translation.h"

#include <gtest/gtest.h>

using namespace tavrel;

namespace {

// A model whose capacity grows with speed: 0.5 kW per Hz; fails above `failAbove` Hz.
class SpeedModel : public TCModel {
public:
    SpeedModel() : TCModel("Speed", 1, 'C') {}
    int CapacityControlKind() const override { return kind; }
    bool IsVariableSpeed() const override { return kind > 0 && kind < 100; }
    float NominalSpeed() const override { return nominal; }
    int Calculate(TConditions, int) override {
        ++calls;
        results_ = {};
        if (speed_ > failAbove || speed_ < failBelow) {
            setStatus(-5);
            return status_;
        }
        results_[1] = 0.5 * speed_;
        results_[2] = 0.1 * speed_;
        results_[27] = speed_;
        setStatus(0);
        return status_;
    }
    int kind = 2;
    float nominal = 50.0f;
    float failAbove = 1000.0f;
    float failBelow = 0.0f;
    int calls = 0;
};

// A model with fixed results, for sorting.
class FixedModel : public TCModel {
public:
    FixedModel(std::string name, double capacity, int status) : TCModel(std::move(name), 0, 'C') {
        results_[1] = capacity;
        setStatus(status);
    }
};

TConditions requiring(double capacity) {
    TConditions c;
    c.capacity = capacity;
    return c;
}

}  // namespace

TEST(Model, BareModelCannotCalculate) {
    TCModel model("Bare", 7, 'C');
    EXPECT_EQ(model.Calculate(TConditions{}, 0), -17);
    EXPECT_EQ(model.status(), -17);
    EXPECT_EQ(model.GetValue(0), -17.0);
    EXPECT_EQ(model.MatchModulation(TConditions{}, 0), 100);
    EXPECT_EQ(model.FullLoadPercent(), 100);
    // Without an intermediate pressure the injection temperatures are 0 and no property is asked.
    EXPECT_EQ(model.GetValue(14), 0.0);
    EXPECT_EQ(model.GetValue(25), 0.0);
}

TEST(Model, MatchSpeed) {
    struct Case {
        const char* what;
        double required;
        float nominal;
        float failAbove;
        float expected;
    };
    const Case cases[] = {
        {"steps down to the last speed still above the requirement", 20.0, 50.0f, 1000.0f, 41.0f},
        {"steps up to the first speed that reaches it", 30.0, 50.0f, 1000.0f, 60.0f},
        {"no speed up to 150 Hz meets it", 100.0, 50.0f, 1000.0f, 150.0f},
        {"stops at the last speed that calculated", 100.0, 50.0f, 70.5f, 70.0f},
        {"a failed first rating ends at 50 Hz", 20.0, 80.0f, 75.0f, 50.0f},
        {"never below 16 Hz", 1.0, 50.0f, 1000.0f, 16.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SpeedModel model;
        model.nominal = k.nominal;
        model.failAbove = k.failAbove;
        EXPECT_FLOAT_EQ(model.MatchSpeed(requiring(k.required), 0, 1.0f), k.expected);
        EXPECT_FLOAT_EQ(model.speed(), k.expected);
        EXPECT_DOUBLE_EQ(model.GetValue(27), k.expected);  // the results belong to the returned speed
    }

    SpeedModel rpm;  // speeds in rpm: the nominal speed is divided by 60
    rpm.kind = 1;
    rpm.nominal = 3000.0f;
    EXPECT_FLOAT_EQ(rpm.MatchSpeed(requiring(24.9), 0, 1.0f), 50.0f);

    SpeedModel digital;  // data-set modulation: nothing is matched and nothing changes
    digital.kind = 102;
    digital.SetSpeed(33.0f);
    EXPECT_EQ(digital.MatchSpeed(requiring(25.0), 0, 1.0f), 0.0f);
    EXPECT_EQ(digital.calls, 0);
    EXPECT_FLOAT_EQ(digital.speed(), 33.0f);
}

TEST(Model, SortByValueKeepsCatalogueOrderAndPutsFailuresLast) {
    FixedModel a("A", 10.0, 0), b("B", 5.0, -3), c("C", 10.0, 1), d("D", 2.0, 0), e("E", 10.0, 0);
    std::vector<TCModel*> list = {&a, &b, &c, &d, &e};
    SortByCapacity(list);
    std::string order;
    for (TCModel* m : list) order += m->name();
    EXPECT_EQ(order, "DACEB");

    FixedModel f1("1", 3.0, -1), f2("2", 1.0, -2), f3("3", 2.0, -5);
    std::vector<TCModel*> failed = {&f1, &f2, &f3};
    SortByValue(failed, 1);
    EXPECT_EQ(failed[0], &f1);
    EXPECT_EQ(failed[1], &f2);
    EXPECT_EQ(failed[2], &f3);
}

TEST(Model, SnapshotKeepsItsResults) {
    SpeedModel model;
    model.SetSpeed(40.0f);
    model.Calculate(TConditions{}, 0);
    TperfObject snapshot(model);
    model.SetSpeed(60.0f);
    model.Calculate(TConditions{}, 0);
    EXPECT_DOUBLE_EQ(snapshot.GetValue(1), 20.0);
    EXPECT_DOUBLE_EQ(model.GetValue(1), 30.0);
    snapshot.Refresh();
    EXPECT_DOUBLE_EQ(snapshot.GetValue(1), 30.0);
}

TEST(Model, DutyValueByProductMode) {
    FixedModel m("M", 7.0, 0);
    EXPECT_EQ(m.DutyValue(0), 7.0);
    EXPECT_EQ(m.DutyValue(2), 0.0);  // heat-pump compressors compare the heating capacity
    EXPECT_EQ(m.DutyValue(4), 0.0);  // solenoid valves compare the pressure drop
}

TEST(Model, DescribeValueRules) {
    FreeLanguage();
    SpeedModel model;
    model.SetSpeed(40.0f);
    model.Calculate(TConditions{}, 0);
    TConditions c;
    std::string caption, value;
    model.DescribeValue(0, 1, caption, value, c, 0);
    EXPECT_EQ(value, "Speed");
    model.DescribeValue(1, 1, caption, value, c, 0);
    EXPECT_EQ(value, "20.00");
    EXPECT_NE(caption.find("kW"), std::string::npos);
    model.DescribeValue(5, 1, caption, value, c, 0);
    EXPECT_TRUE(caption.empty() && value.empty());
    model.DescribeValue(9, 1, caption, value, c, 0);  // condensing temperature only for units
    EXPECT_TRUE(caption.empty() && value.empty());
    model.DescribeValue(15, 1, caption, value, c, 5);  // a pressure drop of exactly 0 on a control
    EXPECT_EQ(value, "N/A");
    model.DescribeValue(3, 1, caption, value, c, 3);  // no current for valves
    EXPECT_TRUE(caption.empty());
    // A heat-pump compressor's heating capacity is captioned as such, in the capacity's unit.
    model.DescribeValue(11, 2, caption, value, c, 2);
    EXPECT_EQ(caption, ValueCaption(11, 2, 2, false, true) + " " + UnitLabel(1, 2));
    EXPECT_NE(caption, ValueCaption(1, 2, 2, false, true) + " " + UnitLabel(1, 2));
}
