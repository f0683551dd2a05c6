// The heat-pump seasonal study behind its two windows: the input window's fields, place and
// control mode with the chart of the place's bins, and the results window's bin table, chart,
// SCOP and spreadsheet export. Plain C++, no Qt: the study itself is CalculateHpSeason.
#pragma once

#include "core/conditions.h"
#include "studies/hp_season.h"
#include "studies/places.h"
#include "ui/controllers/services.h"

#include <map>
#include <string>
#include <vector>

namespace tavrel {
class THeatPump;
}

namespace tavrel::ui {

// What the main window passes when it opens the input window.
struct HpSeasonOpenInputs {
    THeatPump* heatPump = nullptr;  // not owned
    TConditions conditions;         // the main window's; the study rates at a record of its own
    std::string refrigerantName;
    std::string supply;             // the supply description
};

struct HpSeasonControl {
    std::string text;
    bool enabled = true;
    bool visible = true;
};

// One bar of the input window's chart: a bin of the place.
struct HpPlaceBar {
    double temperature = 0;
    int hours = 0;
    bool heating = false;  // below the maximum ambient for heating
};

struct PumpCostView {
    std::map<std::string, HpSeasonControl> controls;  // ed…, lbl…, rad…, btn… by component name
    std::vector<std::string> places;
    int place = 0;
    bool compensated = false;
    std::vector<HpPlaceBar> bars;  // bins 1 to k + 1 (at most 12)
    int totalHours = 0;            // hours of those bins
    int heatingHours = 0;          // of those below the maximum ambient
};

// One row of the results table: its caption, one cell per bin in use and the total.
struct HpSeasonRow {
    enum class Kind { Top, Evaporating, Header, Heating, Dhw, RunTime, Scop } kind = Kind::Heating;
    std::string caption;
    std::vector<std::string> cells;  // per bin, then the total ("" where none)
    bool direct = false;             // red type
    bool ruleBelow = false;          // a black rule under the row
};

// One bar of the results chart, heights in kW.
struct HpSeasonBar {
    double hours = 0;
    double height = 0;  // heating load + DHW load
    double direct = 0;  // direct heating of both kinds per hour (red, at the top)
    double dhw = 0;     // DHW from the heat pump per hour (green)
    double heating = 0; // the rest: heating from the heat pump (yellow)
    bool drawn = false;
};

struct PumpEffyView {
    std::string caption;  // "Seasonal Efficiency"
    std::vector<std::string> header;  // "", the bins' columns, "Total"
    std::vector<HpSeasonRow> rows;    // 27
    std::vector<bool> binHasHeating;  // per bin: heating cells grey when false
    std::string answer;               // "SCOP = 3.123"
    std::string note;                 // the bins the heat pump could not be rated at; empty when none
    std::string chartCaption;
    std::vector<HpSeasonBar> bars;
    double chartTop = 0;
    bool exportEnabled = false;
};

// The study's two windows' state and handlers.
class HpSeasonController {
public:
    HpSeasonController(UiServices& services, std::vector<Tplace> places);

    // The input window opens for a heat pump; the fields keep what they held last time.
    void open(const HpSeasonOpenInputs& inputs);

    PumpCostView inputView() const;
    PumpEffyView resultsView() const;

    // ---- input window handlers ----
    void setField(const std::string& name, const std::string& text);  // a field changed
    void leaveField(const std::string& name);                         // a field was left
    void setCompensated(bool compensated);                            // radConst / radCompen
    void setPlace(int index);                                         // placeBox
    void resetDefaults();                                             // "Reset Defaults"
    // "Calculate": the results of the fields; false (the error shown) when a field is not usable.
    bool calculate();
    // The input window closes: the results window goes with it.
    void close();

    // ---- results window ----
    // "Output to Excel": the save dialog, then the tab-separated file, written atomically.
    // False when cancelled or not written (the error shown; an old file stays as it was).
    bool exportSheet(const std::string& date);

    // ---- state ----
    // The study input the fields hold; `error` names the field that is not usable.
    HpSeasonInput input(std::string* error = nullptr) const;
    const HpSeasonResult& result() const { return result_; }
    const HpSeasonInput& resultInput() const { return resultInput_; }
    bool resultsVisible() const { return resultsVisible_; }
    const std::vector<Tplace>& places() const { return places_; }
    THeatPump* heatPump() const { return open_.heatPump; }
    std::string sheetText(const std::string& date) const;
    // What heads the spreadsheet (text or workbook) of the shown season.
    HpSeasonSheetHeader sheetHeader(const std::string& date) const;

private:
    void recalculateIfShown();

    UiServices& services_;
    std::vector<Tplace> places_;
    int place_ = 0;
    bool compensated_ = false;
    std::map<std::string, std::string> fields_;
    HpSeasonOpenInputs open_;
    HpSeasonInput resultInput_;
    HpSeasonResult result_;
    bool resultsVisible_ = false;
};

// The names and start texts of the input window's number fields, in window order.
const std::vector<std::pair<std::string, std::string>>& HpSeasonFieldDefaults();

// The results table of a season (27 rows).
std::vector<HpSeasonRow> BuildHpSeasonRows(const HpSeasonInput& in, const HpSeasonResult& r);

}  // namespace tavrel::ui
