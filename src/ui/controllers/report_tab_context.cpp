/*
 * Copies the main controller's state into a ReportContext for the Report tab, notes whether any
 * listed model is digital or variable-speed, and points the context at the table view's grid.
 */
#include "ui/controllers/report_tab_context.h"

#include "ui/controllers/main_controller.h"

namespace tavrel::ui {

ReportContext ReportContextOf(MainController& main, bool fillTable) {
    ReportContext c;
    c.productMode = main.productMode();
    c.unitSystem = main.unitSystem();
    c.model = main.currentModel();
    c.conditions = main.conditions();
    c.candidates = main.candidates();
    c.en = main.enRating();
    if (const db::RefrigerantEntry* refrigerant = main.refrigerant()) {
        c.refrigerantCode = refrigerant->number;
        c.refrigerantName = refrigerant->name;
    }
    c.control = main.controlOf(c.model);
    c.controls = main.listedControls();
    for (const TCModel* model : c.candidates) {
        if (model->IsVariableSpeed()) c.listVariableSpeed = true;
        if (model->IsModulated()) c.listDigital = true;
    }
    TableViewController& table = main.tableView();
    // The view is shown and hidden again so that it fills its out-of-date grid without being left
    // visible; a view already shown is not touched.
    if (fillTable && table.outOfDate() && !table.shown()) {
        table.SetShown(true);
        table.SetShown(false);
    }
    c.table = &table.table();
    // The grid counts as valid only with a model shown, an up-to-date table and no message from
    // the view.
    c.tableValid = c.model != nullptr && !table.outOfDate() && !table.Message().has_value();
    return c;
}

}  // namespace tavrel::ui
