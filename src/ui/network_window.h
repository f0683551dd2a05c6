// The network window (TfrmNetPack): the required capacity, base load, kind of network and range,
// the sorted grid of networks, the picture of the chosen one, its report outputs and running
// cost. It shows its controller's state, forwards the user's edits and answers the controller's
// requests for dialogs.
#pragma once

#include "ui/controllers/network_window.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavrel::ui {

class NetworkPicture;

// Calls a function when the watched widget is clicked (the main window's network labels).
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onClick_;
};

// The report composer's printed (route 0, on `printer`) and PDF (route 1, to `file`) network
// report: 0 written, negative on failure with `error`, 1 cancelled. Until one is connected the
// window offers the spreadsheet only.
using NetworkReportComposer =
    std::function<int(const NetworkReport& report, int route, const std::string& file, QPrinter* printer, std::string* error)>;
void SetNetworkReportComposer(NetworkReportComposer composer);

class TfrmNetPack : public QDialog, private NetworkServices {
    Q_OBJECT
public:
    explicit TfrmNetPack(QWidget* parent = nullptr);
    ~TfrmNetPack() override;

    // Opens for the main window's refrigerant, supply, units and conditions and searches.
    void open(const NetworkOpenInputs& inputs);
    NetworkWindowController& controller() { return controller_; }
    void refresh();

private:
    // ---- NetworkServices ----
    std::optional<std::string> saveReportPath(NetworkOutput output, const std::string& proposedName) override;
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& proposedName) override;
    bool choosePrinter() override;
    bool reportComposerAvailable() const override;
    int composeNetworkReport(const NetworkReport& report, int route, const std::string& file, std::string* error) override;
    void showError(const std::string& text) override;
    void showNetworkRunningCost(Tunit* master, Tunit* slave, int count, int unitSystem, const TConditions& record) override;

    void act(const std::function<void()>& handler);

    NetworkWindowController controller_;
    std::unique_ptr<QPrinter> printer_;
    bool filling_ = false;
    std::map<std::string, QLabel*> labels_;
    QDoubleSpinBox *edtTotalReq_, *edtBaseLoad_;
    QCheckBox* chkBaseLoad_;
    QRadioButton *radSteps_, *radModels_, *radModulated_;
    QComboBox *boxSteps_, *boxModels_, *rangeBox_;
    QLineEdit* edtTitle_;
    QLineEdit* edtCharge_;
    QTableWidget* theGrid_;
    NetworkPicture* picture_;
    std::map<std::string, QPushButton*> buttons_;
};

}  // namespace tavrel::ui
