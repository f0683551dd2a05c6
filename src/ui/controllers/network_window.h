// The network window behind its dialog: the required capacity, base load, kind of network and
// range, the sorted grid of networks with the chosen one, the picture of the chosen network, its
// report and running cost, and what "OK" hands back to the main window. Plain C++, no Qt: the
// search itself is SearchNetworks.
#pragma once

#include "core/conditions.h"
#include "studies/energy_prices.h"
#include "studies/network.h"
#include "studies/network_report.h"
#include "ui/controllers/services.h"
#include "ui/controllers/view_state.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::db {
struct RefrigerantEntry;
struct TSupply;
}  // namespace tavrel::db

namespace tavrel::ui {

// What the main window passes when it opens the window.
struct NetworkOpenInputs {
    const std::vector<NetworkSet>* sets = nullptr;  // the catalogue's network sets
    const db::RefrigerantEntry* refrigerant = nullptr;
    const db::TSupply* supply = nullptr;
    int unitSystem = 1;
    TConditions conditions;  // completed for the refrigerant
    StudySettings study;     // prices and place of the running cost
};

// What "OK" hands back: the units of the chosen network and the window's record, whose network
// fields (total capacity, base load, steps, units, kind, base-load switch) the main window keeps.
struct NetworkHandOver {
    Tunit* master = nullptr;
    Tunit* slave = nullptr;
    int slaves = 0;
    TConditions conditions;
};

// The outputs of the report buttons, numbered by their tags.
enum class NetworkOutput { Spreadsheet = 1, Printer = 2, Pdf = 3 };

// What the window asks of the desktop.
class NetworkServices {
public:
    virtual ~NetworkServices() = default;
    // A save dialog for the spreadsheet ("Excel Files (*.xls)", default extension "XLS") or the
    // PDF file ("Acrobat Files (*.pdf)", "PDF") at a proposed name in the documents folder;
    // nothing when cancelled.
    virtual std::optional<std::string> saveReportPath(NetworkOutput output, const std::string& proposedName) = 0;
    // The spreadsheet's save dialog offering a workbook ("*.xlsx") first and tab-separated text
    // ("*.XLS") second, at a proposed name (without its extension) in the documents folder: the
    // name and the kind the filter chose; nothing when cancelled. Without such a dialog, text.
    virtual std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& proposedName) {
        if (auto path = saveReportPath(NetworkOutput::Spreadsheet, proposedName + ".XLS"))
            return std::make_pair(*path, SpreadsheetChoice::Text);
        return std::nullopt;
    }
    // The print dialog; false when cancelled.
    virtual bool choosePrinter() = 0;
    // Whether a composer for printed and PDF reports is connected.
    virtual bool reportComposerAvailable() const = 0;
    // The printed (route 0) or PDF (route 1) network report: 0 written, negative on failure with
    // `error`, 1 cancelled; a failed output leaves no file.
    virtual int composeNetworkReport(const NetworkReport& report, int route, const std::string& file, std::string* error) = 0;
    virtual void showError(const std::string& text) = 0;
    // The running-cost window for a network of a master and `count` slave units.
    virtual void showNetworkRunningCost(Tunit* master, Tunit* slave, int count, int unitSystem, const TConditions& record) = 0;
};

// One data row of the grid: the nine cells and how the row is drawn.
struct NetworkGridRow {
    std::array<std::string, 9> cells;
    NetworkRowColour colour = NetworkRowColour::Plain;
    bool outsideBaseLoad = false;
};

struct NetworkViewState {
    std::string caption;
    // Labels, edits, boxes, radio buttons and buttons by component name.
    std::map<std::string, Control> controls;
    std::array<std::array<std::string, 9>, 2> headings;  // theGrid rows 0 and 1
    std::vector<NetworkGridRow> rows;                    // from grid row 2
    int chosenRow = -1;                                  // index into rows
    // The chosen network: lblMasterNet "1 x …", lblSlaveNet "n x …", lblTotalNet, the picture.
    std::string picture;      // "NETWORK2", "NETWORK3", "NETWORK4"; "" hidden
    std::string pictureHint;
    bool blueUnits = false;   // the chosen row lies outside the base load
};

class NetworkWindowController {
public:
    explicit NetworkWindowController(NetworkServices& services);

    // Copies the record, collects the sets, fills the inputs and searches.
    void open(const NetworkOpenInputs& inputs);

    // ---- handlers (each searches again, as the window's dataChange and radClick do) ----
    void setRequired(double displayValue);   // edtTotalReq
    void setBaseLoad(double displayValue);   // edtBaseLoad
    void setBaseLoadOn(bool on);             // chkBaseLoad
    void setKind(NetworkKind kind);          // radSteps, radModels, radModulated
    void setSteps(int steps);                // boxSteps, 2 to 8
    void setUnits(int units);                // boxModels, 2 to 4
    void setRange(int index);                // rangeBox
    void setTitle(const std::string& text);  // edtTitle
    // edtCharge: the system's refrigerant charge as typed (kg); lblChargeCo2e shows its CO2
    // equivalent and leak check.
    void setCharge(const std::string& text) { charge_ = text; }
    void chooseRow(int row);                 // theGridClick
    // btnOK: the chosen network (nothing when no row is chosen); the range is kept for the next
    // opening.
    std::optional<NetworkHandOver> ok();
    // btnExcel, btnPrinter, btnPDF.
    void output(NetworkOutput output);
    // btnRunCost (SI only).
    void runningCost();

    NetworkViewState viewState() const;

    // ---- state ----
    const NetworkSearchResult& result() const { return result_; }
    const TnetPack* chosen() const;
    const TConditions& record() const { return record_; }
    const NetworkOpenInputs& inputs() const { return open_; }
    int rangeIndex() const { return range_; }
    NetworkKind kind() const { return kind_; }
    // The search input the window's fields give.
    NetworkSearchInput searchInput() const;
    // The report of the chosen network (the title "*" when none is given).
    NetworkReportInput reportInput() const;

private:
    void search();

    NetworkServices& services_;
    NetworkOpenInputs open_;
    TConditions record_;
    double required_ = 0, baseLoad_ = 0;  // kW
    bool baseLoadOn_ = false;
    NetworkKind kind_ = NetworkKind::Steps;
    int steps_ = 2, units_ = 4;
    int range_ = 0;  // kept from one opening to the next
    std::string title_;
    std::string charge_;
    NetworkSearchResult result_;
    int chosen_ = -1;
};

}  // namespace tavrel::ui
