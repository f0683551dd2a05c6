// The running-cost window: the annual energy, running cost, seasonal efficiency and heat
// rejection of a product at a climate place, option A against an alternative option B, with
// the bin and load graphs. It shows its controller's state and forwards the user's edits.
#pragma once

#include "ui/controllers/season_study.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tavrel::ui {

class BinGraph;
class TfrmSeason;

class TfrmRunning : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRunning(RunningCostController& controller, QWidget* parent = nullptr);

    // Fills the boxes from the controller (after it was opened) and shows the figures.
    void refill(const std::vector<TCModel*>& alternatives = {});
    RunningCostController& controller() { return controller_; }
    // "Details": the details window for the current case.
    void showDetails();
    TfrmSeason* detailsWindow() { return details_; }
    // Called when the window closes, with the place for the settings and the model chosen.
    std::function<void(const std::string& place, TCModel* model)> onClosed;

protected:
    void done(int result) override;

private:
    void refresh();
    void readOptions();
    void readTewi();
    void detailsClosed();
    QDoubleSpinBox* number(const char* name, double lo, double hi, int decimals);

    RunningCostController& controller_;
    bool filling_ = false;
    std::vector<TCModel*> alternatives_;
    QLabel *lblHeader_, *lblDesign_, *lblTotkWh_, *lblRunCost_, *lblSeasEff_, *lblTotalHR_, *lblError_;
    QLabel *lblAltTotalkWh_, *lblAltRunCost_, *lblAltSeasEff_, *lblAltTotalHR_, *lblAltError_;
    QLabel *lblMinCondNote_ = nullptr, *lblAltMinCondNote_ = nullptr;
    QComboBox *placeBox_, *modelBox_, *boxRefrig_;
    QDoubleSpinBox *edAbove_, *edMinCond_, *edLoad_, *edNight_, *edLoading_, *edDayCost_, *edNightCost_;
    QDoubleSpinBox *edMin_, *edEvap_, *edSubcool_, *edFloatCond_, *edFloatEvap_, *edFloatSubcool_;
    QCheckBox *chkMinCondA_, *chkEvapA_, *chkSubcoolA_, *chkMinCond_, *chkEvap_, *chkSubcool_, *chkRefrig_;
    QPushButton *btnCustomLoads_, *btnVariLoad_, *btnReset_, *btnCompare_, *btnDetails_;
    QGroupBox *grpCompare_, *grpTewi_;
    // TEWI: its inputs, and its figures for option A and B.
    QDoubleSpinBox *edCharge_, *edLeakage_, *edLifetime_, *edRecovery_, *edEmission_;
    QComboBox* boxGwpBasis_;
    QLabel *lblTewi_, *lblTewiSplit_, *lblAltTewi_, *lblAltTewiSplit_, *lblTewiError_, *lblChargeCo2e_;
    BinGraph *dayGraph_, *nightGraph_, *dayLoads_, *nightLoads_;
    TfrmSeason* details_ = nullptr;
};

}  // namespace tavrel::ui
