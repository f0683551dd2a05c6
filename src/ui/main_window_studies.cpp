// The study windows the main window opens from its Tools menu.
#include "ui/main_window.h"

#include "ui/controllers/main_controller.h"
#include "ui/charge_window.h"
#include "ui/running_window.h"

#include "core/translation.h"
#include "studies/energy_prices.h"
#include "studies/lower_gwp.h"
#include "studies/places.h"

#include <QMessageBox>

namespace tavrel::ui {

void TfrmActivity::openSeasonalStudy() {
    // For a heat-pump compressor the entry opens the heat-pump editor with it.
    if (controller_.productMode() == 2) return controller_.openHeatPumpEditor();
    if (controller_.hpSeasonAvailable()) {
        controller_.openHpSeason();
        return;
    }
    if (!controller_.seasonalStudyAvailable()) return;
    std::string note;
    std::vector<Tplace> places = LoadProgramPlaces(&note);
    if (places.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(note.empty() ? Translate("strHpsNoPlaces") : note));
        return;
    }
    // The prices and place as the preferences hold them now (the settings file is written at close).
    RunningCostController running(std::move(places), StudySettingsOf(controller_.settings().customer));
    running.openForModel(controller_.currentModel(), controller_.conditions(), controller_.candidates());
    running.setLowerGwpHint([this](const TCModel* product) {
        return product && product->entry() ? LowerGwpHint(LowerGwpRefrigerants(controller_.store(), *product->entry())) : std::string();
    });
    TCModel* chosen = nullptr;
    {
        TfrmRunning window(running, this);
        window.onClosed = [this, &chosen](const std::string& place, TCModel* model) {
            chosen = model;
            // The place chosen is where the study starts next time.
            if (!place.empty()) controller_.updateSettings([&place](AppSettings& s) { s.customer.place = place; });
        };
        window.refill();
        window.exec();
    }
    // The study rated the models at its own conditions: rate them again before any view reads them.
    controller_.studyWindowClosed(chosen);
}

void TfrmActivity::openCharge() {
    const int mode = controller_.productMode();
    const std::string refrigerant = controller_.refrigerant() ? controller_.refrigerant()->name : std::string();
    ChargeWindowController charge(ChargeInputsFor(controller_.store(), controller_.currentModel(), refrigerant, charges_.of(mode)));
    {
        TfrmCharge window(charge, this);
        window.exec();
    }
    charges_.set(mode, charge.chargeText());
}

}  // namespace tavrel::ui
