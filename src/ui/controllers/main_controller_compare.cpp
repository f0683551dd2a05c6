// The main window's side of the Selection List tab: what the list is handed on every refresh.
#include "ui/controllers/main_controller.h"

#include "core/translation.h"
#include "refrigerants/trefrigerant.h"

namespace tavrel::ui {

void MainController::refreshCompareList() {
    CompareInputs in;
    in.candidates = candidates_;
    in.current = current_;
    in.productMode = productMode_;
    in.unitSystem = unitSystem_;
    in.conditions = conditions_;
    in.capacityMode = capacityMode_;
    in.ratings = ownRatings();  // the rows show the window's own ratings
    in.pointRated = !pointProblem_.invalid();
    in.refrigerant = refrigerant_;
    in.supply = supply_;
    in.rangeIndex = rangeIndex_;
    in.header.userName = !settings_.dealer.salesman.empty() ? settings_.dealer.salesman : settings_.dealer.company;
    in.header.programTitle = Translate("strTavrel") + " " + versionText();
    if (refrigerant_)
        in.header.refrigerant = refrigerant_->properties ? refrigerant_->properties->DisplayName(conditions_.ratingPoint) : refrigerant_->name;
    if (supply_) in.header.supply = supply_->name;
    compare_.Sync(in);
}

}  // namespace tavrel::ui
