/*
 * Drives the main window's selection: it turns the stored settings into a starting refrigerant,
 * supply, set of family ticks and product mode, completes the operating conditions, queries the
 * candidate models and rates a private copy of each, then shows either the user's model or the one
 * picked by required capacity. Every change runs the same chain: completeConditions first, then
 * speed and loading in capacity mode, then rating and selection, and the status text last through
 * showModel or ShowModelStatus. The copies live in own_, keyed by catalogue model, are made on
 * first use even from const methods and are all dropped when the list is refilled. statusOverride_
 * lays selection warnings over the copies' own statuses. On close the state goes back to the
 * settings file together with the user families' ticks.
 */
#include "ui/controllers/main_controller.h"
#include "ui/controllers/main_controller_internal.h"

#include "ui/controllers/operating_point.h"
#include "ui/controllers/refprop_view.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/window_sizes.h"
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
#include <filesystem>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace tavrel::ui {

using namespace main_detail;

namespace {

// A text with its "%s" places filled in order.
std::string FillPlaceholders(std::string text, std::initializer_list<std::string> values) {
    // Each "%s" takes the next value, and the search resumes after the inserted text, so a value
    // that itself contains "%s" is never filled in turn. Extra values are dropped and extra
    // placeholders stay. For example "Unknown %s, using %s" with {"R1", "R2"} gives "Unknown R1,
    // using R2".
    std::size_t from = 0;
    for (const std::string& value : values) {
        const auto at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

MainController::MainController(db::TdataStore& store, ModelPool& pool, UiServices& services, AppSettings settings)
    : store_(store), pool_(pool), services_(services), settings_(std::move(settings)) {
    // The working conditions start as saved, except that the injection kind always restarts at 0.
    conditions_ = settings_.conditions;
    conditions_.injectionKind = 0;
    // Stored values out of range fall back: the product mode is clamped into the known modes, a
    // unit system outside 1..3 becomes 1, and an unknown tab becomes the first.
    productMode_ = std::clamp(settings_.productMode, 0, kProductModeCount - 1);
    unitSystem_ = (settings_.unitSystem >= 1 && settings_.unitSystem <= 3) ? settings_.unitSystem : 1;
    capacityMode_ = settings_.autoSelect;
    activeTab_ = settings_.activity >= 0 && settings_.activity < kTabCount ? settings_.activity : 0;
    heatPumpFile_.path = userproducts::StartupHeatPumpFile(settings_.hpFile, userFolder(), programFolder());
    // held is the number of heat pumps the store holds at start-up.
    heatPumpFile_.held = store_.heatPumps.size();

    // The refrigerant list holds every catalogued refrigerant; an unknown name takes the first.
    for (const auto& r : store_.refrigerants) refrigerants_.push_back(r.get());
    refrigerant_ = store_.refrigerantByName(settings_.refrigerant);
    // An empty stored name falls back silently; only a name the catalogue lacks adds a note.
    if (!refrigerant_ && !refrigerants_.empty()) {
        refrigerant_ = refrigerants_.front();
        if (!settings_.refrigerant.empty())
            startupNotes_.push_back(FillPlaceholders(Translate("strSettingsUnknownRefrigerant"), {settings_.refrigerant, refrigerant_->name}));
    }
    // An unknown supply code starts on the first supply of the catalogue, as a refrigerant does.
    supply_ = store_.supplyByCode(settings_.powerSupply);
    // Unlike the refrigerant, an unknown supply code always adds a note, provided the catalogue
    // has any supply.
    if (!supply_ && !store_.supplies.empty()) {
        supply_ = store_.supplies.front().get();
        startupNotes_.push_back(FillPlaceholders(Translate("strSettingsUnknownSupply"),
                                                 {std::to_string(settings_.powerSupply), supply_->name}));
    }
    // Supplies above 54 Hz count as sixty-hertz, so a 60 Hz supply sets the flag and a 50 Hz one
    // does not.
    sixtyHertz_ = supply_ && supply_->frequency > 54;

    // The family lists, ticked from the sets of their kinds.
    sets_[kGroupCompressor] = settings_.group;
    sets_[kGroupUnit] = settings_.groupU;
    sets_[kGroupValve] = settings_.groupV;
    sets_[kGroupHeatPump] = settings_.groupP;
    // Both page slots take the stored compressor set before the check and are set again from the
    // pruned set just after it.
    compressorPageSlot_ = unitPageSlot_ = settings_.group;
    // The lists must exist before checkSettingsFamilies, which compares the stored sets with the
    // families they show; recheckFamilies then ticks the items from the pruned sets.
    lists_ = PlaceFamilies(store_);
    checkSettingsFamilies();
    compressorPageSlot_ = unitPageSlot_ = sets_[kGroupCompressor];
    recheckFamilies();
    // A user family keeps its tick in its own record.
    for (auto& box : lists_.boxes)
        for (auto& section : box)
            for (FamilyItem& item : section)
                if (item.custom) item.checked = item.custom->ticked && !item.custom->deleted;
    compOnUnitPage_ = productMode_ == 0 && lists_.anyChecked(kBoxCUscroll, 1);
    settleUnitTicks();
    familyPage_ = PageOfMode(productMode_, compOnUnitPage_);

    title_ = Translate("strTavrel");
    // With manual choice the model named in the settings is chosen again.
    if (!capacityMode_ && settings_.modelName != "X") remembered_[GroupOfMode(productMode_)] = settings_.modelName;
    // setupProductMode refills the list and, through showModel, marks the window modified; the
    // reset after it makes a freshly opened window count as unmodified.
    setupProductMode(true);
    modified_ = false;
}

void MainController::checkSettingsFamilies() {
    static constexpr std::array<FamilyGroup, 4> kGroups = {kGroupCompressor, kGroupUnit, kGroupValve, kGroupHeatPump};
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        if (!settings_.familySetsNamed[g]) continue;  // a default set names no family of this catalogue
        FamilySet& set = sets_[kGroups[g]];
        // listed gathers the numbers of every family shown in sections of this group; numbers
        // above 255 do not fit the set and are skipped. first is the first such family met, used
        // as the fallback.
        FamilySet listed;
        const db::TFamily* first = nullptr;
        for (std::size_t b = 0; b < lists_.boxes.size(); ++b)
            for (std::size_t s = 0; s < lists_.boxes[b].size(); ++s) {
                if (GroupOfSection(static_cast<FamilyBoxId>(b), static_cast<int>(s)) != kGroups[g]) continue;
                for (const FamilyItem& item : lists_.boxes[b][s]) {
                    if (!item.family || item.family->number > 255) continue;
                    listed.set(static_cast<std::size_t>(item.family->number));
                    if (!first) first = item.family;
                }
            }
        // Example: a stored set {3, 7} where only family 3 is listed gives unknown {7}, a note
        // naming "7", and the set becomes {3}.
        const FamilySet unknown = set & ~listed;
        if (unknown.none()) continue;
        std::string numbers;
        for (std::size_t n = 0; n < unknown.size(); ++n)
            if (unknown.test(n)) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        std::string note = FillPlaceholders(Translate("strSettingsUnknownFamilies"), {numbers});
        set &= listed;
        // A set that named only unknown families starts on the first family of its kind.
        if (set.none() && first) {
            set.set(static_cast<std::size_t>(first->number));
            note += " " + FillPlaceholders(Translate("strSettingsFirstFamily"), {first->name});
        }
        // One note per group that named unknown families; all notes gather in startupNotes_.
        startupNotes_.push_back(note);
    }
}

FamilySet MainController::tickedFamilies(FamilyGroup group) const {
    // Reads a group's set back from the ticks: checked items in the group's sections whose family
    // number is below 256; items without a catalogue family add nothing.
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
    // Reset first, so every product mode but 1 leaves networking off.
    networkMode_ = false;
    if (productMode_ != 1) return;
    // Networking units exclude the others: a stored set holding both kinds (older settings)
    // opens on the stand-alone units.
    const bool standAlone = lists_.anyChecked(kBoxCUscroll, 0) || lists_.anyChecked(kBoxCUEasy, 0) || lists_.anyChecked(kBoxCUzpt);
    // Example: a stand-alone scroll family and a networking family both ticked unticks the
    // networking one and keeps networking off; only networking families ticked turns it on.
    if (standAlone)
        lists_.untick(kBoxCUEasy, 1);
    else
        networkMode_ = lists_.anyChecked(kBoxCUEasy, 1);
    // The unit set is rebuilt from the ticks, so it loses any networking family just unticked.
    sets_[kGroupUnit] = tickedFamilies(kGroupUnit);
}

void MainController::recheckFamilies() {
    for (std::size_t b = 0; b < lists_.boxes.size(); ++b) {
        for (std::size_t s = 0; s < lists_.boxes[b].size(); ++s) {
            const FamilyGroup group = GroupOfSection(static_cast<FamilyBoxId>(b), static_cast<int>(s));
            for (FamilyItem& item : lists_.boxes[b][s]) {
                if (!item.family) continue;
                // Items without a catalogue family keep their tick; the others are ticked exactly
                // when their number is in the set of the section's group, and numbers of 256 or
                // more are always unticked.
                item.checked = item.family->number < 256 && sets_[group].test(item.family->number);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The chains behind every change

void MainController::completeConditions() {
    // properties is null without a refrigerant or without loaded properties, and is passed on as
    // is.
    Trefrigerant* properties = refrigerant_ ? refrigerant_->properties.get() : nullptr;
    // Condensing units rated at the mid point of a blend take the evaporating temperature.
    if (productMode_ == 1 && refrigerant_ && refrigerant_->glideLetter != 'N' && conditions_.ratingPoint == 'M')
        conditions_.evapAsPressure = 0;
    // Saved before Complete so the subcooling the user had can be restored when a transcritical
    // point is left.
    const double subcoolingBefore = conditions_.subcooling;
    completeResult_ = Complete(conditions_, properties);
    const bool nowTranscritical = transcritical();
    if (wasTranscritical_ && !nowTranscritical && conditions_.liquidAsTemp && properties) {
        // Leaving a transcritical point: its liquid temperature is no input of the user's.
        // Start from the subcooling the user had (never negative) instead of a leftover.
        conditions_.subcooling = std::max(0.0, subcoolingBefore);
        // The liquid temperature flag is off only for this second Complete, so the liquid side is
        // derived from the restored subcooling; it is then set back so the kind of input stays as
        // it was.
        conditions_.liquidAsTemp = false;
        completeResult_ = Complete(conditions_, properties);
        conditions_.liquidAsTemp = true;
    }
    // Recorded after the check so the transition is handled once, on the call that crosses it.
    wasTranscritical_ = nowTranscritical;
    if (refrigerant_ && refrigerant_->isCarbonDioxide()) RefreshTranscritical();
    // The point check runs last, on the completed result; every rating step below tests
    // pointProblem_ before rating.
    pointProblem_ = CheckOperatingPoint(conditions_, properties, completeResult_, productMode_, unitSystem_);
}

bool MainController::transcritical() const {
    // False for any refrigerant other than carbon dioxide, and for one without properties.
    if (!refrigerant_ || !refrigerant_->isCarbonDioxide() || !refrigerant_->properties) return false;
    return IsTranscritical(conditions_, *refrigerant_->properties);
}

void MainController::RefreshTranscritical() {
    // In mode 0 a transcritical point forces the condensing side to be given as pressure.
    if (productMode_ == 0 && transcritical()) conditions_.condAsPressure = 1;
}

void MainController::RecalcDerived() { completeConditions(); }

void MainController::inputsChanged() {
    // Same steps as SetConditions, but here the preset is released after rating rather than before
    // it.
    completeConditions();
    if (capacityMode_) sizeSpeedAndLoading();
    recalculateAll();
    releasePresets();
    modified_ = true;
}

// pressed_ marks the preset whose conditions are in force; any changed input releases it.
void MainController::releasePresets() { pressed_.reset(); }

void MainController::recalculateAll() {
    // Cleared so warnings of an earlier selection do not outlive the new ratings; selectByCapacity
    // sets them again.
    statusOverride_.clear();
    if (pointProblem_.invalid()) {
        // Nothing is rated at a point that cannot exist; the views say why.
        ShowModelStatus(0);
        return;
    }
    for (TCModel* model : candidates_) rateOwn(model);
    // The network is rated only in mode 1 with networking units.
    if (productMode_ == 1 && networkMode_) network_.rate(conditions_);  // the network totals
    if (capacityMode_) {
        selectByCapacity();
    } else if (current_) {
        ShowModelStatus(statusOf(current_));
    }
}

// The window's speed and loading live on its own copies of the models.
void MainController::sizeSpeedAndLoading() {
    if (pointProblem_.invalid()) return;
    // Only variable-speed or modulated candidates get a control; each copy's speed or loading is
    // matched to the required capacity.
    for (TCModel* model : candidates_)
        if (model->IsVariableSpeed() || model->IsModulated()) controlCopy(model, RatingControl::Matched(conditions_.capacity));
}

// With manual choice the speed and loading come from the conditions as stated instead of being
// matched.
void MainController::applyStoredSpeedAndLoading() {
    for (TCModel* model : candidates_)
        if (model->IsVariableSpeed() || model->IsModulated())
            controlCopy(model, RatingControl::Stated(conditions_.speedHz, conditions_.loadingPercent));
}

ModelCopy& MainController::ownCopy(const TCModel* model) const {
    // Const but fills own_: a model met for the first time gets its copy here, rated only at a
    // valid point, so at an impossible point the caller receives an unrated copy.
    auto it = own_.find(model);
    if (it != own_.end()) return *it->second;
    // A model the window has not rated yet: at the window's control and conditions.
    auto copy = std::make_unique<ModelCopy>(*model);
    if (!pointProblem_.invalid()) copy->Rate({conditions_, productMode_, ratingControl()});
    return *own_.emplace(model, std::move(copy)).first->second;
}

void MainController::controlCopy(const TCModel* model, const RatingControl& control) {
    auto it = own_.find(model);
    // The control is always applied, even at an impossible point; only the rating waits for a
    // valid one.
    if (it == own_.end()) it = own_.emplace(model, std::make_unique<ModelCopy>(*model)).first;
    it->second->SetControl(control, conditions_, productMode_);
    if (!pointProblem_.invalid()) it->second->RateAt(conditions_, productMode_);
}

void MainController::rateOwn(const TCModel* model) {
    auto it = own_.find(model);
    // A new copy is rated by ownCopy as it is made, so it is not rated a second time here.
    if (it == own_.end())
        ownCopy(model);  // made and rated
    else
        it->second->RateAt(conditions_, productMode_);
}

RatingControl MainController::controlOf(const TCModel* model) const {
    // Null and fixed-speed models take the window's control; the others report the speed and
    // loading their copy settled on, for instance after matching the capacity.
    if (model == nullptr || !(model->IsVariableSpeed() || model->IsModulated())) return ratingControl();
    const TCModel* own = ratedModel(model);
    return RatingControl::Stated(own->speed(), own->modulationPercent());
}

std::map<const TCModel*, RatingControl> MainController::listedControls() const {
    std::map<const TCModel*, RatingControl> out;
    // At an impossible point nothing is rated, so the map stays empty.
    if (pointProblem_.invalid()) return out;
    for (const TCModel* model : candidates_)
        if (model->IsVariableSpeed() || model->IsModulated()) out[model] = controlOf(model);
    return out;
}

std::map<const TCModel*, RatingResult> MainController::ownRatings() const {
    std::map<const TCModel*, RatingResult> out;
    if (pointProblem_.invalid()) return out;
    for (const TCModel* model : candidates_) {
        const TCModel* own = ratedModel(model);
        RatingResult& r = out[model];
        r.status = own->status();
        r.cause = own->statusCause();
        r.results = own->results();
        // Entries 14 and 25 of the copied results are replaced by the copy's GetValue for them.
        r.results[14] = own->GetValue(14);
        r.results[25] = own->GetValue(25);
        // Speed is filled only for variable-speed copies and loading only for modulated ones; the
        // rest keep the default control.
        if (own->IsVariableSpeed()) r.control.speedHz = own->speed();
        if (own->IsModulated()) r.control.loadingPercent = own->modulationPercent();
    }
    return out;
}

TCModel* MainController::ratedModel(const TCModel* model) const {
    // Returns the window's copy, never the catalogue model, and the same copy on each call until
    // the list is refilled.
    if (model == nullptr) return nullptr;
    ModelCopy& copy = ownCopy(model);
    return &copy.model();
}

void MainController::SetConditions(const TConditions& conditions) {
    conditions_ = conditions;
    completeConditions();
    if (capacityMode_) sizeSpeedAndLoading();
    // Presets are released before rating here, the reverse of inputsChanged.
    releasePresets();
    recalculateAll();
    modified_ = true;
}

void MainController::refreshRangeBox() {
    // A hidden range box resets its choice to 0, so it no longer narrows the query.
    if (!rangeBoxVisible()) rangeIndex_ = 0;
}

bool MainController::rangeBoxVisible() const {
    // Always visible in mode 1; in mode 0 only when section 1 of the scroll box or section 0 of
    // the semi-hermetic box holds a tick.
    return productMode_ == 1 ||
           (productMode_ == 0 && (lists_.anyChecked(kBoxScroll, 1) || lists_.anyChecked(kBoxSemi, 0)));
}

void MainController::setupProductMode(bool refill) {
    // Conditions are completed before the range box is settled and the list refilled, so the query
    // and ratings use the completed point.
    completeConditions();
    releasePresets();
    refreshRangeBox();
    if (!modeIn(activeTab_, 0, kTabCount - 1)) activeTab_ = 0;
    loadNotes(NotesIndexPage(productMode_));
    if (refill) refillModelList();
}

void MainController::refillModelList() {
    const FamilyGroup group = GroupOfMode(productMode_);
    // The name to find again is the shown model's, or, with none shown, the one remembered for the
    // product group.
    std::string remembered = current_ ? current_->name() : remembered_[group];
    current_ = nullptr;
    hasVapourInjection_ = hasVariableSpeed_ = hasRpm_ = hasDigital_ = false;
    candidates_.clear();
    statusOverride_.clear();
    // Every copy and override is dropped; each candidate gets a fresh copy below.
    own_.clear();

    // Modes 3 to 6 query without a supply; any other mode without a supply, or any mode without a
    // refrigerant, leaves the list empty.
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
        // The first candidate carrying the remembered name becomes current.
        if (!current_ && model->name() == remembered) current_ = model;
        if (productMode_ == 0 && model->HasVapourInjection()) hasVapourInjection_ = true;
        if (productMode_ == 0 || productMode_ == 2 || productMode_ == 7 || productMode_ == 8) {
            const int kind = model->CapacityControlKind();
            // Example: kind 1 sets both the variable-speed and rpm flags, kind 50 only variable
            // speed, kind 150 only digital; kind 0 or below sets none.
            if (kind >= 1 && kind <= 99) hasVariableSpeed_ = true;
            if (kind == 1) hasRpm_ = true;
            if (kind > 99) hasDigital_ = true;
        }
    }
    // Speed and loading are settled on the copies before the ratings and the choice below use
    // them.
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
    // At an impossible point nothing is rated: the remembered model, else the first, is shown
    // unrated.
    if (pointProblem_.invalid()) {
        if (!current_) current_ = candidates_.front();
        showModel();
        return;
    }
    // Every candidate is rated before the choice, since both the capacity comparison and statusOf
    // read their copies.
    for (TCModel* model : candidates_) rateOwn(model);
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
    // The choice starts afresh; with an empty list no model is shown.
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
        // best is the serving valve whose drop lies closest to the target; smallest is the
        // fallback when none serves.
        TCModel* best = nullptr;
        TCModel* smallest = candidates_.front();
        for (TCModel* model : candidates_) {
            // Models with a negative status are skipped and can never become best.
            if (statusOf(model) < 0) continue;
            const double drop = ratedModel(model)->DutyValue(mode);
            if (SolenoidDropServes(drop, target)) {
                if (!best || std::fabs(drop - target) < std::fabs(ratedModel(best)->DutyValue(mode) - target)) best = model;
            } else if (!best && drop > 0.0 &&
                       (statusOf(smallest) < 0 || ratedModel(smallest)->DutyValue(mode) <= 0.0 || drop < ratedModel(smallest)->DutyValue(mode))) {
                smallest = model;
            }
        }
        if (!best) {
            best = smallest;
            // The fallback is flagged 7, which statusTextFor shows as the capacity warning; a
            // fallback with a negative status keeps its own.
            if (statusOf(best) >= 0) statusOverride_[best] = 7;
        }
        current_ = best;
        showModel();
        return;
    }

    const double target = conditions_.capacity;
    // A model qualifies strictly above 98% of the target. Example: target 10, threshold 9.8;
    // duties 9.9, 12 and 8 choose 9.9, 0.1 off against 2; duties 9 and 8 qualify none, so 9 is
    // chosen and flagged 7.
    const double threshold = 0.98 * target;
    TCModel* best = nullptr;
    TCModel* largest = candidates_.front();
    for (TCModel* model : candidates_) {
        if (statusOf(model) < 0) continue;
        // In modes 3, 5 and 6 each usable model reads as status 0 unless the fallback flag below
        // replaces it.
        if (mode == 3 || mode == 5 || mode == 6) statusOverride_[model] = 0;
        const double value = ratedModel(model)->DutyValue(mode);
        if (value > threshold) {
            if (!best || std::fabs(value - target) < std::fabs(ratedModel(best)->DutyValue(mode) - target)) best = model;
        } else if (!best && value > ratedModel(largest)->DutyValue(mode)) {
            largest = model;
        }
    }
    // If every model was skipped, best stays the front model and keeps its own negative status.
    if (!best) {
        best = largest;
        if (statusOf(best) >= 0) statusOverride_[best] = 7;
    }
    current_ = best;
    showModel();
}

int MainController::statusOf(const TCModel* model) const {
    // Null gives 0; an override wins over the copy's own status.
    if (!model) return 0;
    auto it = statusOverride_.find(model);
    return it != statusOverride_.end() ? it->second : ratedModel(model)->status();
}

void MainController::evaluateSepr() {
    // Both summaries are reset first, so they stay at their defaults outside mode 1, for a current
    // model that is not a unit, for kind below 1, or at an impossible point.
    seprLow_ = seprMedium_ = SeprSummary{};
    if (pointProblem_.invalid()) return;
    const auto* catalogueUnit = productMode_ == 1 ? dynamic_cast<const Tunit*>(current_) : nullptr;
    if (!catalogueUnit || catalogueUnit->kindCode() < 1) return;
    // The SEPR of the unit at full load, on a copy of it.
    ModelCopy copy(*catalogueUnit);
    copy.SetControl(RatingControl::FullLoad(), conditions_, 1);
    auto* unit = static_cast<Tunit*>(&copy.model());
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
    // Kind 1 rates the low case, kind 2 the medium case, kind 3 both; other kinds rate neither.
    if (kind == 1 || kind == 3) seprLow_ = evaluate(true);
    if (kind == 2 || kind == 3) seprMedium_ = evaluate(false);
}

void MainController::showModel() {
    int status = 0;
    // SEPR is evaluated even with no current model, which clears the summaries.
    evaluateSepr();
    if (current_) {
        status = statusOf(current_);
        // A preliminary model in modes 0 and 2 shows status 4 in place of a non-negative status;
        // negative ones stay.
        if ((productMode_ == 0 || productMode_ == 2) && status >= 0 && current_->IsPreliminary()) status = 4;
        remembered_[GroupOfMode(productMode_)] = current_->name();
    }
    ShowModelStatus(status);
    // Every showing marks the window modified, which is why the constructor resets the flag
    // afterwards.
    modified_ = true;
}

void MainController::ShowModelStatus(int status) {
    if (pointProblem_.invalid()) {
        // The point's problem replaces any status on every tab, the table included.
        statusText_ = "   " + pointProblem_.text;  // on every tab: nothing is rated
        return;
    }
    // The table tab shows no status line.
    statusText_ = activeTab_ == kTabTable ? std::string() : statusTextFor(status);
}

std::string MainController::statusTextFor(int status) const {
    std::string text;
    // Status 7 gives the capacity warning only in capacity mode; in manual choice it falls through
    // and shows nothing.
    if (capacityMode_ && status == 7) {
        text = Translate("strWarnCap");
    } else if (modeIn(productMode_, 3, 6)) {
        if (status >= -4 && status <= -1)
            text = ValveMessage(-status);
        else if (status < -4)
            text = StatusText(status);
    } else if (status < 0 || status == 1 || status == 2 || status == 3 || status == 4 || status == 5 || status == 8) {
        // The current model's own message tells the causes of -5 apart.
        text = current_ && ratedCurrent()->status() == status ? StatusTextOf(*ratedCurrent()) : StatusText(status);
    }
    // Non-empty texts are cut to 100 characters and indented by three spaces.
    return text.empty() ? std::string() : "   " + CutToCharacters(text, 100);
}

void MainController::applyR744Default() {
    PresetRequest request;
    request.button = PresetButton::R744Default;
    request.productMode = productMode_;
    request.en = en_;
    request.refrigerantCode = refrigerant_ ? refrigerant_->number : 0;
    TConditions c = conditions_;
    // The preset is tried on a copy; the conditions change only if ApplyPreset accepts it.
    if (ApplyPreset(request, c)) {
        SetConditions(c);
        // Set after SetConditions, which releases any preset; the other order would clear the mark
        // at once.
        pressed_ = PresetButton::MT;
    }
}

// ---------------------------------------------------------------------------------------------
// Closing and settings

bool MainController::closeRequested() {
    // Without a usable store the window closes without asking.
    if (!store_.usable()) return true;
    // The project is asked about first; when that returns false the heat pump file is not asked
    // about.
    return askToSaveProject() && askToSaveHeatPumpFile();
}

AppSettings MainController::currentSettings(const WindowPlacement& placement) const {
    // Starts from the settings read at start-up, so fields this window does not manage are written
    // back unchanged.
    AppSettings s = settings_;
    s.window = placement;
    s.autoSelect = capacityMode_;
    s.activity = activeTab_;
    // "X" stands for no model and is skipped by the constructor.
    s.modelName = current_ ? current_->name() : "X";
    // Without a language file in use the stored language stays.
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
    // Keeps the sections others own; a missing file starts empty. A file that is there but
    // cannot be read is not replaced by what this window alone knows.
    std::string readError;
    std::error_code ec;
    // The error_code overload of exists does not throw; a missing file fails to load but is not
    // there, so writing goes on with an empty file.
    if (!ini.load(path, &readError) && std::filesystem::exists(path, ec)) {
        if (error) *error = readError;
        return false;
    }
    WriteSettings(ini, currentSettings(placement));
    // The user families keep their ticks in their own records.
    for (const auto& box : lists_.boxes)
        for (const auto& section : box)
            for (const FamilyItem& item : section)
                if (item.custom) item.custom->ticked = item.checked;
    store_.SaveUserFamilies(ini);
    compare_.SaveLayout(ini);
    RememberedWindowSizes().write(ini);
    // The result is the save's; its error text goes to error.
    return ini.save(path, error);
}

}  // namespace tavrel::ui
