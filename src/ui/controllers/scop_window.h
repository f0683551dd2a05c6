// The heat-pump SCOP window behind its dialog: the climate, application and outlet boxes, the
// design load or bivalent temperature, the cycling coefficient, the grid of test points, the
// data of the two charts, and the bin log written on "Calculate". Plain C++, no Qt: the study
// itself is CalculateScop.
#pragma once

#include "core/conditions.h"
#include "studies/scop.h"
#include "ui/controllers/services.h"

#include <map>
#include <string>
#include <vector>

namespace tavrel {
class THeatPump;
}

namespace tavrel::ui {

// What the main window passes when it opens the window.
struct ScopOpenInputs {
    THeatPump* heatPump = nullptr;  // not owned
    TConditions conditions;
    int unitSystem = 1;
    std::string refrigerantName;
};

struct ScopControl {
    std::string text;
    bool enabled = true;
    bool visible = true;
};

// One point of the capacity chart.
struct ScopChartPoint {
    double temperature = 0;
    double value = 0;
};

struct ScopViewState {
    std::string caption;       // the window's
    std::string formCaption;   // "SCOP EN14825"
    // Edits (ed…), labels (lbl…), radio buttons (rad…) and buttons (btn…) by component name.
    std::map<std::string, ScopControl> controls;
    std::vector<std::string> climateItems, applicationItems, outletItems;
    int climate = 1, application = 2, outlet = 0;
    bool byLoad = false;
    bool errorRed = false;
    std::vector<std::vector<std::string>> grid;  // header row, then A to E (and F)

    // The climate chart: hours of the bins from −30 °C.
    std::vector<int> climateHours;
    // The capacity chart, drawn only when `calculated`.
    bool calculated = false;
    double tol = 0, tbiv = 0;
    bool showBivalent = false;                // fixed speed with Tbiv between TOL and 15 °C
    std::vector<double> markers;              // A to D at or above TOL
    std::vector<ScopChartPoint> capacityLine; // from the base at TOL through E, (F,) A to D
    std::vector<ScopChartPoint> loadLine;     // from the load at TOL down to the base at 15 °C
    double chartTop = 0;                      // the largest CAP or load of the rows
};

class ScopController {
public:
    ScopController(UiServices& services, const ScopOpenInputs& inputs);

    ScopViewState viewState() const;

    // ---- handlers ----
    void setClimate(int index);                  // boxClimateChange: 0 Warmer, 1 Average, 2 Cooler
    void setApplication(int index);              // boxCond: 0 Low … 3 Very High
    void setOutlet(int index);                   // radOutlet: 0 fixed, 1 variable
    void setByLoad(bool byLoad);                 // changeLoadCalc: radLoad / radBivalent
    void setField(const std::string& name, const std::string& text);  // edLoad, edBivalent, edCycling
    void calculate();                            // btnCalculateClick: the bins and the log file
    void chooseLogFile();                        // btnSetLogFileClick

    // ---- state ----
    // The study input the fields hold; `error` says which field is not usable.
    ScopInput input(std::string* error = nullptr) const;
    const ScopResult& result() const { return result_; }
    bool logged() const { return logged_; }
    const std::string& logPath() const { return logPath_; }
    bool variableSpeed() const { return variableSpeed_; }

private:
    void update();
    double number(const std::string& name, bool* ok) const;

    UiServices& services_;
    ScopOpenInputs open_;
    bool variableSpeed_ = false;
    int productMode_ = 8;
    int climate_ = 1;      // box index
    int application_ = 2;
    bool variableOutlet_ = false;
    bool byLoad_ = false;
    std::map<std::string, std::string> fields_;
    std::string error_;
    ScopResult result_;
    bool logged_ = false;  // the bins of the current inputs are in the log and the labels
    std::string logPath_;
    bool logWorkbook_ = false;  // the log is a workbook (the dialog's first filter), else text
};

// The climate of a climate-box index (0 Warmer, 1 Average, 2 Cooler).
ScopClimate ScopClimateOfBox(int index);

}  // namespace tavrel::ui
