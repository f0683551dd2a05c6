/*
 * Drives the SCOP window. ScopController keeps the text of three input fields plus the climate,
 * application, outlet and load-mode choices. Each setter stores its choice and calls update(),
 * which reads the fields into a ScopInput and reruns CalculateScop, keeping either the result or
 * an error text. calculate() updates again and writes the log to logPath_, as a workbook or as
 * text; chooseLogFile() changes both the path and the format. viewState() only formats the stored
 * result into captions, a point grid and chart lines.
 */
#include "ui/controllers/scop_window.h"
#include "ui/controllers/field_number.h"

#include "core/workbook.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "engine/heat_pump.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavrel::ui {

namespace {

constexpr int kTemperatureKind = 9;

// A number for a cell: never a NaN or an infinity.
std::string fixed(double v, int decimals) { return std::isfinite(v) ? fmt::format("{:.{}f}", v, decimals) : std::string("-"); }

// The suffix test ignores case, so a chosen name ending in .XLSX does not gain a second extension.
bool endsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

// The index is clamped into the climate list, so -1 gives the first climate and any index past the
// end gives the last.
ScopClimate ScopClimateOfBox(int index) {
    const auto climates = ScopClimates();
    const int i = std::clamp(index, 0, static_cast<int>(climates.size()) - 1);
    return static_cast<ScopClimate>(climates[static_cast<std::size_t>(i)].code);
}

ScopController::ScopController(UiServices& services, const ScopOpenInputs& inputs)
    : services_(services), open_(inputs) {
    THeatPump* hp = open_.heatPump;
    variableSpeed_ = hp != nullptr && hp->IsVariableSpeed();
    // Product mode is 7 for a source kind of 'W' and 8 otherwise, including when there is no heat
    // pump; viewState uses it only to choose brine or air captions.
    productMode_ = hp != nullptr && hp->sourceKind == 'W' ? 7 : 8;
    byLoad_ = variableSpeed_;
    // A variable-speed pump starts from the conditions' capacity when it is positive. Every other
    // case starts at 11.45.
    fields_["edLoad"] = variableSpeed_ && open_.conditions.capacity > 0 ? fmt::format("{:.2f}", open_.conditions.capacity) : "11.45";
    fields_["edBivalent"] = "2";
    fields_["edCycling"] = "0.9";
    logPath_ = userFolder() + "/log.xls";
    update();
}

// A missing field or text that does not parse gives 0 with *ok false; ok may be null.
double ScopController::number(const std::string& name, bool* ok) const {
    const auto it = fields_.find(name);
    const std::optional<double> v = it == fields_.end() ? std::nullopt : ParseFieldNumber(it->second);
    if (ok) *ok = v.has_value();
    return v.value_or(0.0);
}

// Only the first field that fails is reported. Its target keeps the value ScopInput starts with.
// The load field is read in load mode, the bivalent field otherwise, and the cycling field always.
ScopInput ScopController::input(std::string* error) const {
    ScopInput in;
    in.climate = ScopClimateOfBox(climate_);
    in.application = static_cast<ScopApplication>(std::clamp(application_, 0, kScopApplications - 1));
    in.variableOutlet = variableOutlet_;
    in.byDesignLoad = byLoad_ || variableSpeed_;
    in.heatPump = open_.heatPump;
    in.conditions = open_.conditions;
    std::string bad;
    auto read = [&](const char* name, double& target, const char* whatKey) {
        bool ok = false;
        const double v = number(name, &ok);
        if (ok)
            target = v;
        else if (bad.empty())
            bad = fmt::format("{}: '{}' {}", Translate(whatKey), fields_.count(name) ? fields_.at(name) : std::string(), Translate("strScopNotANumber"));
    };
    if (in.byDesignLoad)
        read("edLoad", in.designLoad, "strScopDesignLoad");
    else
        read("edBivalent", in.bivalent, "strScopBivalentTemp");
    read("edCycling", in.cc, "Cc");
    if (error) *error = bad;
    return in;
}

void ScopController::update() {
    // Clearing first means an early return leaves an empty result and logged_ false. Without a
    // heat pump or with a bad field, CalculateScop is never called.
    logged_ = false;
    result_ = ScopResult{};
    error_.clear();
    if (open_.heatPump == nullptr) {
        error_ = Translate("strScopNoHeatPump");
        return;
    }
    std::string bad;
    const ScopInput in = input(&bad);
    if (!bad.empty()) {
        error_ = bad;
        return;
    }
    result_ = CalculateScop(in);
    // A negative status keeps the result but also shows its error text.
    if (result_.status < 0) error_ = result_.error;
    // The bivalent mode finds the design load: the window shows it in its field.
    if (!in.byDesignLoad && result_.designLoad > 0) fields_["edLoad"] = fmt::format("{:.2f}", result_.designLoad);
}

// ---- handlers -------------------------------------------------------------------------------------

void ScopController::setClimate(int index) {
    climate_ = std::clamp(index, 0, static_cast<int>(ScopClimates().size()) - 1);
    // In bivalent mode a climate change overwrites the bivalent field with that climate's default,
    // replacing what was typed.
    if (!byLoad_ && !variableSpeed_)
        fields_["edBivalent"] = std::to_string(ScopClimateRecordOf(ScopClimateOfBox(climate_)).defaultBivalent);
    update();
}

void ScopController::setApplication(int index) {
    application_ = std::clamp(index, 0, kScopApplications - 1);
    update();
}

void ScopController::setOutlet(int index) {
    variableOutlet_ = index == 1;
    update();
}

void ScopController::setByLoad(bool byLoad) {
    byLoad_ = byLoad || variableSpeed_;
    update();
}

void ScopController::setField(const std::string& name, const std::string& text) {
    // Names other than the three input fields are ignored, with no recalculation.
    if (name != "edLoad" && name != "edBivalent" && name != "edCycling") return;
    fields_[name] = text;
    update();
}

void ScopController::calculate() {
    // Recalculates first so that the log matches the fields as they are now.
    update();
    const ScopInput in = input();
    const std::string model = open_.heatPump ? open_.heatPump->name() : std::string();
    std::string text;
    if (!result_.calculated) {
        // The log of a study that could not be worked out says only that.
        text = Translate("strSCOPon") + "  " + model + "\r\n" + Translate("strError") + "\r\n";
        if (!error_.empty()) text += error_ + "\r\n";
    } else {
        text = ScopLogText(in, result_, model);
    }
    std::string error;
    if (logWorkbook_) {
        // The workbook holds the same lines with their figures as numbers; the writer's reason
        // names the file itself.
        Workbook book = result_.calculated ? ScopLogWorkbook(in, result_, model)
                                           : WorkbookOfText(Translate("mnuSCOP"), Translate("strTavrel"), text);
        if (!WriteWorkbook(book, logPath_, &error)) {
            services_.showError(Translate("strScopLogFailed") + " " + error);
            return;
        }
    } else if (!writeFileAtomically(logPath_, text, &error)) {
        services_.showError(Translate("strScopLogFailed") + " " + logPath_ + (error.empty() ? "" : ": " + error));
        return;
    }
    // Only a successful write of a calculated result sets logged_, and viewState needs it to show
    // the direct share and SCOPon.
    logged_ = result_.calculated;
}

// A cancelled or empty choice keeps the old path and format. Filter 0 adds .xlsx, filter 1 adds
// .xls and any other adds .txt. For example, "study" with filter 1 becomes "study.xls" yet is
// still written as text, since only filter 0 selects the workbook.
void ScopController::chooseLogFile() {
    const auto slash = logPath_.find_last_of('/');
    const std::string name = slash == std::string::npos ? logPath_ : logPath_.substr(slash + 1);
    const auto chosen = services_.saveLogFilePath(userFolder(), name);
    if (!chosen || chosen->first.empty()) return;
    std::string path = chosen->first;
    const std::string extension = chosen->second == 0 ? ".xlsx" : chosen->second == 1 ? ".xls" : ".txt";
    if (!endsWith(path, extension)) path += extension;
    logPath_ = path;
    logWorkbook_ = chosen->second == 0;
}

// ---- the view -------------------------------------------------------------------------------------

ScopViewState ScopController::viewState() const {
    ScopViewState v;
    v.caption = Translate("mnuHPSCOP");
    v.formCaption = "SCOP EN14825";
    const std::string unit = UnitLabel(kTemperatureKind, open_.unitSystem);
    for (const ScopClimateRecord& c : ScopClimates()) v.climateItems.push_back(c.name);
    for (int a = 0; a < kScopApplications; ++a) v.applicationItems.push_back(ScopApplicationText(static_cast<ScopApplication>(a)));
    v.outletItems = {Translate("strOutletFixed"), Translate("strOutletVariable")};
    v.climate = climate_;
    v.application = application_;
    v.outlet = variableOutlet_ ? 1 : 0;
    v.byLoad = byLoad_ || variableSpeed_;
    const ScopClimateRecord& climate = ScopClimateRecordOf(ScopClimateOfBox(climate_));
    const bool brine = productMode_ == 7;

    auto& c = v.controls;
    THeatPump* hp = open_.heatPump;
    c["lblModel"].text = hp ? hp->name() : std::string();
    c["lblRefrigerant"].text = open_.refrigerantName;
    c["lblSource"].text = Translate(brine ? "strBrineSource" : "strAirSource");
    c["lblClimate"].text = Translate("lblScopClimate");
    c["lblApplication"].text = Translate("lblScopApplication");
    c["lblCycling"].text = "Cc";
    c["radLoad"].text = Translate("strLoadAt") + " " + std::to_string(climate.designTemperature) + " " + unit;
    c["radBivalent"].text = Translate("strBiValent");
    c["radBivalent"].visible = !variableSpeed_;
    for (const char* name : {"edLoad", "edBivalent", "edCycling"}) c[name].text = fields_.at(name);
    c["edLoad"].enabled = v.byLoad;
    c["edBivalent"].enabled = !v.byLoad;
    c["edBivalent"].visible = !variableSpeed_;
    c["lblLoadUnit"].text = "kW";
    c["lblBivalentUnit"].text = unit;
    c["lblBivalentUnit"].visible = !variableSpeed_;
    // The bivalent temperature the load mode finds.
    c["lblBivalent"].visible = !variableSpeed_;
    // The Tbiv label appears only for a fixed-speed pump in load mode once a result is calculated.
    if (v.byLoad && !variableSpeed_ && result_.calculated)
        c["lblBivalent"].text = "Tbiv = " + fixed(result_.tbiv, 1) + " " + unit;
    c["lblError"].text = error_;
    v.errorRed = !error_.empty();
    c["lblDirect"].text = logged_ ? Translate("lblDirect") + fixed(result_.directShare, 1) : std::string();
    c["lblScopon"].text = logged_ && result_.powerSum > 0 ? Translate("strSCOPon") + " = " + fixed(result_.scopOn, 2) : std::string();
    c["btnSetLogFile"].text = Translate("btnSetLogFile");
    c["btnSetLogFile"].enabled = true;
    c["hntSetLogFile"].text = logPath_;
    c["btnCalculate"].text = Translate("btnCalculate");
    c["btnCalculate"].enabled = true;
    c["btnClose"].text = Translate("btnClose");

    // The grid.
    v.grid.push_back({"", Translate("strScopLoadPercent"), Translate(brine ? "strBrine" : "strAir") + ", " + unit,
                      Translate("strScopWaterOut") + ", " + unit, Translate("strScopLoad"), Translate("strScopDeclaredCapacity"),
                      Translate("strScopDeclaredCop"), "Cc", "CR", "COP", "CAP"});
    // Point cells are filled when the run was calculated or stopped at a point (kPointFailed).
    const bool any = result_.calculated || result_.status == scop_status::kPointFailed;
    const char* const letters[] = {"A  -7", "B  2", "C  7", "D  12"};
    // Rows A to D come first, then TOL at kScopE, then a Tbiv row for fixed-speed pumps only.
    const int rows = variableSpeed_ ? 5 : 6;
    // With capacity control kind 1 the point speed is divided by 60 before it shows as Hz, so 3000
    // shows as 50.00 Hz.
    const bool hzFromRpm = hp != nullptr && hp->CapacityControlKind() == 1;
    for (int i = 0; i < rows; ++i) {
        std::vector<std::string> row(11);
        const ScopPoint& p = result_.points[static_cast<std::size_t>(i)];
        if (i < 4)
            row[0] = std::string(letters[i]) + " " + unit;
        else if (i == kScopE)
            row[0] = "TOL  " + (any ? fixed(result_.tol, 1) + " " + unit : std::string());
        else
            row[0] = "Tbiv  " + (any ? fixed(result_.tbiv, 1) + " " + unit : std::string());
        if (any && p.used) {
            // A part load above 1 shows as not applicable; 0.735 shows as 74.
            row[1] = p.plr > 1 ? Translate("strNA") : fixed(std::round(p.plr * 100.0), 0);
            row[2] = brine ? std::string("0") : fixed(std::round(p.temperature), 0);
            row[3] = fixed(std::round(p.waterOut), 0);
            row[4] = fixed(p.load, 2);
            row[7] = fixed(number("edCycling", nullptr), 2);
            // A failed point shows 0* in both declared columns and leaves CR, COP and CAP empty;
            // those three also need a positive load.
            if (p.status < 0) {
                row[5] = row[6] = "0*";
            } else {
                row[5] = fixed(p.capacity, 2);
                if (variableSpeed_) row[5] += " @ " + fixed(hzFromRpm ? p.speed / 60.0 : p.speed, 2) + " Hz";
                row[6] = fixed(p.cop, 2);
                if (p.load > 0) {
                    row[8] = fixed(p.cr, 2);
                    row[9] = fixed(p.copBin, 2);
                    row[10] = fixed(p.cap, 2);
                }
            }
        }
        v.grid.push_back(std::move(row));
    }

    // The charts.
    v.climateHours.assign(climate.hours.begin(), climate.hours.end());
    v.calculated = result_.calculated;
    if (v.calculated) {
        const auto& pts = result_.points;
        v.tol = result_.tol;
        v.tbiv = result_.tbiv;
        // The bivalent marker shows only for a fixed-speed pump whose Tbiv lies strictly between
        // TOL and 15.
        v.showBivalent = !variableSpeed_ && result_.tbiv > result_.tol && result_.tbiv < 15;
        double top = 0;
        for (const ScopPoint& p : pts)
            if (p.used) top = std::max({top, p.cap, p.load});
        v.chartTop = top;
        // The capacity line rises at TOL from 0 to point E's capacity. It then passes through
        // points A to D above TOL, with F's capacity at Tbiv inserted before the first warmer
        // point. For example, with TOL -10 and Tbiv -3 the order is -10, -10, A at -7, F at -3,
        // then B at 2.
        v.capacityLine.push_back({result_.tol, 0.0});
        v.capacityLine.push_back({result_.tol, pts[kScopE].cap});
        // F counts as already placed for variable-speed pumps or when point F was unused.
        bool fPlaced = variableSpeed_ || !pts[kScopF].used;
        for (int i = 0; i < 4; ++i) {
            const ScopPoint& p = pts[static_cast<std::size_t>(i)];
            // A point colder than TOL is skipped. A point exactly at TOL gets a marker but no line
            // point.
            if (p.temperature < result_.tol) continue;
            v.markers.push_back(p.temperature);
            if (!fPlaced && result_.tbiv < p.temperature && result_.tbiv > result_.tol) {
                v.capacityLine.push_back({result_.tbiv, pts[kScopF].cap});
                fPlaced = true;
            }
            if (p.temperature > result_.tol) v.capacityLine.push_back({p.temperature, p.cap});
        }
        // The load line runs from the design load scaled by ScopPartLoadRatio at TOL down to 0 at
        // 15.
        v.loadLine.push_back({result_.tol, result_.designLoad * ScopPartLoadRatio(result_.tol, climate.designTemperature)});
        v.loadLine.push_back({15.0, 0.0});
    }
    return v;
}

}  // namespace tavrel::ui
