// The command line's property calls answer what the engine's refrigerant objects answer: the
// entry the command line makes from a name alone behaves as the catalogue's own entry (carbon
// dioxide's limits below its triple point included), at the ends of every refrigerant's range.
#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "refrigerants/fast/fast_properties.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/property_calls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {
namespace {

struct Call {
    std::string operation;
    std::vector<double> arguments;
};

// The engine's own call for an operation, on the engine's object.
PropertyCallResult engineCall(Trefrigerant& r, const Call& call) {
    PropertyCallResult out;
    const auto& a = call.arguments;
    const std::string& op = call.operation;
    r.clearFailures();
    double v = 0.0;
    if (op == "dew-pressure") v = r.DewPressure(a[0]);
    else if (op == "bubble-pressure") v = r.BubblePressure(a[0]);
    else if (op == "dew-temperature") v = r.DewTemperature(a[0]);
    else if (op == "bubble-temperature") v = r.BubbleTemperature(a[0]);
    else if (op == "liquid-enthalpy") {
        // The saturated liquid at T: at its saturation pressure.
        const double p = r.isCarbonDioxide() ? r.BubblePressure(a[0]) : 0.0;
        if (r.lastFailed()) return out;
        v = r.LiquidEnthalpy(p, a[0]);
    } else if (op == "liquid-enthalpy-at") v = r.LiquidEnthalpy(a[0], a[1]);
    else if (op == "vapour-enthalpy") v = r.VapourEnthalpy(a[0], a[1]);
    else if (op == "vapour-volume") v = r.VapourVolume(a[0], a[1]);
    else if (op == "vapour-entropy") v = r.VapourEntropy(a[0], a[1]);
    out.ok = !r.lastFailed();
    if (out.ok) out.values = {v};
    return out;
}

// Calls at and beyond the ends of a refrigerant's range.
std::vector<Call> callsAtTheEnds(const props::FastProperties& fast) {
    const auto ranges = fast.ranges();
    const double tMin = ranges.saturationTmin, tc = fast.criticalTemperature(), pc = fast.criticalPressure();
    double pMin = 0.0;
    fast.dewPressure(tMin, pMin);
    std::vector<Call> calls;
    for (double t : {tMin - 20.0, tMin - 1.0, tMin, tMin + 0.01, tc - 0.01, tc, tc + 1.0})
        for (const char* op : {"dew-pressure", "bubble-pressure", "liquid-enthalpy"}) calls.push_back({op, {t}});
    for (double p : {pMin * 0.5, pMin, pMin * 1.001, pc * 0.999, pc, pc + 1.0})
        for (const char* op : {"dew-temperature", "bubble-temperature"}) calls.push_back({op, {p}});
    for (double p : {pMin * 0.5, pMin, pc * 0.99, pc + 5.0, ranges.vapourPmax, 160.0})
        for (double t : {tMin, tc + 10.0, ranges.vapourTmax, ranges.vapourTmax + 1.0})
            for (const char* op : {"vapour-enthalpy", "vapour-volume", "vapour-entropy"}) calls.push_back({op, {p, t}});
    for (double p : {pMin, pc * 0.5, pc + 10.0})
        for (double t : {tMin - 1.0, tMin + 5.0, tc - 5.0}) calls.push_back({"liquid-enthalpy-at", {p, t}});
    return calls;
}

std::string describe(const std::string& name, const Call& call) {
    std::string text = name + " " + call.operation;
    for (double a : call.arguments) text += " " + std::to_string(a);
    return text;
}

void expectSame(Trefrigerant& engine, Trefrigerant& standalone, const Call& call) {
    const PropertyCallResult expected = engineCall(engine, call);
    const PropertyCallResult got = CallProperty(standalone, call.operation, call.arguments);
    const std::string where = describe(engine.name(), call);
    ASSERT_EQ(got.ok, expected.ok) << where;
    if (got.ok) {
        EXPECT_EQ(got.values, expected.values) << where;
    }
}

TEST(PropertyCalls, AgreeWithTheCataloguesEntriesAtTheEndsOfTheirRanges) {
    const char* data = std::getenv("TAVREL_DATA");
    ASSERT_TRUE(data && *data) << "TAVREL_DATA is not set";
    db::TdataStore store;
    store.load(data, nullptr, EngineLoadOptions());
    ASSERT_TRUE(store.usable());
    int catalogued = 0;
    for (const std::string& name : props::refrigerantNames()) {
        const props::FastProperties* fast = props::sharedFastProperties(name);
        ASSERT_NE(fast, nullptr) << name;
        std::unique_ptr<Trefrigerant> standalone = StandaloneRefrigerant(name);
        ASSERT_NE(standalone, nullptr) << name;
        // The engine's object: the catalogue's entry, or the entry the catalogue would bind.
        std::shared_ptr<Trefrigerant> engine;
        if (const db::RefrigerantEntry* entry = store.refrigerantByName(name); entry && entry->properties) {
            engine = entry->properties;
            ++catalogued;
            EXPECT_EQ(standalone->isCarbonDioxide(), engine->isCarbonDioxide()) << name;
        } else {
            engine = std::make_shared<Trefrigerant>(name, std::int16_t{0}, fast->isBlend() ? 'M' : 'N', 1.0f);
        }
        for (const Call& call : callsAtTheEnds(*fast)) expectSame(*engine, *standalone, call);
    }
    EXPECT_GE(catalogued, 5);
}

// Carbon dioxide below its triple point: the entry's limits, not "no result".
TEST(PropertyCalls, CarbonDioxideBelowItsTriplePoint) {
    std::unique_ptr<Trefrigerant> co2 = StandaloneRefrigerant("r744");
    ASSERT_NE(co2, nullptr);
    ASSERT_TRUE(co2->isCarbonDioxide());
    struct Case {
        const char* operation;
        double argument;
        double value;
        bool noted;
    };
    const Case cases[] = {
        {"dew-pressure", -60.0, 5.2, true},      {"bubble-pressure", -80.0, 5.2, true},
        {"dew-temperature", 4.0, -56.0, true},    {"bubble-temperature", 1.0, -56.0, true},
        {"dew-temperature", 5.1999, -56.0, true},
    };
    for (const Case& k : cases) {
        const PropertyCallResult r = CallProperty(*co2, k.operation, {k.argument});
        ASSERT_TRUE(r.ok) << k.operation << " " << k.argument;
        EXPECT_EQ(r.values, std::vector<double>{k.value}) << k.operation;
        EXPECT_EQ(!r.note.empty(), k.noted) << k.operation;
    }
    // Above the critical temperature there is no saturation: a failure, not a number.
    EXPECT_FALSE(CallProperty(*co2, "dew-pressure", {35.0}).ok);
    const PropertyCallResult above = CallProperty(*co2, "dew-pressure", {-50.0});
    ASSERT_TRUE(above.ok);
    EXPECT_TRUE(above.note.empty());
    EXPECT_NEAR(above.values[0], 6.8, 0.1);  // 6.82 bar at −50 °C (Span and Wagner)
    EXPECT_EQ(StandaloneRefrigerant("R999"), nullptr);
}

}  // namespace
}  // namespace tavrel
