/*
 * Drives the seasonal heat-pump window. It keeps the number fields as text, along with the chosen
 * place and the control mode, and builds from them the input view, the result table, the result
 * chart and the exported sheet. calculate parses the fields into an HpSeasonInput, runs
 * CalculateHpSeason and shows the results when it succeeds. Once the results are shown, leaving a
 * field, switching control or place, or resetting recalculates them without messages. Each
 * calculation stores its input and result together (resultInput_, result_), and the result views,
 * sheet and export read that pair, not the current fields.
 */
#include "ui/controllers/hp_season_window.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/version.h"
#include "database/data_store.h"
#include "engine/heat_pump.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/field_number.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tavrel::ui {

namespace {

// The label key of each number field, for the window and for the error naming a field.
const std::map<std::string, std::string>& fieldLabels() {
    // The keys must match the names in HpSeasonFieldDefaults: input and inputView look both up
    // with at(), so a field added to one list needs an entry in the other.
    static const std::map<std::string, std::string> labels = {
        {"edDemand", "lblHpsDemand"},       {"edAtAmb", "lblHpsAtAmb"},         {"edMaxAmb", "lblHpsMaxAmb"},
        {"edIndoor", "lblHpsIndoor"},       {"edHeatWater", "lblHpsHeatWater"}, {"edDesignAmb", "lblHpsDesignAmb"},
        {"edMinFlow", "lblHpsMinFlow"},     {"edReduction", "lblHpsReduction"}, {"edHeatLoad", "lblHpsHeatLoad"},
        {"edHeatFlow", "lblHpsHeatFlow"},   {"edBrineReturn", "lblHpsBrineReturn"}};
    return labels;
}

// Infinities and NaN print as zero.
std::string fixed(double v, int decimals) {
    if (!std::isfinite(v)) v = 0;  // never a NaN on screen
    std::string s = fmt::format("{:.{}f}", v, decimals);
    // A value that rounds to zero loses its sign: -0.004 with two decimals prints "0.00". The
    // formatted text always has at least one character, so s[0] exists.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.00"
    return s;
}

}  // namespace

// The eleven number fields and their default texts, in the order inputView lists them.
const std::vector<std::pair<std::string, std::string>>& HpSeasonFieldDefaults() {
    static const std::vector<std::pair<std::string, std::string>> defaults = {
        {"edDemand", "10"},     {"edAtAmb", "-5"},     {"edMaxAmb", "17"},   {"edIndoor", "20"},
        {"edHeatWater", "55"},  {"edDesignAmb", "0"},  {"edMinFlow", "35"},  {"edReduction", "1"},
        {"edHeatLoad", "1"},    {"edHeatFlow", "60"},  {"edBrineReturn", "0"}};
    return defaults;
}

HpSeasonController::HpSeasonController(UiServices& services, std::vector<Tplace> places)
    : services_(services), places_(std::move(places)) {
    // place_ is set after resetDefaults; it is 0 even when places is empty, so input and inputView
    // check for an empty list before indexing.
    resetDefaults();
    place_ = 0;
}

void HpSeasonController::open(const HpSeasonOpenInputs& inputs) {
    // The field texts survive a new opening; only the results are dropped until the next
    // calculate.
    open_ = inputs;
    resultsVisible_ = false;
    result_ = {};
}

void HpSeasonController::resetDefaults() {
    // Also switches the control back to constant.
    for (const auto& [name, text] : HpSeasonFieldDefaults()) fields_[name] = text;
    compensated_ = false;
    recalculateIfShown();
}

void HpSeasonController::setField(const std::string& name, const std::string& text) {
    if (fields_.count(name) == 0) return;
    // Typing only stores the text; recalculation waits for leaveField, so a half-typed number is
    // never calculated.
    fields_[name] = text;  // the input chart reads the fields on every view
}

void HpSeasonController::leaveField(const std::string& name) {
    if (fields_.count(name) == 0) return;
    // An unknown name triggers no recalculation.
    recalculateIfShown();
}

void HpSeasonController::setCompensated(bool compensated) {
    compensated_ = compensated;
    recalculateIfShown();
}

void HpSeasonController::setPlace(int index) {
    // An index out of range leaves the place unchanged.
    if (index < 0 || index >= static_cast<int>(places_.size())) return;
    place_ = index;
    recalculateIfShown();
}

void HpSeasonController::recalculateIfShown() {
    // Changes made before the first successful calculate are only stored; calculate reads them
    // later.
    if (!resultsVisible_) return;
    std::string error;
    HpSeasonInput in = input(&error);
    // A field that is not a number leaves the results of the last usable inputs.
    if (!error.empty()) return;
    // Unlike calculate, this path checks no result status and shows no error; the new result
    // replaces the shown one whatever its status.
    resultInput_ = in;
    result_ = CalculateHpSeason(in);
}

bool HpSeasonController::calculate() {
    std::string error;
    HpSeasonInput in = input(&error);
    // On a field error, resultInput_ and result_ keep their previous values and the results stay
    // visible or hidden as they were.
    if (!error.empty()) {
        services_.showError(error);
        return false;
    }
    // The pair is stored before the status check, so a failed calculation still replaces it, while
    // resultsVisible_ keeps its previous value.
    resultInput_ = in;
    result_ = CalculateHpSeason(in);
    if (result_.status < 0) {
        services_.showError(result_.error);
        return false;
    }
    // Only a calculation with a non-negative status shows the results.
    resultsVisible_ = true;
    return true;
}

void HpSeasonController::close() { resultsVisible_ = false; }

HpSeasonInput HpSeasonController::input(std::string* error) const {
    HpSeasonInput in;
    in.heatPump = open_.heatPump;
    // setPlace accepts only indices in range, so with a non-empty list this points at a valid
    // entry of places_.
    in.place = places_.empty() ? nullptr : &places_[static_cast<std::size_t>(place_)];
    in.control = compensated_ ? HpOutletControl::Compensated : HpOutletControl::Constant;
    // The brine return counts only for a heat pump of source kind 'W'.
    const bool brine = open_.heatPump != nullptr && open_.heatPump->sourceKind == 'W';
    std::string bad;
    // Parses one field into `to`. A field that does not parse leaves `to` unchanged; if it is the
    // first such field, the error is its translated label, the text in quotes and the translated
    // not-a-number message.
    auto read = [&](const char* name, double& to) {
        // Fields that are hidden or disabled do not count.
        if (std::string(name) == "edBrineReturn" && !brine) return;
        if ((std::string(name) == "edMinFlow" || std::string(name) == "edReduction") && !compensated_) return;
        const std::string& text = fields_.at(name);
        const std::optional<double> v = ParseFieldNumber(text);
        if (v) to = *v;
        else if (bad.empty())
            bad = fmt::format("{}: '{}' {}", Translate(fieldLabels().at(name)), text, Translate("strScopNotANumber"));
    };
    // Fields are read in the window's order, so the first bad field in this order is the one
    // reported.
    read("edDemand", in.demand);
    read("edAtAmb", in.atAmbient);
    read("edMaxAmb", in.maxAmbient);
    read("edIndoor", in.indoor);
    read("edHeatWater", in.heatWater);
    read("edDesignAmb", in.designAmbient);
    read("edMinFlow", in.minFlow);
    read("edReduction", in.reduction);
    read("edHeatLoad", in.dhwLoad);
    read("edHeatFlow", in.dhwOutlet);
    read("edBrineReturn", in.brineReturn);
    // A missing place or heat pump is reported only when every field parsed, and the place is
    // checked first.
    if (bad.empty() && in.place == nullptr) bad = Translate("strHpsNoPlaces");
    if (bad.empty() && in.heatPump == nullptr) bad = Translate("strScopNoHeatPump");
    // error may be null; the returned input is filled as far as the fields parsed either way.
    if (error) *error = bad;
    return in;
}

PumpCostView HpSeasonController::inputView() const {
    PumpCostView v;
    auto& c = v.controls;
    c["frmPumpCost"].text = Translate("strHpsInputCaption");
    for (const auto& [name, text] : HpSeasonFieldDefaults()) {
        c[name].text = fields_.at(name);
        c[fieldLabels().at(name)].text = Translate(fieldLabels().at(name));
    }
    c["lblHpsPlace"].text = Translate("lblHpsPlace");
    const bool brine = open_.heatPump != nullptr && open_.heatPump->sourceKind == 'W';
    // The visible and enabled states follow the same rules that input uses to skip fields, so a
    // hidden or disabled field never produces an error.
    for (const char* name : {"edBrineReturn", "lblHpsBrineReturn"}) c[name].visible = brine;
    for (const char* name : {"edMinFlow", "lblHpsMinFlow", "edReduction", "lblHpsReduction"}) c[name].enabled = compensated_;
    c["radConst"].text = Translate("radConst");
    c["radCompen"].text = Translate("radCompen");
    c["btnCalculate"].text = Translate("btnCalculate");
    c["btnHpsReset"].text = Translate("btnHpsReset");
    c["btnClose"].text = Translate("btnClose");
    c["lblHpsModel"].text = open_.heatPump ? open_.heatPump->name() : Translate("strScopNoHeatPump");
    c["lblHpsChart"].text = Translate("strHpsPlaceChart");
    v.compensated = compensated_;
    v.place = place_;
    for (const Tplace& p : places_) v.places.push_back(p.name());
    if (!places_.empty()) {
        const Tplace& p = places_[static_cast<std::size_t>(place_)];
        // The heating split uses edMaxAmb as typed, even before calculate; when it is not a
        // number, 17 (its default) is used.
        const std::optional<double> maxAmb = ParseFieldNumber(fields_.at("edMaxAmb"));
        const double limit = maxAmb ? *maxAmb : 17.0;
        // Bars run from bin 1 to one past the bins in use, capped at kPlaceBins; with 20 bins in
        // use that is bins 1 to 21, unless the cap is lower.
        const int last = std::min(HpSeasonBinsInUse(p) + 1, kPlaceBins);
        for (int b = 1; b <= last; ++b) {
            // A bin colder than the limit counts as heating, and its hours are added to
            // heatingHours as well as totalHours.
            HpPlaceBar bar{p.temperature(b), p.totalHours(b), p.temperature(b) < limit};
            v.totalHours += bar.hours;
            if (bar.heating) v.heatingHours += bar.hours;
            v.bars.push_back(bar);
        }
        // The hours label is set only when there are places.
        c["lblHpsHours"].text = fmt::format("{} {}   {} {}", Translate("strHpsHours"), v.totalHours, Translate("strHpsHeatingHours"),
                                            v.heatingHours);
    }
    return v;
}

std::vector<HpSeasonRow> BuildHpSeasonRows(const HpSeasonInput& in, const HpSeasonResult& r) {
    using Kind = HpSeasonRow::Kind;
    const std::size_t n = r.bins.size();
    std::vector<HpSeasonRow> rows;
    // A row of per-bin values; `total` (with one decimal fewer) when given.
    auto row = [&](Kind kind, const char* key, int decimals, auto value, std::optional<double> total = std::nullopt) {
        HpSeasonRow x;
        x.kind = kind;
        x.caption = Translate(key);
        for (const HpSeasonBin& b : r.bins) x.cells.push_back(fixed(value(b), decimals));
        x.cells.push_back(total ? fixed(*total, std::max(decimals - 1, 0)) : std::string());
        rows.push_back(std::move(x));
        return &rows.back();
    };
    // A section caption with n + 1 empty cells, the same width as the value rows.
    auto header = [&](const char* key) {
        HpSeasonRow x;
        x.kind = Kind::Header;
        x.caption = Translate(key);
        x.cells.assign(n + 1, std::string());
        rows.push_back(std::move(x));
    };
    const HpSeasonTotals& t = r.totals;
    row(Kind::Top, "strHpsAmbient", 1, [](const HpSeasonBin& b) { return b.ambient; });
    // The hours total covers every bin in use, as the spreadsheet's does.
    row(Kind::Top, "strHpsHoursRow", 0, [](const HpSeasonBin& b) { return b.hours; }, t.hours);
    row(Kind::Evaporating, "strHpsEvaporating", 2, [](const HpSeasonBin& b) { return b.evaporating; });
    header("strHpsHeating");
    // Turn a selector of one HpSeasonPart field into a per-bin function over the heating part or
    // the DHW part.
    const auto heat = [](auto field) { return [field](const HpSeasonBin& b) { return field(b.heating); }; };
    const auto dhw = [](auto field) { return [field](const HpSeasonBin& b) { return field(b.dhw); }; };
    row(Kind::Heating, "strHpsCondensing", 2, heat([](const HpSeasonPart& p) { return p.condensing; }));
    row(Kind::Heating, "strHpsLoad", 2, heat([](const HpSeasonPart& p) { return p.load; }));
    row(Kind::Heating, "strHpsCapacity", 2, heat([](const HpSeasonPart& p) { return p.capacity; }));
    // Speed rows exist only for variable speed, so the number of rows depends on the heat pump.
    if (r.variableSpeed) row(Kind::Heating, "strHpsSpeed", 0, heat([](const HpSeasonPart& p) { return p.speed; }));
    row(Kind::Heating, "strHpsPower", 2, heat([](const HpSeasonPart& p) { return p.power; }));
    row(Kind::RunTime, "strHpsRunHours", 2, heat([](const HpSeasonPart& p) { return p.runHours; }));
    row(Kind::RunTime, "strHpsRunPercent", 2, heat([](const HpSeasonPart& p) { return p.runPercent; }));
    row(Kind::Heating, "strHpsDelivered", 2, heat([](const HpSeasonPart& p) { return p.delivered; }), t.heatingDelivered);
    row(Kind::Heating, "strHpsInput", 2, heat([](const HpSeasonPart& p) { return p.input; }), t.heatingInput);
    row(Kind::Heating, "strHpsDirect", 2, heat([](const HpSeasonPart& p) { return p.direct; }), t.heatingDirect)->direct = true;
    row(Kind::Heating, "strHpsTotalHeating", 2, heat([](const HpSeasonPart& p) { return p.totalInput; }), t.heatingTotalInput);
    header("strHpsDhw");
    row(Kind::Dhw, "strHpsCondensing", 2, dhw([](const HpSeasonPart& p) { return p.condensing; }));
    row(Kind::Dhw, "strHpsLoad", 2, dhw([](const HpSeasonPart& p) { return p.load; }));
    row(Kind::Dhw, "strHpsCapacity", 2, dhw([](const HpSeasonPart& p) { return p.capacity; }));
    if (r.variableSpeed) row(Kind::Dhw, "strHpsSpeed", 0, dhw([](const HpSeasonPart& p) { return p.speed; }));
    row(Kind::Dhw, "strHpsPower", 2, dhw([](const HpSeasonPart& p) { return p.power; }));
    row(Kind::Dhw, "strHpsRunHoursDhw", 2, dhw([](const HpSeasonPart& p) { return p.runHours; }));
    row(Kind::Dhw, "strHpsRunPercent", 2, dhw([](const HpSeasonPart& p) { return p.runPercent; }));
    row(Kind::Dhw, "strHpsDelivered", 2, dhw([](const HpSeasonPart& p) { return p.delivered; }), t.dhwDelivered);
    row(Kind::Dhw, "strHpsInput", 2, dhw([](const HpSeasonPart& p) { return p.input; }), t.dhwInput);
    row(Kind::Dhw, "strHpsDirectDhw", 2, dhw([](const HpSeasonPart& p) { return p.direct; }), t.dhwDirect)->direct = true;
    // ruleBelow on the DHW total closes the DHW section before the overall run-time row.
    row(Kind::Dhw, "strHpsTotalDhw", 2, dhw([](const HpSeasonPart& p) { return p.totalInput; }), t.dhwTotalInput)->ruleBelow = true;
    row(Kind::RunTime, "strHpsTotalRun", 2, [](const HpSeasonBin& b) { return b.totalRunPercent; });
    HpSeasonRow scop;
    scop.kind = Kind::Scop;
    scop.caption = Translate("strHpsScop");
    // The SCOP row leaves every bin cell empty and puts SCOP, with three decimals, in the total
    // column.
    scop.cells.assign(n, std::string());
    scop.cells.push_back(fixed(r.scop, 3));
    rows.push_back(std::move(scop));
    (void)in;
    return rows;
}

PumpEffyView HpSeasonController::resultsView() const {
    PumpEffyView v;
    v.caption = Translate("strHpsResultsCaption");
    v.chartCaption = Translate("strHpsChart");
    // The same test that exportSheet makes before exporting.
    v.exportEnabled = open_.heatPump != nullptr && resultsVisible_;
    // While the results are hidden, only the captions and the export flag are filled.
    if (!resultsVisible_) return v;
    // An empty corner cell above the captions, then one header per bin and "Total", matching the n
    // + 1 cells of each row.
    v.header.push_back("");
    for (const HpSeasonBin& b : result_.bins) {
        v.header.push_back(fmt::format("{}", b.bin));
        v.binHasHeating.push_back(b.heating.load > 0);
    }
    v.header.push_back(Translate("strTotal"));
    v.rows = BuildHpSeasonRows(resultInput_, result_);
    v.answer = "SCOP = " + fixed(result_.scop, 3);
    v.note = UnmetRatingsNote(result_.unmet);
    for (const HpSeasonBin& b : result_.bins) {
        HpSeasonBar bar;
        bar.hours = b.hours;
        bar.height = b.heating.load + b.dhw.load;
        // Per-hour values exist only for bins with hours; a bin with zero hours keeps bar.direct
        // and bar.dhw as HpSeasonBar initialises them, so nothing is divided by zero.
        if (b.hours > 0) {
            bar.direct = (b.heating.direct + b.dhw.direct) / b.hours;
            bar.dhw = b.dhw.delivered / b.hours;
        }
        // Heating is what remains of the height after direct and DHW, never negative: height 5,
        // direct 1 and DHW 1.5 give 2.5.
        bar.heating = std::max(0.0, bar.height - bar.direct - bar.dhw);
        // Uses the maximum ambient of the last calculation's input, not the current field.
        bar.drawn = b.ambient < resultInput_.maxAmbient || b.dhw.delivered > 0;
        v.chartTop = std::max(v.chartTop, bar.height);
        v.bars.push_back(bar);
    }
    return v;
}

std::string HpSeasonController::sheetText(const std::string& date) const {
    // Built from the last calculation's input and result, like the other result views.
    return HpSeasonSheetText(sheetHeader(date), resultInput_, result_);
}

HpSeasonSheetHeader HpSeasonController::sheetHeader(const std::string& date) const {
    HpSeasonSheetHeader h;
    h.title = Translate("strTavrel");
    h.version = ProgramVersion();
    h.date = date;
    THeatPump* hp = open_.heatPump;
    // A refrigerant name given at opening wins; otherwise the heat pump's refrigerant is used, or
    // nothing.
    h.refrigerant = open_.refrigerantName;
    if (h.refrigerant.empty() && hp && hp->refrigerant()) h.refrigerant = hp->refrigerant()->name();
    h.model = hp ? hp->name() : std::string();
    h.supply = open_.supply;
    // The supply follows the same rule as the refrigerant.
    if (h.supply.empty() && hp && hp->supply()) h.supply = hp->supply()->name;
    // Both are 0 without a heat pump.
    h.superheat = hp ? hp->superheat : 0;
    h.subcooling = hp ? hp->subcooling : 0;
    return h;
}

bool HpSeasonController::exportSheet(const std::string& date) {
    // Matches the exportEnabled test in resultsView.
    if (open_.heatPump == nullptr || !resultsVisible_) return false;
    // The user picks the path and the format, starting in the documents folder; cancelling returns
    // false without a message.
    const auto chosen = services_.saveWorkbookOrTextPath(documentsFolder());
    if (!chosen) return false;
    const std::string& path = chosen->first;
    std::string error;
    if (chosen->second == SpreadsheetChoice::Workbook) {
        // A failed workbook write reports the writer's error but not the path.
        if (WriteWorkbook(HpSeasonWorkbook(sheetHeader(date), resultInput_, result_), path, &error)) return true;
        services_.showError(Translate("strHpsWriteFailed") + " " + error);
        return false;
    }
    // A failed text write reports the path, followed by the error after a colon when the error
    // text is not empty.
    if (!writeFileAtomically(path, sheetText(date), &error)) {
        services_.showError(Translate("strHpsWriteFailed") + " " + path + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

}  // namespace tavrel::ui
