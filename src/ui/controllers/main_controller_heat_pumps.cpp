// The main window's side of the user's heat pumps: the heat-pump file's menu entries, the editor,
// the question before a changed file is left, and the list rated again afterwards.
#include "ui/controllers/main_controller.h"
#include "ui/controllers/main_controller_internal.h"

#include "core/folders.h"
#include "core/translation.h"
#include "engine/heat_pump.h"

#include <filesystem>

namespace tavrel::ui {

using main_detail::textOr;

namespace {
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

std::string MainController::heatPumpFilePath() const { return heatPumpFile_.path; }

void MainController::setHeatPumpFile(userproducts::HeatPumpFileState state) { heatPumpFile_ = std::move(state); }

void MainController::heatPumpsReloaded() {
    // The heat-pump models are built again: nothing may keep pointing at the old ones.
    if ((productMode_ == 7 || productMode_ == 8) && current_) remembered_[GroupOfMode(productMode_)] = current_->name();
    const bool heatPumps = productMode_ == 7 || productMode_ == 8;
    own_.clear();  // copies of the old heat pumps, by their addresses
    if (heatPumps) {
        current_ = nullptr;
        candidates_.clear();
        statusOverride_.clear();
    }
    pool_.rebuildHeatPumps();
    if (heatPumps) refillModelList();
}

void MainController::openHeatPumpEditor() {
    const db::HeatPumpEntry* heatPump = nullptr;
    const db::CompressorEntry* compressor = nullptr;
    if (current_) {
        heatPump = dynamic_cast<const db::HeatPumpEntry*>(current_->entry());
        compressor = dynamic_cast<const db::CompressorEntry*>(current_->entry());
    }
    const bool changed = services_.editHeatPumps(store_, heatPump, compressor);
    if (changed) heatPumpFileChanged_ = true;
    // Heat pumps edited in place or deleted: build and rate them again before any view reads them.
    heatPumpsReloaded();
}

bool MainController::askToSaveHeatPumpFile() {
    if (!heatPumpFileChanged_) return true;
    switch (services_.askYesNoCancel(textOr("strSaveHPfile", "Save Heat Pump file before closing?"))) {
    case Answer::Yes:
        return saveHeatPumpFile();
    case Answer::No:
        return true;
    case Answer::Cancel:
        return false;
    }
    return false;
}

void MainController::openHeatPumpFile() {
    if (!askToSaveHeatPumpFile()) return;
    const std::string current = heatPumpFilePath();
    const std::string start = current.empty() || userproducts::InProgramFolder(current, programFolder()) ? userFolder() : folderOf(current);
    auto path = services_.openHeatPumpPath(start);
    if (!path) return;
    // The old heat-pump models go before the file replaces the entries they read.
    const bool heatPumps = productMode_ == 7 || productMode_ == 8;
    if (heatPumps && current_) remembered_[GroupOfMode(productMode_)] = current_->name();
    if (heatPumps) {
        current_ = nullptr;
        candidates_.clear();
        statusOverride_.clear();
    }
    userproducts::HeatPumpOpenResult opened = userproducts::OpenHeatPumpFile(store_, *path, false);
    if (!opened.opened) {
        // The list in hand and its file stay as they were.
        services_.showError(opened.error + "\n" +
                            textOr("strHPOpenFailed", "The heat pumps listed stay as they were."));
        heatPumpsReloaded();
        return;
    }
    heatPumpFile_ = std::move(opened.state);
    settings_.hpFile = *path;
    heatPumpFileChanged_ = false;
    heatPumpsReloaded();
    if (!heatPumpFile_.damaged.empty()) services_.showError(userproducts::DamagedRecordsText(heatPumpFile_));
}

bool MainController::writeHeatPumpFile(const std::string& path) {
    if (auto question = userproducts::LossQuestion(heatPumpFile_, path); question && !services_.askYesNo(*question))
        return false;
    try {
        heatPumpFile_ = userproducts::SaveHeatPumpFile(store_, heatPumpFile_, path);
    } catch (const std::exception& e) {
        services_.showError(e.what());
        return false;
    }
    settings_.hpFile = path;
    heatPumpFileChanged_ = false;
    return true;
}

bool MainController::saveHeatPumpFile() {
    // The shipped sample of the program folder is only read: its first save goes to the user folder.
    const auto target = userproducts::SaveTarget(heatPumpFile_, userFolder(), programFolder());
    if (!target) return saveHeatPumpFileAs();
    return writeHeatPumpFile(*target);
}

bool MainController::saveHeatPumpFileAs() {
    const std::string current = heatPumpFilePath();
    const std::string start = current.empty() || userproducts::InProgramFolder(current, programFolder()) ? userFolder() : folderOf(current);
    auto path = services_.saveHeatPumpPath(start);
    if (!path) return false;
    return writeHeatPumpFile(*path);
}

}  // namespace tavrel::ui
