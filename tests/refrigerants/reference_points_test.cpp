// Every refrigerant against the reference points in tests/data/refprop-points.tsv (computed
// with CoolProp 8.0.1dev, HEOS backend, from the same published equations; blends with the
// multi-fluid mixture model at the nominal compositions). Each refrigerant is one test, run
// twice: on the equations directly and through Trefrigerant (the fast tables). A refrigerant
// whose data is not in the program yet is skipped.
//
// Tolerances (suggested with the reference set):
//   pure fluids: 0.05 % pressure and volume, 0.05 K, 0.1 kJ/kg, 0.001 kJ/(kg K)
//   blends:      0.1 % pressure, 0.2 % volume, 0.1 K, 0.2 kJ/kg, 0.001 kJ/(kg K)
#include "refrigerants/eos/eos_calls.h"
#include "refrigerants/fluid_factory.h"
#include "refrigerants/trefrigerant.h"

#include "refrigerants/reference_tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavrel;

struct ReferencePoint {
    std::string name, operation;
    std::vector<double> args, expected;
    int line = 0;
};

std::vector<double> numbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream in(text);
    double x;
    while (in >> x) values.push_back(x);
    return values;
}

const std::vector<ReferencePoint>& referencePoints() {
    static const std::vector<ReferencePoint> points = [] {
        std::vector<ReferencePoint> all;
        std::ifstream in(std::string(TAVREL_TEST_DATA_DIR) + "/refprop-points.tsv");
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::size_t start = 0;
            for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(line.substr(start, tab - start));
            fields.push_back(line.substr(start));
            if (fields.size() != 4) continue;
            all.push_back({fields[0], fields[1], numbers(fields[2]), numbers(fields[3]), number});
        }
        return all;
    }();
    return points;
}

std::vector<std::string> referenceNames() {
    std::vector<std::string> names;
    for (const ReferencePoint& p : referencePoints())
        if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);
    return names;
}

// Tolerance of one quantity: relative (pressure, volume) or absolute.
struct Check {
    const char* quantity;
    bool relative;
    double tolerance;
};

Check checkFor(const std::string& operation, std::size_t index, const tavrel::reference::Tolerances& tol) {
    if (operation == "dew-pressure" || operation == "bubble-pressure") return {"pressure", true, tol.pressure};
    if (operation == "dew-temperature" || operation == "bubble-temperature") return {"temperature", false, tol.temperature};
    if (operation == "liquid-enthalpy" || operation == "vapour-enthalpy") return {"enthalpy", false, tol.enthalpy};
    if (operation == "vapour-volume") return {"volume", true, tol.volume};
    if (operation == "vapour-entropy") return {"entropy", false, tol.entropy};
    if (operation == "critical")
        return index == 0 ? Check{"critical temperature", false, tol.criticalT}
                          : Check{"critical pressure", true, tol.criticalP};
    return {"?", false, 0.0};
}

using Evaluator = bool (*)(const std::string& name, const ReferencePoint& point, std::vector<double>& result);

bool onEquations(const std::string& name, const ReferencePoint& point, std::vector<double>& result) {
    const props::FluidModel& model = *props::sharedFluidModel(name);
    const std::string& op = point.operation;
    const std::vector<double>& a = point.args;
    double v = 0.0;
    bool ok = false;
    if (op == "critical") {
        result = {model.criticalTemperature() - 273.15, model.criticalPressure() / 1e5};
        return true;
    }
    if (op == "dew-pressure") ok = props::eos::dewPressure(model, a[0], v);
    else if (op == "bubble-pressure") ok = props::eos::bubblePressure(model, a[0], v);
    else if (op == "dew-temperature") ok = props::eos::dewTemperature(model, a[0], v);
    else if (op == "bubble-temperature") ok = props::eos::bubbleTemperature(model, a[0], v);
    else if (op == "liquid-enthalpy") ok = props::eos::liquidEnthalpy(model, a[0], v);
    else if (op == "vapour-enthalpy") ok = props::eos::vapourEnthalpy(model, a[0], a[1], v);
    else if (op == "vapour-volume") ok = props::eos::vapourVolume(model, a[0], a[1], v);
    else if (op == "vapour-entropy") ok = props::eos::vapourEntropy(model, a[0], a[1], v);
    result = {v};
    return ok;
}

bool throughTrefrigerant(const std::string& name, const ReferencePoint& point, std::vector<double>& result) {
    static std::map<std::string, std::unique_ptr<Trefrigerant>> refrigerants;
    auto& r = refrigerants[name];
    if (!r) r = std::make_unique<Trefrigerant>(name, props::sameRefrigerantName(name, "R744") ? 10 : 1, 'N', 1.1f);
    const std::string& op = point.operation;
    const std::vector<double>& a = point.args;
    double v = 0.0;
    if (op == "critical") {
        result = {r->criticalTemperature(), r->criticalPressure()};
        return r->bound();
    }
    if (op == "dew-pressure") v = r->DewPressure(a[0]);
    else if (op == "bubble-pressure") v = r->BubblePressure(a[0]);
    else if (op == "dew-temperature") v = r->DewTemperature(a[0]);
    else if (op == "bubble-temperature") v = r->BubbleTemperature(a[0]);
    else if (op == "liquid-enthalpy") {
        // The saturated liquid at t (carbon dioxide takes the pressure too).
        const double p = r->BubblePressure(a[0]);
        if (r->lastFailed()) return false;
        v = r->LiquidEnthalpy(p, a[0]);
    } else if (op == "vapour-enthalpy") v = r->VapourEnthalpy(a[0], a[1]);
    else if (op == "vapour-volume") v = r->VapourVolume(a[0], a[1]);
    else if (op == "vapour-entropy") v = r->VapourEntropy(a[0], a[1]);
    result = {v};
    return !r->lastFailed();
}

void checkRefrigerant(const std::string& name, Evaluator evaluate) {
    if (!props::sharedFluidModel(name)) GTEST_SKIP() << name << ": no equation-of-state data in the program yet";
    const bool blend = props::sharedFluidModel(name)->isBlend();
    const tavrel::reference::Tolerances tolerances =
        blend ? tavrel::reference::kBlendTolerances : tavrel::reference::kPureTolerances;
    std::map<std::string, double> worst;  // quantity -> largest deviation seen
    int points = 0, failures = 0;
    for (const ReferencePoint& point : referencePoints()) {
        if (point.name != name) continue;
        ++points;
        std::vector<double> result;
        const bool ok = evaluate(name, point, result);
        std::ostringstream where;
        where << name << " " << point.operation;
        for (double x : point.args) where << " " << x;
        where << " (line " << point.line << ")";
        if (!ok) {
            ++failures;
            ADD_FAILURE() << where.str() << ": the call failed";
            continue;
        }
        for (std::size_t i = 0; i < point.expected.size() && i < result.size(); ++i) {
            const Check check = checkFor(point.operation, i, tolerances);
            const double deviation = check.relative ? std::abs(result[i] / point.expected[i] - 1.0)
                                                    : std::abs(result[i] - point.expected[i]);
            worst[check.quantity] = std::max(worst[check.quantity], deviation);
            if (!(deviation <= check.tolerance)) {
                ++failures;
                if (failures <= 15)
                    ADD_FAILURE() << where.str() << ": " << check.quantity << " " << result[i] << ", reference "
                                  << point.expected[i] << (check.relative ? " (relative deviation " : " (deviation ")
                                  << deviation << ", tolerance " << check.tolerance << ")";
            }
        }
    }
    std::ostringstream summary;
    summary << name << ": " << points << " points, " << failures << " outside the tolerance; largest deviations:";
    for (const auto& [quantity, deviation] : worst) summary << " " << quantity << " " << deviation << ";";
    std::cout << "[ summary  ] " << summary.str() << '\n';
    EXPECT_EQ(failures, 0) << summary.str();
    EXPECT_GT(points, 0);
}

class ReferencePoints : public testing::TestWithParam<std::string> {};

TEST_P(ReferencePoints, EquationsOfStateMatchTheReference) { checkRefrigerant(GetParam(), onEquations); }

TEST_P(ReferencePoints, TrefrigerantMatchesTheReference) { checkRefrigerant(GetParam(), throughTrefrigerant); }

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryRefrigerant, ReferencePoints, testing::ValuesIn(referenceNames()), testName);

TEST(ReferencePointFile, HoldsEveryCataloguedRefrigerant) {
    // Ten pure refrigerants and fifteen blends.
    EXPECT_GE(referenceNames().size(), 25u);
    EXPECT_GT(referencePoints().size(), 2500u);
}

}  // namespace
