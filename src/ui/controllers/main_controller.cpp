#include "ui/controllers/main_controller.h"

#include "ui/controllers/operating_point.h"
#include "ui/controllers/refprop_view.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "database/catalogue_source.h"
#include "engine/heat_pump.h"
#include "engine/sepr.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/detail_views.h"
#include "ui/controllers/iplv_window.h"
#include "ui/controllers/scop_window.h"
#include "ui/controllers/hp_season_window.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace tavrel::ui {

namespace {

constexpr int kTabCount = 10;
constexpr int kTabTable = 1, kTabEnvelope = 2, kTabDrawing = 3;

struct TabDefinition {
    const char* name;
    const char* key;
};
constexpr TabDefinition kTabs[kTabCount] = {
    {"tabSummary", "tabSummary"}, {"tabTable", "tabTable"},     {"tabEnvelope", "tabEnvelope"},
    {"tabDrawing", "tabDrawing"}, {"tabCompare", "tabCompare"}, {"tabOutput", "tabExport"},
    {"tabTech", "tabTechData"},   {"tabAccess", "tabAccess"},   {"tabMotorcode", "tabMotorCode"},
    {"tabNotes", "tabTechNotes"},
};

// The maker's addresses, opened with the system shell.
constexpr const char* kOnlineSelection = "https://select.tavrel.example/";
constexpr const char* kWebSite = "https://www.tavrel.example/";
constexpr const char* kDownloads = "https://www.tavrel.example/downloads/";
constexpr const char* kDrawingCollection = "https://www.tavrel.example/downloads/drawings/";
constexpr const char* kDrawings3D = "https://www.tavrel.example/drawings/3d/";

// The text of a key: the language file, the built-in English, else the given default.
std::string textOr(std::string_view key, std::string_view fallback) {
    if (auto loaded = LookupLoaded(key)) return *loaded;
    if (auto builtIn = BuiltInEnglish(key)) return std::string(*builtIn);
    return std::string(fallback);
}

std::string labelWithUnit(const std::string& caption, int kind, int unitSystem) {
    const std::string unit = UnitLabel(kind, unitSystem);
    return unit.empty() ? caption : caption + " " + unit;
}

bool modeIn(int mode, int low, int high) { return mode >= low && mode <= high; }

FamilySet single(const FamilyItem& item) {
    FamilySet set;
    if (item.family && item.family->number < 256) set.set(item.family->number);
    return set;
}

int decimalsOfKind(int kind) {
    switch (kind) {
    case 9:
    case 41:
        return 1;
    default:
        return 2;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

MainController::MainController(db::TdataStore& store, ModelPool& pool, UiServices& services, AppSettings settings)
    : store_(store), pool_(pool), services_(services), settings_(std::move(settings)) {
    conditions_ = settings_.conditions;
    conditions_.injectionKind = 0;
    productMode_ = std::clamp(settings_.productMode, 0, kProductModeCount - 1);
    unitSystem_ = (settings_.unitSystem >= 1 && settings_.unitSystem <= 3) ? settings_.unitSystem : 1;
    capacityMode_ = settings_.autoSelect;
    activeTab_ = settings_.activity >= 0 && settings_.activity < kTabCount ? settings_.activity : 0;

    // The refrigerant list holds every catalogued refrigerant; an unknown name takes the first.
    for (const auto& r : store_.refrigerants) refrigerants_.push_back(r.get());
    refrigerant_ = store_.refrigerantByName(settings_.refrigerant);
    if (!refrigerant_ && !refrigerants_.empty()) refrigerant_ = refrigerants_.front();
    supply_ = store_.supplyByCode(settings_.powerSupply);
    sixtyHertz_ = supply_ && supply_->frequency > 54;

    // The family lists, ticked from the sets of their kinds.
    sets_[kGroupCompressor] = settings_.group;
    sets_[kGroupUnit] = settings_.groupU;
    sets_[kGroupValve] = settings_.groupV;
    sets_[kGroupHeatPump] = settings_.groupP;
    compressorPageSlot_ = unitPageSlot_ = settings_.group;
    lists_ = PlaceFamilies(store_);
    recheckFamilies();
    compOnUnitPage_ = productMode_ == 0 && lists_.anyChecked(kBoxCUscroll, 1);
    settleUnitTicks();
    familyPage_ = PageOfMode(productMode_, compOnUnitPage_);

    title_ = Translate("strTavrel");
    // With manual choice the model named in the settings is chosen again.
    if (!capacityMode_ && settings_.modelName != "X") remembered_[GroupOfMode(productMode_)] = settings_.modelName;
    setupProductMode(true);
    modified_ = false;
}

FamilySet MainController::tickedFamilies(FamilyGroup group) const {
    FamilySet set;
    for (std::size_t b = 0; b < lists_.boxes.size(); ++b)
        for (std::size_t s = 0; s < lists_.boxes[b].size(); ++s) {
            if (GroupOfSection(static_cast<FamilyBoxId>(b), static_cast<int>(s)) != group) continue;
            for (const FamilyItem& item : lists_.boxes[b][s])
                if (item.checked && item.family && item.family->number < 256) set.set(item.family->number);
        }
    return set;
}

void MainController::settleUnitTicks() {
    networkMode_ = false;
    if (productMode_ != 1) return;
    // Networking units exclude the others: a stored set holding both kinds (older settings)
    // opens on the stand-alone units.
    const bool standAlone = lists_.anyChecked(kBoxCUscroll, 0) || lists_.anyChecked(kBoxCUEasy, 0) || lists_.anyChecked(kBoxCUzpt);
    if (standAlone)
        lists_.untick(kBoxCUEasy, 1);
    else
        networkMode_ = lists_.anyChecked(kBoxCUEasy, 1);
    sets_[kGroupUnit] = tickedFamilies(kGroupUnit);
}

void MainController::recheckFamilies() {
    for (std::size_t b = 0; b < lists_.boxes.size(); ++b) {
        for (std::size_t s = 0; s < lists_.boxes[b].size(); ++s) {
            const FamilyGroup group = GroupOfSection(static_cast<FamilyBoxId>(b), static_cast<int>(s));
            for (FamilyItem& item : lists_.boxes[b][s]) {
                if (!item.family) continue;
                item.checked = item.family->number < 256 && sets_[group].test(item.family->number);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The chains behind every change

void MainController::completeConditions() {
    Trefrigerant* properties = refrigerant_ ? refrigerant_->properties.get() : nullptr;
    // Condensing units rated at the mid point of a blend take the evaporating temperature.
    if (productMode_ == 1 && refrigerant_ && refrigerant_->glideLetter != 'N' && conditions_.ratingPoint == 'M')
        conditions_.evapAsPressure = 0;
    const double subcoolingBefore = conditions_.subcooling;
    completeResult_ = Complete(conditions_, properties);
    const bool nowTranscritical = transcritical();
    if (wasTranscritical_ && !nowTranscritical && conditions_.liquidAsTemp && properties) {
        // Leaving a transcritical point: its liquid temperature is no input of the user's.
        // Start from the subcooling the user had (never negative) instead of a leftover.
        conditions_.subcooling = std::max(0.0, subcoolingBefore);
        conditions_.liquidAsTemp = false;
        completeResult_ = Complete(conditions_, properties);
        conditions_.liquidAsTemp = true;
    }
    wasTranscritical_ = nowTranscritical;
    if (refrigerant_ && refrigerant_->isCarbonDioxide()) RefreshTranscritical();
    pointProblem_ = CheckOperatingPoint(conditions_, properties, completeResult_, productMode_, unitSystem_);
}

bool MainController::transcritical() const {
    if (!refrigerant_ || !refrigerant_->isCarbonDioxide() || !refrigerant_->properties) return false;
    return IsTranscritical(conditions_, *refrigerant_->properties);
}

void MainController::RefreshTranscritical() {
    if (productMode_ == 0 && transcritical()) conditions_.condAsPressure = 1;
}

void MainController::RecalcDerived() { completeConditions(); }

void MainController::inputsChanged() {
    completeConditions();
    if (capacityMode_) sizeSpeedAndLoading();
    recalculateAll();
    releasePresets();
    modified_ = true;
}

void MainController::releasePresets() { pressed_.reset(); }

void MainController::recalculateAll() {
    statusOverride_.clear();
    if (pointProblem_.invalid()) {
        // Nothing is rated at a point that cannot exist; the views say why.
        ShowModelStatus(0);
        return;
    }
    for (TCModel* model : candidates_) model->Calculate(conditions_, productMode_);
    if (productMode_ == 1 && networkMode_) network_.rate(conditions_);  // the network totals
    if (capacityMode_) {
        selectByCapacity();
    } else if (current_) {
        ShowModelStatus(statusOf(current_));
    }
}

void MainController::sizeSpeedAndLoading() {
    if (pointProblem_.invalid()) return;
    for (TCModel* model : candidates_) {
        const int kind = model->CapacityControlKind();
        if (kind >= 1 && kind <= 99) model->MatchSpeed(conditions_, productMode_, 1.0f);
        if (model->IsModulated()) model->SetModulation(model->MatchModulation(conditions_, productMode_));
    }
}

void MainController::applyStoredSpeedAndLoading() {
    for (TCModel* model : candidates_) {
        if (model->IsVariableSpeed()) model->SetSpeed(conditions_.speedHz);
        if (model->IsModulated()) model->SetModulation(conditions_.loadingPercent);
    }
}

void MainController::SetConditions(const TConditions& conditions) {
    conditions_ = conditions;
    completeConditions();
    if (capacityMode_) sizeSpeedAndLoading();
    releasePresets();
    recalculateAll();
    modified_ = true;
}

void MainController::refreshRangeBox() {
    if (!rangeBoxVisible()) rangeIndex_ = 0;
}

bool MainController::rangeBoxVisible() const {
    return productMode_ == 1 ||
           (productMode_ == 0 && (lists_.anyChecked(kBoxScroll, 1) || lists_.anyChecked(kBoxSemi, 0)));
}

void MainController::setupProductMode(bool refill) {
    completeConditions();
    releasePresets();
    refreshRangeBox();
    if (!modeIn(activeTab_, 0, kTabCount - 1)) activeTab_ = 0;
    loadNotes(NotesIndexPage(productMode_));
    if (refill) refillModelList();
}

void MainController::refillModelList() {
    const FamilyGroup group = GroupOfMode(productMode_);
    std::string remembered = current_ ? current_->name() : remembered_[group];
    current_ = nullptr;
    hasVapourInjection_ = hasVariableSpeed_ = hasRpm_ = hasDigital_ = false;
    candidates_.clear();
    statusOverride_.clear();

    if (refrigerant_ && (supply_ || modeIn(productMode_, 3, 6))) {
        CandidateQuery query;
        query.productMode = productMode_;
        query.refrigerantNumber = refrigerant_->number;
        query.supplyCode = supply_ ? supply_->code : 0;
        query.families = sets_[group];
        query.rangeIndex = rangeBoxVisible() ? rangeIndex_ : 0;
        query.network = productMode_ == 1 && networkMode_;
        query.erpOnly = productMode_ == 1 && erpOnly_;
        for (const auto& box : lists_.boxes)
            for (const auto& section : box)
                for (const FamilyItem& item : section)
                    if (item.custom && item.checked && !item.custom->deleted) query.tickedCustomFamilies.push_back(item.custom);
        candidates_ = QueryCandidates(pool_, query);
    }
    for (TCModel* model : candidates_) {
        if (!current_ && model->name() == remembered) current_ = model;
        if (productMode_ == 0 && model->HasVapourInjection()) hasVapourInjection_ = true;
        if (productMode_ == 0 || productMode_ == 2 || productMode_ == 7 || productMode_ == 8) {
            const int kind = model->CapacityControlKind();
            if (kind >= 1 && kind <= 99) hasVariableSpeed_ = true;
            if (kind == 1) hasRpm_ = true;
            if (kind > 99) hasDigital_ = true;
        }
    }
    if (capacityMode_)
        sizeSpeedAndLoading();
    else
        applyStoredSpeedAndLoading();

    // The chosen network goes with an empty list, and with another refrigerant or supply.
    if (candidates_.empty()) network_.clear();
    network_.keepIfOf(refrigerant_ ? refrigerant_->number : 0, supply_ ? supply_->code : 0);
    if (productMode_ == 1 && networkMode_ && !pointProblem_.invalid()) network_.rate(conditions_);
    if (candidates_.empty()) {
        current_ = nullptr;
        showModel();
        return;
    }
    if (pointProblem_.invalid()) {
        if (!current_) current_ = candidates_.front();
        showModel();
        return;
    }
    for (TCModel* model : candidates_) model->Calculate(conditions_, productMode_);
    if (capacityMode_) {
        selectByCapacity();
    } else {
        if (!current_) current_ = candidates_.front();
        showModel();
    }
}

void MainController::selectByCapacity() {
    if (pointProblem_.invalid()) {
        // No capacity to compare at an impossible point: the shown model stays.
        if (!current_ && !candidates_.empty()) current_ = candidates_.front();
        showModel();
        return;
    }
    current_ = nullptr;
    // A warning of an earlier choice (capacity too low) does not outlive it.
    statusOverride_.clear();
    if (candidates_.empty()) {
        showModel();
        return;
    }
    const int mode = productMode_;
    if (mode == 4) {
        // Solenoid valves: a valve serves when its pressure drop at the required capacity does
        // not exceed the required differential pressure; of those the one closest to it (the
        // smallest valve that serves). Without one, the valve with the smallest drop.
        const double target = conditions_.valveMinDiff;
        TCModel* best = nullptr;
        TCModel* smallest = candidates_.front();
        for (TCModel* model : candidates_) {
            if (statusOf(model) < 0) continue;
            const double drop = model->DutyValue(mode);
            if (SolenoidDropServes(drop, target)) {
                if (!best || std::fabs(drop - target) < std::fabs(best->DutyValue(mode) - target)) best = model;
            } else if (!best && drop > 0.0 &&
                       (statusOf(smallest) < 0 || smallest->DutyValue(mode) <= 0.0 || drop < smallest->DutyValue(mode))) {
                smallest = model;
            }
        }
        if (!best) {
            best = smallest;
            if (statusOf(best) >= 0) statusOverride_[best] = 7;
        }
        current_ = best;
        showModel();
        return;
    }

    const double target = conditions_.capacity;
    const double threshold = 0.98 * target;
    TCModel* best = nullptr;
    TCModel* largest = candidates_.front();
    for (TCModel* model : candidates_) {
        if (statusOf(model) < 0) continue;
        if (mode == 3 || mode == 5 || mode == 6) statusOverride_[model] = 0;
        const double value = model->DutyValue(mode);
        if (value > threshold) {
            if (!best || std::fabs(value - target) < std::fabs(best->DutyValue(mode) - target)) best = model;
        } else if (!best && value > largest->DutyValue(mode)) {
            largest = model;
        }
    }
    if (!best) {
        best = largest;
        if (statusOf(best) >= 0) statusOverride_[best] = 7;
    }
    current_ = best;
    showModel();
}

int MainController::statusOf(const TCModel* model) const {
    if (!model) return 0;
    auto it = statusOverride_.find(model);
    return it != statusOverride_.end() ? it->second : model->status();
}

void MainController::evaluateSepr() {
    seprLow_ = seprMedium_ = SeprSummary{};
    if (pointProblem_.invalid()) return;
    auto* unit = productMode_ == 1 ? dynamic_cast<Tunit*>(current_) : nullptr;
    if (!unit || unit->kindCode() < 1) return;
    auto evaluate = [&](bool low) {
        SeprSummary out;
        out.rated = true;
        Tsepr calculator;
        calculator.Evaluate(*unit, low);
        out.valid = calculator.status >= 0;
        out.smallUnit = calculator.smallUnit;
        out.result = calculator.result;
        out.annualElectricity = calculator.annualElectricity;
        return out;
    };
    const int kind = unit->kindCode();
    if (kind == 1 || kind == 3) seprLow_ = evaluate(true);
    if (kind == 2 || kind == 3) seprMedium_ = evaluate(false);
    // The evaluation leaves the unit rated at its last point: rate it again at the conditions.
    unit->Calculate(conditions_, productMode_);
}

void MainController::showModel() {
    int status = 0;
    evaluateSepr();
    if (current_) {
        status = statusOf(current_);
        if ((productMode_ == 0 || productMode_ == 2) && status >= 0 && current_->IsPreliminary()) status = 4;
        remembered_[GroupOfMode(productMode_)] = current_->name();
    }
    ShowModelStatus(status);
    modified_ = true;
}

void MainController::ShowModelStatus(int status) {
    if (pointProblem_.invalid()) {
        statusText_ = "   " + pointProblem_.text;  // on every tab: nothing is rated
        return;
    }
    statusText_ = activeTab_ == kTabTable ? std::string() : statusTextFor(status);
}

std::string MainController::statusTextFor(int status) const {
    std::string text;
    if (capacityMode_ && status == 7) {
        text = Translate("strWarnCap");
    } else if (modeIn(productMode_, 3, 6)) {
        if (status >= -4 && status <= -1)
            text = ValveMessage(-status);
        else if (status < -4)
            text = StatusText(status);
    } else if (status < 0 || status == 1 || status == 2 || status == 3 || status == 4 || status == 5 || status == 8) {
        // The current model's own message tells the causes of -5 apart.
        text = current_ && current_->status() == status ? StatusTextOf(*current_) : StatusText(status);
    }
    return text.empty() ? std::string() : "   " + CutToCharacters(text, 100);
}

void MainController::applyR744Default() {
    PresetRequest request;
    request.button = PresetButton::R744Default;
    request.productMode = productMode_;
    request.en = en_;
    request.refrigerantCode = refrigerant_ ? refrigerant_->number : 0;
    TConditions c = conditions_;
    if (ApplyPreset(request, c)) {
        SetConditions(c);
        pressed_ = PresetButton::MT;
    }
}

// ---------------------------------------------------------------------------------------------
// Inputs

void MainController::onEdit(const std::string& name, double v) {
    TConditions& c = conditions_;
    const int u = unitSystem_;
    auto from = [u](int kind, double x) { return ConvertFromDisplay(kind, u, x); };
    if (!std::isfinite(v)) return;
    if (name == "edEvap") {
        if (c.evapAsPressure) {
            const double p = from(21, v);
            if (!(p > 0.0)) return;
            c.evapPressure = p;
        } else {
            c.evapTemp = from(9, v);
        }
    } else if (name == "edCond") {
        if (productMode_ == 1)
            c.ambientTemp = from(9, v);
        else if (c.condAsPressure)
            c.condPressure = std::max(0.0, from(21, v));
        else
            c.condTemp = from(9, v);
    } else if (name == "edSGR") {
        if (c.useReturnGas)
            c.returnGasTemp = from(9, v);
        else
            c.superheat = std::max(0.0, from(41, v));
    } else if (name == "edUseSH") {
        c.usefulSuperheat = from(41, v);
    } else if (name == "edLiq") {
        if (transcritical())
            c.gasCoolerOutletTemp = from(9, v);
        else if (c.liquidAsTemp)
            c.liquidTemp = from(9, v);
        else
            c.subcooling = c.compSubcooling = from(41, v);
    } else if (name == "edPressDrop") {
        if (productMode_ == 3)
            c.valveSystemDrop = static_cast<float>(from(21, v));
        else if (productMode_ == 5 || productMode_ == 6)
            c.valveComponentDrop = static_cast<float>(from(21, v));
        else if (productMode_ == 4)
            c.capacity = from(1, v);
        else
            return;
    } else if (name == "edInlet") {
        c.hpSourceInTemp = static_cast<float>(from(9, v));
    } else if (name == "edWaterOut") {
        c.hpWaterOutTemp = static_cast<float>(from(9, v));
    } else if (name == "edCap") {
        if (productMode_ == 4)
            c.valveMinDiff = static_cast<float>(from(15, v));
        else
            c.capacity = from(1, v);
        modified_ = true;
        if (capacityMode_) {
            if (hasVariableSpeed_ || hasDigital_) {
                sizeSpeedAndLoading();
                recalculateAll();
            }
            selectByCapacity();
        }
        return;
    } else if (name == "edRPM") {
        const bool rpm = speedInRpm_ && hasRpm_;
        const double low = hasRpm_ ? (rpm ? 1000.0 : 17.0) : 25.0;
        const double high = hasRpm_ ? (rpm ? 12000.0 : 200.0) : 70.0;
        if (v < low || v > high) return;  // outside the edit's range: ignored
        c.speedHz = static_cast<float>(rpm ? v / 60.0 : v);
        for (TCModel* model : candidates_)
            if (model->IsVariableSpeed()) model->SetSpeed(c.speedHz);
        recalculateAll();
        modified_ = true;
        return;
    } else if (name == "edLoading") {
        c.loadingPercent = static_cast<std::int32_t>(std::clamp(std::lround(v), 10L, 100L));
        for (TCModel* model : candidates_)
            if (model->IsModulated()) model->SetModulation(c.loadingPercent);
        recalculateAll();
        modified_ = true;
        return;
    } else {
        return;
    }
    inputsChanged();
}

void MainController::onChoice(const std::string& name, int index) {
    TConditions& c = conditions_;
    if (name == "boxEvap") {
        c.evapAsPressure = index == 1 ? 1 : 0;
        const bool glide = refrigerant_ && refrigerant_->glideLetter != 'N';
        if (hasVapourInjection_ && c.ratingPoint == 'M' && glide) {
            recalculateAll();
            releasePresets();
        }
    } else if (name == "boxCond") {
        if (productMode_ != 1) c.condAsPressure = index == 1 ? 1 : 0;
    } else if (name == "boxSGR") {
        c.useReturnGas = index == 0;
        if (pressed_ == PresetButton::Certified) pressed_.reset();
    } else if (name == "boxLiq") {
        c.liquidAsTemp = index == 1;
        if (pressed_ == PresetButton::Certified) pressed_.reset();
    } else if (name == "boxUseAll") {
        TConditions next = c;
        if (index == 0) {
            ResetDerived(next);
        } else {
            next.useAll = false;
            next.advanced = true;
        }
        SetConditions(next);
    } else if (name == "boxGlide") {
        c.ratingPoint = index == 1 ? 'M' : 'D';
        inputsChanged();
    } else if (name == "boxRPM") {
        speedInRpm_ = index == 1;
    } else if (name == "rangeBox") {
        rangeIndex_ = std::max(0, index);
        refillModelList();
    }
}

void MainController::onRefrigerant(int index) {
    if (index < 0 || index >= static_cast<int>(refrigerants_.size())) return;
    const db::RefrigerantEntry* chosen = refrigerants_[static_cast<std::size_t>(index)];
    if (chosen == refrigerant_) return;
    refrigerant_ = chosen;
    if (refrigerant_->properties) FitPointToRefrigerant(conditions_, *refrigerant_->properties);
    if (refrigerant_->isCarbonDioxide() && productMode_ == 0 && !compOnUnitPage_) {
        applyR744Default();
    } else {
        completeConditions();
        releasePresets();
        modified_ = true;
    }
    refillModelList();
}

void MainController::SetRefrigerant(const db::RefrigerantEntry* refrigerant) {
    auto it = std::find(refrigerants_.begin(), refrigerants_.end(), refrigerant);
    if (it != refrigerants_.end()) onRefrigerant(static_cast<int>(it - refrigerants_.begin()));
}

std::vector<const db::TSupply*> MainController::suppliesShown() const {
    std::vector<const db::TSupply*> out;
    for (const auto& s : store_.supplies)
        if ((s->frequency > 54) == sixtyHertz_) out.push_back(s.get());
    return out;
}

void MainController::onSupply(int index) {
    const auto shown = suppliesShown();
    if (index < 0 || index >= static_cast<int>(shown.size())) return;
    if (shown[static_cast<std::size_t>(index)] == supply_) return;
    supply_ = shown[static_cast<std::size_t>(index)];
    modified_ = true;
    refillModelList();
}

void MainController::onFrequency(int hertz) {
    const bool sixty = hertz == 60;
    if (sixty == sixtyHertz_) return;
    sixtyHertz_ = sixty;
    const auto shown = suppliesShown();
    const db::TSupply* next = nullptr;
    for (const db::TSupply* s : shown)
        if (supply_ && s->code == supply_->code) next = s;
    if (!next && !shown.empty()) next = shown.front();
    supply_ = next;
    modified_ = true;
    refillModelList();
}

void MainController::onCapacityMode(bool capacity) {
    if (capacity == capacityMode_) return;
    capacityMode_ = capacity;
    if (capacity) {
        sizeSpeedAndLoading();
        selectByCapacity();
    } else {
        applyStoredSpeedAndLoading();
        recalculateAll();
        if (!current_ && !candidates_.empty()) {
            current_ = candidates_.front();
            showModel();
        }
    }
}

void MainController::onSelectModel(int index) {
    if (index < 0 || index >= static_cast<int>(candidates_.size())) return;
    current_ = candidates_[static_cast<std::size_t>(index)];
    showModel();
}

void MainController::SetModel(TCModel* model) {
    current_ = model;
    if (capacityMode_) capacityMode_ = false;
    showModel();
}

void MainController::onBrowse(int direction) {
    if (browsingLocked_ || !current_) return;
    refreshCompareList();  // the list's sort order leads the way when it holds rows
    if (!compare_.empty()) {
        compare_.StepModel(direction);
        return;
    }
    auto it = std::find(candidates_.begin(), candidates_.end(), current_);
    if (it == candidates_.end()) return;
    const long next = (it - candidates_.begin()) + direction;
    if (next < 0 || next >= static_cast<long>(candidates_.size())) return;
    SetModel(candidates_[static_cast<std::size_t>(next)]);
}

void MainController::SetBrowseHint(const std::string& text) { browseHint_ = text; }

void MainController::LockBrowsing(bool locked) { browsingLocked_ = locked; }

void MainController::ListFamilyModels(int refrigerantCode, std::vector<TCModel*>& list) {
    CandidateQuery query;
    query.productMode = productMode_;
    query.refrigerantNumber = refrigerantCode;
    query.supplyCode = supply_ ? supply_->code : 0;
    query.families = sets_[GroupOfMode(productMode_)];
    query.rangeIndex = rangeBoxVisible() ? rangeIndex_ : 0;
    query.network = productMode_ == 1 && networkMode_;
    query.erpOnly = productMode_ == 1 && erpOnly_;
    list = QueryCandidates(pool_, query);
}

void MainController::onErpOnly(bool only) {
    if (only == erpOnly_) return;
    erpOnly_ = only;
    refillModelList();
}

void MainController::onPreset(PresetButton button) {
    PresetRequest request;
    request.button = button;
    request.productMode = productMode_;
    request.en = en_;
    request.refrigerantCode = refrigerant_ ? refrigerant_->number : 0;
    request.refrigerantName = refrigerant_ ? refrigerant_->name : std::string();
    request.transcritical = transcritical();
    TConditions c = conditions_;
    switch (button) {
    case PresetButton::LT:
    case PresetButton::MT:
    case PresetButton::HT:
        if (productMode_ == 7 || productMode_ == 8) return;
        if (!ApplyPreset(request, c)) return;
        SetConditions(c);
        pressed_ = button;
        return;
    case PresetButton::HP1:
    case PresetButton::HP2:
    case PresetButton::HP3:
    case PresetButton::HP4:
        if (!ApplyPreset(request, c)) return;
        conditions_ = c;
        inputsChanged();
        pressed_ = button;
        return;
    case PresetButton::Certified: {
        if ((productMode_ != 0 && productMode_ != 1) || !current_ || !current_->IsCertified()) return;
        const int preset = current_->entry() ? current_->entry()->ratingPreset : 1;
        request.applicationCode = productMode_ == 1 ? 1 : (preset == 1 ? 1 : 2);
        if (!ApplyPreset(request, c)) return;
        SetConditions(c);
        if (current_ && statusOf(current_) == 0) pressed_ = PresetButton::Certified;
        return;
    }
    case PresetButton::ValveNominal:
        if (!modeIn(productMode_, 3, 6)) return;
        if (!ApplyPreset(request, c)) return;
        conditions_ = c;
        setupProductMode(false);
        recalculateAll();
        modified_ = true;
        pressed_ = button;
        return;
    case PresetButton::R744Default:
        applyR744Default();
        return;
    }
}

void MainController::onRatingStandard(bool en) {
    if (en == en_) return;
    en_ = en;
    if (pressed_ == PresetButton::LT || pressed_ == PresetButton::MT || pressed_ == PresetButton::HT) onPreset(*pressed_);
}

void MainController::onClearSystem() {
    TConditions next = conditions_;
    ResetDerived(next);
    SetConditions(next);
}

// ---------------------------------------------------------------------------------------------
// Family lists and pages

void MainController::onFamilyTicked(FamilyBoxId box, int section, int index, bool checked) {
    if (box < 0 || box >= kFamilyBoxCount || section < 0 || section >= static_cast<int>(lists_.boxes[box].size())) return;
    auto& items = lists_.section(box, section);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    FamilyItem& item = items[static_cast<std::size_t>(index)];
    if (item.checked == checked) return;
    item.checked = checked;
    const FamilyGroup group = GroupOfSection(box, section);
    auto addOrRemove = [&] {
        if (item.family && item.family->number < 256) sets_[group].set(item.family->number, checked);
    };
    auto setMode = [&](int mode) {
        if (current_) remembered_[GroupOfMode(productMode_)] = current_->name();
        current_ = nullptr;
        productMode_ = mode;
        setupProductMode(false);
    };

    if (box == kBoxScroll || box == kBoxSemi) {
        const bool heatPump = box == kBoxScroll && section == 2;
        if (checked && heatPump && productMode_ != 2) {
            sets_[kGroupCompressor] = single(item);
            lists_.untick(kBoxScroll, 0);
            lists_.untick(kBoxScroll, 1);
            lists_.untick(kBoxSemi);
            setMode(2);
        } else if (checked && !heatPump && productMode_ != 0) {
            lists_.untick(kBoxScroll, 2);
            sets_[kGroupCompressor] = single(item);
            setMode(0);
        } else {
            addOrRemove();
        }
    } else if (box == kBoxCUscroll && section == 1) {
        if (checked && productMode_ != 0) {
            sets_[kGroupCompressor].reset();
            sets_[kGroupUnit].reset();
            networkMode_ = false;
            compOnUnitPage_ = true;
            setMode(0);
            lists_.untick(kBoxCUscroll, 0);
            lists_.untick(kBoxCUEasy);
            lists_.untick(kBoxCUzpt);
        }
        addOrRemove();
    } else if (box == kBoxCUscroll || box == kBoxCUEasy || box == kBoxCUzpt) {
        const bool networking = box == kBoxCUEasy && section == 1;
        if (checked && productMode_ != 1) {
            lists_.untick(kBoxCUscroll, 1);
            compOnUnitPage_ = false;
            setMode(1);
        }
        if (checked && networking != networkMode_) {
            // Networking units and the other units exclude each other.
            networkMode_ = networking;
            if (networking) {
                lists_.untick(kBoxCUscroll, 0);
                lists_.untick(kBoxCUEasy, 0);
                lists_.untick(kBoxCUzpt);
            } else {
                lists_.untick(kBoxCUEasy, 1);
            }
            item.checked = true;
        }
        // The unit set is exactly what the ticks show.
        sets_[kGroupUnit] = tickedFamilies(kGroupUnit);
    } else if (box == kBoxVerd) {
        const int mode = ValveModeOfSection(section);
        if (checked && mode != productMode_) {
            sets_[kGroupValve] = single(item);
            for (int s = 0; s < static_cast<int>(lists_.boxes[kBoxVerd].size()); ++s)
                if (ValveModeOfSection(s) != mode) lists_.untick(kBoxVerd, s);
            setMode(mode);
        } else {
            addOrRemove();
        }
    } else {
        const int mode = box == kBoxBrine ? 7 : 8;
        if (checked && productMode_ != mode) {
            lists_.untick(box == kBoxBrine ? kBoxAir : kBoxBrine);
            sets_[kGroupHeatPump] = single(item);
            setMode(mode);
        } else {
            addOrRemove();
        }
    }
    refreshRangeBox();
    refillModelList();
}

void MainController::onFamilyPage(int page) {
    if (page == familyPage_ || page < kPageComp || page > kPageHP) return;
    // Leaving: remember the model of the group and keep the compressor set in its slot.
    const FamilyGroup leaving = GroupOfMode(productMode_);
    if (current_) remembered_[leaving] = current_->name();
    if (leaving == kGroupCompressor) {
        if (compOnUnitPage_)
            unitPageSlot_ = sets_[kGroupCompressor];
        else
            compressorPageSlot_ = sets_[kGroupCompressor];
    }
    familyPage_ = page;
    switch (page) {
    case kPageComp:
        productMode_ = lists_.anyChecked(kBoxScroll, 2) ? 2 : 0;
        compOnUnitPage_ = false;
        sets_[kGroupCompressor] = compressorPageSlot_;
        break;
    case kPageCond:
        if (lists_.anyChecked(kBoxCUscroll, 1)) {
            productMode_ = 0;
            compOnUnitPage_ = true;
            sets_[kGroupCompressor] = unitPageSlot_;
            sets_[kGroupUnit].reset();
        } else {
            productMode_ = 1;
            compOnUnitPage_ = false;
            settleUnitTicks();
        }
        break;
    case kPageVerd: {
        int mode = 3;
        const std::pair<int, int> order[] = {{2, 4}, {4, 5}, {6, 6}, {3, 6}, {5, 5}};
        for (auto [section, m] : order) {
            if (lists_.anyChecked(kBoxVerd, section)) {
                mode = m;
                break;
            }
        }
        productMode_ = mode;
        break;
    }
    default:
        productMode_ = lists_.anyChecked(kBoxAir) ? 8 : 7;
        break;
    }
    current_ = nullptr;  // the group's remembered model is found again by the refill
    setupProductMode(true);
    releasePresets();
}

void MainController::onResultTab(int index) {
    if (index < 0 || index >= kTabCount) return;
    activeTab_ = index;
    refreshTable();
    ShowModelStatus(statusOf(current_));
}

void MainController::refreshTable() {
    const TableInputs now{current_, conditions_, productMode_, unitSystem_};
    if (!tableInputs_ || !(*tableInputs_ == now)) {
        tableInputs_ = now;
        table_.SetInputs(current_, conditions_, productMode_, unitSystem_);
    }
    table_.SetShown(activeTab_ == kTabTable);
}

void MainController::onAdvanced() {
    Trefrigerant* properties = refrigerant_ ? refrigerant_->properties.get() : nullptr;
    if (productMode_ == 2) {
        // The economiser temperatures of a vapour-injection compressor, read only.
        if (current_ && current_->HasVapourInjection()) services_.showInjectionView(*current_, properties, conditions_, unitSystem_);
        return;
    }
    if (productMode_ > 1 || (current_ == nullptr && properties == nullptr)) return;
    std::optional<TConditions> confirmed = services_.editAdvancedConditions(current_, properties, conditions_, unitSystem_);
    if (!confirmed) return;
    TConditions next = *confirmed;
    next.advanced = true;
    next.useAll = false;
    next.evapAsPressure = 0;
    next.condAsPressure = 0;
    next.liquidAsTemp = true;
    next.useReturnGas = true;
    tableInputs_.reset();
    table_.InputsChanged();
    SetConditions(next);
    releasePresets();
}

bool MainController::pointIsCertified() const {
    const db::CompressorEntry* compressor = nullptr;
    double cond = conditions_.satDischargeTemp;
    if (productMode_ == 1) {
        const auto* unit = current_ ? dynamic_cast<const db::UnitEntry*>(current_->entry()) : nullptr;
        if (unit == nullptr || current_->status() < 0) return false;
        compressor = unit->compressor;
        cond = current_->GetValue(9);  // the unit's condensing temperature
    } else {
        compressor = current_ ? dynamic_cast<const db::CompressorEntry*>(current_->entry()) : nullptr;
        if (compressor && compressor->refrigerant && compressor->refrigerant->isCarbonDioxide()) cond = conditions_.condPressure;
    }
    if (compressor == nullptr) return false;
    const std::optional<db::CertifiedRange> range = db::CertifiedRangeOf(compressor->record);
    return !range || range->contains(conditions_.satSuctionTemp, cond);
}

bool MainController::seasonalStudyAvailable() const {
    return (productMode_ == 0 || productMode_ == 1) && unitSystem_ == kUnitsSI && current_ != nullptr;
}

void MainController::studyWindowClosed(TCModel* chosen) {
    if (capacityMode_) sizeSpeedAndLoading();
    recalculateAll();
    if (chosen != nullptr && chosen != current_ && std::find(candidates_.begin(), candidates_.end(), chosen) != candidates_.end())
        SetModel(chosen);
}

void MainController::showRefrigerantProperties() {
    if (refrigerant_ == nullptr || !refrigerant_->properties) return;
    services_.showRefrigerantProperties(GatherRefPropInputs(conditions_, refrigerant_->properties.get(), productMode_, current_));
}

bool MainController::packAvailable() const {
    return productMode_ == 0 && !candidates_.empty() && !browsingLocked_ && !transcritical();
}

bool MainController::iplvAvailable() const {
    return (productMode_ == 0 || productMode_ == 2) && current_ != nullptr && unitSystem_ == kUnitsSI && refrigerant_ != nullptr;
}

void MainController::openIplv() {
    if (!iplvAvailable()) return;
    IplvOpenInputs inputs;
    inputs.models = candidates_;
    inputs.chosen = current_;
    inputs.conditions = conditions_;
    inputs.unitSystem = unitSystem_;
    inputs.supply = supply_;
    inputs.refrigerant = refrigerant_;
    inputs.versionText = versionText();
    services_.showIplv(inputs);
    // The study rated the catalogue's compressors at its own conditions.
    recalculateAll();
}

bool MainController::scopAvailable() const {
    return (productMode_ == 7 || productMode_ == 8) && dynamic_cast<THeatPump*>(current_) != nullptr && unitSystem_ == kUnitsSI;
}

void MainController::openScop() {
    if (!scopAvailable()) return;
    ScopOpenInputs inputs;
    inputs.heatPump = dynamic_cast<THeatPump*>(current_);
    inputs.conditions = conditions_;
    inputs.unitSystem = unitSystem_;
    inputs.refrigerantName = refrigerant_ ? refrigerant_->name : std::string();
    services_.showScop(inputs);
    // The study rated the heat pump at its own points: rate the models again.
    studyWindowClosed(nullptr);
}

bool MainController::hpSeasonAvailable() const { return scopAvailable(); }

void MainController::openHpSeason() {
    if (!hpSeasonAvailable()) return;
    HpSeasonOpenInputs inputs;
    inputs.heatPump = dynamic_cast<THeatPump*>(current_);
    inputs.conditions = conditions_;
    inputs.refrigerantName = refrigerant_ ? refrigerant_->name : std::string();
    services_.showHpSeason(inputs);
    // The study rated the heat pump at its own conditions: rate the models again.
    studyWindowClosed(nullptr);
}

bool MainController::customFamiliesAvailable() const { return !(productMode_ >= 3 && productMode_ <= 6); }

void MainController::openCustomFamilies() {
    if (!customFamiliesAvailable()) return;
    std::vector<const db::ModelEntry*> available;
    for (TCModel* m : candidates_)
        if (m != nullptr && m->entry() != nullptr) available.push_back(m->entry());
    services_.showCustomFamilies(store_, available);
    PlaceNewUserFamilies(lists_, store_);
    // Members changed in a ticked family change the list.
    refillModelList();
}

void MainController::loadNotes(const std::string& page) {
    notesPage_ = page;
    notesHtml_.clear();
    notesFolder_.clear();
    auto path = NotesFile(page);
    if (!path) return;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    notesHtml_ = toUtf8FromFileText(bytes);
    const auto slash = path->find_last_of('/');
    notesFolder_ = slash == std::string::npos ? std::string() : path->substr(0, slash + 1);
}

void MainController::onNotesLink(const std::string& anchor) {
    if (anchor.rfind("http://", 0) == 0 || anchor.rfind("https://", 0) == 0) {
        if (!services_.openUrl(anchor)) services_.showError(Translate("strNoBrowser"));
        return;
    }
    std::string page = anchor;
    if (!page.empty() && page.front() == '#') page.erase(0, 1);
    if (!IsPlainPageName(page)) return;  // only plain page names become file names
    loadNotes(page);
}

// ---------------------------------------------------------------------------------------------
// Menus

void MainController::onUnitSystem(int unitSystem) {
    if (unitSystem == unitSystem_ || unitSystem < 1 || unitSystem > 3) return;
    unitSystem_ = unitSystem;
    if (pointProblem_.invalid()) {
        // The cause quotes its limit in the display units.
        pointProblem_ = CheckOperatingPoint(conditions_, refrigerant_ ? refrigerant_->properties.get() : nullptr, completeResult_,
                                            productMode_, unitSystem_);
        ShowModelStatus(0);
    }
}

void MainController::onLanguageChanged() {
    if (!CurrentLanguageFile().empty()) settings_.language = CurrentLanguageFile();
    std::string page = "index";
    if (productMode_ == 1) page = "cuindex";
    if (modeIn(productMode_, 3, 6)) page = "vindex";
    if (productMode_ == 7 || productMode_ == 8) page = "hpindex";
    loadNotes(page);
    ShowModelStatus(statusOf(current_));
    if (projectPath_.empty())
        title_ = Translate("strTavrel");
    else
        setTitleForProject();
}

void MainController::openOnline(const std::string& entry) {
    std::string url;
    if (entry == "mnuTavrel8")
        url = kOnlineSelection;
    else if (entry == "mnuWebSite")
        url = kWebSite;
    else if (entry == "mnuDownload")
        url = kDownloads;
    else if (entry == "btnDwnldDraw") {
        if (modeIn(productMode_, 3, 6)) return;
        url = kDrawingCollection;
    } else if (entry == "btn3Ddraw") {
        const DrawingLookup drawing = FindDrawing(store_, current_, productMode_);
        if (drawing.fileName.empty()) {
            services_.showMessage("No drawing found");
            return;
        }
        url = kDrawings3D + drawing.fileName;
    } else {
        return;
    }
    if (!services_.openUrl(url)) services_.showError(Translate("strNoBrowser"));
}

int MainController::helpContext() const {
    if (productMode_ == 7 || productMode_ == 8) return 21;
    if (modeIn(productMode_, 3, 6)) return 19;
    if (activeTab_ == kTabTable) return 12;
    if (activeTab_ == kTabEnvelope) return 7;
    if (activeTab_ == kTabDrawing) return 13;
    return 1;
}

void MainController::showHelp(bool atContext) { services_.showHelp(atContext ? helpContext() : 0); }

void MainController::printDrawing() {
    const DrawingLookup drawing = FindDrawing(store_, current_, productMode_);
    if (drawing.state == DrawingState::Ready) services_.printPdf(drawing.path);
}

void MainController::saveDrawing() {
    const DrawingLookup drawing = FindDrawing(store_, current_, productMode_);
    if (drawing.state != DrawingState::Ready) return;
    auto target = services_.saveDrawingPath(documentsFolder(), drawing.fileName);
    if (!target) return;
    std::ifstream in(drawing.path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!in.good() && !in.eof()) {
        services_.showError("The drawing could not be read: " + drawing.path);
        return;
    }
    if (!writeFileAtomically(*target, bytes, &error)) {
        services_.showError(error.empty() ? "The drawing could not be written: " + *target : error);
        return;
    }
    services_.showMessage(textOr("strDrawOutput", "Drawing output to") + " " + *target);
}

// ---------------------------------------------------------------------------------------------
// Closing and settings

bool MainController::closeRequested() {
    if (!store_.usable()) return true;
    return askToSaveProject() && askToSaveHeatPumpFile();
}

AppSettings MainController::currentSettings(const WindowPlacement& placement) const {
    AppSettings s = settings_;
    s.window = placement;
    s.autoSelect = capacityMode_;
    s.activity = activeTab_;
    s.modelName = current_ ? current_->name() : "X";
    if (!CurrentLanguageFile().empty()) s.language = CurrentLanguageFile();
    s.productMode = productMode_;
    s.unitSystem = unitSystem_;
    s.refrigerant = refrigerant_ ? refrigerant_->name : std::string();
    s.glide = refrigerant_ ? refrigerant_->glideLetter : 'N';
    s.powerSupply = supply_ ? supply_->code : 0;
    s.group = sets_[kGroupCompressor];
    s.groupU = sets_[kGroupUnit];
    s.groupV = sets_[kGroupValve];
    s.groupP = sets_[kGroupHeatPump];
    s.conditions = conditions_;
    return s;
}

bool MainController::writeSettings(const std::string& path, const WindowPlacement& placement, std::string* error) const {
    IniFile ini;
    ini.load(path);  // keeps the sections others own; a missing file starts empty
    WriteSettings(ini, currentSettings(placement));
    store_.SaveUserFamilies(ini);
    compare_.SaveLayout(ini);
    return ini.save(path, error);
}

// ---------------------------------------------------------------------------------------------
// The view

std::string MainController::versionText() const {
    std::string date = db::isoDateOf(store_.date());  // YYYY-MM-DD
    std::string monthYear;
    if (date.size() == 10) monthYear = " (" + date.substr(5, 2) + "/" + date.substr(2, 2) + ")";
    return Translate("strVersion") + " " + ProgramVersion() + "  / " + std::to_string(store_.databaseNumber()) + monthYear;
}

std::string MainController::unitsText() const {
    const char* key = unitSystem_ == kUnitsImperial ? "strImperial" : unitSystem_ == kUnitsKCal ? "strKCAl" : "strSI";
    return StripChar('&', Translate("mnuConfigUnits")) + ": " + Translate(key) + "    " + textOr("strDataChange", "Data subject to change");
}

MainViewState MainController::viewState() const {
    MainViewState v;
    const int mode = productMode_;
    const int u = unitSystem_;
    const TConditions& c = conditions_;
    const bool heatPumps = mode == 7 || mode == 8;
    const bool valves = modeIn(mode, 3, 6);
    const bool trans = transcritical();
    const bool glide = refrigerant_ && refrigerant_->glideLetter != 'N';
    const bool listed = !candidates_.empty();
    const bool si = u == kUnitsSI;
    auto& ctl = v.controls;
    auto number = [&](const char* name, int kind, double si, double low, double high, double step) {
        Control& e = ctl[name];
        e.value = ConvertToDisplay(kind, u, si);
        e.decimals = decimalsOfKind(kind);
        e.minimum = low;
        e.maximum = high;
        e.step = step;
        return std::ref(e);
    };
    auto show = [&](const char* name, bool visible) { ctl[name].visible = visible; };
    auto enable = [&](const char* name, bool enabled) { ctl[name].enabled = enabled; };

    v.title = title_;

    // ---- refrigerant, supply, speed, glide ----
    {
        Control& r = ctl["boxRefrig"];
        std::vector<std::string> names;
        int index = -1;
        for (std::size_t i = 0; i < refrigerants_.size(); ++i) {
            names.push_back(refrigerants_[i]->name);
            if (refrigerants_[i] == refrigerant_) index = static_cast<int>(i);
        }
        r.items = names;
        r.index = index;
        Control& s = ctl["boxSupply"];
        names.clear();
        index = -1;
        const auto shown = suppliesShown();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            names.push_back(shown[i]->name);
            if (shown[i] == supply_) index = static_cast<int>(i);
        }
        s.items = names;
        s.index = index;
        s.visible = !valves;
        ctl["rad50Hz"].checked = !sixtyHertz_;
        ctl["rad60Hz"].checked = sixtyHertz_;
        show("rad50Hz", !valves);
        show("rad60Hz", !valves);
        show("lblSupply", !valves);
        ctl["lblRefrig"].text = Translate("lblRefrig");
        ctl["lblSupply"].text = Translate("lblSupply");
        Control& g = ctl["boxGlide"];
        g.items = std::vector<std::string>{Translate("strDewPoint"), Translate("strMidPoint")};
        g.index = c.ratingPoint == 'M' ? 1 : 0;
        g.visible = glide;
    }
    {
        const bool speedShown = hasVariableSpeed_ && !capacityMode_;
        const bool rpm = speedInRpm_ && hasRpm_;
        double low = 25, high = 70;
        if (hasRpm_) {
            low = rpm ? 1000 : 17;
            high = rpm ? 12000 : 200;
        }
        Control& e = ctl["edRPM"];
        e.value = rpm ? c.speedHz * 60.0 : c.speedHz;
        e.decimals = rpm ? 0 : 1;
        e.minimum = 0;  // values outside the range are typed, then ignored
        e.maximum = 100000;
        e.step = rpm ? 60 : 1;
        e.hint = rpm ? "rpm" : "Hz";
        e.visible = speedShown;
        (void)low;
        (void)high;
        Control& b = ctl["boxRPM"];
        b.items = std::vector<std::string>{"Hz", "rpm"};
        b.index = speedInRpm_ ? 1 : 0;
        b.visible = speedShown && hasRpm_;
        show("lblHz", speedShown && !hasRpm_);
        Control& l = ctl["edLoading"];
        l.value = c.loadingPercent;
        l.decimals = 0;
        l.minimum = 0;
        l.maximum = 1000;
        l.step = 1;
        l.visible = hasDigital_ && !capacityMode_;
        show("lblLoading", hasDigital_ && !capacityMode_);
    }

    // ---- condition inputs ----
    show("panelCompOps", !heatPumps);
    show("panelPumpOps", heatPumps);
    {
        // Evaporating: by temperature or pressure; mode 1 at the mid point of a blend by temperature only.
        const bool evapLocked = mode == 1 && glide && c.ratingPoint == 'M';
        Control& box = ctl["boxEvap"];
        box.items = std::vector<std::string>{labelWithUnit(Translate("strEvapTemp"), 9, u),
                                             labelWithUnit(Translate("strEvapPress"), 21, u)};
        box.index = c.evapAsPressure ? 1 : 0;
        box.visible = !evapLocked;
        ctl["lblEvap"].text = labelWithUnit(Translate("strEvapTemp"), 9, u);
        show("lblEvap", evapLocked);
        if (c.evapAsPressure)
            number("edEvap", 21, c.evapPressure, 0, 3000, 0.1);
        else
            number("edEvap", 9, c.evapTemp, -300, 1000, 1);
        ctl["edEvap"].red = pointProblem_.side == PointSide::Evaporating;
    }
    {
        Control& box = ctl["boxCond"];
        box.items = std::vector<std::string>{labelWithUnit(Translate("strCondensTemp"), 9, u),
                                             labelWithUnit(Translate("strCondPress"), 21, u)};
        box.index = c.condAsPressure ? 1 : 0;
        box.visible = mode != 1 && !trans;
        if (mode == 1)
            number("edCond", 9, c.ambientTemp, -300, 1000, 1);
        else if (c.condAsPressure)
            number("edCond", 21, c.condPressure, 0, 3000, 0.5);
        else
            number("edCond", 9, c.condTemp, -300, 1000, 1);
        const Trefrigerant* r = refrigerant_ ? refrigerant_->properties.get() : nullptr;
        ctl["edCond"].red = ((mode == 0 || mode == 2) && c.condAsPressure && r && r->hasUpperLimit() && r->AboveUpperLimit(c.condTemp)) ||
                            pointProblem_.side == PointSide::Condensing;
    }
    {
        Control& box = ctl["boxSGR"];
        box.items = std::vector<std::string>{labelWithUnit(Translate("lblSuctGasRet"), 9, u),
                                             labelWithUnit(Translate("lblSuperheat"), 41, u)};
        box.index = c.useReturnGas ? 0 : 1;
        box.visible = modeIn(mode, 0, 2);
        if (c.useReturnGas)
            number("edSGR", 9, c.returnGasTemp, -300, 1000, 1);
        else
            number("edSGR", 41, c.superheat, -100, 300, 1);
        show("edSGR", modeIn(mode, 0, 2));
    }
    {
        Control& box = ctl["boxUseAll"];
        box.items = std::vector<std::string>{Translate("strUsefulSH") + " 100%", labelWithUnit(Translate("strUsefulSH"), 41, u)};
        box.index = c.useAll ? 0 : 1;
        box.visible = mode == 0 || mode == 1;
        number("edUseSH", 41, c.usefulSuperheat, 0, 300, 1);
        show("edUseSH", (mode == 0 || mode == 1) && !c.useAll);
    }
    {
        Control& box = ctl["boxLiq"];
        box.items = std::vector<std::string>{labelWithUnit(Translate(valves ? "strTotSubcool" : "lblSubcool"), 41, u),
                                             labelWithUnit(Translate("strLiquidTemp"), 9, u)};
        box.index = (c.liquidAsTemp || trans) ? 1 : 0;
        box.visible = mode != 1 && !trans;
        if (trans)
            number("edLiq", 9, c.gasCoolerOutletTemp, -300, 1000, 1);
        else if (c.liquidAsTemp)
            number("edLiq", 9, c.liquidTemp, -300, 1000, 1);
        else
            number("edLiq", 41, c.subcooling, -100, 300, 1);
        show("edLiq", mode != 1);
        ctl["edLiq"].red = !(c.subcooling >= 0.0 || trans);
        ctl["lblCoolGas"].text = labelWithUnit(Translate("lblCoolGas"), 9, u);
        show("lblCoolGas", mode == 0 && trans);
    }
    {
        // The caption beside the extra input: ambient (mode 1), the valves' pressure drop or
        // required capacity, the discharge pressure of a transcritical point.
        std::string ambient;
        if (mode == 1 || mode == 2) ambient = labelWithUnit(Translate("strAmbtemp"), 9, u);
        if (mode == 4) ambient = labelWithUnit(Translate("strReqCap"), 1, u);
        if (mode == 3) ambient = labelWithUnit(Translate("lblSysPD"), 21, u);
        if (mode == 5 || mode == 6) ambient = labelWithUnit(Translate("lblDiffPress"), 21, u);
        if (mode == 0) ambient = " " + Translate("strDiscPress") + " " + UnitLabel(21, u);
        ctl["lblAmbient"].text = ambient;
        show("lblAmbient", mode == 1 || mode == 3 || mode == 4 || mode == 5 || (mode == 0 && trans));
        if (mode == 3)
            number("edPressDrop", 21, c.valveSystemDrop, 0, 3000, 0.1);
        else if (mode == 4)
            number("edPressDrop", 1, c.capacity, 0, 100000, 1);
        else
            number("edPressDrop", 21, c.valveComponentDrop, 0, 3000, 0.01);
        show("edPressDrop", modeIn(mode, 3, 5));
    }
    {
        const auto presetHint = [&](PresetButton b) {
            const PresetHint h = PresetHintFor(b, mode, en_, refrigerant_ ? refrigerant_->number : 0);
            return textOr(h.key, h.text);
        };
        const std::pair<const char*, PresetButton> presets[] = {
            {"btnLT", PresetButton::LT}, {"btnMT", PresetButton::MT}, {"btnHT", PresetButton::HT}};
        for (auto [name, button] : presets) {
            Control& b = ctl[name];
            b.checked = pressed_ == button;
            b.hint = presetHint(button);
            b.visible = !heatPumps;
        }
        ctl["radISO"].checked = en_;
        ctl["radARI"].checked = !en_;
        const bool standards = mode == 0 || mode == 3 || mode == 4 || mode == 5;
        show("radISO", standards);
        show("radARI", standards);
        Control& cert = ctl["btnCert"];
        cert.visible = (mode == 0 || mode == 1) && current_ && current_->IsCertified() && pointIsCertified();
        cert.checked = pressed_ == PresetButton::Certified;
        Control& nominal = ctl["btnNomCapCond"];
        nominal.visible = mode == 3;
        nominal.checked = pressed_ == PresetButton::ValveNominal;
        nominal.hint = textOr("lblNomRating", "Nominal Rating Conditions");
        // The advanced conditions window comes later: the button is shown but not yet usable.
        show("btnAdvanced", mode == 0 || (mode == 2 && current_ && current_->HasVapourInjection()));
        enable("btnAdvanced", true);
    }
    {
        ctl["lblWaterOut"].text = labelWithUnit(Translate("strWaterOut"), 9, u);
        ctl["lblBrineInlet"].text = labelWithUnit(Translate(mode == 8 ? "strAirOn" : "strBrineInlet"), 9, u);
        number("edInlet", 9, c.hpSourceInTemp, -300, 1000, 1);
        number("edWaterOut", 9, c.hpWaterOutTemp, -300, 1000, 1);
        const PresetButton hp[] = {PresetButton::HP1, PresetButton::HP2, PresetButton::HP3, PresetButton::HP4};
        const char* names[] = {"btnHP1", "btnHP2", "btnHP3", "btnHP4"};
        for (int i = 0; i < 4; ++i) {
            Control& b = ctl[names[i]];
            b.checked = pressed_ == hp[i];
            const PresetHint h = PresetHintFor(hp[i], mode, en_, 0);
            b.hint = textOr(h.key, h.text);
        }
        const db::HeatPumpEntry* heatPump = current_ ? dynamic_cast<const db::HeatPumpEntry*>(current_->entry()) : nullptr;
        ctl["lblHPsuperheat"].text = heatPump ? labelWithUnit(Translate("lblSuperheat"), 41, u) + ": " +
                                                    fmt::format("{:.2f}", ConvertToDisplay(41, u, heatPump->record.superheat))
                                              : std::string();
        ctl["lblHPsubcool"].text = heatPump ? labelWithUnit(Translate("lblSubcool"), 41, u) + ": " +
                                                  fmt::format("{:.2f}", ConvertToDisplay(41, u, heatPump->record.subcooling))
                                            : std::string();
        show("pnlHP", heatPumps);
    }
    {
        show("grpLosses", mode == 0 && c.advanced);
        auto loss = [&](double k) { return fmt::format("{:3.1f} {}", ConvertToDisplay(41, u, k), UnitLabel(41, u)); };
        ctl["lblSuctLoss"].text = Translate("strSuctionLinePD") + ": " + loss(c.suctionLineDrop);
        ctl["lblDiscLoss"].text = Translate("strDischargeLinePD") + ": " + loss(c.dischargeLineDrop);
        ctl["lblLiqRise"].text = Translate("strLLTR") + ": " + loss(c.liquidLineRise);
        network_.fill(ctl, u, mode == 1 && networkMode_);
    }

    // ---- selection ----
    {
        Control& cap = ctl["edCap"];
        if (mode == 4) {
            cap.value = ConvertToDisplay(15, u, c.valveMinDiff);
            cap.minimum = ConvertToDisplay(15, u, 0.05);
            cap.maximum = ConvertToDisplay(15, u, 0.75);
            cap.step = ConvertToDisplay(15, u, 0.01);
            cap.decimals = u == kUnitsImperial ? 2 : 2;
        } else {
            cap.value = ConvertToDisplay(1, u, c.capacity);
            cap.minimum = 0;
            cap.maximum = 1000;
            cap.step = 1;
            cap.decimals = 2;
        }
        cap.enabled = capacityMode_ && listed;
        ctl["lblCapunits"].text = mode == 4 ? UnitLabel(15, u) : UnitLabel(1, u);
        const char* capKey = "strReqCap";
        if (mode == 2 || heatPumps) capKey = "strReqHeatCap";
        if (mode == 0 && c.advanced) capKey = "strReqEvapCap";
        if (mode == 4) capKey = "strReqDiffP";
        Control& radCap = ctl["radCapacity"];
        radCap.checked = capacityMode_;
        radCap.enabled = listed;
        radCap.hint = Translate(capKey);
        radCap.text = Translate(capKey);
        Control& radMan = ctl["radManual"];
        radMan.checked = !capacityMode_;
        radMan.enabled = listed;
        radMan.text = Translate("strManSelect");
        Control& select = ctl["boxSelect"];
        std::vector<std::string> names;
        int index = -1;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            names.push_back(candidates_[i]->name());
            if (candidates_[i] == current_) index = static_cast<int>(i);
        }
        select.items = names;
        select.index = index;
        select.visible = listed && !capacityMode_;
        Control& range = ctl["rangeBox"];
        range.items = std::vector<std::string>{Translate("litAllModels"), Translate("litLTonly"), Translate("litMTonly"),
                                               Translate("litBothLTMT")};
        range.index = rangeIndex_;
        range.visible = rangeBoxVisible();
        range.hint = Translate("hntRangeBox");
        ctl["chkSEPR"].checked = erpOnly_;
        show("chkSEPR", mode == 1);
        // The study and dialog buttons: their windows come later.
        show("btnPack", mode == 0 || mode == 2);
        show("btnNetwork", mode == 1 && networkMode_);
        show("btnSCOP", heatPumps);
        show("btnRunCost", !valves);
        show("btnComponents", modeIn(mode, 0, 2) || heatPumps);
        show("btnEditHP", heatPumps);
        enable("btnRunCost", false);
        enable("btnEditHP", heatPumps);
        enable("btnPack", packAvailable());
        enable("btnNetwork", networkAvailable());
        enable("btnComponents", componentsAvailable());
        enable("btnSCOP", scopAvailable());
    }

    // ---- model panel ----
    {
        Control& model = ctl["lblModel"];
        model.text = current_ ? current_->name() : Translate("strNotSelected");
        const char* kindKey = "strCompressor";
        if (mode == 1) kindKey = "strCondUnit";
        if (mode == 3 || mode == 4) kindKey = "strValve";
        if (mode == 5 || mode == 6) kindKey = "strComponent";
        if (heatPumps) kindKey = "strHeatPump";
        model.hint = Translate(kindKey);
        // Network units say whether they are a master or a slave unit.
        std::string network;
        if (mode == 1 && networkMode_ && current_) {
            for (const auto& set : store_.networkSets) {
                for (std::size_t i = 0; i < set->units.size(); ++i) {
                    if (set->units[i] && set->units[i] == current_->entry()) network = Translate(i < 2 ? "strMaster" : "strSlave");
                }
            }
        }
        ctl["lblNetModel"].text = network;
        ctl["lblNetModel"].bold = network_.isMember(current_);  // a unit of the chosen network
        long position = -1;
        long count = static_cast<long>(candidates_.size());
        if (!compare_.empty()) {
            position = compare_.list().markedPosition();
            count = compare_.list().rowCount();
        } else if (current_) {
            auto it = std::find(candidates_.begin(), candidates_.end(), current_);
            if (it != candidates_.end()) position = it - candidates_.begin();
        }
        Control& prev = ctl["btnPrevModel"];
        prev.enabled = !browsingLocked_ && position > 0;
        Control& next = ctl["btnNextModel"];
        next.enabled = !browsingLocked_ && position >= 0 && position + 1 < count;
        if (!browseHint_.empty()) {
            prev.hint = browseHint_;
            next.hint = browseHint_;
        }
    }

    // ---- family lists ----
    {
        const auto& definitions = FamilyBoxDefinitions();
        for (std::size_t b = 0; b < definitions.size(); ++b) {
            FamilyBoxView box;
            box.name = definitions[b].name;
            for (std::size_t s = 0; s < definitions[b].sections.size(); ++s) {
                FamilySectionView section;
                section.caption = textOr(definitions[b].sections[s].key, definitions[b].sections[s].caption);
                for (const FamilyItem& item : lists_.boxes[b][s]) {
                    section.items.push_back({item.name(), item.checked});
                    section.blue = section.blue || item.checked;
                }
                box.sections.push_back(std::move(section));
            }
            v.familyBoxes.push_back(std::move(box));
        }
        v.familyPage = familyPage_;
    }

    // ---- result tabs ----
    {
        for (int i = 0; i < kTabCount; ++i) {
            bool visible = true;
            if (i == kTabEnvelope) visible = !valves;
            if (i == kTabDrawing || i == 8 || i == 9) visible = modeIn(mode, 0, 2);
            if (i == 6 || i == 7) visible = modeIn(mode, 0, 6);
            v.tabs.push_back({kTabs[i].name, visible, textOr(kTabs[i].key, kTabs[i].name)});
        }
        v.activeTab = v.tabs[static_cast<std::size_t>(activeTab_)].visible ? activeTab_ : 0;
        ctl["lblTablePending"].text = "The performance table is shown here in a later version.";
        ctl["lblEnvelopePending"].text = "The envelope chart is shown here in a later version.";
        ctl["lblComparePending"].text = "The selection list is shown here in a later version.";
    }
    if (current_) {
        SummaryContext context;
        context.conditions = c;
        context.productMode = mode;
        context.unitSystem = u;
        context.status = statusOf(current_);
        context.transcritical = trans;
        context.midPoint = glide && c.ratingPoint == 'M';
        context.invalidPoint = pointProblem_.text;
        context.condensingAsPressure = trans || (pointProblem_.side == PointSide::Condensing && c.condAsPressure);
        context.seprLow = seprLow_;
        context.seprMedium = seprMedium_;
        v.summary = SummaryRows(*current_, context);
        show("detsGrid", true);
        show("lblError01", false);
        if (modeIn(mode, 0, 6)) {
            v.techData = TechDataRows(store_, *current_, mode);
            v.accessories = AccessoryRows(store_, *current_, mode);
        }
        if (modeIn(mode, 0, 2)) v.motorCodes = MotorCodeRows(store_, *current_);
        show("techGrid", v.techData.size() > 1);
        show("lblNoTechData", v.techData.size() <= 1);
        show("lblError07", false);
        show("accsGrid", !v.accessories.empty());
        show("lblNoAccs", v.accessories.empty());
        show("lblError08", false);
        show("gridMotorCode", true);
    } else {
        show("detsGrid", false);
        show("lblError01", true);
        show("techGrid", false);
        show("lblNoTechData", false);
        show("lblError07", true);
        show("accsGrid", false);
        show("lblNoAccs", false);
        show("lblError08", true);
        show("gridMotorCode", false);
    }
    for (const char* name : {"lblError01", "lblError04", "lblError07", "lblError08"}) ctl[name].text = Translate("strNotSelected");
    ctl["lblNoTechData"].text = textOr("lblNoTechData", "No technical data available");
    ctl["lblNoAccs"].text = textOr("lblNoAccs", "No accessories listed for this model");
    ctl["lblSEPRmsg"].text = Translate("strSEPRmsg");
    show("lblSEPRmsg", seprLow_.rated || seprMedium_.rated);

    // ---- drawing ----
    {
        const DrawingLookup drawing = FindDrawing(store_, current_, mode);
        const bool ready = drawing.state == DrawingState::Ready;
        show("lblError04", drawing.state == DrawingState::NoModel);
        show("viewer", ready);
        show("btnPrint", ready);
        show("btnSaveDrawing", ready);
        show("btnVwDrawWeb", false);
        show("btnDwnldDraw", current_ != nullptr);
        show("btn3Ddraw", ready);
        Control& error = ctl["lblDrawerror"];
        error.visible = drawing.state == DrawingState::Missing || drawing.state == DrawingState::NoDrawing;
        error.text = drawing.state == DrawingState::Missing ? Translate("strDrawingMissing") : Translate("strNoDrawings");
        show("lblDrawDownload", drawing.state == DrawingState::Missing);
        ctl["lblDrawDownload"].text = textOr("lblDrawDownload", "All drawings can be downloaded from the web site.");
        v.drawingPath = ready ? drawing.path : std::string();
    }

    // ---- notes ----
    v.notesHtml = notesHtml_;
    v.notesFolder = notesFolder_;

    // ---- status bar ----
    v.statusVersion = versionText();
    v.statusText = statusText_;
    v.statusUnits = unitsText();
    ctl["Status"].red = true;

    // ---- menus ----
    {
        auto menu = [&](const char* name, bool visible, bool enabled) {
            Control& m = ctl[name];
            m.visible = visible;
            m.enabled = enabled;
        };
        for (const char* name : {"mnuFileNew", "mnuFileLoad", "mnuFileSave", "mnuFileSaveas", "mnuFileExit", "mnuViewProject",
                                 "mnuTavrel8", "mnuWebSite", "mnuDownload", "mnuHelpHelp", "mnuConfigTables", "mnuConfigUser",
                                 "mnuConfigLang", "mnuconfigcurrency", "mnuHelpAbout", "mnuDisclaimer"})
            menu(name, true, true);
        menu("mnuViewRefProp", true, refrigerant_ != nullptr);
        // The heat-pump file and editor, and the tools that depend on the list.
        for (const char* name : {"mnuOpenHPfile", "mnuSaveHPfile", "mnuSaveHPfileAs", "mnuHeatPump"}) menu(name, true, true);
        menu("mnuViewPack", true, packAvailable());
        menu("mnuCustFam", customFamiliesAvailable(), customFamiliesAvailable());
        for (const char* name : {"mnuPolynomials", "mnuISO", "mnuARI"}) menu(name, true, polynomialsAvailable());
        menu("mnuComponents", true, componentsAvailable());
        menu("mnuHelpContext", false, true);
        menu("mnuShowAllHeat", false, false);
        show("mnuViewSeasEff", mode == 0 || mode == 1 || heatPumps);
        enable("mnuViewSeasEff", seasonalStudyAvailable() || hpSeasonAvailable());
        show("mnuSCOP", heatPumps);
        enable("mnuSCOP", scopAvailable());
        show("mnuIPLV", !heatPumps);
        enable("mnuIPLV", iplvAvailable());
        show("mnuHeatPump", mode == 2 || heatPumps);
        show("mnuNetwork", mode == 1 && networkMode_);
        enable("mnuNetwork", networkAvailable());
        enable("mnuTools", !valves);
        ctl["mnuConfigUnitsSI"].checked = u == kUnitsSI;
        ctl["mnuConfigUnitsImperial"].checked = u == kUnitsImperial;
        ctl["mnuConfigUnitsKCal"].checked = u == kUnitsKCal;
        (void)si;
    }
    v.helpContext = helpContext();
    return v;
}

}  // namespace tavrel::ui
