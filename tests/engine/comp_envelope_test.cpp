// The envelope check of the compressor rating: envelope classes, the superheat and suction-gas
// limits of the envelope types, the extended envelope, speed limits and the pressure envelopes of
// transcritical compressors; and the pressure limits at an evaporating temperature.
#include "engine/check_envelopes.h"

#include "comp_fixture.h"

using namespace tavrel;
using namespace tavrel::testing;

namespace {

// A compressor whose slots hold the given envelopes.
struct EnvelopeFixture {
    db::TenvObj standard = envelopeType(1, 0, 30.0f);
    db::TenvObj fan = envelopeType(2, 2, 30.0f);
    db::TenvObj noRating = envelopeType(3, 17, 30.0f);
    db::TenvObj engineering = envelopeType(4, 25, 30.0f);
    db::TenvObj preliminary = envelopeType(5, 10, 30.0f);
    db::TenvObj tenKelvin = envelopeType(6, 0, 10.0f);
    db::TenvObj suctionGas = envelopeType(7, 0, 20.0f, true);
    db::TenvObj extendedType = envelopeType(8, 7, 0.0f);
    CompFixture f;

    EnvelopeFixture() { f.crate.envelopes = {}; }
    // Standard box: evaporating -40..10 °C over condensing 20..60 °C.
    void box(int slot, const db::TenvObj& type) { f.crate.envelopes[slot - 1] = boxEnvelope(slot, &type, -40, 10, 20, 60); }
    int check(double evap, double cond, double superheat = 10.0, double tsg = 0.0, double speed = 0.0) {
        TComp& comp = f.build(r134a());
        return CheckEnvelopes(comp, *f.data, speed, superheat, tsg, 0.0, cond, evap);
    }
};

}  // namespace

TEST(CheckEnvelopes, ClassesOfTheContainingEnvelopes) {
    ASSERT_NE(r134a(), nullptr);
    struct Case {
        const char* what;
        std::vector<int> types;  // 1 standard, 2 fan, 3 no rating, 4 engineering, 5 preliminary
        double evap, cond;
        int status;
    };
    const Case cases[] = {
        {"standard", {1}, -10, 40, 0},
        {"fan and standard", {2, 1}, -10, 40, 0},
        {"fan only", {2}, -10, 40, 1},
        {"only where no rating is allowed", {3}, -10, 40, -24},
        {"no-rating and standard", {3, 1}, -10, 40, 0},
        {"engineering approval", {4}, -10, 40, 2},
        {"preliminary data", {5}, -10, 40, 4},
        {"above the upper boundary", {1}, 15, 40, -1},
        {"below the low condensing edge", {1}, -10, 15, -3},
        {"above the high condensing edge", {1}, -10, 65, -4},
        {"below the lower boundary", {1}, -45, 40, -5},
    };
    for (const Case& k : cases) {
        EnvelopeFixture e;
        const db::TenvObj* types[] = {nullptr, &e.standard, &e.fan, &e.noRating, &e.engineering, &e.preliminary};
        int slot = 1;
        for (int t : k.types) e.box(slot++, *types[t]);
        EXPECT_EQ(e.check(k.evap, k.cond), k.status) << k.what;
    }
}

TEST(CheckEnvelopes, LimitsOfTheEnvelopeType) {
    ASSERT_NE(r134a(), nullptr);
    struct Case {
        const char* what;
        bool onSuctionGas;
        double superheat, tsg;
        int status;
    };
    const Case cases[] = {
        {"a 10 K limit admits 11 K", false, 11.0, 0.0, 0},
        {"and 11.2 K", false, 11.2, 0.0, 0},
        {"but not 11.5 K", false, 11.5, 0.0, -16},
        {"suction gas at the limit", true, 40.0, 20.0, 0},
        {"suction gas above the limit", true, 5.0, 21.0, -16},
    };
    for (const Case& k : cases) {
        EnvelopeFixture e;
        e.box(1, k.onSuctionGas ? e.suctionGas : e.tenKelvin);
        EXPECT_EQ(e.check(-10, 40, k.superheat, k.tsg), k.status) << k.what;
    }
}

TEST(CheckEnvelopes, MinimumSuperheat) {
    ASSERT_NE(r134a(), nullptr);
    EnvelopeFixture e;
    e.box(1, e.standard);
    e.f.crate.record.minSuperheat = 5.0;
    EXPECT_EQ(e.check(-10, 40, 4.996), 0);
    EXPECT_EQ(e.check(-10, 40, 4.99), -6);
}

TEST(CheckEnvelopes, ExtendedEnvelopeHoldsAPointOutsideTheOthers) {
    ASSERT_NE(r134a(), nullptr);
    EnvelopeFixture e;
    e.box(1, e.standard);
    // A polygon above the standard envelope's upper boundary: 10..20 °C evaporating, 20..60 °C.
    db::EnvelopeData extended;
    extended.id = 8;
    extended.envelopeType = &e.extendedType;
    for (auto [c, ev] : {std::pair{20.0f, 10.0f}, {60.0f, 10.0f}, {60.0f, 20.0f}, {20.0f, 20.0f}})
        extended.points.push_back(envelopePoint(true, c, ev, 1));
    e.f.crate.extendedEnvelope = extended;
    EXPECT_EQ(e.check(15, 40), 8);
    EXPECT_EQ(e.check(25, 40), -1);
    EXPECT_EQ(e.check(0, 40), 0);
    // Above the type's superheat limit inside the standard envelope: -16 unless the extended
    // envelope holds the point.
    EXPECT_EQ(e.check(0, 40, 35.0), -16);
    EXPECT_EQ(e.check(15, 40, 35.0), 8);
}

TEST(CheckEnvelopes, SpeedLimitsOfVariableSpeedEnvelopes) {
    ASSERT_NE(r134a(), nullptr);
    EnvelopeFixture e;
    db::EnvelopeData env = boxEnvelope(1, &e.standard, -40, 10, 20, 60);
    env.variableSpeed = true;
    env.nominalSpeed = 50;
    // Base boundaries at 30 Hz (even slot), a speed-specific envelope at 70 Hz (odd slot).
    for (auto& p : env.points) {
        p.slot = 2;
        p.speed = 30;
    }
    for (db::EnvelopePoint p : std::vector<db::EnvelopePoint>(env.points)) {
        p.slot = 1;
        p.speed = 70;
        env.points.push_back(p);
    }
    e.f.crate.envelopes[0] = env;
    EXPECT_EQ(e.check(-10, 40, 10, 0, 40), 0);
    EXPECT_EQ(e.check(-10, 40, 10, 0, 20), -22);
    EXPECT_EQ(e.check(-10, 40, 10, 0, 80), -23);
    EXPECT_EQ(e.check(-10, 40, 10, 0, 60), 0);
}

// Transcritical compressors: envelopes over discharge pressure, and the pressure range they give.
TEST(CheckEnvelopes, PressureEnvelopesAndTheirLimits) {
    Trefrigerant* co2 = r744();
    ASSERT_NE(co2, nullptr);
    CompFixture f;
    f.crate.record.typeCode = 10;
    f.crate.envelopes[0] = boxEnvelope(1, &f.standard, -40, 0, 75, 120, true);
    TComp& comp = f.build(co2);
    EXPECT_EQ(CheckEnvelopes(comp, *f.data, 0, 10, 0, 90.0, 41.0, -10), 0);
    EXPECT_EQ(CheckEnvelopes(comp, *f.data, 0, 10, 0, 125.0, 41.0, -10), -4);
    double lo = 0, hi = 0;
    ASSERT_TRUE(comp.PressureLimitsAtEvaporating(-10, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 75.0);
    EXPECT_DOUBLE_EQ(hi, 120.0);
    EXPECT_FALSE(comp.PressureLimitsAtEvaporating(5, lo, hi));

    double minC = 0, maxC = 0, maxE = 0, minE = 0;
    ASSERT_TRUE(comp.GetEnvelopeExtent(minC, maxC, maxE, minE));
    EXPECT_EQ(minC, 75.0);
    EXPECT_EQ(maxC, 120.0);
    EXPECT_EQ(minE, -40.0);
    EXPECT_EQ(maxE, 0.0);
}

// In a rating, an envelope status other than 0, 1, 4, 5 and 8 fails with -5; preliminary data
// (4) is reported as 5.
TEST(CheckEnvelopes, EnvelopeStatusInTheRating) {
    Trefrigerant* r = r134a();
    ASSERT_NE(r, nullptr);
    const TConditions c = conditionsFor(*r, -10, 40, 10, 0);
    struct Case {
        int type;
        int status;
    };
    for (const Case k : {Case{1, 0}, Case{2, 1}, Case{4, -5}, Case{5, 5}, Case{3, -24}}) {
        EnvelopeFixture e;
        const db::TenvObj* types[] = {nullptr, &e.standard, &e.fan, &e.noRating, &e.engineering, &e.preliminary};
        e.box(1, *types[k.type]);
        TComp& comp = e.f.build(r);
        EXPECT_EQ(comp.Calculate(c, 0), k.status) << "type " << k.type;
    }
    // A compressor whose data has no envelope at all is outside every envelope.
    EnvelopeFixture none;
    TComp& comp = none.f.build(r);
    EXPECT_LT(comp.Calculate(c, 0), 0);
}
