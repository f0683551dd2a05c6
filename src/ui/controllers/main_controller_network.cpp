// The main window's network of condensing units: opening the network window, taking over the
// network it hands back, and the network box's labels.
#include "ui/controllers/main_controller.h"

#include "studies/energy_prices.h"
#include "ui/controllers/network_window.h"

namespace tavrel::ui {

bool MainController::networkAvailable() const {
    return productMode_ == 1 && networkMode_ && !candidates_.empty() && refrigerant_ != nullptr && supply_ != nullptr;
}

void MainController::openNetwork() {
    if (!networkAvailable()) return;
    NetworkOpenInputs inputs;
    inputs.sets = &pool_.products().networkSets();
    inputs.refrigerant = refrigerant_;
    inputs.supply = supply_;
    inputs.unitSystem = unitSystem_;
    inputs.conditions = conditions_;
    inputs.study = StudySettingsOf(settings_.customer);
    NetworkHandOver chosen;
    if (services_.showNetwork(inputs, chosen) && chosen.master != nullptr && chosen.slave != nullptr) {
        // The network's own fields; every other condition stays the main window's.
        conditions_.totalNetCapacity = chosen.conditions.totalNetCapacity;
        conditions_.baseLoad = chosen.conditions.baseLoad;
        conditions_.capacitySteps = chosen.conditions.capacitySteps;
        conditions_.numNetUnits = chosen.conditions.numNetUnits;
        conditions_.netKind = chosen.conditions.netKind;
        conditions_.useBase = chosen.conditions.useBase;
        network_.set(chosen.master, chosen.slave, chosen.slaves);
        modified_ = true;
    }
    // The window rated the network units at its own conditions: rate the models (and the
    // network) again before any view reads them.
    studyWindowClosed(nullptr);
}

void MainController::clearNetwork() { network_.clear(); }

void MainController::showNetworkUnit(bool master) {
    Tunit* unit = master ? network_.master() : network_.slave();
    if (unit == nullptr) return;
    SetModel(unit);
}

}  // namespace tavrel::ui
