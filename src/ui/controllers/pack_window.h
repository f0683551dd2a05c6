// The compressor pack window behind its widgets: the candidates at the window's conditions, the
// pack built by hand or suggested, its totals, the mixed-type warning and the outputs (the
// spreadsheet file, the report composer, the circuit components and the running cost of a pack
// of one model). Plain C++, no Qt; the desktop side comes in through PackServices.
#pragma once

#include "core/conditions.h"
#include "ui/controllers/services.h"
#include "studies/pack.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {
class TCModel;
}

namespace tavrel::ui {

// What the main window passes when it opens the pack window.
struct PackOpenInputs {
    int unitSystem = 1;
    int productMode = 0;  // 0 compressors, 2 heat-pump compressors
    TConditions conditions;
    std::vector<TCModel*> models;  // the models the main window lists
    std::string refrigerant;       // the name shown in the header
};

// The running-cost window for a pack of equal compressors.
struct PackRunningCostOrder {
    TCModel* compressor = nullptr;
    TConditions conditions;
    int count = 0;
    double designLoad = 0.0;  // kW, the required capacity as entered
};

// The circuit components for the pack's total.
struct PackComponentsOrder {
    std::vector<PackLine> lines;
    TConditions conditions;  // its capacity is the pack's total
    int productMode = 0;
    int unitSystem = 1;
    double totalCapacity = 0.0;  // kW
};

// Report routes of the composer.
enum class PackRoute { Printer = 0, Pdf = 1, Spreadsheet = 2 };

class PackServices {
public:
    virtual ~PackServices() = default;
    // A save dialog for "*.XLS" starting in a folder; nothing when cancelled.
    virtual std::optional<std::string> saveSpreadsheetPath(const std::string& folder) = 0;
    // The same dialog offering a workbook first and tab-separated text second: the name and the
    // kind the filter chose. Without such a dialog, text.
    virtual std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& folder) {
        if (auto path = saveSpreadsheetPath(folder)) return std::make_pair(*path, SpreadsheetChoice::Text);
        return std::nullopt;
    }
    // A save dialog for "*.pdf" starting in a folder; nothing when cancelled.
    virtual std::optional<std::string> savePdfPath(const std::string& folder) = 0;
    // The print dialog; false when cancelled.
    virtual bool choosePrinter() = 0;
    virtual void showError(const std::string& text) = 0;
    virtual void showRunningCost(const PackRunningCostOrder& order) = 0;
    // The report composer's pack report to the printer or a PDF file; false when it failed (the
    // composer said why). Only called while hasReportComposer().
    virtual bool hasReportComposer() const { return false; }
    virtual bool composePackReport(const PackReport& /*report*/, PackRoute /*route*/, const std::string& /*file*/,
                                   int /*unitSystem*/) {
        return false;
    }
    // The circuit-components dialog for the pack; only called while hasComponents().
    virtual bool hasComponents() const { return false; }
    virtual void showPackComponents(const PackComponentsOrder& /*order*/) {}
};

// How a candidate's name is drawn: in the pack after a suggestion (purple) or by hand (green).
enum class PackMark { None, Suggested, ByHand };

struct PackCandidateRow {
    std::string name, capacity;
    PackMark mark = PackMark::None;
};

struct PackViewLine {
    int count = 0;
    std::string name, capacity, total;
};

struct PackView {
    std::string caption;
    std::string modelHeader, capacityHeader;  // the candidate grid's header row
    std::vector<PackCandidateRow> candidates;
    std::string requiredLabel;                // "Required Capacity" or "Required Heating Capacity"
    std::string totalCapacity;                // header: "34.00  kW"
    std::string temperatures;                 // header: "-10.0 / 40.0  °C"
    std::string refrigerant, subcooling, superheat;
    bool warning = false;                     // msgPackText
    // The painted pack.
    std::string heading;                      // "Suggested Package" or "Chosen Package"
    bool suggested = false;                   // the heading's colour
    std::string capacityHeading, totalHeading;
    std::vector<PackViewLine> lines;
    std::string totalLabel, total;
    // Enabling.
    bool addEnabled = false, suggestEnabled = false, minCapEnabled = false;
    bool excelEnabled = false, printEnabled = false, pdfEnabled = false, componentsEnabled = false;
    bool costEnabled = false;
    bool composerConnected = false, componentsConnected = false;
};

class PackController {
public:
    explicit PackController(PackServices& services);

    // Opens for the listed models: false (and nothing changes) outside product modes 0 and 2.
    // Rates every model at the window's record; the pack is empty and every input 0.
    bool open(const PackOpenInputs& inputs);
    bool isOpen() const { return open_; }

    // The input fields "edCap", "edNumber", "edModels", "edMinCap" as typed (display units).
    void setField(const std::string& name, const std::string& text);
    const std::string& field(const std::string& name) const;

    // The chosen candidate row (-1 none).
    void chooseCandidate(int row);
    int chosenCandidate() const { return chosen_; }
    // ">>": one more of the chosen candidate.
    void add();
    // A new count for a pack line; 0 removes the line.
    void setCount(int line, int count);
    // The count editor's text taken when the user clicks elsewhere: an empty text counts 0; a
    // text that is not a whole number changes nothing.
    void commitCountText(int line, const std::string& text);
    // "Show Suggestion"; false when the inputs do not allow one, or when `progress` (called with
    // the search's done and total) cancelled it: the pack then stays as it was.
    bool suggest(const std::function<bool(int, int)>& progress = {});

    // Outputs. Each does nothing while the pack is empty.
    void exportSpreadsheet();
    void printReport();
    void pdfReport();
    // Opens the circuit components; true when the pack window then closes.
    bool showComponents();
    void runningCost();

    PackView view() const;
    const std::vector<PackCandidate>& candidates() const { return candidates_; }
    // The pack in its order: candidates with a count above 0.
    std::vector<PackLine> lines() const;
    double totalCapacity() const;  // kW
    bool suggested() const { return suggested_; }
    PackReport report() const;
    // The spreadsheet lines of the pack's report.
    std::string spreadsheetText() const;
    const TConditions& conditions() const { return conditions_; }
    int unitSystem() const { return unitSystem_; }
    int productMode() const { return productMode_; }

private:
    double requiredKw() const;
    int wholeField(const std::string& name) const;
    double fieldKw(const std::string& name) const;
    bool canSuggest() const;
    bool writeSpreadsheet(const std::string& path);

    PackServices& services_;
    bool open_ = false;
    int unitSystem_ = 1, productMode_ = 0;
    TConditions conditions_;
    std::string refrigerant_;
    std::vector<PackCandidate> candidates_;
    std::vector<int> counts_;          // per candidate
    std::vector<std::size_t> order_;   // candidate indices in the pack, in the order added
    bool suggested_ = false;
    int chosen_ = -1;
    std::string cap_ = "0", number_ = "0", models_ = "0", minCap_ = "0";
};

}  // namespace tavrel::ui
