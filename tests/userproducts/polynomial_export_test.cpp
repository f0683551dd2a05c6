// The polynomial export over the shipped sample: compressors whose catalogue data are
// ten-coefficient polynomials in the dew temperatures, exported at their own rating preset,
// give back their catalogue polynomials (evaluated over the table, to a relative 1e-6) in SI and
// in Imperial units; type code 1 exports no current; a digitally modulated transcritical
// compressor is refused; too few points are reported, never fitted; speed and modulation are
// left as they were; the file holds the lines engineers read.
#include "userproducts/polynomial_export.h"

#include "core/conditions.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/trefrigerant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace tavrel {
namespace {

// The sample catalogue of TAVREL_DATA, loaded for one test so that it may change records first.
struct Sample {
    db::TdataStore store;
    std::unique_ptr<ModelCatalogue> models;
    std::string problem;
    explicit Sample(const std::function<void(db::TdataStore&)>& change = {}) {
        const char* data = std::getenv("TAVREL_DATA");
        if (!data || !*data) {
            problem = "TAVREL_DATA is not set";
            return;
        }
        store.load(data, nullptr, EngineLoadOptions());
        if (!store.usable()) {
            problem = "the sample catalogue does not load";
            return;
        }
        if (change) change(store);
        models = std::make_unique<ModelCatalogue>(store);
    }
};

double poly(const std::array<double, 10>& c, double S, double D) {
    return c[0] + c[1] * S + c[2] * D + c[3] * S * S + c[4] * S * D + c[5] * D * D + c[6] * S * S * S + c[7] * D * S * S +
           c[8] * S * D * D + c[9] * D * D * D;
}

// The catalogue's own figures of a polynomial record at a dew evaporating and condensing
// temperature (°C), in kW, kW, A and g/s, read straight from the record's coefficients and
// unit flags (bit 0 Fahrenheit and Btu/h, bit 1 capacity in W; power unit 1 or 2 in W; mass
// flow unit 1 lb/h, 2 g/s, 0 kg/s).
struct Reference {
    double capacity, power, current, massFlow;
};
Reference catalogueFigures(const db::CrateRecord& rec, double s, double d) {
    double S = s, D = d;
    if (rec.unitFlags & 1) {
        S = s * 1.8 + 32;
        D = d * 1.8 + 32;
    }
    Reference r{};
    r.capacity = poly(rec.blockA, S, D);
    if (rec.unitFlags & 1)
        r.capacity /= 3412.14;
    else if (rec.unitFlags & 2)
        r.capacity *= 0.001;
    r.power = poly(rec.blockB, S, D) * ((rec.powerUnit & 3) ? 0.001 : 1.0);
    r.current = poly(rec.blockC, S, D);
    const double m = poly(rec.blockD, S, D);
    r.massFlow = rec.massFlowUnit == 1 ? m / 7.93656 : rec.massFlowUnit == 2 ? m : m * 1000.0;
    return r;
}

// A fixed-speed compressor whose record is a polynomial in the dew temperatures, at full
// multipliers, whose rating preset sets exactly the record's rating suction state and
// subcooling: rated there, the engine gives the bare polynomials.
bool ratesAsItsPolynomials(const TComp& c) {
    if (c.data() == nullptr || c.CapacityControlKind() != 0 || c.data(1) != nullptr) return false;
    const db::CrateRecord& rec = c.data()->record();
    if ((rec.dataKind != 2 && rec.dataKind != 4) || !(rec.unitFlags & 4) || rec.typeCode != 0) return false;
    if (c.capacityFactor() != 1.0 || c.powerFactor() != 1.0 || c.currentFactor() != 1.0 || c.entry() == nullptr) return false;
    TConditions k;
    ApplyRatingPreset(c.entry()->ratingPreset, true, k);
    const bool sameSuction = rec.ratingSuperheatFlag != 0 ? !k.useReturnGas && k.superheat == rec.ratingSuction
                                                          : k.useReturnGas && k.returnGasTemp == rec.ratingSuction;
    return sameSuction && k.subcooling == rec.ratingSubcooling;
}

PolynomialExportInput inputFor(TComp& c, int unitSystem) {
    PolynomialExportInput in;
    in.compressor = &c;
    in.unitSystem = unitSystem;
    in.conditions.evapTemp = -10;
    in.conditions.condTemp = 40;
    in.versionText = "test";
    return in;
}

TEST(PolynomialExport, GivesBackTheCataloguePolynomialsAtTheModelsOwnPreset) {
    Sample sample;
    ASSERT_TRUE(sample.problem.empty()) << sample.problem;
    int exported = 0, withMassFlow = 0;
    for (const auto& owned : sample.models->compressors()) {
        TComp& c = *owned;
        if (!ratesAsItsPolynomials(c)) continue;
        const db::CrateRecord& rec = c.data()->record();
        for (int units : {kUnitsSI, kUnitsImperial}) {
            const PolynomialExportResult r = CalculatePolynomialExport(inputFor(c, units));
            ASSERT_TRUE(r.ok()) << c.name() << ": " << r.message;
            ASSERT_GE(r.points.size(), 11u) << c.name();
            const bool imperial = units == kUnitsImperial;
            for (const PolynomialSample& p : r.points) {
                const double s = imperial ? (p.S - 32) / 1.8 : p.S, d = imperial ? (p.D - 32) / 1.8 : p.D;
                const Reference ref = catalogueFigures(rec, s, d);
                // The display factors: 3.41214 kBtu/h per kW, 7.93656 lb/h per g/s.
                const double capacity = imperial ? ref.capacity * 3412.14 : ref.capacity;
                const double power = imperial ? ref.power * 1000 : ref.power;
                const double massFlow = imperial ? ref.massFlow * 7.93656 : ref.massFlow;
                auto near = [&](const PolynomialFit& f, double expected, const char* what) {
                    const double got = EvaluatePolynomial(f.coefficients, p.S, p.D);
                    EXPECT_NEAR(got, expected, 1e-6 * std::abs(expected))
                        << c.name() << " " << what << (imperial ? " imperial" : " SI") << " at " << p.S << ", " << p.D;
                };
                near(r.capacity, capacity, "capacity");
                near(r.power, power, "power");
                near(r.current, ref.current, "current");
                if (rec.dataKind == 4) near(r.massFlow, massFlow, "mass flow");
            }
        }
        ++exported;
        if (rec.dataKind == 4) ++withMassFlow;
        if (exported >= 6 && withMassFlow >= 1) break;
    }
    EXPECT_GE(exported, 2);
    EXPECT_GE(withMassFlow, 1);
}

// Type code 1 (no current shown): the ten current coefficients are 0 and the other fits stand.
TEST(PolynomialExport, TypeCodeOneExportsNoCurrent) {
    std::string name;
    Sample sample([&](db::TdataStore& store) {
        for (const auto& comp : store.compressors)
            if (comp->data[0] && comp->data[0]->record.dataKind == 2) {
                comp->data[0]->record.typeCode = 1;
                name = comp->name;
                break;
            }
    });
    ASSERT_TRUE(sample.problem.empty()) << sample.problem;
    TComp* c = nullptr;
    for (const auto& m : sample.models->compressors())
        if (m->name() == name) c = m.get();
    ASSERT_NE(c, nullptr);
    const PolynomialExportResult r = CalculatePolynomialExport(inputFor(*c, kUnitsSI));
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_FALSE(r.currentFitted);
    for (double k : r.current.coefficients) EXPECT_EQ(k, 0.0);
    EXPECT_NE(r.capacity.coefficients[0], 0.0);
    EXPECT_NE(r.massFlow.coefficients[0], 0.0);
}

// A transcritical carbon-dioxide compressor with digital modulation is refused; other
// transcritical ones export against the discharge pressure.
TEST(PolynomialExport, DigitalTranscriticalIsRefused) {
    std::string name;
    Sample sample([&](db::TdataStore& store) {
        const db::TCapControlObject* digital = nullptr;
        for (const auto& k : store.capControls)
            if (k->kind() == 101) digital = k.get();
        for (const auto& comp : store.compressors)
            if (digital && comp->data[0] && comp->data[0]->record.typeCode == 10 && comp->data[0]->capControl == nullptr) {
                comp->data[0]->capControl = digital;
                name = comp->name;
                break;
            }
    });
    ASSERT_TRUE(sample.problem.empty()) << sample.problem;
    ASSERT_FALSE(name.empty()) << "no transcritical compressor in the sample";
    TComp* digital = nullptr;
    TComp* plain = nullptr;
    for (const auto& m : sample.models->compressors()) {
        if (m->name() == name) digital = m.get();
        else if (!plain && m->IsTranscritical() && m->CapacityControlKind() == 0) plain = m.get();
    }
    ASSERT_NE(digital, nullptr);
    const PolynomialExportResult r = CalculatePolynomialExport(inputFor(*digital, kUnitsSI));
    EXPECT_EQ(r.status, polynomial_export_status::kDigitalTranscritical);
    EXPECT_EQ(r.message, "Cannot calculate for digital transcritical models");
    ASSERT_NE(plain, nullptr);
    PolynomialExportInput in = inputFor(*plain, kUnitsSI);
    in.conditions.condAsPressure = 1;
    in.conditions.condPressure = 90;
    in.conditions.gasCoolerOutletTemp = 35;
    const PolynomialExportResult t = CalculatePolynomialExport(in);
    ASSERT_TRUE(t.ok()) << t.message;
    EXPECT_TRUE(t.transcritical);
    for (const PolynomialSample& p : t.points) EXPECT_DOUBLE_EQ(p.D, p.dischargePressure);
    const std::string text = PolynomialExportText(in, t);
    EXPECT_NE(text.find("D =\tDischarge Pressure bar"), std::string::npos);
}

// Speed and modulation are those set before; the file's lines; the modes that do not export.
TEST(PolynomialExport, LeavesTheModelAsItWasAndWritesTheLines) {
    Sample sample;
    ASSERT_TRUE(sample.problem.empty()) << sample.problem;
    TComp* c = nullptr;
    for (const auto& m : sample.models->compressors())
        if (ratesAsItsPolynomials(*m)) {
            c = m.get();
            break;
        }
    ASSERT_NE(c, nullptr);
    c->SetSpeed(42.0f);
    c->SetModulation(60);
    PolynomialExportInput in = inputFor(*c, kUnitsImperial);
    const PolynomialExportResult r = CalculatePolynomialExport(in);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(c->speed(), 42.0f);
    EXPECT_EQ(c->modulationPercent(), 60);
    const std::string text = PolynomialExportText(in, r);
    std::istringstream lines(text);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, c->name() + "\t" + c->refrigerant()->name());
    for (const char* expected : {"\tC0\tC1\tC2\tC3\tC4\tC5\tC6\tC7\tC8\tC9\n", "\nCapacity\t", "\nPower\t", "\nCurrent\t",
                                 "\nMass Flow\t", "X = C0 + C1*S + C2*D + C3*S^2 + C4*S*D + C5*D^2 + C6*S^3 + C7*D*S^2 +C8*S*D^2 + C9*D^3",
                                 " Btu/h;", " watts;", "\nS =\tEvaporating Temp", "\nD =\tCondensing Temp",
                                 "WARNING - Data from coefficients valid only within operating range"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The coefficients as written read back to the fitted ones (ten significant digits).
    const std::size_t at = text.find("\nCapacity\t");
    std::istringstream row(text.substr(at + 10, text.find('\n', at + 1) - at - 10));
    for (double expected : r.capacity.coefficients) {
        double v = 0;
        row >> v;
        EXPECT_NEAR(v, expected, 1e-9 * std::abs(expected) + 1e-300);
    }

    in.productMode = 1;  // condensing units: nothing
    EXPECT_EQ(CalculatePolynomialExport(in).status, polynomial_export_status::kNotAvailable);
}

// The worst miss (percent of the rating) of fitted coefficients over the rated points, worked out
// here from the coefficients and the points themselves.
double worstMissPercent(const PolynomialExportResult& r, double PolynomialSample::*field, const PolynomialFit& f) {
    double worst = 0;
    for (const PolynomialSample& p : r.points)
        if (p.*field != 0) worst = std::max(worst, std::abs((p.*field - EvaluatePolynomial(f.coefficients, p.S, p.D)) * 100 / (p.*field)));
    return worst;
}

// A fit whose worst point misses the program's own rating by more than 1 % is said, in the result
// and in the file, for every kind of data of the sample; the transcritical CO2 compressor's
// capacity fit is one (its ratings do not follow the polynomial in the discharge pressure).
TEST(PolynomialExport, AFitThatMissesTheRatingsByMoreThanOnePercentIsSaid) {
    Sample sample;
    ASSERT_TRUE(sample.problem.empty()) << sample.problem;
    std::map<int, TComp*> byKind;  // data kind → its first fixed-speed compressor
    TComp* transcritical = nullptr;
    for (const auto& m : sample.models->compressors()) {
        if (!m->data() || m->CapacityControlKind() != 0) continue;
        byKind.emplace(m->data()->record().dataKind, m.get());
        if (!transcritical && m->IsTranscritical() && m->refrigerant() && m->refrigerant()->isCarbonDioxide()) transcritical = m.get();
    }
    ASSERT_NE(transcritical, nullptr) << "no transcritical CO2 compressor in the sample";
    ASSERT_GE(byKind.size(), 3u);
    int warned = 0;
    auto check = [&](TComp& c, PolynomialExportInput in) {
        SCOPED_TRACE(c.name());
        const PolynomialExportResult r = CalculatePolynomialExport(in);
        ASSERT_TRUE(r.ok()) << r.message;
        const std::string text = PolynomialExportText(in, r);
        std::size_t expected = 0;
        for (auto [field, fit] : {std::pair{&PolynomialSample::capacity, &r.capacity}, std::pair{&PolynomialSample::power, &r.power},
                                  std::pair{&PolynomialSample::massFlow, &r.massFlow}})
            expected += worstMissPercent(r, field, *fit) > kPolynomialFitTolerancePercent;
        if (r.currentFitted) expected += worstMissPercent(r, &PolynomialSample::current, r.current) > kPolynomialFitTolerancePercent;
        EXPECT_EQ(r.warnings.size(), expected);
        for (const std::string& w : r.warnings) EXPECT_NE(text.find("WARNING\t" + w), std::string::npos) << w;
        warned += !r.warnings.empty();
    };
    for (const auto& [kind, comp] : byKind) {
        SCOPED_TRACE("data kind " + std::to_string(kind));
        check(*comp, inputFor(*comp, kUnitsSI));
    }
    PolynomialExportInput in = inputFor(*transcritical, kUnitsSI);
    in.conditions.condAsPressure = 1;
    in.conditions.condPressure = 90;
    in.conditions.gasCoolerOutletTemp = 35;
    const PolynomialExportResult co2 = CalculatePolynomialExport(in);
    ASSERT_TRUE(co2.ok()) << co2.message;
    ASSERT_GT(worstMissPercent(co2, &PolynomialSample::capacity, co2.capacity), 1.0);
    ASSERT_FALSE(co2.warnings.empty());
    EXPECT_EQ(co2.warnings.front().rfind("The Capacity fit misses the program's own rating by up to ", 0), 0u) << co2.warnings.front();
    check(*transcritical, in);
    EXPECT_GT(warned, 0);
}

}  // namespace
}  // namespace tavrel
