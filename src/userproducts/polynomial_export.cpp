/*
 * Builds a compressor's polynomial export. A rating table is computed at 50 Hz and full modulation
 * and fitted with polynomials in S (evaporating temperature) and D (condensing temperature, or
 * discharge pressure when transcritical) for capacity, power, current and mass flow.
 * CalculatePolynomialExport rates, samples and fits, and reports failures through status and
 * message. PolynomialExportText then writes that result as tab-separated lines, and
 * PolynomialExportWorkbook wraps the text in a workbook. Both writers read in.compressor directly,
 * so they need a compressor the calculation accepted.
 */
#include "userproducts/polynomial_export.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

using namespace polynomial_export_status;

// Restores a compressor's speed and modulation when the export ends.
class KeepState {
public:
    // Captures speed and modulation on construction and puts them back in the destructor, also
    // when FillTable throws, so the forced 50 Hz and 100 % last only while the table is filled.
    explicit KeepState(TComp& c) : c_(c), speed_(c.speed()), modulation_(c.modulationPercent()) {}
    ~KeepState() {
        c_.SetSpeed(speed_);
        c_.SetModulation(modulation_);
    }
    KeepState(const KeepState&) = delete;
    KeepState& operator=(const KeepState&) = delete;

private:
    TComp& c_;
    float speed_;
    int modulation_;
};

bool imperial(int unitSystem) { return unitSystem == kUnitsImperial; }

// Any unit system other than imperial converts as SI.
double temperatureIn(int unitSystem, double celsius) { return ConvertToDisplay(9, unitSystem == kUnitsImperial ? kUnitsImperial : kUnitsSI, celsius); }
double pressureIn(int unitSystem, double bar) { return imperial(unitSystem) ? ConvertToDisplay(21, kUnitsImperial, bar) : bar; }

// A fit that counts as successful, with one zero residual and one zero error per point, so its
// arrays line up with the samples when current is not fitted; its coefficients stay
// default-constructed.
PolynomialFit zeroFit(std::size_t points) {
    PolynomialFit f;
    f.ok = true;
    f.error.residuals.assign(points, 0.0);
    f.error.percentErrors.assign(points, 0.0);
    return f;
}

// Ten significant digits; NaN and infinities print as 0, so every cell written holds a number.
std::string g(double v) { return fmt::format("{:.10g}", std::isfinite(v) ? v : 0.0); }

}  // namespace

PolynomialExportResult CalculatePolynomialExport(const PolynomialExportInput& in) {
    PolynomialExportResult r;
    TComp* comp = in.compressor;
    // Only product modes 0 and 2 are exported; a missing compressor or refrigerant also gives
    // kNotAvailable, with no message.
    if (comp == nullptr || (in.productMode != 0 && in.productMode != 2) || comp->refrigerant() == nullptr) {
        r.status = kNotAvailable;
        return r;
    }
    const bool co2 = comp->refrigerant()->isCarbonDioxide();
    // Transcritical needs both a transcritical compressor and a CO2 refrigerant; it switches D to
    // discharge pressure and the liquid temperature to the gas-cooler outlet.
    r.transcritical = comp->IsTranscritical() && co2;
    if (r.transcritical && comp->CapacityControlKind() == 101) {
        r.status = kDigitalTranscritical;
        r.message = "Cannot calculate for digital transcritical models";
        return r;
    }
    TConditions c = in.conditions;
    if (!r.transcritical) {
        // The standard's compressor rating: no system-level conditions.
        c.advanced = false;
        // The rating preset comes from the catalogue entry, or preset 1 when there is none;
        // transcritical rating keeps the caller's conditions except the speed.
        ApplyRatingPreset(comp->entry() ? comp->entry()->ratingPreset : 1, in.en, c);
    }
    c.speedHz = 50.0f;
    if (Complete(c, comp->refrigerant()) < 0 || c.invalid) {
        r.status = kCalculation;
        r.message = "Error in calculation";
        return r;
    }
    // Kept for the text, which prints the superheat, subcooling or return-gas values actually
    // used.
    r.conditions = c;

    const int units = imperial(in.unitSystem) ? kUnitsImperial : kUnitsSI;
    TTableObject table = TTableObject::CreateEmpty(true);
    {
        // The braces end KeepState right after FillTable, so the compressor is back at its own
        // speed and modulation before the table is read.
        KeepState keep(*comp);
        comp->SetModulation(100);
        comp->SetSpeed(50.0f);
        comp->FillTable(table, c, in.productMode, units);
    }
    if (!table.filled) {
        r.status = kCalculation;
        r.message = "Error in calculation";
        return r;
    }

    const db::ModelEntry* entry = comp->entry();
    // Heating capacity is sampled only in mode 2 for an entry whose catalogue class is not 'C';
    // mode 2 without an entry samples the same kind as mode 0.
    const bool heating = in.productMode == 2 && entry != nullptr && entry->catalogueClass != 'C';
    const int capacityKind = heating ? 11 : 1;
    // Rows and evaporating columns are 1-based; cells with a negative status are left out, so the
    // samples hold only rated points.
    for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i) {
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            if (table.CellStatus(i, j) < 0) continue;
            PolynomialSample p;
            const double evap = table.EvaporatingSI(j);
            const double cond = table.rows[static_cast<std::size_t>(i - 1)].valueC;
            p.S = temperatureIn(units, evap);
            p.D = r.transcritical ? pressureIn(units, table.CellValue(i, j, 22)) : temperatureIn(units, cond);
            const double capacity = table.CellValue(i, j, capacityKind);
            // In imperial units, capacity after conversion and power are multiplied by 1000,
            // matching the Btu/h and watts named in the text's unit line.
            p.capacity = imperial(units) ? ConvertToDisplay(1, kUnitsImperial, capacity) * 1000.0 : capacity;
            const double power = table.CellValue(i, j, 2);
            p.power = imperial(units) ? power * 1000.0 : power;
            p.current = table.CellValue(i, j, 3);
            p.massFlow = ConvertToDisplay(7, units, table.CellValue(i, j, 7));
            p.suctionPressure = pressureIn(units, table.CellValue(i, j, 21));
            p.dischargePressure = pressureIn(units, table.CellValue(i, j, 22));
            // Suction gas is the return-gas temperature when that is set, otherwise evaporating
            // plus superheat: −10 °C with 10 K gives 0 °C.
            p.suctionGas = temperatureIn(units, c.useReturnGas ? c.returnGasTemp : evap + c.superheat);
            p.liquid = temperatureIn(units, r.transcritical ? c.gasCoolerOutletTemp : cond - c.subcooling);
            bool finite = true;
            // A point with any non-finite fitted quantity is dropped; the pressures and the
            // suction and liquid temperatures are not checked here.
            for (double v : {p.S, p.D, p.capacity, p.power, p.current, p.massFlow}) finite = finite && std::isfinite(v);
            if (finite) r.points.push_back(p);
        }
    }

    // Fits one quantity, chosen by member pointer, against S and D over the same kept samples,
    // with absolute weighting.
    auto fit = [&](double PolynomialSample::*field) {
        std::vector<PolynomialPoint> points;
        for (const PolynomialSample& p : r.points) points.push_back({p.S, p.D, p.*field});
        return FitPolynomial(points, FitWeighting::Absolute);
    };
    const db::TSupply* supply = comp->supply();
    const db::TcrateObj* crate = comp->data() ? &comp->data()->crate() : nullptr;
    const int typeCode = crate ? comp->data()->record().typeCode : 0;
    // Current is fitted only with a supply of at least one phase and a type code other than 1; a
    // compressor without data counts as type 0.
    r.currentFitted = typeCode != 1 && supply != nullptr && supply->phases >= 1;
    r.capacity = fit(&PolynomialSample::capacity);
    r.power = fit(&PolynomialSample::power);
    r.current = r.currentFitted ? fit(&PolynomialSample::current) : zeroFit(r.points.size());
    r.massFlow = fit(&PolynomialSample::massFlow);
    // The first failed fit in the order capacity, power, current, mass flow names the message;
    // fewer than two points has a message of its own.
    const char* failed = !r.capacity.ok ? "capacity" : !r.power.ok ? "power" : !r.current.ok ? "current" : !r.massFlow.ok ? "mass flow" : nullptr;
    if (failed != nullptr) {
        r.status = kFitting;
        r.message = r.points.size() < 2 ? "Error in fitting: too few table points rated"
                                         : fmt::format("Error in fitting: the {} points cannot determine the {} coefficients",
                                                       r.points.size(), failed);
        return r;
    }
    // A fit that misses the ratings it was made from by more than the tolerance is said, with
    // its worst point, whatever the compressor's kind of data.
    const std::pair<const char*, const PolynomialFit*> fitted[] = {
        {"litCapacity", &r.capacity}, {"strPolyPower", &r.power}, {"strPolyCurrent", &r.current}, {"strPolyMassFlow", &r.massFlow}};
    for (const auto& [caption, f] : fitted) {
        // Written as a negated comparison, so a NaN maximum gives no warning.
        if (!(f->error.maxPercent > kPolynomialFitTolerancePercent)) continue;
        std::size_t worst = 0;
        for (std::size_t i = 0; i < f->error.percentErrors.size() && i < r.points.size(); ++i)
            if (std::abs(f->error.percentErrors[i]) == f->error.maxPercent) worst = i;
        std::string text = Translate("strPolyFitMisses");
        const PolynomialSample p = r.points.empty() ? PolynomialSample{} : r.points[worst];
        for (const std::string& value : {Translate(caption), fmt::format("{:.1f}", f->error.maxPercent), fmt::format("{:.1f}", p.S),
                                         fmt::format("{:.1f}", p.D)})
            if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
        r.warnings.push_back(text);
    }
    return r;
}

Workbook PolynomialExportWorkbook(const PolynomialExportInput& in, const PolynomialExportResult& r) {
    std::string title = Translate("mnuPolynomials");
    // Every '&' in the translated menu text is removed before it becomes the workbook title.
    title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
    return WorkbookOfText(title, Translate("strTavrel"), PolynomialExportText(in, r));
}

std::string PolynomialExportText(const PolynomialExportInput& in, const PolynomialExportResult& r) {
    const TComp& comp = *in.compressor;
    const bool imp = imperial(in.unitSystem);
    const int units = imp ? kUnitsImperial : kUnitsSI;
    const std::string deg = UnitLabel(9, units);
    const std::string dt = UnitLabel(41, units);
    const std::string pressure = UnitLabel(21, units);
    const TConditions& c = r.conditions;
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\n"; };
    line(comp.name() + "\t" + (comp.refrigerant() ? comp.refrigerant()->name() : std::string()));
    line(Translate("strVersion") + "\t" + in.versionText);
    line(Translate("strPolyStandard") + "\t" + (in.en ? "EN 12900" : "AHRI 540"));
    const db::CrateRecord* rec = comp.data() ? &comp.data()->record() : nullptr;
    if (rec) {
        // Displacement times 3600 gives the m3/h shown; imperial multiplies that by 35.3146667 for
        // the cfh label.
        const double m3h = rec->displacement * 3600.0;
        line(Translate("strDisp") + "\t" + (imp ? fmt::format("{:.2f}\tcfh", m3h * 35.3146667) : fmt::format("{:.3f}\tm3/h", m3h)));
        // The volume-ratio line appears only for type code 2 with a ratio above 0.005.
        if (rec->typeCode == 2 && rec->volumeRatio > 0.005f) line(fmt::format("{}\t{:.3f}", Translate("strPolyVolumeRatio"), rec->volumeRatio));
    }
    if (c.useReturnGas)
        line(fmt::format("{}\t{:.1f}{}", Translate("strPolyReturnGas"), temperatureIn(units, c.returnGasTemp), deg));
    else
        line(fmt::format("{}\t{:.1f}{}", Translate("strPolySuperheat"), imp ? c.superheat * 1.8 : c.superheat, dt));
    if (r.transcritical)
        line(fmt::format("{}\t{:.1f}{}", Translate("lblCoolGas"), temperatureIn(units, c.gasCoolerOutletTemp), deg));
    else
        line(fmt::format("{}\t{:.1f}{}", Translate("strPolySubcooling"), imp ? c.subcooling * 1.8 : c.subcooling, dt));
    if (comp.IsVariableSpeed()) line(Translate("strPolySpeed") + "\t50 Hz");
    if (comp.IsModulated()) line(Translate("strPolyLoad") + "\t100 %");
    // The pressure ranges and the model coefficient blocks are written only for data kinds 0 and
    // 10.
    if (rec && (rec->dataKind == 0 || rec->dataKind == 10)) {
        double maxPc = 0, minPc = 1e300, maxPe = 0, minPe = 1e300, maxPr = 0, minPr = 1e300;
        for (const PolynomialSample& p : r.points) {
            maxPc = std::max(maxPc, p.dischargePressure);
            minPc = std::min(minPc, p.dischargePressure);
            maxPe = std::max(maxPe, p.suctionPressure);
            minPe = std::min(minPe, p.suctionPressure);
            // Points without a positive suction pressure are left out of the ratio, which avoids
            // dividing by zero.
            if (p.suctionPressure > 0) {
                maxPr = std::max(maxPr, p.dischargePressure / p.suctionPressure);
                minPr = std::min(minPr, p.dischargePressure / p.suctionPressure);
            }
        }
        // With no points the minimums would still be 1e300; they print as 0 instead.
        if (r.points.empty()) minPc = minPe = minPr = 0;
        line(fmt::format("Max Pc\t{:.3f}\t{}", maxPc, pressure));
        line(fmt::format("Min Pc\t{:.3f}\t{}", minPc, pressure));
        line(fmt::format("Max Pe\t{:.3f}\t{}", maxPe, pressure));
        line(fmt::format("Min Pe\t{:.3f}\t{}", minPe, pressure));
        line(fmt::format("Max PR\t{:.3f}", maxPr));
        line(fmt::format("Min PR\t{:.3f}", minPr));
        line(fmt::format("Max Power\t{:.3f}\tkW", rec->maxPowerInput));
        for (int k = 0; k <= 4; ++k) line(fmt::format("vc{}\t{}", k, g(rec->blockA[static_cast<std::size_t>(k)])));
        line("VE = vc0 + vc1*pr + vc2*pr*pcond + vc3*pcond + vc4*pr*pcond^2");
        for (int k = 0; k <= 3; ++k) line(fmt::format("lc{}\t{}", k, g(rec->blockB[static_cast<std::size_t>(k)])));
        line("Losses = lc0 + lc1*pevap + lc2*pevap*pcond + lc3*pcond");
        line("Power input = isentropic power + Losses + Over/under compression losses(scroll)");
        for (int k = 0; k <= 2; ++k) line(fmt::format("cc{}\t{}", k, g(rec->blockC[static_cast<std::size_t>(k)])));
        line("Inductive current = cc0 + cc1*power + cc2*power^2");
        line("Current = sqrt( inductive current ^2 + resistive current ^2)");
        // The rms line ends with the largest maximum error of the four fits.
        const double worst = std::max({r.capacity.error.maxPercent, r.power.error.maxPercent, r.current.error.maxPercent,
                                       r.massFlow.error.maxPercent});
        line(fmt::format("rms\t{}\t{}\t{}\t{}\t{}", g(r.capacity.error.rmsPercent), g(r.power.error.rmsPercent),
                         g(r.current.error.rmsPercent), g(r.massFlow.error.rmsPercent), g(worst)));
    }
    out += "\n";
    line("\tC0\tC1\tC2\tC3\tC4\tC5\tC6\tC7\tC8\tC9");
    // One row per fit, each coefficient in g's ten-digit form under the C0 to C9 header.
    auto coefficients = [&](const std::string& caption, const PolynomialFit& f) {
        std::string text = caption;
        for (double v : f.coefficients) text += "\t" + g(v);
        line(text);
    };
    coefficients(Translate("litCapacity"), r.capacity);
    const std::string power = Translate("strPolyPower"), current = Translate("strPolyCurrent"), mass = Translate("strPolyMassFlow");
    coefficients(power, r.power);
    coefficients(current, r.current);
    coefficients(mass, r.massFlow);
    out += "\n";
    const std::string capacity = Translate("strPolyCapacity");
    line(std::string("X = C0 + C1*S + C2*D + C3*S^2 + C4*S*D + C5*D^2 + C6*S^3 + C7*D*S^2 +C8*S*D^2 + C9*D^3") + "\t" +
         (imp ? capacity + " Btu/h; " + power + " " + Translate("strPolyWatts") + "; " + current + " A; " + mass + " lb/h"
              : capacity + " kW; " + power + " kW; " + current + " A; " + mass + " g/s"));
    line("S =\t" + Translate("strEvapTemp") + " " + deg);
    line("D =\t" + (r.transcritical ? Translate("strDiscPress") + " " + pressure : Translate("strCondTemp") + " " + deg));
    line(Translate("strWarnCoeffs"));
    for (const std::string& warning : r.warnings) line(Translate("strPolyWarning") + "\t" + warning);
    out += "\n";
    // The rated points the fit used, with each quantity's percentage error.
    line("S\tD\t" + capacity + "\t" + power + "\t" + current + "\t" + mass + "\tPe\tPc\t" + Translate("strPolySuctionGas") + "\t" +
         Translate("strPolyLiquid") + "\t" + capacity + " %\t" + power + " %\t" + current + " %\t" + mass + " %");
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const PolynomialSample& p = r.points[i];
        // Errors past the end of a fit's array print as 0, which covers a fit with fewer error
        // entries than points.
        auto err = [&](const PolynomialFit& f) { return i < f.error.percentErrors.size() ? f.error.percentErrors[i] : 0.0; };
        // Temperatures that round to zero are written "0.00", never "-0.00".
        auto z = [](double v) { return std::abs(v) < 0.005 ? 0.0 : v; };
        line(fmt::format("{:.2f}\t{:.2f}\t{}\t{}\t{}\t{}\t{:.3f}\t{:.3f}\t{:.2f}\t{:.2f}\t{:.4f}\t{:.4f}\t{:.4f}\t{:.4f}", z(p.S), z(p.D),
                         g(p.capacity), g(p.power), g(p.current), g(p.massFlow), p.suctionPressure, p.dischargePressure,
                         p.suctionGas, p.liquid, err(r.capacity), err(r.power), err(r.current), err(r.massFlow)));
    }
    return out;
}

}  // namespace tavrel
