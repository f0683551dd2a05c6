/*
 * Runs the seasonal running-cost study and turns its results into window text, tables and an
 * export, and edits the per-bin custom loads of a place. RunningCostController holds the places
 * and settings. One of the three open methods sets the kind, count and design point, then hands
 * the product to setProduct. Every setter stores its value, often clamped, and calls recalculate.
 * recalculate rates the design point and then runs CalculateRunningCost on what input() builds,
 * and view() formats result_. BuildSeasonTable lays the bins out one row per quantity, and
 * exportBlock reuses it for the export. LoadsController keeps each bin's loads as text and writes
 * them to the place only in accept.
 */
#include "ui/controllers/season_study.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "engine/comp.h"
#include "engine/model.h"
#include "engine/unit.h"
#include "refrigerants/trefrigerant.h"
#include "studies/load_rating.h"
#include "studies/refrigerant_charge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tavrel::ui {

namespace {

// dynamic_cast of a null pointer yields null, so a missing product counts as not a unit.
bool isUnit(const TCModel* m) { return dynamic_cast<const Tunit*>(m) != nullptr; }

std::string money(const CurrencyFormat& format, double value) { return FormatCurrency(value, format); }

// The capacity-too-low status gets its own translated text; every other code goes through
// StatusText.
std::string statusMessage(int status) {
    return status == kStatusCapacityTooLow ? Translate("strCapTooLow") : StatusText(status);
}

}  // namespace

// ---- running cost ----------------------------------------------------------------------------

RunningCostController::RunningCostController(std::vector<Tplace> places, StudySettings settings)
    : places_(std::move(places)), settings_(std::move(settings)) {
    // Both prices start from the settings; the setters can later change them for this window only.
    dayPrice_ = settings_.dayPrice;
    // The night price starts at the Preferences' night price (their day price when none is set).
    nightPrice_ = settings_.nightPrice;
    // FindPlace is given a one-place list, so this tests each place on its own against the saved
    // name; if several match, the last one wins.
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (!settings_.place.empty() && FindPlace({places_[i]}, settings_.place) != nullptr) placeIndex_ = static_cast<int>(i);
    // Falls back to the first place; the index stays −1 only when there are no places, and view()
    // then shows no results.
    if (placeIndex_ < 0 && !places_.empty()) placeIndex_ = 0;
    // Only the emission factor and GWP basis come from the settings; the other TEWI inputs keep
    // their defaults until setTewi.
    tewi_.emissionFactor = settings_.emissionFactor;
    tewi_.basis = settings_.gwpBasis;
}

// Every open method resets the same study state (night load 66.7 %, no comparison, both options
// cleared) before rating; only this one keeps a candidate list.
void RunningCostController::openForModel(TCModel* product, const TConditions& design, std::vector<TCModel*> candidates) {
    kind_ = SeasonalKind::Single;
    count_ = 1;
    slave_ = nullptr;
    candidates_ = std::move(candidates);
    design_ = design;
    load_ = design.capacity;
    nightPercent_ = 66.7;
    nightPrice_ = settings_.nightPrice;
    compare_ = false;
    a_ = b_ = OptionInputs{};
    product_ = product;
    setProduct(product);
}

// A pack's load comes from the designLoad argument rather than design.capacity, and recalculate
// multiplies its design capacity by count.
void RunningCostController::openForPack(TCModel* compressor, const TConditions& design, int count, double designLoad) {
    kind_ = SeasonalKind::Pack;
    count_ = count;
    slave_ = nullptr;
    candidates_.clear();
    design_ = design;
    load_ = designLoad;
    nightPercent_ = 66.7;
    nightPrice_ = settings_.nightPrice;
    compare_ = false;
    a_ = b_ = OptionInputs{};
    setProduct(compressor);
}

// A network's load is the design's total net capacity; the slave is kept so recalculate can rate
// it after the master.
void RunningCostController::openForNetwork(Tunit* master, Tunit* slave, int count, const TConditions& design) {
    kind_ = SeasonalKind::Network;
    count_ = count;
    slave_ = slave;
    candidates_.clear();
    design_ = design;
    load_ = design.totalNetCapacity;
    nightPercent_ = 66.7;
    nightPrice_ = settings_.nightPrice;
    compare_ = false;
    a_ = b_ = OptionInputs{};
    setProduct(master);
}

// Both options drop back to the design evaporating temperature, subcooling and the shared minimum
// condensing, but their tick flags are kept. With no product, the previous minimum stays.
void RunningCostController::setProduct(TCModel* product) {
    product_ = product;
    if (product_ != nullptr) minCond_ = MinimumCondensingFor(*product_, minCond_);
    a_.minCond = b_.minCond = minCond_;
    a_.evap = b_.evap = design_.evapTemp;
    a_.subcool = b_.subcool = design_.subcooling;
    recalculate();
}

// An out-of-range index leaves the place unchanged but still recalculates.
void RunningCostController::setPlace(int index) {
    if (index >= 0 && index < static_cast<int>(places_.size())) placeIndex_ = index;
    recalculate();
}
// The condensing margin above ambient is held between 0 and 50.
void RunningCostController::setAbove(double k) {
    above_ = std::clamp(k, 0.0, 50.0);
    recalculate();
}
void RunningCostController::setMinCond(double t) {
    // Otherwise the minimum is written into both options, including option B when it has its own
    // minimum ticked.
    if (compare_ && a_.minCondTicked) return;  // while comparing, option A's own minimum rules
    minCond_ = t;
    a_.minCond = b_.minCond = t;
    recalculate();
}
// A negative load becomes 0 kW.
void RunningCostController::setLoad(double kW) {
    load_ = std::max(0.0, kW);
    recalculate();
}
void RunningCostController::setNightPercent(double p) {
    nightPercent_ = std::clamp(p, 0.0, 100.0);
    recalculate();
}
void RunningCostController::setLoading(double p) {
    // Rounds to a whole percent between 1 and 100: 37.6 gives 38, 0.2 gives 1, and NaN or infinity
    // gives 100.
    loading_ = std::isfinite(p) ? static_cast<int>(std::nearbyint(std::clamp(p, 1.0, 100.0))) : 100;
    recalculate();
}
void RunningCostController::setDayPrice(double p) {
    dayPrice_ = p;
    recalculate();
}
void RunningCostController::setNightPrice(double p) {
    nightPrice_ = p;
    recalculate();
}
void RunningCostController::setCustomLoads(bool on) {
    customLoads_ = on;
    recalculate();
}
// Clears the custom loads of the selected place, if there is one, so the study goes back to the
// design and night-percent loads.
void RunningCostController::resetLoads() {
    if (Tplace* p = place()) p->resetLoads();
    recalculate();
}
void RunningCostController::setCompare(bool on) {
    compare_ = on;
    recalculate();
}

// Unticking a box puts its fields back to the design values.
static void untickedToDesign(OptionInputs& o, const TConditions& design, double minCond) {
    // A field stays as typed only while its box is ticked; otherwise it shows the design value
    // again.
    if (!o.minCondTicked) o.minCond = minCond;
    if (!o.evapTicked) o.evap = design.evapTemp;
    if (!o.subcoolTicked) o.subcool = design.subcooling;
}

void RunningCostController::setOptionA(const OptionInputs& a) {
    a_ = a;
    untickedToDesign(a_, design_, minCond_);
    recalculate();
}
void RunningCostController::setOptionB(const OptionInputs& b) {
    b_ = b;
    untickedToDesign(b_, design_, minCond_);
    recalculate();
}

void RunningCostController::setTewi(const TewiInputs& tewi) {
    tewi_ = tewi;
    recalculate();
}

// Builds the study input from the window state. The typed load replaces the design capacity in
// both capacity fields, and the typed night percent replaces the design one.
RunningCostInput RunningCostController::input() const {
    RunningCostInput in;
    SeasonalInput& d = in.design;
    d.kind = kind_;
    d.product = product_;
    d.count = count_;
    if (kind_ == SeasonalKind::Network) d.slave = slave_;
    // The place is passed as a pointer into places_, so places_ must not be resized while an input
    // built here is in use.
    d.place = placeIndex_ >= 0 ? &places_[static_cast<std::size_t>(placeIndex_)] : nullptr;
    d.conditions = design_;
    d.conditions.capacity = load_;
    d.conditions.totalNetCapacity = static_cast<float>(load_);
    d.conditions.nightLoadPercent = nightPercent_;
    d.designLoad = load_;
    d.aboveAmbient = above_;
    d.minCondensing = minCond_;
    d.customLoads = customLoads_;
    d.loadingPercent = loading_;
    in.dayPrice = dayPrice_;
    in.nightPrice = nightPrice_;
    in.compare = compare_;
    // Only ticked fields go into the changes; unticked ones keep the RunningCostChanges defaults.
    // Only option B (b true) may swap the product for its alternative.
    auto changes = [](const OptionInputs& o, bool b) {
        RunningCostChanges c;
        if (o.minCondTicked) c.minCondensing = o.minCond;
        if (o.evapTicked) c.evaporating = o.evap;
        if (o.subcoolTicked) c.subcooling = o.subcool;
        if (b && o.refrigTicked) c.product = o.alternative;
        return c;
    };
    in.optionA = changes(a_, false);
    in.optionB = changes(b_, true);
    // TEWI inputs are passed only while TEWI is on; otherwise in.tewi keeps its default.
    if (tewi_.on) {
        TewiInput t;
        t.basis = tewi_.basis;
        t.charge = tewi_.charge;
        t.leakagePercent = tewi_.leakagePercent;
        t.lifetime = tewi_.lifetime;
        t.recovery = tewi_.recovery;
        t.emissionFactor = tewi_.emissionFactor;
        in.tewi = t;
    }
    return in;
}

// The design status starts negative so that view() shows the out-of-limits text if neither branch
// below rates the model.
void RunningCostController::recalculate() {
    designStatus_ = -17;
    designCapacity_ = 0;
    if (product_ == nullptr) {
        result_ = RunningCostResult{};
        return;
    }
    // The design point, on a copy at the study's control: a single product at the loading typed
    // (a variable-speed one matched to the design load), a pack or network at full load.
    ModelCopy copy(*product_);
    const bool single = kind_ == SeasonalKind::Single;
    // SetControl gets mode 1 for condensing units and 0 for compressors.
    const int mode = isUnit(product_) ? 1 : 0;
    TConditions matched = design_;
    matched.capacity = load_;
    RatingControl control = RatingControl::FullLoad();
    // Only a single product uses the window's control: a variable-speed one is matched to the
    // load, others run at the typed loading. Packs and networks stay at full load.
    if (single && product_->IsVariableSpeed())
        control = RatingControl::Matched(load_);
    else if (single)
        control = RatingControl::AtLoading(loading_);
    designControl_ = copy.SetControl(control, matched, mode);
    if (auto* unit = dynamic_cast<Tunit*>(&copy.model())) {
        // The unit or compressor is then rated at the design conditions under the control just
        // set.
        designStatus_ = unit->Calculate(design_, 1);
    } else if (auto* comp = dynamic_cast<TComp*>(&copy.model())) {
        designStatus_ = comp->CalculateWithRatio(design_, design_.usefulSuperheatFactor);
    }
    // The first value, shown as capacity, is multiplied by the count for a pack only: a 10 kW
    // compressor in a pack of 4 gives 40 kW.
    designCapacity_ = copy.model().GetValue(1) * (kind_ == SeasonalKind::Pack ? count_ : 1);
    // The slave is rated only when the master rated. A failing slave status replaces the master's,
    // and its capacity is added count times: master 20 kW plus 3 slaves of 5 kW gives 35 kW.
    if (kind_ == SeasonalKind::Network && designStatus_ >= 0) {
        // A network: the master and then its slaves, at full load.
        const RatingResult s = slave_ ? Rate(*slave_, {design_, 1, RatingControl::FullLoad()}) : RatingResult{};
        if (s.status < 0) designStatus_ = s.status;
        designCapacity_ += count_ * (slave_ ? s.GetValue(1) : 0.0);
    }
    // The full study runs even when the design point failed; view() reports each option's own
    // status.
    result_ = CalculateRunningCost(input());
}

RunningView RunningCostController::view() const {
    RunningView v;
    v.unit = isUnit(product_);
    // A failed design point shows the out-of-limits text instead of a capacity.
    v.design = designStatus_ < 0 ? Translate("strOpCondOutLim")
                                 : fmt::format("{}{} {:.2f} kW", Translate("litCapacity"), Translate("strDesign"), designCapacity_);
    // Fills one option's texts, or only its error when the option failed. Energy and heat
    // rejection are rounded to whole numbers, and heat rejection is shown only for compressors and
    // packs.
    auto fill = [&](const RunningCostOption& o, std::string& energy, std::string& cost, std::string& eff, std::string& hr,
                    std::string& error) {
        if (!o.ok()) {
            error = Translate("strError") + " : " + statusMessage(o.seasonal.status);
            return;
        }
        energy = fmt::format("{} {}", Translate("strTotalkWh"), static_cast<long long>(std::llround(o.seasonal.energy())));
        cost = Translate("strRunCost") + " " + money(settings_.money, o.cost);
        eff = fmt::format("{} {:.3f}", Translate("strSeason"), o.seasonal.seasonalEfficiency);
        if (!v.unit) hr = fmt::format("{} {}", Translate("strTotalHR"), static_cast<long long>(std::llround(o.seasonal.heatRejection)));
    };
    // Results appear only with both a product and a place; option B is filled only when the study
    // compared.
    if (product_ != nullptr && placeIndex_ >= 0) {
        fill(result_.a, v.totalEnergy, v.cost, v.efficiency, v.heatRejection, v.error);
        if (result_.compared) fill(result_.b, v.altEnergy, v.altCost, v.altEfficiency, v.altHeatRejection, v.altError);
    }
    auto fillTewi = [&](const RunningCostOption& o, std::string& total, std::string& split) {
        if (!o.tewi) return;
        total = fmt::format("{} {} kg CO2e", Translate("strTewi"), static_cast<long long>(std::llround(o.tewi->total)));
        split = fmt::format("{} {} / {} {} kg CO2e", Translate("strTewiDirect"), static_cast<long long>(std::llround(o.tewi->direct)),
                            Translate("strTewiIndirect"), static_cast<long long>(std::llround(o.tewi->indirect)));
    };
    if (tewi_.on && product_ != nullptr && placeIndex_ >= 0) {
        fillTewi(result_.a, v.tewi, v.tewiSplit);
        if (result_.compared) fillTewi(result_.b, v.altTewi, v.altTewiSplit);
        // Shows option A's TEWI error first, then option B's if comparing.
        v.tewiError = !result_.a.tewiError.empty() ? result_.a.tewiError : result_.compared ? result_.b.tewiError : std::string();
        if (result_.a.tewi && result_.a.tewiInput) {
            const TewiInput& t = *result_.a.tewiInput;
            // The charge text comes from the refrigerant and charge the study used. A lower-GWP
            // hint, when the callback is set and returns text, is added on a new line.
            v.charge = RefrigerantCharge(t.refrigerant, t.charge).text;
            if (lowerGwpHint_)
                if (const std::string hint = lowerGwpHint_(product_); !hint.empty()) v.charge += "\n" + hint;
        }
    }
    // Details need a place, a product and a non-zero sum of the two prices.
    v.detailsEnabled = placeIndex_ >= 0 && dayPrice_ + nightPrice_ != 0 && product_ != nullptr;
    // The loading field is enabled only for a modulated single product.
    v.loadingEnabled = product_ != nullptr && product_->IsModulated() && kind_ == SeasonalKind::Single;
    // Shows the speed found at the design point for variable-speed products (worded "at design"
    // for a single product), the loading for modulated ones, and nothing for fixed ones.
    if (product_ != nullptr && designStatus_ >= 0) {
        if (product_->IsVariableSpeed() && kind_ == SeasonalKind::Single)
            v.control = fmt::format("{} {:.0f}", Translate("strStudySpeedAtDesign"), designControl_.speedHz);
        else if (product_->IsVariableSpeed())
            v.control = fmt::format("{} {:.0f}", Translate("strStudySpeed"), designControl_.speedHz);
        else if (product_->IsModulated())
            v.control = fmt::format("{} {}", Translate("strStudyLoading"), designControl_.loadingPercent);
    }
    return v;
}

// Returns at most the first 30 bytes of the place name, or an empty string when no place is
// selected.
std::string RunningCostController::placeForSettings() const {
    if (placeIndex_ < 0) return {};
    std::string name = places_[static_cast<std::size_t>(placeIndex_)].name();
    if (name.size() > 30) name.resize(30);
    return name;
}

// ---- details ---------------------------------------------------------------------------------

SeasonTable BuildSeasonTable(const SeasonalInput& in, const SeasonalResult& r, const std::string& optionName) {
    // Each row has one cell per bin and a final total cell, so every row is bins + 1 cells long.
    SeasonTable t;
    const bool unit = isUnit(in.product);
    const std::size_t n = r.bins.size();
    // Formats each bin's value with the given decimals. The total uses one decimal fewer, never
    // below 0, so a 1-decimal energy row totals with 0 decimals. Rows whose total is false get an
    // empty last cell.
    auto row = [&](std::string caption, SeasonRow::Kind kind, bool night, auto value, int decimals, bool total) {
        SeasonRow s;
        s.caption = std::move(caption);
        s.kind = kind;
        s.night = night;
        double sum = 0;
        for (const auto& b : r.bins) {
            const double x = value(b);
            sum += x;
            s.cells.push_back(fmt::format("{:.{}f}", x, decimals));
        }
        s.cells.push_back(total ? fmt::format("{:.{}f}", sum, std::max(0, decimals - 1)) : std::string());
        t.rows.push_back(std::move(s));
    };
    // A header row carries only its caption, with empty cells to keep the column count.
    auto header = [&](std::string caption, bool night) {
        SeasonRow s;
        s.caption = std::move(caption);
        s.kind = SeasonRow::Kind::Header;
        s.night = night;
        s.cells.assign(n + 1, "");
        t.rows.push_back(std::move(s));
    };
    using K = SeasonRow::Kind;
    row(Translate("strSeasAmbient"), K::Plain, false,
        [](const SeasonalBin& b) { return b.temperature; }, 1, false);
    row(Translate("strSeasCondensing"), K::Plain, false, [](const SeasonalBin& b) { return b.condensing; }, 1, false);
    row(Translate("litCapacity") + " kW", K::Capacity, false, [](const SeasonalBin& b) { return b.capacity; }, 2, false);
    if (r.variableSpeed) row(Translate("strStudySpeed"), K::Plain, false, [](const SeasonalBin& b) { return b.speed; }, 0, false);
    // The loading row repeats the study's single loading in every bin.
    if (r.loadingPercent > 0)
        row(Translate("strStudyLoading"), K::Plain, false, [&r](const SeasonalBin&) { return double(r.loadingPercent); }, 0, false);
    row(Translate("strPower") + " kW", K::Plain, false, [](const SeasonalBin& b) { return b.power; }, 2, false);
    // Writes the same block of rows twice, day then night, each read from that bin's period.
    for (bool night : {false, true}) {
        auto period = [night](const SeasonalBin& b) -> const SeasonalPeriod& { return night ? b.night : b.day; };
        header((optionName.empty() ? "" : optionName + " ") + Translate(night ? "lblNight" : "lblDay"), night);
        row(Translate("strHours"), K::Hours, night, [&](const SeasonalBin& b) { return period(b).hours; }, 0, true);
        row(Translate("strLoad") + " kW", K::Plain, night, [&](const SeasonalBin& b) { return period(b).load; }, 2, false);
        row(Translate("strHoursRun"), K::RunHours, night, [&](const SeasonalBin& b) { return period(b).runHours; }, 1, true);
        row(Translate("strSeasCapHours"), K::Plain, night, [&](const SeasonalBin& b) { return period(b).cooling; }, 0, true);
        row(Translate("strPowerHours") + " kWh", K::Plain, night, [&](const SeasonalBin& b) { return period(b).energy; }, 1, true);
        // Heat rejection rows appear only for compressors and packs.
        if (!unit && in.kind != SeasonalKind::Network)
            row(Translate("strHeatReject") + " kWh", K::Plain, night,
                [&](const SeasonalBin& b) { return period(b).heatRejection; }, 0, true);
    }
    // Flags bins that rated without error but gave under 0.1 kW while having hours to cover.
    for (const auto& b : r.bins)
        if (b.status >= 0 && b.capacity < 0.1 && b.day.hours + b.night.hours > 0)
            t.problems.push_back(fmt::format("{}{} Q= {:.2f}", Translate("strProblemAt"), b.bin, b.capacity));
    // The bins with hours the product could not be rated at.
    std::vector<UnmetRating> unmet;
    // Bins with hours that failed to rate are gathered into one note; bins without hours are left
    // out.
    for (const auto& b : r.bins)
        if (b.status < 0 && b.day.hours + b.night.hours > 0)
            unmet.push_back({fmt::format("{} {} ({:.1f} °C)", Translate("strHpsBin"), b.bin, b.temperature), b.status, StatusText(b.status)});
    if (!unmet.empty()) t.problems.push_back(UnmetRatingsNote(unmet));
    return t;
}

// Runs the whole seasonal study once per candidate, with only the product changed. Each row shows
// the efficiency to 2 decimals, or the status text on failure or too-low capacity.
std::vector<ComparisonRow> CompareCandidates(const SeasonalInput& base, const std::vector<TCModel*>& candidates,
                                             const std::function<bool(int, int)>& progress, bool* cancelled) {
    std::vector<ComparisonRow> rows;
    if (cancelled) *cancelled = false;
    const int total = static_cast<int>(candidates.size());
    for (int i = 0; i < total; ++i) {
        SeasonalInput in = base;
        in.product = candidates[static_cast<std::size_t>(i)];
        const SeasonalResult r = CalculateSeasonal(in);
        ComparisonRow row;
        row.model = in.product;
        row.name = in.product->name();
        row.value = r.status < 0 || r.status == kStatusCapacityTooLow ? statusMessage(r.status)
                                                                       : fmt::format("{:.2f}", r.seasonalEfficiency);
        rows.push_back(row);
        // Progress gets the count done so far and the total. A false return stops after the
        // current row is kept, so the result holds the rows finished before cancelling.
        if (progress && !progress(i + 1, total)) {
            if (cancelled) *cancelled = true;
            break;
        }
    }
    return rows;
}

namespace {
// A caption of the running-cost export in the user's language: the key is "strSeasExp" + the
// letters of its English text.
std::string T(std::string_view english) {
    // Keeps only letters and digits of the English text: "Day Load" looks up "strSeasExpDayLoad".
    // The English itself is used when that key has no translation.
    std::string key = "strSeasExp";
    for (char ch : english)
        if (std::isalnum(static_cast<unsigned char>(ch))) key += ch;
    std::string text = Translate(key);
    return text.empty() ? std::string(english) : text;
}

// TEWI with its inputs (EN 378-1): GWP and its basis, charge, leakage, lifetime, recovery, emission
// factor and annual energy, then the direct and indirect parts, the total and the charge's CO2
// equivalent; or why the inputs were refused.
void exportTewi(std::ostringstream& s, const RunningCostOption& o) {
    // Needs o.tewiInput to be set; exportBlock checks it before calling.
    const TewiInput& t = *o.tewiInput;
    s << "\r\n" << Translate("grpTewi") << "\r\n";
    // When the study refused the TEWI inputs, only the reason is written under the heading.
    if (!o.tewi) {
        s << o.tewiError << "\r\n";
        return;
    }
    const TewiResult& r = *o.tewi;
    s << fmt::format("{} {}\t{:.0f}\r\n", Translate("strGwp"), props::GwpBasisName(t.basis), r.gwp);
    s << fmt::format("{}\t{:.2f}\r\n{}\t{:.2f}\r\n{}\t{:.0f}\r\n{}\t{:.2f}\r\n{}\t{:.3f}\r\n", Translate("lblCharge"), t.charge,
                     Translate("lblLeakage"), t.leakagePercent, Translate("lblLifetime"), t.lifetime, Translate("lblRecovery"),
                     t.recovery, Translate("lblEmission"), t.emissionFactor);
    s << fmt::format("{}\t{:.1f}kWh\r\n", T("Annual Input"), t.annualEnergy);
    s << fmt::format("{} {}\t{:.0f}kg CO2e\r\n{} {}\t{:.0f}kg CO2e\r\n{}\t{:.0f}kg CO2e\r\n{}\t{:.2f}t CO2e\r\n",
                     Translate("strTewi"), Translate("strTewiDirect"), r.direct, Translate("strTewi"), Translate("strTewiIndirect"),
                     r.indirect, Translate("strTewi"), r.total, Translate("strTewiCharge"), r.chargeCo2e);
}

// Writes one option as tab-separated label and value lines ending in CR+LF, then its bin table.
void exportBlock(std::ostringstream& s, const RunningCostOption& o, double dayPrice, double nightPrice) {
    const SeasonalInput& in = o.input;
    const TConditions& c = in.conditions;
    s << T("Refrigerant") << '\t' << (in.product && in.product->refrigerant() ? in.product->refrigerant()->name() : "") << "\r\n";
    s << Translate("strSeason") << '\t' << (in.place ? in.place->name() : "") << "\r\n\r\n";
    // The system conditions block is written only for advanced conditions.
    if (c.advanced)
        s << T("System Operating Conditions") << "\r\n"
          << fmt::format("{}\t{:.1f}°C\r\n{}\t{:.1f}K\r\n{}\t{:.2f}K\r\n{}\t{:.2f}K\r\n{}\t{:.1f}°C\r\n\r\n", T("Evaporating Temp"),
                         c.evapTemp, T("Superheat At Load Out"), c.usefulSuperheat, T("Suction Line PD"), c.suctionLineDrop,
                         T("Discharge Line PD"), c.dischargeLineDrop, T("Liquid Temp At Load In"), c.liquidTemp);
    s << T("Compressor Operating Conditions") << "\r\n"
      << fmt::format("{}\t{:.1f}°C\r\n{}\t{:.1f}K\r\n{}\t{:.1f}K\r\n", T("Evaporating Temp"), c.evapTemp, T("Suction superheat"),
                     c.superheat, T("Liquid Subcooling"), c.subcooling);
    // Fixed loads are written only without custom loads. A pack uses its design load, others the
    // capacity, and night is that times the night percent: 12 kW at 66.7 % gives 8.00 kW.
    if (!in.customLoads)
        s << fmt::format("{}\t{:.2f}kW\r\n{}\t{:.2f}kW\r\n", T("Day Load"), in.kind == SeasonalKind::Pack ? in.designLoad : c.capacity,
                         T("Night Load"), (in.kind == SeasonalKind::Pack ? in.designLoad : c.capacity) * c.nightLoadPercent / 100);
    const std::string name = in.product ? in.product->name() : "";
    s << T(isUnit(in.product) ? "Condensing Unit" : in.kind == SeasonalKind::Pack ? "Pack" : "Compressor") << '\t'
      << (in.kind == SeasonalKind::Pack ? fmt::format("{} x {}", name, in.count) : name) << "\r\n";
    s << fmt::format("{}\t{:.1f}°C\r\n{}\t{:.1f}K\r\n", T("Minimum Condensing Temp"), in.minCondensing, T("Condensing Above Ambient"),
                     in.aboveAmbient);
    const SeasonalResult& r = o.seasonal;
    // A successful option lists its energies, efficiency and a cost priced from its day and night
    // energy; a failed one lists only its status.
    if (o.ok())
        s << fmt::format("{}\t{:.1f}kWh\r\n{}\t{:.1f}kWh\r\n{}\t{:.1f}kWh\r\n{}\t{:.1f}kWh\r\n{}\t{:.3f}\r\n{}\t{:.2f}\r\n",
                         T("Day Energy"), r.dayEnergy, T("Night Energy"), r.nightEnergy, T("Annual Input"), r.energy(),
                         T("Heat Rejection"), r.heatRejection, T("Seasonal Efficiency"), r.seasonalEfficiency, T("Running Cost"),
                         EnergyCost(r.dayEnergy, r.nightEnergy, dayPrice, nightPrice));
    else
        s << T("Status") << '\t' << statusMessage(r.status) << "\r\n";
    if (o.tewiInput) exportTewi(s, o);
    s << "\r\n";
    // Numbers the bin columns from 1 and ends with Total, matching the n bin cells plus total cell
    // of each table row.
    for (int b = 0; b < static_cast<int>(r.bins.size()); ++b) s << '\t' << b + 1;
    s << '\t' << T("Total") << "\r\n";
    for (const auto& row : BuildSeasonTable(in, r).rows) {
        s << row.caption;
        for (const auto& cell : row.cells) s << '\t' << cell;
        s << "\r\n";
    }
}
}  // namespace

// The date is passed in and written after the version label. Option B's block follows under its
// own heading only when the study compared.
std::string SeasonExportText(const RunningCostResult& r, double dayPrice, double nightPrice, const std::string& date) {
    std::ostringstream s;
    s << "\r\n\r\nTavrel\t" << Translate("strVersion") << "\t\t\t" << date << "\r\n\r\n";
    exportBlock(s, r.a, dayPrice, nightPrice);
    if (r.compared) {
        s << "\r\n" << Translate("strOptionB") << "\r\n";
        exportBlock(s, r.b, dayPrice, nightPrice);
    }
    return s.str();
}

// The text is written as a whole through writeFileAtomically; on failure the reason goes to error.
bool WriteSeasonExport(const std::string& path, const std::string& text, std::string* error) {
    return writeFileAtomically(path, text, error);
}

// ---- variable loads --------------------------------------------------------------------------

LoadsController::LoadsController(Tplace& place, int bins, double nightPercent, double designLoad)
    : place_(place), nightPercent_(nightPercent), designLoad_(designLoad) {
    // Builds one row per bin, 1 to bins. A negative custom value means none is set, so the row
    // shows the default to one decimal: no custom load with a 12 kW design load gives "12.0".
    for (int b = 1; b <= bins; ++b) {
        LoadRow r;
        r.temperature = place.temperature(b);
        r.dayHours = place.dayHours(b);
        r.nightHours = place.nightHours(b);
        const double day = place.customDayLoad(b), night = place.customNightPercent(b);
        r.dayLoad = fmt::format("{:.1f}", day >= 0 ? day : designLoad);
        r.nightPercent = fmt::format("{:.1f}", night >= 0 ? night : nightPercent);
        rows_.push_back(r);
    }
}

std::string LoadsController::caption() const { return Translate("lblPlace") + ": " + place_.name(); }

// Resets only the text. The place keeps its custom values until accept, which then stores these
// defaults as custom values.
void LoadsController::reset() {
    for (auto& r : rows_) {
        r.dayLoad = fmt::format("{:.1f}", designLoad_);
        r.nightPercent = fmt::format("{:.1f}", nightPercent_);
    }
}

// Fills rows from the top, one pasted line per row. The first tab field becomes the day load and
// the second the night percent; a line without a tab leaves the night percent alone. Lines beyond
// the last row are ignored.
void LoadsController::paste(const std::string& text) {
    std::size_t row = 0, at = 0;
    while (at <= text.size() && row < rows_.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // LF, CR+LF or LF+CR end a line.
        at = end + 1;
        // CR+LF or LF+CR is taken as one line ending, but "\n\n" is two, so it gives an empty row.
        if (end < text.size() && at < text.size() && (text[at] == '\r' || text[at] == '\n') && text[at] != text[end]) ++at;
        // With a trailing line ending, the next pass finds an empty line past the end and stops,
        // so no extra row is blanked. An empty paste changes nothing.
        if (line.empty() && at > text.size()) break;
        const std::size_t tab = line.find('\t');
        rows_[row].dayLoad = line.substr(0, tab);
        if (tab != std::string::npos) {
            std::string second = line.substr(tab + 1);
            second = second.substr(0, second.find('\t'));
            rows_[row].nightPercent = second;
        }
        ++row;
        // A last line with no ending is the final one.
        if (end == text.size()) break;
    }
}

// Checks every field and writes each valid one to the place, even when others fail. It returns one
// message per kind of problem: unreadable texts, negative values, and night percents over 100.
std::vector<std::string> LoadsController::accept() {
    std::vector<std::string> messages;
    std::string invalid;
    bool negative = false, tooBig = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int bin = static_cast<int>(i) + 1;
        for (bool night : {false, true}) {
            std::string text = night ? rows_[i].nightPercent : rows_[i].dayLoad;
            const auto first = text.find_first_not_of(" \t");
            // An empty or blank field is skipped, leaving the place's value for that bin as it
            // was.
            if (first == std::string::npos) continue;  // empty: skipped
            text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The trimmed text must parse whole as a finite number: "12.5" is accepted, while
            // "12kW" has trailing characters and is listed as invalid.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
                invalid += (invalid.empty() ? "" : ", ") + text;
                continue;
            }
            if (v < 0) {
                negative = true;
                continue;
            }
            if (night && v > 100) {
                tooBig = true;
                continue;
            }
            if (night)
                place_.setCustomNightPercent(bin, v);
            else
                place_.setCustomDayLoad(bin, v);
        }
    }
    if (!invalid.empty()) messages.push_back(Translate("strInvalid") + " " + invalid);
    if (negative) messages.push_back(Translate("strNegMsg"));
    if (tooBig) messages.push_back(Translate("strTooBig"));
    return messages;
}

}  // namespace tavrel::ui
