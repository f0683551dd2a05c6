/*
 * Holds the chiller part-load study window's state: each field's text keyed by control name, the
 * arrangement, model, air-flow, chiller and mode selections, and a list of logged cases. The
 * constructor fills every field from the main window's conditions and the first standard weight
 * set. Each handler updates its state and then clears the shown result, so a result only stands
 * for the fields as they were at the last calculate. While filling_ is raised, setField stores the
 * text and stops there. calculate turns the fields into an IplvInput, runs CalculateIplv, rewrites
 * the log file and appends a case, and exportResults writes exportText as a text file or a
 * workbook.
 */
#include "ui/controllers/iplv_window.h"
#include "ui/controllers/field_number.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/workbook.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tavrel::ui {

namespace {

// Each array is ordered 100%, 75%, 50%, 25%, so index i names the same rating point in all three.
const char* const kWeightFields[] = {"ed100w", "ed75w", "ed50w", "ed25w"};
const char* const kAmbientFields[] = {"ed100pc", "ed75pc", "ed50pc", "ed25pc"};
const char* const kEvapFields[] = {"edEvap100", "edEvap75", "edEvap50", "edEvap25"};

// Uses the shortest form, so 35 gives "35" and 0.9 gives "0.9". A non-finite value gives an empty
// field.
std::string numberText(double v) { return std::isfinite(v) ? fmt::format("{:g}", v) : std::string(); }

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

// Index i here is the index into modelIndex_: 0 to 2 are circuit A and 3 to 5 are circuit B. The
// names are used as they stand.
const char* const IplvController::kModelBoxes[6] = {"boxModel1", "boxModel2", "boxModel3", "boxModel5", "boxModel6", "boxModel7"};

// Has 22 names, and the constructor sets every one of them, so the fields_.at lookups in viewState
// and exportText find each name.
const std::vector<std::string>& IplvController::FieldNames() {
    static const std::vector<std::string> names = {
        "ed100pc", "ed75pc", "ed50pc", "ed25pc", "ed100w", "ed75w", "ed50w", "ed25w", "edEvap100", "edEvap75",
        "edEvap50", "edEvap25", "edCondTemp", "edFanpower", "edMinCond", "edMinTD", "edDegrade", "edWleave",
        "edWreturn", "edWaterPDrop", "edSuperheat", "edSubcooling"};
    return names;
}

IplvController::IplvController(UiServices& services, const IplvOpenInputs& inputs)
    : services_(services), open_(inputs), conditions_(inputs.conditions) {
    // The log lives in the documents folder, so calculate and openLog use the same path.
    logPath_ = documentsFolder() + "/logs.txt";
    // The window's own record: superheat and subcooling are its inputs.
    conditions_.useReturnGas = false;
    conditions_.liquidAsTemp = false;
    // Fills the record's derived values only when a refrigerant with properties is open; otherwise
    // the copied conditions stay as they were passed.
    completeRecord();
    // Only TComp models are offered, in list order. modelIndex_ items are 1-based into
    // compressors_, and 0 means None. If the chosen model is the third compressor, box 0 starts at
    // 3.
    for (TCModel* m : inputs.models)
        if (auto* c = dynamic_cast<TComp*>(m)) compressors_.push_back(c);
    modelIndex_.fill(0);
    for (std::size_t i = 0; i < compressors_.size(); ++i)
        if (compressors_[i] == inputs.chosen) modelIndex_[0] = static_cast<int>(i) + 1;

    // Raised for the whole fill, so none of these writes counts as a user edit.
    filling_ = true;
    // Standard set 0 gives the starting ambients and weights. All four evaporating fields start at
    // the record's saturated suction temperature.
    const IplvWeightSet& eseer = IplvStandardWeights(0);
    for (std::size_t i = 0; i < 4; ++i) {
        set(kAmbientFields[i], numberText(eseer.ambients[i]));
        set(kWeightFields[i], numberText(eseer.weights[i]));
        set(kEvapFields[i], numberText(conditions_.satSuctionTemp));
    }
    set("edCondTemp", numberText(conditions_.condTemp));
    set("edFanpower", "8");
    set("edMinCond", "25");
    set("edMinTD", "");
    set("edDegrade", "0.9");
    set("edWleave", "7");
    set("edWreturn", "12");
    set("edWaterPDrop", "50");
    set("edSuperheat", numberText(conditions_.superheat));
    set("edSubcooling", numberText(conditions_.subcooling));
    // Runs after edWleave and edEvap100 are set, because it reads both of them.
    updateAutomatic();
    filling_ = false;
    // Leaves an empty grid shaped for the starting arrangement, so viewState has a grid before any
    // calculate.
    clearResults();
}

void IplvController::completeRecord() {
    Trefrigerant* r = open_.refrigerant ? open_.refrigerant->properties.get() : nullptr;
    if (r) Complete(conditions_, r);
}

void IplvController::set(const std::string& name, const std::string& text) { fields_[name] = text; }

// A missing field or unparsable text gives 0 with *ok false. Callers that pass no ok get 0 in both
// cases.
double IplvController::number(const std::string& name, bool* ok) const {
    const auto it = fields_.find(name);
    const std::optional<double> v = it == fields_.end() ? std::nullopt : ParseFieldNumber(it->second);
    if (ok) *ok = v.has_value();
    return v.value_or(0.0);
}

// Item 0 (None) and any item past the list give null. For example, item 2 gives compressors_[1].
TComp* IplvController::boxModel(int box) const {
    const int item = modelIndex_[static_cast<std::size_t>(box)];
    return item > 0 && item <= static_cast<int>(compressors_.size()) ? compressors_[static_cast<std::size_t>(item - 1)] : nullptr;
}

// Computes the four evaporating temperatures from the refrigerant number (0 when none is open),
// the chiller type, the leaving water and the 100% evaporating field, and writes them with one
// decimal. It saves filling_ and restores it rather than lowering it, so it stays raised when
// called during the constructor's fill.
void IplvController::updateAutomatic() {
    if (!automatic_) return;
    const int number_ = open_.refrigerant ? open_.refrigerant->number : 0;
    const auto t = IplvAutomaticEvaporating(number_, static_cast<IplvChiller>(chiller_), number("edWleave"), number("edEvap100"));
    const bool was = filling_;
    filling_ = true;
    for (std::size_t i = 0; i < 4; ++i) set(kEvapFields[i], fmt::format("{:.1f}", t[i]));
    filling_ = was;
}

// The empty grid's shape follows the current arrangement, and hasResult_ false blanks the answer
// label in viewState.
void IplvController::clearResults() {
    result_ = IplvResult{};
    result_.grid = IplvEmptyGrid(static_cast<IplvArrangement>(arrangement_));
    hasResult_ = false;
}

// ---- handlers -------------------------------------------------------------------------------------

void IplvController::setArrangement(int arrangement) {
    // Clamped to 0 to 2, so the value always indexes kArrangementTexts in exportText.
    arrangement_ = std::clamp(arrangement, 0, 2);
    clearResults();
}

void IplvController::setModel(int box, int item) {
    // Boxes outside 0 to 5 are ignored. Items are clamped to 0 to the compressor count, so any
    // larger item selects the last compressor.
    if (box < 0 || box >= 6) return;
    modelIndex_[static_cast<std::size_t>(box)] = std::clamp(item, 0, static_cast<int>(compressors_.size()));
    clearResults();
}

// The text is always stored; the side effects below run only for edits made while filling_ is
// down.
void IplvController::setField(const std::string& name, const std::string& text) {
    set(name, text);
    if (filling_) return;
    // Any weight edit renames the result to the custom name, since the weights may no longer match
    // a standard set.
    if (isOneOf(name, {"ed100w", "ed75w", "ed50w", "ed25w"})) resultName_ = kIplvCustomName;
    if (isOneOf(name, {"edWleave", "edWreturn", "edWaterPDrop", "edEvap100"})) updateAutomatic();
    // Superheat and subcooling go into the window's record and complete it again. Unparsable text
    // leaves the record's previous value.
    if (name == "edSuperheat" || name == "edSubcooling") {
        bool ok = false;
        const double v = number(name, &ok);
        if (ok) {
            (name == "edSuperheat" ? conditions_.superheat : conditions_.subcooling) = v;
            completeRecord();
        }
    }
    clearResults();
}

// Choosing minimum delta-T prefills edMinTD with condensing minus the 100% ambient: 45 and 35 give
// "10.00". A field that does not parse counts as 0.
void IplvController::setAirFlow(int index) {
    airFlow_ = std::clamp(index, 0, kIplvAirFlowCount - 1);
    if (airFlow_ == static_cast<int>(IplvAirFlow::MinimumDeltaT)) {
        filling_ = true;
        set("edMinTD", fmt::format("{:.2f}", number("edCondTemp") - number("ed100pc")));
        filling_ = false;
    }
    clearResults();
}

void IplvController::setAutomatic(bool automatic) {
    automatic_ = automatic;
    updateAutomatic();
    clearResults();
}

void IplvController::setChiller(int index) {
    chiller_ = std::clamp(index, 0, 2);
    updateAutomatic();
    clearResults();
}

// Loads standard set index into the weight and ambient fields under filling_, so setField's custom
// renaming does not fire. The set's name then becomes the result name.
void IplvController::pressWeights(int index) {
    const IplvWeightSet& s = IplvStandardWeights(index);
    filling_ = true;
    for (std::size_t i = 0; i < 4; ++i) {
        set(kWeightFields[i], numberText(s.weights[i]));
        set(kAmbientFields[i], numberText(s.ambients[i]));
    }
    filling_ = false;
    resultName_ = s.name;
    clearResults();
}

// Switches to two circuits with box 0's model in the first two boxes of each: first = 2 gives
// {2,2,0,2,2,0}. If box 0 is None, every box becomes None.
void IplvController::expressTandem() {
    arrangement_ = static_cast<int>(IplvArrangement::TwoCircuits);
    const int first = modelIndex_[0];
    modelIndex_ = {first, first, 0, first, first, 0};
    clearResults();
}

// Same as expressTandem but fills all three boxes of both circuits.
void IplvController::expressTrio() {
    arrangement_ = static_cast<int>(IplvArrangement::TwoCircuits);
    const int first = modelIndex_[0];
    modelIndex_ = {first, first, first, first, first, first};
    clearResults();
}

// Leaves the result in place; expertCleared_ shows an empty expert grid until the next calculate
// lowers it.
void IplvController::setExpert(bool on) {
    expert_ = on;
    expertCleared_ = true;
}

void IplvController::help() { services_.showHelp(0); }

// Only the first unparsable needed field is named in error. Any unparsable field leaves its target
// at IplvInput's default. Superheat and subcooling reach the input through conditions_, not as
// fields.
IplvInput IplvController::input(std::string* error) const {
    IplvInput in;
    in.arrangement = static_cast<IplvArrangement>(arrangement_);
    for (int b = 0; b < 3; ++b) {
        in.circuitA[static_cast<std::size_t>(b)] = boxModel(b);
        in.circuitB[static_cast<std::size_t>(b)] = boxModel(3 + b);
    }
    in.refrigerant = open_.refrigerant ? open_.refrigerant->properties.get() : nullptr;
    in.refrigerantNumber = open_.refrigerant ? open_.refrigerant->number : 0;
    in.supply = open_.supply;
    in.conditions = conditions_;
    std::string bad;
    auto read = [&](const char* name, double& target, bool needed = true) {
        bool ok = false;
        const double v = number(name, &ok);
        if (ok)
            target = v;
        else if (needed && bad.empty())
            bad = name;
    };
    for (std::size_t i = 0; i < 4; ++i) {
        read(kAmbientFields[i], in.ambients[i]);
        read(kWeightFields[i], in.weights[i]);
        read(kEvapFields[i], in.evaporating[i]);
    }
    read("edCondTemp", in.condensing);
    read("edFanpower", in.fanPercent);
    read("edMinCond", in.minCondensing);
    in.airFlow = static_cast<IplvAirFlow>(airFlow_);
    // edMinTD is needed only under minimum delta-T; otherwise bad text there is ignored.
    read("edMinTD", in.minDifference, in.airFlow == IplvAirFlow::MinimumDeltaT);
    read("edDegrade", in.degradation);
    in.automaticEvaporating = automatic_;
    in.chiller = static_cast<IplvChiller>(chiller_);
    read("edWleave", in.waterLeaving);
    read("edWreturn", in.waterReturn);
    read("edWaterPDrop", in.waterPressureDrop);
    in.resultName = resultName_;
    if (error) *error = bad;
    return in;
}

void IplvController::calculate() {
    std::string bad;
    const IplvInput in = input(&bad);
    // Clears before checking the fields, so a stale result never survives a bad field.
    clearResults();
    if (!bad.empty()) {
        services_.showError("'" + fields_[bad] + "' " + IplvText("is not a number"));
        return;
    }
    // The calculation log of this case replaces the last one.
    std::error_code ec;
    // Removing the old log first means it never stands beside a newer calculation that writes no
    // log. A failed removal is ignored through ec.
    std::filesystem::remove(logPath_, ec);
    // Values outside their ranges are refused by the calculation's shared check (the command
    // line's too), shown in red in the result label.
    result_ = CalculateIplv(in);
    hasResult_ = true;
    expertCleared_ = false;
    for (const std::string& m : result_.messages) services_.showMessage(IplvText(m));
    if (!result_.log.empty()) {
        std::string text;
        for (const std::string& line : result_.log) text += line + "\r\n";
        std::string error;
        if (!writeFileAtomically(logPath_, text, &error)) services_.showError(error);
    }
    // A refusal is a result that is not computed with a non-negative status. A negative status is
    // still logged as a case, with its weighted value set to 0.
    if (!result_.computed() && result_.status >= 0) return;  // refused: nothing to log

    IplvCase c;
    // Case numbers are 1-based in the order the cases are logged.
    c.number = static_cast<int>(cases_.size()) + 1;
    c.weighted = result_.status < 0 ? 0.0 : result_.weighted;
    c.capacity = result_.fullLoadCapacity;
    const auto a = IplvCircuit(in.circuitA, in.arrangement);
    for (std::size_t i = 0; i < a.size(); ++i) c.circuitA[i] = a[i]->name();
    // Circuit B's names are filled only for two circuits, from IplvCircuit's list for that
    // arrangement.
    if (in.arrangement == IplvArrangement::TwoCircuits) {
        const auto b = IplvCircuit(in.circuitB, in.arrangement);
        for (std::size_t i = 0; i < b.size(); ++i) c.circuitB[i] = b[i]->name();
    }
    for (std::size_t i = 0; i < 4; ++i) {
        c.evaporating[i] = result_.points[i].evaporating;
        c.cop[i] = result_.points[i].eer;
    }
    c.condensing = in.condensing;
    c.fanPercent = in.fanPercent;
    c.pump = result_.pumpPower;
    c.fanPower = result_.fanPower;
    c.pressureDrop = in.waterPressureDrop;
    c.minCondensing = in.minCondensing;
    c.airFlow = IplvAirFlowText(in.airFlow);
    c.cycling = in.degradation;
    c.ratingA = result_.ratingA;
    c.ratingB = result_.ratingB;
    cases_.push_back(c);
}

void IplvController::openLog() {
    if (!std::filesystem::exists(logPath_)) {
        services_.showMessage(Translate("strIplvNoLog"));
        return;
    }
    // Shows an error when the services cannot open the file.
    if (!services_.openFile(logPath_)) services_.showError(IplvText("Unable to open log file"));
}

void IplvController::exportResults() {
    // A cancelled dialog returns nothing and the export stops silently.
    const auto chosen = services_.saveWorkbookOrTextPath(documentsFolder());
    if (!chosen) return;
    const std::string& path = chosen->first;
    std::string error;
    if (chosen->second == SpreadsheetChoice::Workbook) {
        // The workbook holds the text's lines, every figure a number.
        std::string title = Translate("mnuIPLV");
        // Strips the '&' accelerator marks from the menu text before using it as the workbook
        // title.
        title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
        if (!WriteWorkbook(WorkbookOfText(title, Translate("strTavrel"), exportText()), path, &error))
            services_.showError(Translate("strIplvExportFailed") + " " + error);
        return;
    }
    // The text file is written atomically, and a failure names the path along with the error.
    if (!writeFileAtomically(path, exportText(), &error))
        services_.showError(Translate("strIplvExportFailed") + " " + path + ": " + error);
}

std::string IplvController::pressureLabel() const {
    Trefrigerant* r = open_.refrigerant ? open_.refrigerant->properties.get() : nullptr;
    if (r == nullptr) return {};
    // Takes the dew pressure at the minimum condensing temperature, treating an unparsable field
    // as 0. With no refrigerant, or a non-finite pressure, the label is empty.
    const double p = r->DewPressure(number("edMinCond"));
    if (!std::isfinite(p)) return {};
    return fmt::format("{:.2f} ", p) + UnitLabel(21, kUnitsSI) + " (" + Translate("strDewPoint") + ")";
}

}  // namespace tavrel::ui
