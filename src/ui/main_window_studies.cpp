// The study windows the main window opens from its Tools menu.
#include "ui/main_window.h"

#include "ui/controllers/main_controller.h"
#include "ui/running_window.h"

#include "studies/energy_prices.h"
#include "studies/places.h"

#include <QMessageBox>

namespace tavrel::ui {

void TfrmActivity::openSeasonalStudy() {
    if (!controller_.seasonalStudyAvailable()) return;
    std::string note;
    std::vector<Tplace> places = LoadProgramPlaces(&note);
    if (places.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(note.empty() ? "There are no climate places" : note));
        return;
    }
    RunningCostController running(std::move(places), LoadStudySettings());
    running.openForModel(controller_.currentModel(), controller_.conditions(), controller_.candidates());
    TCModel* chosen = nullptr;
    {
        TfrmRunning window(running, this);
        window.onClosed = [&chosen](const std::string&, TCModel* model) { chosen = model; };
        window.refill();
        window.exec();
    }
    // The study rated the models at its own conditions: rate them again before any view reads them.
    controller_.studyWindowClosed(chosen);
}

}  // namespace tavrel::ui
