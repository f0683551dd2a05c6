// The compressor pack window, opened from the Tools menu and the pack button.
#include "ui/main_window.h"

#include "reports/pack_report.h"
#include "ui/controllers/main_controller.h"
#include "ui/pack_window.h"
#include "ui/running_window.h"

#include "studies/energy_prices.h"
#include "studies/places.h"

#include <QMessageBox>

namespace tavrel::ui {

void TfrmActivity::openPack() {
    if (!controller_.packAvailable()) return;
    PackOpenInputs inputs;
    inputs.unitSystem = controller_.unitSystem();
    inputs.productMode = controller_.productMode();
    inputs.conditions = controller_.conditions();
    inputs.models = controller_.candidates();
    inputs.refrigerant = controller_.refrigerant() ? controller_.refrigerant()->name : std::string();
    {
        TfrmPack window(this);
        // The running cost of a pack of equal compressors, over the pack window.
        window.onRunningCost = [this, &window](const PackRunningCostOrder& order) {
            std::string note;
            std::vector<Tplace> places = LoadProgramPlaces(&note);
            if (places.empty()) {
                QMessageBox::warning(&window, window.windowTitle(),
                                     QString::fromStdString(note.empty() ? "There are no climate places" : note));
                return;
            }
            RunningCostController running(std::move(places), StudySettingsOf(controller_.settings().customer));
            running.openForPack(order.compressor, order.conditions, order.count, order.designLoad);
            TfrmRunning cost(running, &window);
            cost.onClosed = [this](const std::string& place, TCModel*) {
                if (!place.empty()) controller_.updateSettings([&place](AppSettings& s) { s.customer.place = place; });
            };
            cost.refill();
            cost.exec();
        };
        // The pack's report through the composer (printer or PDF).
        window.onReport = [this, &window](const PackReport& report, PackRoute route, const std::string& file, int unitSystem) {
            reports::SheetRun run;
            run.output = route == PackRoute::Printer ? reports::ReportOutput::Printer : reports::ReportOutput::Pdf;
            run.file = file;
            run.printer = route == PackRoute::Printer ? window.printer() : nullptr;
            run.dealer = controller_.settings().dealer;
            std::string error;
            const int status = reports::WritePackReport(run, report, unitSystem, &error);
            if (status < 0) QMessageBox::warning(&window, window.windowTitle(), QString::fromStdString(error));
            return status == 0;
        };
        // The circuit components for the pack's total.
        window.onComponents = [this](const PackComponentsOrder& order) {
            if (order.lines.empty()) return;
            std::string name;
            for (const PackLine& line : order.lines)
                name += (name.empty() ? "" : " + ") + std::to_string(line.count) + " x " + line.candidate.name;
            controller_.openPackComponents(order.lines.front().candidate.model, order.conditions, order.productMode, name,
                                           order.totalCapacity);
        };
        if (window.open(inputs)) window.exec();
    }
    // The window rated the listed models at its own record: rate them again before any view reads them.
    controller_.studyWindowClosed(nullptr);
}

}  // namespace tavrel::ui
