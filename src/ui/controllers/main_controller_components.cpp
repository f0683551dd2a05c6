// The main window and the circuit components dialog: opening it for the current model, and the
// valve page it opens for a component letter.
#include "ui/controllers/components_window.h"
#include "ui/controllers/main_controller.h"

#include "core/folders.h"

namespace tavrel::ui {

bool MainController::componentsAvailable() const {
    const int m = productMode_;
    return current_ != nullptr && ((m >= 0 && m <= 2) || m == 7 || m == 8);
}

// What the components dialog opens with: the model at its conditions, the catalogue's valves, the
// dealer and the output folder.
ComponentsOpenInputs MainController::componentsInputs(TCModel* model, const TConditions& conditions, int productMode) {
    ComponentsOpenInputs inputs;
    inputs.model = model;
    inputs.conditions = conditions;
    inputs.productMode = productMode;
    inputs.unitSystem = unitSystem_;
    for (const auto& v : pool_.products().valves()) inputs.valves.push_back(v.get());
    inputs.mainWindow = this;
    inputs.noticeOff = &componentsNoticeOff_;
    inputs.userName = settings_.dealer.salesman;
    inputs.dealer = settings_.dealer;
    inputs.outputFolder = documentsFolder();
    return inputs;
}

void MainController::openComponents() {
    if (!componentsAvailable()) return;
    ComponentsOpenInputs inputs = componentsInputs(current_, conditions_, productMode_);
    services_.showComponents(inputs);
}

void MainController::openPackComponents(TCModel* model, const TConditions& conditions, int productMode,
                                        const std::string& packName, double packCapacity) {
    if (model == nullptr || !(packCapacity > 0.0)) return;
    ComponentsOpenInputs inputs = componentsInputs(model, conditions, productMode);
    inputs.packName = packName;
    inputs.packCapacity = packCapacity;
    services_.showComponents(inputs);
}

void MainController::OpenValveKind(char kind, double capacity) {
    // The first family of the valve page whose valves are of that kind.
    const auto& sections = lists_.boxes[kBoxVerd];
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        const auto& items = sections[static_cast<std::size_t>(s)];
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const db::TFamily* family = items[static_cast<std::size_t>(i)].family;
            if (family == nullptr) continue;
            bool ofKind = false;
            for (const auto& v : store_.valves)
                if (v->familyNumber == family->number && v->range && v->range->kind == kind) ofKind = true;
            if (!ofKind) continue;
            lists_.untick(kBoxVerd);
            sets_[kGroupValve].reset();
            if (capacity > 0.0) conditions_.capacity = capacity;
            capacityMode_ = true;
            onFamilyPage(kPageVerd);
            onFamilyTicked(kBoxVerd, s, i, true);
            return;
        }
    }
}

}  // namespace tavrel::ui
