// The compressors of the sample range: each series of a family file is expanded into its sizes,
// refrigerants and supplies; each size is rated from its physics over its envelopes and its
// performance records fitted and checked.
#include "sample/numbers.h"
#include "sample/range_builder.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavrel::sample {

namespace {

// Builds the sample compressor range from JSON family files: compressors reads each file listed in
// the index, and series expands each series into sizes, refrigerants, load steps and supplies. For
// each size and refrigerant, series scales the physics, samples the envelopes on a Bench, and fits
// records with FitRecord. It rounds their coefficients, verifies them against check points and
// appends them to records_. Each supply then yields a Compressor that shares those record indexes
// and is rated at its application rating point. Bad input stops the build through Node::fail, and
// per-family figures accumulate in the FamilyReport that reportOf finds or creates.
int applicationBits(const Node& series) {
    int bits = 0;
    for (const auto& a : series.texts("application")) {
        // Each listed application ORs in its bit, and repeats are harmless. An empty list gives 0,
        // which ratingPointOf maps to its last point, 5/50.
        if (a == "LT") bits |= kLT;
        else if (a == "MT") bits |= kMT;
        else if (a == "HT") bits |= kHT;
        else if (a == "HP") bits |= kHP;
        else series.at("application").fail("expected LT, MT, HT or HP, not " + a);
    }
    return bits;
}

// Every section is optional and a missing value keeps the syn::Physics default. The exceptions are
// leakage, the speed curvatures, bestSpeed and the losses, which fall to the constants written
// here.
syn::Physics readPhysics(const Node& n) {
    syn::Physics p;
    if (n.has("volumetric")) {
        Node v = n.at("volumetric");
        std::string form = v.text("form", "linear");
        // The volumetric form defaults to linear, and any text other than linear or clearance
        // fails.
        if (form == "clearance")
            p.volumetric.form = syn::Volumetric::Form::Clearance;
        else if (form != "linear")
            v.at("form").fail("expected linear or clearance");
        p.volumetric.eta0 = v.number("eta0", p.volumetric.eta0);
        p.volumetric.slope = v.number("slope", p.volumetric.slope);
        p.volumetric.clearance = v.number("clearance", p.volumetric.clearance);
        p.volumetric.exponent = v.number("exponent", p.volumetric.exponent);
        p.volumetric.leakage = v.number("leakage", 0.0);
    }
    if (n.has("isentropic")) {
        Node i = n.at("isentropic");
        p.isentropic.peak = i.number("peak", p.isentropic.peak);
        p.isentropic.designRatio = i.number("designRatio", p.isentropic.designRatio);
        p.isentropic.curvature = i.number("curvature", p.isentropic.curvature);
        p.isentropic.speedCurvature = i.number("speedCurvature", 0.0);
        p.isentropic.bestSpeed = i.number("bestSpeed", 50.0);
    }
    if (n.has("motor")) {
        Node m = n.at("motor");
        p.motor.efficiency = m.number("efficiency", p.motor.efficiency);
        p.motor.powerFactor = m.number("powerFactor", p.motor.powerFactor);
        p.motor.powerFactorSlope = m.number("powerFactorSlope", p.motor.powerFactorSlope);
        p.motor.speedCurvature = m.number("speedCurvature", 0.0);
    }
    if (n.has("losses")) {
        Node l = n.at("losses");
        p.losses.constant = l.number("constant", 0.0);
        p.losses.suction = l.number("suction", 0.0);
        p.losses.discharge = l.number("discharge", 0.0);
    }
    // The presence of an injection section alone enables injection, with pressureFactor defaulting
    // to 1.0.
    if (n.has("injection")) {
        p.injection.enabled = true;
        p.injection.pressureFactor = n.at("injection").number("pressureFactor", 1.0);
    }
    return p;
}

// Each item must be a two-element array read as evaporating then condensing. An empty list gives
// an empty vector.
std::vector<std::pair<double, double>> pointList(const Node& list) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node p = list.item(i);
        if (p.size() != 2) p.fail("expected [evaporating, condensing]");
        out.emplace_back(p.item(0).number(), p.item(1).number());
    }
    return out;
}

// The slot defaults to 1 and must lie in 1..6. The envelope type is resolved through the
// hand-written tables, and the upper boundary may be absent.
std::vector<syn::EnvelopeSpec> readEnvelopes(const Node& list, const HandWritten& h) {
    std::vector<syn::EnvelopeSpec> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node e = list.item(i);
        syn::EnvelopeSpec spec;
        spec.slot = e.whole("slot", 1);
        if (spec.slot < 1 || spec.slot > 6) e.at("slot").fail("expected 1 to 6");
        spec.type = h.envelopeType(e.text("type"), e.at("type"));
        spec.typeByte = static_cast<std::uint8_t>(e.whole("typeByte", 0));
        spec.speed = static_cast<float>(e.number("speed", 0.0));
        spec.lower = pointList(e.at("lower"));
        if (e.has("upper")) spec.upper = pointList(e.at("upper"));
        out.push_back(spec);
    }
    return out;
}

// The standard rating point of an application: LT, MT, HT, heat pump.
std::pair<double, double> ratingPointOf(int bits, const RefrigerantInfo& r, bool transcritical) {
    // Refrigerant number 10 and R23 get fixed points before the application bits are consulted. MT
    // is tested before LT, so a series marked both LT and MT is rated at -10/45.
    if (r.number == 10) return transcritical ? std::pair{-10.0, 90.0} : std::pair{-35.0, -5.0};
    if (r.name == "R23") return {-60.0, -25.0};
    if (bits & kMT) return {-10.0, 45.0};
    if (bits & kLT) return {-35.0, 40.0};
    if (bits & kHP) return {-7.0, 50.0};
    return {5.0, 50.0};
}

// Sizes of a series: capacity at the reference point (kW) or displacement (m3/s) per code.
struct Size {
    std::string code;
    double capacity = 0;      // kW, or 0 when the displacement is given
    double displacement = 0;  // m3/s
};

// Reads either an explicit "sizes" list or "codes" read per "codeIs". Displacements arrive in m3/h
// and are divided by 3600, e.g. codeIs "m3/h" with code 36 gives 0.01 m3/s. The file order is
// kept, and series takes the first size as the smallest and the last as the largest.
std::vector<Size> sizesOf(const Node& s) {
    std::vector<Size> out;
    if (s.has("sizes")) {
        Node list = s.at("sizes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Node x = list.item(i);
            Size size;
            size.code = x.text("code");
            size.capacity = x.number("capacity", 0.0);
            size.displacement = x.number("displacement", 0.0) / 3600.0;
            // A size needs a positive capacity or displacement. If both are given, the
            // displacement wins because series skips rating sizes that already have one.
            if (!(size.capacity > 0) && !(size.displacement > 0)) x.fail("give capacity (kW) or displacement (m3/h)");
            out.push_back(size);
        }
        return out;
    }
    const std::string is = s.text("codeIs");
    for (double code : s.numbers("codes")) {
        Size size;
        size.code = CodeText(code);
        if (is == "kBtu/h") size.capacity = code * kWPerKBtuH;
        else if (is == "kW") size.capacity = code;
        else if (is == "m3/h") size.displacement = code / 3600.0;
        else s.at("codeIs").fail("expected kBtu/h, kW or m3/h");
        out.push_back(size);
    }
    return out;
}

}  // namespace

// Lists the names in the fixed order LT, MT, HT, HP, whatever order the bits were read in.
json ApplicationNames(int bits) {
    json list = json::array();
    for (auto [bit, name] : {std::pair{kLT, "LT"}, {kMT, "MT"}, {kHT, "HT"}, {kHP, "HP"}})
        if (bits & bit) list.push_back(name);
    return list;
}

// Linear search by family name; a family seen for the first time gets a new report appended.
FamilyReport& RangeBuilder::reportOf(const std::string& family) {
    for (auto& r : reports_)
        if (r.family == family) return r;
    reports_.push_back(FamilyReport{});
    reports_.back().family = family;
    return reports_.back();
}

const Node& RangeBuilder::document(const std::string& file) {
    documents_.push_back(std::make_unique<json>(ReadJsonFile(folder_ / "physics" / file)));
    documentNodes_.push_back(std::make_unique<Node>(*documents_.back(), "physics/" + file));
    return *documentNodes_.back();
}

// Returns the first compressor with that name, or nullptr.
const Compressor* RangeBuilder::findCompressor(const std::string& name) const {
    for (const auto& c : compressors_)
        if (c.name == name) return &c;
    return nullptr;
}

// Files and their series are processed in listed order, and each series adds to the report of its
// family's name.
void RangeBuilder::compressors(const Node& index) {
    Node files = index.at("compressors");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file = files.item(i).text();
        const Node& doc = document(file);
        const FamilyInfo& family = h_.family(doc.text("family"), "CH", doc.at("family"));
        Node list = doc.at("series");
        for (std::size_t k = 0; k < list.size(); ++k) series(list.item(k), family, reportOf(family.name));
    }
}

// Runs once per series. Any fit, check or rating failure ends the build through fail, naming the
// model and refrigerant.
void RangeBuilder::series(const Node& s, const FamilyInfo& family, FamilyReport& report) {
    // The nodes point into the documents, which live as long as the synthesizer.
    auto seriesNode = std::make_shared<const Node>(s);

    const std::string pattern = s.text("name");
    const int bits = applicationBits(s);
    Node data = s.at("data");
    const int kind = data.whole("kind", 2);
    const std::string units = data.text("units", "W");
    syn::Basis basis;
    basis.superheat = data.has("ratingSuperheat");
    // Exactly one of ratingSuperheat and ratingSuctionGasTemp must be given; having both or
    // neither fails.
    if (basis.superheat == data.has("ratingSuctionGasTemp")) data.fail("give ratingSuperheat or ratingSuctionGasTemp");
    basis.suction = basis.superheat ? data.number("ratingSuperheat") : data.number("ratingSuctionGasTemp");
    basis.subcooling = data.number("ratingSubcooling", 0.0);
    // Type code 10 sets pressure mode, which selects pressureStep_ for sampling and is passed to
    // every Rate, fit, check and ratingPointOf call.
    const bool pressure = data.whole("typeCode", 0) == 10;
    const syn::Physics physicsBase = readPhysics(s.at("physics"));
    const double sizeEffect = s.at("physics").number("sizeEffect", 0.0);
    // Without a control section, an empty static object is wrapped so the lookups fall to their
    // defaults: kind 0, nominal 50 and speeds {50}. Being static, it outlives the Nodes that point
    // into it.
    static const json noControl = json::object();
    const Node control = s.has("control") ? s.at("control") : Node(noControl, s.where() + ".control");
    const int controlKind = control.whole("kind", 0);
    std::vector<double> speeds = control.has("speeds") ? control.numbers("speeds") : std::vector<double>{};
    const double nominalSpeed = control.number("nominal", 50.0);
    if (speeds.empty()) speeds = {nominalSpeed};
    Node ref = s.at("reference");
    const double refEvap = ref.number("evap");
    const double refCond = ref.has("pressure") ? ref.number("pressure") : ref.number("cond");
    std::vector<Size> sizes = sizesOf(s);

    Node refrigerants = s.at("refrigerants");
    Node supplies = s.at("supplies");
    std::map<std::string, std::vector<syn::EnvelopeSpec>> envelopeSets;
    Node envelopes = s.at("envelopes");
    // Every key of the envelopes object names a set. A refrigerant picks its set by its "envelope"
    // text, or by its own name.
    for (auto it = envelopes.raw().begin(); it != envelopes.raw().end(); ++it)
        envelopeSets[it.key()] = readEnvelopes(envelopes.at(it.key().c_str()), h_);

    // The displacement of each size, from the first refrigerant's capacity at the reference point.
    RefrigerantInfo& first = h_.refrigerant(refrigerants.item(0).text("refrigerant"), refrigerants.item(0).at("refrigerant"));
    const db::TSupply& firstSupply = h_.supply(supplies.item(0).whole("supply", 1), supplies.item(0));
    // A size given by capacity is rated as a 0.001 m3/s machine at the reference point with the
    // first supply, and its displacement is scaled linearly. E.g. 4 kW from 0.001 m3/s makes a 10
    // kW size 0.0025 m3/s.
    for (auto& size : sizes) {
        if (size.displacement > 0) continue;
        syn::Physics p = physicsBase;
        p.displacement = 0.001;
        p.voltage = firstSupply.voltage;
        p.phases = static_cast<int>(firstSupply.phases);
        syn::State st = syn::Rate(p, *first.properties, basis, refEvap, refCond, pressure, nominalSpeed);
        if (!st.ok) ref.fail("the physics cannot be rated at the reference point with " + first.name);
        size.displacement = 0.001 * size.capacity / st.capacity;
    }
    // vMid is the geometric mean of the first and last displacements, e.g. 0.001 and 0.004 give
    // 0.002.
    const double vMin = sizes.front().displacement, vMax = sizes.back().displacement;
    const double vMid = std::sqrt(vMin * vMax);

    for (std::size_t ri = 0; ri < refrigerants.size(); ++ri) {
        Node rn = refrigerants.item(ri);
        RefrigerantInfo& refr = h_.refrigerant(rn.text("refrigerant"), rn.at("refrigerant"));
        const std::string envelopeName = rn.text("envelope", refr.name);
        auto envIt = envelopeSets.find(envelopeName);
        if (envIt == envelopeSets.end()) rn.fail("no envelopes named " + envelopeName);
        std::set<std::string> onlyCodes;
        if (rn.has("codes"))
            for (double c : rn.numbers("codes")) onlyCodes.insert(CodeText(c));
        const bool preliminary = rn.flag("preliminary", false);
        const bool certified = rn.flag("certified", data.flag("certified", false));
        const bool glide = refr.glide != 'N';
        const auto [ratingEvap, ratingCond] = ratingPointOf(bits, refr, pressure);

        for (std::size_t si = 0; si < sizes.size(); ++si) {
            const Size& size = sizes[si];
            // A refrigerant with its own "codes" list is built only for those sizes.
            if (!onlyCodes.empty() && !onlyCodes.count(size.code)) continue;
            // fraction is the log position between smallest and largest, e.g. 0.002 between 0.001
            // and 0.004 gives 0.5. A single size gives 0.
            const double fraction = sizes.size() > 1 ? std::log(size.displacement / vMin) / std::log(vMax / vMin) : 0.0;
            syn::Physics physics = physicsBase;
            physics.displacement = size.displacement;
            physics.nominalSpeed = nominalSpeed;
            const double doublings = std::log2(size.displacement / vMid);
            // Larger compressors are a little more efficient: the size effect per doubling of displacement.
            if (sizeEffect != 0.0) {
                // One doubling above vMid with sizeEffect 0.01 raises the peak by 0.01, capped at
                // 0.80, and the motor efficiency by 0.005, capped at 0.95. Sizes below vMid lose
                // the same amounts with no lower cap.
                physics.isentropic.peak = std::min(0.80, physics.isentropic.peak + sizeEffect * doublings);
                physics.motor.efficiency = std::min(0.95, physics.motor.efficiency + 0.5 * sizeEffect * doublings);
            }
            physics.voltage = firstSupply.voltage;
            physics.phases = static_cast<int>(firstSupply.phases);
            // The mechanical losses are given per m3/h of displacement.
            const double perSize = size.displacement * 3600.0;
            // E.g. 0.01 m3/s gives perSize 36, so each loss value from the file is multiplied by
            // 36.
            physics.losses.constant *= perSize;
            physics.losses.suction *= perSize;
            physics.losses.discharge *= perSize;
            {
                syn::State st = syn::Rate(physics, *refr.properties, basis, refEvap, refCond, pressure, nominalSpeed);
                // If the reference point cannot be rated, the application rating point is tried.
                // If both fail, referencePower is 0.
                if (!st.ok) st = syn::Rate(physics, *refr.properties, basis, ratingEvap, ratingCond, pressure, nominalSpeed);
                physics.motor.referencePower = st.ok ? st.power : 0.0;
            }

            // The record template.
            db::CrateRecord t;
            t.dataKind = static_cast<std::uint8_t>(kind);
            t.displacement = Significant(size.displacement, 6);
            t.typeCode = static_cast<std::uint8_t>(data.whole("typeCode", 0));
            t.optionFlags = static_cast<std::uint8_t>(data.whole("optionFlags", 0));
            t.maxDischargeTemp = data.number("maxDischargeTemp", 0.0);
            // W units set bit 2 and glide sets bit 4, e.g. 6 for a W, glide series. Kind 1
            // replaces this with 4 for glide, or 1 for W, or 0.
            t.unitFlags = static_cast<std::uint16_t>((units == "W" ? 2 : 0) | (glide ? 4 : 0));
            t.powerUnit = units == "W" ? 1 : 0;
            if (kind == 1) t.unitFlags = glide ? 4 : (units == "W" ? 1 : 0);
            t.massFlowUnit = static_cast<std::uint16_t>(data.whole("massFlowUnit", kind == 4 ? 2 : 0));
            // The nominal speed is stored only for control kinds 1 to 4, and kind 1 stores it
            // times 60 (50 gives 3000). Kinds 0, 101 and 102 store 0.
            t.nominalSpeed = controlKind >= 1 && controlKind <= 4
                                 ? static_cast<std::uint16_t>(controlKind == 1 ? nominalSpeed * 60 : nominalSpeed)
                                 : 0;
            t.ratingSuperheatFlag = basis.superheat ? 1 : 0;
            t.ratingSuction = static_cast<float>(basis.suction);
            t.ratingSubcooling = static_cast<float>(basis.subcooling);
            // Bit 1 is preliminary, bit 2 certified and bit 4 glide.
            t.dataStatus = static_cast<std::uint16_t>((preliminary ? 1 : 0) | (certified ? 2 : 0) | (glide ? 4 : 0));
            t.suctionCorrection = static_cast<float>(data.number("suctionCorrection", 0.0));
            t.minSuperheat = data.number("minSuperheat", 0.0);

            const std::vector<syn::EnvelopeSpec>& envs = envIt->second;
            // This bench holds the unfitted template and the envelopes, and is used only to draw
            // points. checks is the points sampled with the last argument true followed by every
            // fit sample.
            syn::Bench bench(*refr.properties, firstSupply, family.number);
            std::optional<db::CapControlRecord> speedKind;
            if (controlKind >= 1 && controlKind <= 4) {
                speedKind = db::CapControlRecord{};
                speedKind->kind = static_cast<std::int16_t>(controlKind);
            }
            bench.setData({syn::DataSet{t, envs}}, speedKind);
            const double condStep = pressure ? pressureStep_ : condStep_;
            auto samples = syn::SampleEnvelope(bench, basis, pressure, evapStep_, condStep, speeds, false);
            auto checks = syn::SampleEnvelope(bench, basis, pressure, evapStep_, condStep, speeds, true);
            checks.insert(checks.end(), samples.begin(), samples.end());

            // The data sets: full load, then the lower steps of a modulated compressor.
            std::vector<std::pair<double, double>> loads{{1.0, 0.0}};
            // Kind 102 adds one step per "sets" entry, with its load and an idle value defaulting
            // to 0.
            if (controlKind == 102) {
                Node sets = control.at("sets");
                for (std::size_t k = 0; k < sets.size(); ++k)
                    loads.emplace_back(sets.item(k).number("load"), sets.item(k).number("idle", 0.0));
            }
            // Kind 101's idle power applies to the full-load step only; the other steps take their
            // own idle value.
            if (controlKind == 101) physics.idlePower = control.number("idle");

            std::vector<Record> made;
            std::optional<db::CapControlRecord> capControl;
            // The model without its supply: the name of the first supply up to its last "-".
            auto nameFor = [&](const Node& sn) {
                const std::string motor = sn.texts("motor").empty() ? std::string() : sn.texts("motor").front();
                return Expand(pattern, {{"code", size.code}, {"letter", rn.text("letter", "")}, {"motor", motor},
                                        {"suffix", sn.text("suffix", motor)}});
            };
            std::string shortName = nameFor(supplies.item(0));
            // The model name is cut at its last dash, e.g. "AB12-X" gives "AB12"; a name with no
            // dash is kept whole.
            if (auto dash = shortName.rfind('-'); dash != std::string::npos) shortName.erase(dash);
            double worst = 0.0;
            for (std::size_t li = 0; li < loads.size(); ++li) {
                syn::Physics p = physics;
                p.loadFraction = loads[li].first;
                p.idlePower = li == 0 ? physics.idlePower : loads[li].second;
                syn::FitPlan plan;
                // Only the full-load record of a series whose control kind is not 102 is fitted
                // with that kind; every step is fitted with 0.
                plan.controlKind = li == 0 && controlKind != 102 ? controlKind : 0;
                plan.speeds = speeds;
                syn::FittedRecord f = syn::FitRecord(t, plan, p, *refr.properties, basis, samples, pressure, solve_);
                if (!f.ok) s.fail(shortName + " (" + refr.name + "): " + f.error);
                // The sources keep eight significant digits; the fit error is that of what they keep.
                for (auto* block : {&f.record.blockA, &f.record.blockB, &f.record.blockC, &f.record.blockD})
                    for (auto& x : *block) x = Significant(x);
                if (f.control) {
                    for (auto* block : {&f.control->K, &f.control->P, &f.control->M, &f.control->I})
                        for (auto& x : *block) x = Significant(x);
                }
                Record rec;
                rec.record = f.record;
                rec.envelopes = envs;
                rec.control = f.control;
                rec.pressure = pressure;
                // Only the full-load fit's control is kept, and every supply's bench shares it.
                if (li == 0) capControl = f.control;
                syn::Bench check(*refr.properties, firstSupply, family.number);
                check.setData({syn::DataSet{rec.record, envs}}, rec.control);
                syn::Deviation d = syn::Verify(check, p, basis, checks, pressure);
                // The half-load check uses the fit samples with a limit of 50, and its worst
                // deviations raise the full-load figures.
                if (controlKind == 101) {
                    // Continuous modulation: half load as well (the current is not given there).
                    syn::Physics half = p;
                    half.loadFraction = 0.5;
                    syn::Deviation dh = syn::Verify(check, half, basis, samples, pressure, 50);
                    d.capacity = std::max(d.capacity, dh.capacity);
                    d.power = std::max(d.power, dh.power);
                    d.massFlow = std::max(d.massFlow, dh.massFlow);
                }
                // The check fails if fewer than 20 points were rated or any point failed.
                if (d.points < 20 || d.failures > 0)
                    s.fail(shortName + " (" + refr.name + "): " + std::to_string(d.failures) + " of " +
                           std::to_string(d.points + d.failures) + " points of the envelope could not be rated");
                rec.fitError = d.worst();
                worst = std::max(worst, rec.fitError);
                rec.note = shortName + ", " + refr.name + (li == 0 ? "" : ", " + Fixed(loads[li].first * 100.0, 1) + " % step") +
                           ": synthesized, fit error " + Fixed(d.worst(), 2) + " % over " + std::to_string(d.points) + " points";
                made.push_back(std::move(rec));
            }
            // indexes holds this size and refrigerant's positions in records_, in load order, and
            // every supply's Compressor refers to records through them.
            std::vector<std::size_t> indexes;
            for (auto& r : made) {
                indexes.push_back(records_.size());
                records_.push_back(std::move(r));
            }
            report.records += static_cast<int>(made.size());
            // The family report keeps the largest fit error and the model that gave it.
            if (worst > report.worstFit) {
                report.worstFit = worst;
                report.worstModel = shortName + " " + refr.name;
            }

            // The rating point and the technical figures, at the first supply.
            std::vector<syn::DataSet> sets;
            for (std::size_t idx : indexes) sets.push_back({records_[idx].record, records_[idx].envelopes});

            for (std::size_t ui = 0; ui < supplies.size(); ++ui) {
                Node sn = supplies.item(ui);
                const db::TSupply& supply = h_.supply(sn.whole("supply", 1), sn);
                std::vector<std::string> motors = sn.texts("motor");
                if (motors.empty()) sn.fail("give the motor codes");
                for (const auto& m : motors)
                    if (!h_.motorCodes.count(m)) sn.at("motor").fail("no motor code " + m + " in motor_codes.json");
                // A supply with "codes" is built only for those sizes.
                if (sn.has("codes")) {
                    std::set<std::string> only;
                    for (double x : sn.numbers("codes")) only.insert(CodeText(x));
                    if (!only.count(size.code)) continue;
                }
                Compressor c;
                c.name = nameFor(sn);
                // Names longer than 25 characters fail.
                if (c.name.size() > 25) sn.fail(c.name + ": a name of more than 25 characters");
                c.base = shortName;
                c.family = family.name;
                c.familyNumber = family.number;
                c.refrigerant = refr.name;
                c.seriesName = pattern;
                c.supply = supply.code;
                c.motors = motors;
                c.records = indexes;
                c.classLetter = s.text("class", family.kind == 'H' ? "H" : "C")[0];
                c.capacityFactor = sn.number("capacityFactor", 1.0);
                // The power factor defaults to the capacity factor. The current factor defaults to
                // the power factor times the voltage ratio times sqrt of the phase ratio, e.g. 400
                // V 3-phase to 230 V 1-phase gives about 3.01. The max with 1 keeps a zero phase
                // count out of the division.
                c.powerFactor = sn.number("powerFactor", c.capacityFactor);
                c.currentFactor = sn.number("currentFactor", c.powerFactor * firstSupply.voltage / supply.voltage *
                                                                  std::sqrt(firstSupply.phases / std::max(1.0f, supply.phases)));
                c.ratingCode = data.whole("ratingCode", 1);
                c.application = bits;
                // The certified range is set only for certified series on 50 Hz supplies that give
                // certifiedRange.
                if (certified && supply.frequency == 50 && s.has("certifiedRange")) {
                    Node cr = s.at("certifiedRange");
                    c.certifiedRange = std::pair{cr.numbers("evap"), cr.numbers("cond")};
                }
                c.physics = physics;
                c.physics.voltage = supply.voltage;
                c.physics.phases = static_cast<int>(supply.phases);
                c.basis = basis;
                c.pressure = pressure;
                c.ratingEvap = ratingEvap;
                c.ratingCond = ratingCond;
                c.ratingSpeed = nominalSpeed;
                c.sizeFraction = fraction;
                // The stored displacement is scaled by the capacity factor.
                c.displacement = size.displacement * c.capacityFactor;
                c.series = seriesNode;
                c.bench = std::make_shared<syn::Bench>(*refr.properties, supply, family.number);
                c.bench->setData(sets, capControl, c.capacityFactor, c.powerFactor, c.currentFactor);
                // A negative status at the rating point fails the series.
                const int status = c.bench->rate(basis, ratingEvap, ratingCond, pressure, nominalSpeed);
                if (status < 0)
                    s.fail(c.name + " (" + refr.name + "): cannot be rated at its rating point " + Fixed(ratingEvap, 1) + "/" +
                           Fixed(ratingCond, 1) + " (status " + std::to_string(status) + ")");
                // Capacity and efficiencies are read right after the rating-point call, before the
                // sample loop below re-rates the same bench. Values 5 and 6 are divided by 100
                // before entering the report's ranges.
                c.capacity = c.bench->comp().GetValue(1);
                const double etaV = c.bench->comp().GetValue(5) / 100.0, etaIs = c.bench->comp().GetValue(6) / 100.0;
                report.etaVMin = std::min(report.etaVMin, etaV);
                report.etaVMax = std::max(report.etaVMax, etaV);
                report.etaIsMin = std::min(report.etaIsMin, etaIs);
                report.etaIsMax = std::max(report.etaIsMax, etaIs);
                // maxCurrent is the largest value 3 over every fit sample that rates with a
                // non-negative status, and stays at its initial value if none does.
                for (const auto& p : samples) {
                    if (c.bench->rate(basis, p.te, p.cond, pressure, p.speed) >= 0)
                        c.maxCurrent = std::max(c.maxCurrent, c.bench->comp().GetValue(3));
                }
                c.id = nextId('C', family.number);
                ++report.models;
                compressors_.push_back(std::move(c));
            }
        }
    }
}

}  // namespace tavrel::sample
