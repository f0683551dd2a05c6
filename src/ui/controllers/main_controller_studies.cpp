// The main controller: the study windows it opens (seasonal efficiency, IPLV, SCOP, the heat-pump
// season, custom families) and what happens when one closes.
#include "ui/controllers/main_controller.h"
#include "ui/controllers/main_controller_internal.h"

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

using namespace main_detail;

// The seasonal study needs mode 0 or 1, SI units and a chosen model.
bool MainController::seasonalStudyAvailable() const {
    return (productMode_ == 0 || productMode_ == 1) && unitSystem_ == kUnitsSI && current_ != nullptr;
}

// After a study window closes, capacity mode first sizes speed and loading, then every model is
// rated again. The model the study picked becomes current only when it is not null, differs from
// the current one and is still among candidates_.
void MainController::studyWindowClosed(TCModel* chosen) {
    if (capacityMode_) sizeSpeedAndLoading();
    recalculateAll();
    if (chosen != nullptr && chosen != current_ && std::find(candidates_.begin(), candidates_.end(), chosen) != candidates_.end())
        SetModel(chosen);
}

void MainController::showRefrigerantProperties() {
    // Nothing opens without a chosen refrigerant that has property data.
    if (refrigerant_ == nullptr || !refrigerant_->properties) return;
    // The inputs come from the conditions, the refrigerant's properties, the mode and the rated
    // current model.
    services_.showRefrigerantProperties(GatherRefPropInputs(conditions_, refrigerant_->properties.get(), productMode_, ratedCurrent()));
}

bool MainController::packAvailable() const {
    // Packs need mode 0, a non-empty list, browsing not locked and a point that is not
    // transcritical.
    return productMode_ == 0 && !candidates_.empty() && !browsingLocked_ && !transcritical();
}

bool MainController::iplvAvailable() const {
    // IPLV needs mode 0 or 2, a model, SI units and a chosen refrigerant.
    return (productMode_ == 0 || productMode_ == 2) && current_ != nullptr && unitSystem_ == kUnitsSI && refrigerant_ != nullptr;
}

void MainController::openIplv() {
    if (!iplvAvailable()) return;
    IplvOpenInputs inputs;
    // The study gets the whole candidate list with the chosen model marked.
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
    // The cast means a current model that is not a THeatPump leaves SCOP off even in modes 7 and
    // 8.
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

// The heat-pump season is offered under exactly the SCOP conditions.
bool MainController::hpSeasonAvailable() const { return scopAvailable(); }

void MainController::openHpSeason() {
    if (!hpSeasonAvailable()) return;
    HpSeasonOpenInputs inputs;
    inputs.heatPump = dynamic_cast<THeatPump*>(current_);
    inputs.conditions = conditions_;
    // Unlike the SCOP inputs, no unit system is passed here.
    inputs.refrigerantName = refrigerant_ ? refrigerant_->name : std::string();
    services_.showHpSeason(inputs);
    // The study rated the heat pump at its own conditions: rate the models again.
    studyWindowClosed(nullptr);
}

// Custom families are offered in every mode except 3 through 6.
bool MainController::customFamiliesAvailable() const { return !(productMode_ >= 3 && productMode_ <= 6); }

void MainController::openCustomFamilies() {
    if (!customFamiliesAvailable()) return;
    std::vector<const db::ModelEntry*> available;
    // Only candidates with a catalogue entry are offered, and null pointers are skipped.
    for (TCModel* m : candidates_)
        if (m != nullptr && m->entry() != nullptr) available.push_back(m->entry());
    services_.showCustomFamilies(store_, available);
    // New user families are placed in the family lists before the model list is refilled from
    // them.
    PlaceNewUserFamilies(lists_, store_);
    // Members changed in a ticked family change the list.
    refillModelList();
}

}  // namespace tavrel::ui
