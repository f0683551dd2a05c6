// The main window's inputs: conditions, choices, refrigerant, supply, model and presets.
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

// ---------------------------------------------------------------------------------------------
// Inputs

void MainController::onEdit(const std::string& name, double v) {
    // Converts the display value from the current unit system and writes it to the field picked by
    // the edit's name and the point's input choices. Edits that only set a field fall through to
    // inputsChanged at the end; edCap, edRPM and edLoading run their own chains and return early,
    // and unknown names do nothing.
    TConditions& c = conditions_;
    const int u = unitSystem_;
    auto from = [u](int kind, double x) { return ConvertFromDisplay(kind, u, x); };
    // A NaN or infinite value is dropped before any field changes, so a bad edit leaves the
    // conditions as they were.
    if (!std::isfinite(v)) return;
    if (name == "edEvap") {
        if (c.evapAsPressure) {
            const double p = from(21, v);
            // The `!(p > 0.0)` form rejects zero, negative and NaN pressures alike, so
            // evapPressure keeps its last valid value.
            if (!(p > 0.0)) return;
            c.evapPressure = p;
        } else {
            c.evapTemp = from(9, v);
        }
    } else if (name == "edCond") {
        // In mode 1 this edit holds the ambient temperature, whatever the condensing input choice
        // says.
        if (productMode_ == 1)
            c.ambientTemp = from(9, v);
        else if (c.condAsPressure)
            c.condPressure = std::max(0.0, from(21, v));
        else
            c.condTemp = from(9, v);
    } else if (name == "edSGR") {
        // Return-gas temperature or superheat, as the boxSGR choice says; a superheat below zero
        // is stored as zero.
        if (c.useReturnGas)
            c.returnGasTemp = from(9, v);
        else
            c.superheat = std::max(0.0, from(41, v));
    } else if (name == "edUseSH") {
        c.usefulSuperheat = from(41, v);
    } else if (name == "edLiq") {
        // While the point is transcritical the liquid edit sets the gas cooler outlet instead; as
        // subcooling, the one value goes into both subcooling fields.
        if (transcritical())
            c.gasCoolerOutletTemp = from(9, v);
        else if (c.liquidAsTemp)
            c.liquidTemp = from(9, v);
        else
            c.subcooling = c.compSubcooling = from(41, v);
    } else if (name == "edPressDrop") {
        // The meaning follows the product mode: the system drop in mode 3, the component drop in
        // modes 5 and 6, the capacity in mode 4. Any other mode ignores the edit without running
        // inputsChanged.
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
        // In mode 4 the capacity edit holds the valve's minimum difference instead of a capacity.
        if (productMode_ == 4)
            c.valveMinDiff = static_cast<float>(from(15, v));
        else
            c.capacity = from(1, v);
        // The capacity edit never reaches inputsChanged. In capacity mode with variable-speed or
        // digital models listed, speed and loading are sized to the new capacity and the models
        // rated again first, so selectByCapacity compares ratings taken at that capacity; in
        // manual mode only the value changes.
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
        // Accepted range: 1000 to 12000 when rpm models are listed and rpm is shown, 17 to 200 for
        // them in hertz, else 25 to 70. For example 3000 typed in rpm is stored as a speedHz of
        // 50.
        const double low = hasRpm_ ? (rpm ? 1000.0 : 17.0) : 25.0;
        const double high = hasRpm_ ? (rpm ? 12000.0 : 200.0) : 70.0;
        if (v < low || v > high) return;  // outside the edit's range: ignored
        c.speedHz = static_cast<float>(rpm ? v / 60.0 : v);
        // Only the window's own copies of variable-speed candidates take the speed; catalogue
        // models are not touched.
        for (TCModel* model : candidates_)
            if (model->IsVariableSpeed()) ownCopy(model).model().SetSpeed(c.speedHz);
        recalculateAll();
        modified_ = true;
        return;
    } else if (name == "edLoading") {
        // Rounded, then clamped to 10..100: 7.6 becomes 10 and 55.5 becomes 56, since lround
        // rounds halves away from zero.
        c.loadingPercent = static_cast<std::int32_t>(std::clamp(std::lround(v), 10L, 100L));
        for (TCModel* model : candidates_)
            if (model->IsModulated()) ownCopy(model).model().SetModulation(c.loadingPercent);
        recalculateAll();
        modified_ = true;
        return;
    } else {
        return;
    }
    // Reached only by the edits that set a field and did not return early.
    inputsChanged();
}

// Index 1 means pressure for boxEvap and boxCond, index 0 means return gas for boxSGR. Most
// choices only flip a flag and run no chain here; boxUseAll and boxGlide go through the conditions
// chain, and rangeBox refills the list.
void MainController::onChoice(const std::string& name, int index) {
    TConditions& c = conditions_;
    if (name == "boxEvap") {
        c.evapAsPressure = index == 1 ? 1 : 0;
        const bool glide = refrigerant_ && refrigerant_->glideLetter != 'N';
        // Only with vapour-injection models listed, a gliding refrigerant and a mid-point rating
        // does this switch rate the models again and release the presets.
        if (hasVapourInjection_ && c.ratingPoint == 'M' && glide) {
            recalculateAll();
            releasePresets();
        }
    } else if (name == "boxCond") {
        // Mode 1 keeps its condensing input as is, since that edit holds the ambient temperature.
        if (productMode_ != 1) c.condAsPressure = index == 1 ? 1 : 0;
    } else if (name == "boxSGR") {
        c.useReturnGas = index == 0;
        // A changed suction input no longer matches the certified point, so the Certified button
        // no longer shows as pressed.
        if (pressed_ == PresetButton::Certified) pressed_.reset();
    } else if (name == "boxLiq") {
        c.liquidAsTemp = index == 1;
        liquidBeforePreset_.reset();  // the user's own choice from now on
        if (pressed_ == PresetButton::Certified) pressed_.reset();
    } else if (name == "boxUseAll") {
        // Works on a copy: index 0 resets the derived values, any other index turns useAll off and
        // advanced on. SetConditions then applies the result as one change.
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
        // A negative index, as a box with nothing chosen may give, is taken as the first range.
        rangeIndex_ = std::max(0, index);
        refillModelList();
    }
}

// An index outside the shown list, or the refrigerant already chosen, changes nothing.
void MainController::onRefrigerant(int index) {
    if (index < 0 || index >= static_cast<int>(refrigerants_.size())) return;
    const db::RefrigerantEntry* chosen = refrigerants_[static_cast<std::size_t>(index)];
    if (chosen == refrigerant_) return;
    refrigerant_ = chosen;
    if (refrigerant_->properties) FitPointToRefrigerant(conditions_, *refrigerant_->properties);
    if (!refrigerant_->isCarbonDioxide() && liquidBeforePreset_) {
        // Leaving the refrigerant whose preset set the liquid as a temperature: the user's own
        // liquid input comes back, not a liquid temperature (and so a subcooling) nobody typed.
        if (conditions_.liquidAsTemp && !liquidBeforePreset_->asTemperature) {
            conditions_.liquidAsTemp = false;
            conditions_.subcooling = liquidBeforePreset_->subcooling;
            conditions_.compSubcooling = liquidBeforePreset_->compSubcooling;
        }
        liquidBeforePreset_.reset();
    }
    // Carbon dioxide in mode 0, with compressors not on the unit page, takes the R744 default. The
    // input from before is remembered only when that default switched the liquid to a temperature,
    // and an input already remembered is kept, so a second default cannot replace the user's own.
    if (refrigerant_->isCarbonDioxide() && productMode_ == 0 && !compOnUnitPage_) {
        const LiquidInput before{conditions_.liquidAsTemp, conditions_.subcooling, conditions_.compSubcooling,
                                 conditions_.liquidTemp};
        applyR744Default();
        if (conditions_.liquidAsTemp && !before.asTemperature && !liquidBeforePreset_) liquidBeforePreset_ = before;
    } else {
        // Any other refrigerant or mode completes the point and releases the presets; only this
        // branch marks the project modified.
        completeConditions();
        releasePresets();
        modified_ = true;
    }
    // Both branches end in a refill, since the candidates depend on the refrigerant.
    refillModelList();
}

// A refrigerant that is not in the shown list is ignored.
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
    // Choosing the supply already chosen does nothing; the project is not marked modified.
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
    // After a frequency switch, the supply with the same code in the new list is kept, else the
    // first one shown; none at all leaves supply_ null.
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
    // Back in capacity mode, speed and loading are sized and the model chosen by capacity. In
    // manual mode the stored speed and loading come back, and the first candidate is shown when
    // none is chosen.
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
    // Choosing a model by hand leaves capacity mode, so a later capacity selection does not
    // replace it.
    if (capacityMode_) capacityMode_ = false;
    showModel();
}

void MainController::onBrowse(int direction) {
    if (browsingLocked_ || !current_) return;
    // The list is synced first so its rows match the current candidates; when it holds rows, it
    // chooses the next model. Otherwise the step follows the candidate order and stops at either
    // end.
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

// Builds the window's own candidate query for another refrigerant code and overwrites the given
// list. The range index counts only while the range box is visible, and network and ERP filters
// only in mode 1.
void MainController::ListFamilyModels(int refrigerantCode, std::vector<TCModel*>& list) {
    CandidateQuery query;
    query.productMode = productMode_;
    query.refrigerantNumber = refrigerantCode;
    // With no supply chosen the query uses code 0.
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
    // Presets work on a copy, and a button shows as pressed only when ApplyPreset succeeded.
    TConditions c = conditions_;
    switch (button) {
    case PresetButton::LT:
    case PresetButton::MT:
    case PresetButton::HT:
        // Temperature presets do nothing for heat pumps (modes 7 and 8).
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
        // Heat-pump presets assign the conditions directly and go through inputsChanged instead of
        // SetConditions.
        conditions_ = c;
        inputsChanged();
        pressed_ = button;
        return;
    case PresetButton::Certified: {
        // Only a certified current model in mode 0 or 1. Mode 1 uses application 1; otherwise the
        // entry's ratingPreset 1 gives 1 and any other value gives 2, and a model with no entry
        // counts as 1.
        if ((productMode_ != 0 && productMode_ != 1) || !current_ || !current_->IsCertified()) return;
        const int preset = current_->entry() ? current_->entry()->ratingPreset : 1;
        request.applicationCode = productMode_ == 1 ? 1 : (preset == 1 ? 1 : 2);
        if (!ApplyPreset(request, c)) return;
        SetConditions(c);
        // Certified shows as pressed only when the model's status is 0 at the new point.
        if (current_ && statusOf(current_) == 0) pressed_ = PresetButton::Certified;
        return;
    }
    case PresetButton::ValveNominal:
        if (!modeIn(productMode_, 3, 6)) return;
        if (!ApplyPreset(request, c)) return;
        conditions_ = c;
        // The mode is set up again without refilling the list, then rated at the nominal valve
        // point.
        setupProductMode(false);
        recalculateAll();
        modified_ = true;
        pressed_ = button;
        return;
    case PresetButton::R744Default:
        // The R744 default never marks a button as pressed.
        applyR744Default();
        return;
    }
}

void MainController::onRatingStandard(bool en) {
    if (en == en_) return;
    en_ = en;
    // Switching the standard applies a pressed LT, MT or HT preset again at the new standard;
    // other presets stay as set.
    if (pressed_ == PresetButton::LT || pressed_ == PresetButton::MT || pressed_ == PresetButton::HT) onPreset(*pressed_);
}

void MainController::onClearSystem() {
    TConditions next = conditions_;
    ResetDerived(next);
    SetConditions(next);
}

}  // namespace tavrel::ui
