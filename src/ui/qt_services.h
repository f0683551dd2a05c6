// The desktop's side of the controllers' services: message boxes, file dialogs, the project
// details dialog, the system shell, the help window and printing of PDF drawings.
#pragma once

#include "ui/controllers/services.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace tavrel::ui {

class HelpWindow;
class TfrmAdvancedWin;
class TfrmPumpCost;
class HpSeasonController;
class TfrmNetPack;

// The save dialog of a spreadsheet: a workbook ("*.xlsx") first, tab-separated text ("*.XLS")
// second; the name and the kind the filter chose, nothing when cancelled.
std::optional<std::pair<std::string, SpreadsheetChoice>> AskWorkbookOrTextPath(QWidget* parent, const std::string& folder);

class QtServices : public UiServices {
public:
    // `helpName` gives the help file the settings name at the time of a request.
    QtServices(QWidget* parent, std::function<std::string()> helpName);
    ~QtServices() override;
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer askYesNoCancel(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void showError(const std::string& text) override;
    std::optional<std::string> openProjectPath(const std::string& folder) override;
    std::optional<std::string> saveProjectPath(const std::string& folder) override;
    std::optional<std::string> saveDrawingPath(const std::string& folder, const std::string& proposedName) override;
    bool editProjectDetails(std::string (&fields)[7]) override;
    bool openUrl(const std::string& url) override;
    void showHelp(int context) override;
    bool printPdf(const std::string& path) override;
    std::optional<TConditions> editAdvancedConditions(TCModel* model, Trefrigerant* refrigerant, const TConditions& conditions,
                                                      int unitSystem) override;
    void showInjectionView(TCModel& model, Trefrigerant* refrigerant, const TConditions& conditions, int unitSystem) override;
    void showRefrigerantProperties(const RefPropInputs& inputs) override;
    std::optional<std::string> saveSpreadsheetPath(const std::string& folder) override;
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& folder) override;
    bool openFile(const std::string& path) override;
    void showIplv(const IplvOpenInputs& inputs) override;
    std::optional<std::pair<std::string, int>> saveLogFilePath(const std::string& folder, const std::string& proposed) override;
    void showScop(const ScopOpenInputs& inputs) override;
    void showHpSeason(const HpSeasonOpenInputs& inputs) override;
    void showCustomFamilies(db::TdataStore& store, const std::vector<const db::ModelEntry*>& available) override;
    bool showNetwork(const NetworkOpenInputs& inputs, NetworkHandOver& chosen) override;
    void showComponents(const ComponentsOpenInputs& inputs) override;
    bool editHeatPumps(db::TdataStore& store, const db::HeatPumpEntry* heatPump, const db::CompressorEntry* compressor) override;
    std::optional<std::string> openHeatPumpPath(const std::string& folder) override;
    std::optional<std::string> saveHeatPumpPath(const std::string& folder) override;

private:
    QPointer<QWidget> parent_;
    std::function<std::string()> helpName_;
    QPointer<HelpWindow> help_;
    QPointer<TfrmAdvancedWin> advanced_;  // made at the first use and kept
    TfrmAdvancedWin& advancedWindow();
    // The heat-pump seasonal study: made at the first use and kept, so its fields stay as left.
    std::unique_ptr<HpSeasonController> hpSeason_;
    QPointer<TfrmPumpCost> pumpCost_;
    QPointer<TfrmNetPack> network_;  // made at the first use and kept (it keeps its range choice)
};

}  // namespace tavrel::ui
