// The seasonal-efficiency and running-cost windows behind their widgets: the running-cost
// window's state and figures, the details window's bin table, its comparison over the candidate
// models and its spreadsheet export, and the variable-loads dialog. Plain C++, no Qt.
#pragma once

#include "studies/energy_prices.h"
#include "engine/rating.h"
#include "studies/running_cost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

// ---- running cost ----

// What the running-cost window shows, derived from its controller.
struct RunningView {
    std::string design;        // lblDesign: the capacity at the design point, or the out-of-limits text
    std::string totalEnergy;   // lblTotkWh: "Annual Input kWh 1234"
    std::string cost;          // the running cost with the currency
    std::string efficiency;    // the seasonal efficiency caption and value
    std::string heatRejection; // lblTotalHR ("" for condensing units and networks)
    std::string error;         // lblError: "" when option A succeeded
    std::string altEnergy, altHeatRejection, altError;  // option B
    std::string altCost, altEfficiency;
    // TEWI while it is on: "TEWI 411570 kg CO2e" and "direct 171570 / indirect 240000 kg CO2e",
    // or the reason the inputs were refused; and the charge's CO2 equivalent with its leak check.
    std::string tewi, tewiSplit, altTewi, altTewiSplit, tewiError, charge;
    std::string control;       // the speed or loading the product ran at ("" at full load of a product without either)
    bool loadingEnabled = false;  // edLoading: a single modulated or digital product
    bool detailsEnabled = false;
    bool unit = false;  // a condensing unit or network: no subcooling, no heat rejection, no difference above ambient
};

// The TEWI inputs of the window, the same for both options (each option's own refrigerant and
// annual energy go with them).
struct TewiInputs {
    bool on = false;
    double charge = 10;           // kg
    double leakagePercent = 10;   // % of the charge a year
    double lifetime = 15;         // years
    double recovery = 0.7;        // fraction recovered at the end of life
    double emissionFactor = StudySettings{}.emissionFactor; // kg CO2 per kWh (from the preferences)
    props::GwpBasis basis = props::GwpBasis::AR4;
};

// One option's inputs of the comparison: each value counts while its box is ticked.
struct OptionInputs {
    bool minCondTicked = false, evapTicked = false, subcoolTicked = false, refrigTicked = false;
    double minCond = 20, evap = -10, subcool = 0;
    TCModel* alternative = nullptr;  // option B: the same model in another refrigerant
};

class RunningCostController {
public:
    RunningCostController(std::vector<Tplace> places, StudySettings settings);

    // Opens for a catalogue model at the main window's conditions, with the candidate models.
    void openForModel(TCModel* product, const TConditions& design, std::vector<TCModel*> candidates);
    // Opens for a pack of `count` equal compressors at a design load.
    void openForPack(TCModel* compressor, const TConditions& design, int count, double designLoad);
    // Opens for a network of a master unit and `count` slave units; the design load is the
    // record's total network capacity.
    void openForNetwork(Tunit* master, Tunit* slave, int count, const TConditions& design);

    void setPlace(int index);
    void setAbove(double kelvin);
    void setMinCond(double celsius);
    void setLoad(double kW);
    void setNightPercent(double percent);
    // The loading of a modulated or digital product, %, 1 to 100.
    void setLoading(double percent);
    void setDayPrice(double price);
    void setNightPrice(double price);
    void setCustomLoads(bool on);
    void resetLoads();
    void setCompare(bool on);
    void setOptionA(const OptionInputs& a);
    void setOptionB(const OptionInputs& b);
    void setTewi(const TewiInputs& tewi);
    // The hint of lower-GWP refrigerants of a product's model line (the main window reads the
    // catalogue); shown under the charge's CO2 equivalent.
    void setLowerGwpHint(std::function<std::string(const TCModel*)> hint) { lowerGwpHint_ = std::move(hint); }
    // Another candidate model becomes the product.
    void setProduct(TCModel* product);

    // The case as the seasonal calculation sees it, and what it gave.
    RunningCostInput input() const;
    const RunningCostResult& result() const { return result_; }
    RunningView view() const;

    const std::vector<Tplace>& places() const { return places_; }
    Tplace* place() { return placeIndex_ >= 0 ? &places_[static_cast<std::size_t>(placeIndex_)] : nullptr; }
    int placeIndex() const { return placeIndex_; }
    TCModel* product() const { return product_; }
    Tunit* slave() const { return slave_; }
    int count() const { return count_; }
    const std::vector<TCModel*>& candidates() const { return candidates_; }
    const TConditions& design() const { return design_; }
    double above() const { return above_; }
    double minCond() const { return minCond_; }
    double load() const { return load_; }
    double nightPercent() const { return nightPercent_; }
    int loading() const { return loading_; }
    double dayPrice() const { return dayPrice_; }
    double nightPrice() const { return nightPrice_; }
    bool customLoads() const { return customLoads_; }
    bool comparing() const { return compare_; }
    const OptionInputs& optionA() const { return a_; }
    const OptionInputs& optionB() const { return b_; }
    const TewiInputs& tewi() const { return tewi_; }
    const std::string& currency() const { return settings_.currency; }

    // On closing: the place name for the settings ("" when none; at most 30 characters) and the
    // model the main window takes back.
    std::string placeForSettings() const;

    // Runs the calculation again (every setter does).
    void recalculate();

private:
    std::vector<Tplace> places_;
    StudySettings settings_;
    int placeIndex_ = -1;
    TCModel* product_ = nullptr;
    Tunit* slave_ = nullptr;  // a network's slave unit
    std::vector<TCModel*> candidates_;
    SeasonalKind kind_ = SeasonalKind::Single;
    int count_ = 1;
    TConditions design_;
    double above_ = 5, minCond_ = 20, load_ = 0, nightPercent_ = 66.7;
    double dayPrice_ = 1, nightPrice_ = 1;
    bool customLoads_ = false, compare_ = false;
    OptionInputs a_, b_;
    TewiInputs tewi_;
    std::function<std::string(const TCModel*)> lowerGwpHint_;
    RunningCostResult result_;
    int designStatus_ = 0;
    double designCapacity_ = 0;
    int loading_ = 100;
    AppliedControl designControl_;  // the control of the design point
};

// ---- details ----

// The bin table of one option: a caption column, one column per bin in use and a total.
struct SeasonRow {
    std::string caption;
    std::vector<std::string> cells;  // per bin, then the total ("" where none)
    enum class Kind { Plain, Header, Hours, RunHours, Capacity } kind = Kind::Plain;
    bool night = false;
};
struct SeasonTable {
    std::vector<SeasonRow> rows;
    std::vector<std::string> problems;  // "Problem at 3 Q= 0.05"
};
SeasonTable BuildSeasonTable(const SeasonalInput& in, const SeasonalResult& r, const std::string& optionName = {});

// The comparison grid: every candidate at the same place, loads and conditions.
struct ComparisonRow {
    TCModel* model = nullptr;
    std::string name, value;  // the efficiency, the status message or "Capacity too low"
};
// Calls `progress(done, total)` after each model; it returns false to cancel, and then the rows
// calculated so far come back with `cancelled` set.
std::vector<ComparisonRow> CompareCandidates(const SeasonalInput& base, const std::vector<TCModel*>& candidates,
                                             const std::function<bool(int, int)>& progress, bool* cancelled = nullptr);

// The tab-separated export of the details: title, version and date, then option A's block and,
// in a comparison, option B's.
std::string SeasonExportText(const RunningCostResult& r, double dayPrice, double nightPrice, const std::string& date);
// Writes the export atomically; false with `error` when that fails (the old file stays).
bool WriteSeasonExport(const std::string& path, const std::string& text, std::string* error);

// ---- variable loads ----

struct LoadRow {
    double temperature = 0;
    int dayHours = 0, nightHours = 0;
    std::string dayLoad, nightPercent;  // the editable cells as text
};

class LoadsController {
public:
    LoadsController(Tplace& place, int bins, double nightPercent, double designLoad);
    std::vector<LoadRow>& rows() { return rows_; }
    const std::vector<LoadRow>& rows() const { return rows_; }
    std::string caption() const;
    // "Reset": the defaults in both editable columns.
    void reset();
    // "Paste": lines of up to two tab-separated values fill the rows from the first.
    void paste(const std::string& text);
    // "Accept": stores every valid cell into the place; the messages shown (none: the dialog closes).
    std::vector<std::string> accept();

private:
    Tplace& place_;
    double nightPercent_, designLoad_;
    std::vector<LoadRow> rows_;
};

}  // namespace tavrel::ui
