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
    const int mode = c.productMode;
    if (mode == 0 || mode == 2 || mode == 7 || mode == 8) {
        for (const TCModel* model : c.candidates) {
            const int kind = model->CapacityControlKind();
            if (kind >= 1 && kind <= 99) c.listVariableSpeed = true;
            if (kind > 99) c.listDigital = true;
        }
    }
    TableViewController& table = main.tableView();
    if (fillTable && table.outOfDate() && !table.shown()) {
        table.SetShown(true);
        table.SetShown(false);
    }
    c.table = &table.table();
    c.tableValid = c.model != nullptr && !table.outOfDate() && !table.Message().has_value();
    return c;
}

}  // namespace tavrel::ui
