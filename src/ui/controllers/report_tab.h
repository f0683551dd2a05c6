// The Report tab of the main window without Qt: which report, to which output, with which options,
// the custom report's page list, and the order handed to the report composer when OK is pressed.
// The window copies the main window's state into a ReportContext, shows viewState() and forwards
// every click here.
#pragma once

#include "core/conditions.h"
#include "engine/model.h"
#include "engine/sepr.h"
#include "reports/report_order.h"
#include "ui/controllers/view_state.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {
class TTableObject;
}

namespace tavrel::ui {

// What the tab needs of the main window.
struct ReportContext {
    int productMode = 0;
    int unitSystem = 1;
    TCModel* model = nullptr;        // the model shown; owned by the catalogue
    TConditions conditions;
    std::vector<TCModel*> candidates;  // the selection list, in order
    const TTableObject* table = nullptr;  // the performance table of the Table tab
    bool tableValid = false;              // it holds a filled grid for the model shown
    bool en = true;                       // the main window's EN rating choice (radISO)
    int refrigerantCode = 0;              // catalogue number of the chosen refrigerant
    std::string refrigerantName;
    bool listDigital = false;             // digital (modulated) models are listed
    bool listVariableSpeed = false;       // variable-speed models are listed
    RatingControl control;                // the control the main window runs the model at
    // The control of each listed model the window states one for; the others take `control`.
    std::map<const TCModel*, RatingControl> controls;
};

// A save dialog's set-up: the filter in the "caption|pattern|caption|pattern" form, the extension
// added to a name without one, the starting folder and the proposed file name.
struct ReportFileRequest {
    std::string filter;
    std::string extension;
    std::string folder;
    std::string proposedName;
    // Where the dialog puts the index of the filter the user chose (0 the first), when asked.
    int* chosenFilter = nullptr;
};

// What the tab asks of the desktop. The window implements it; tests record it.
class ReportTabServices {
public:
    virtual ~ReportTabServices() = default;
    // The file to write; nothing when the user cancelled.
    virtual std::optional<std::string> saveReportFile(const ReportFileRequest& request) = 0;
    // The print dialog: the printer chosen; nothing when the user cancelled.
    virtual std::optional<std::string> choosePrinter() = 0;
    virtual void showMessage(const std::string& text) = 0;
    virtual void showWarning(const std::string& text) = 0;
    // Progress of a report being written (`done` of `total` steps); false when the user asked to
    // stop. endProgress closes whatever progress display was opened.
    virtual bool reportProgress(int done, int total) = 0;
    virtual void endProgress() = 0;
};

// The custom report's add buttons, by the page number they append.
inline constexpr std::array<const char*, 5> kCustomPageButtons = {"btnCover", "btnData", "btnTables", "btnDetails", "btnList"};
// The value check boxes of the Tables group and of the custom report, in the order capacity,
// power, COP, current, mass flow, heat rejection, temperature.
inline constexpr std::array<const char*, 7> kValueBoxes = {"chkCapacity", "chkPower", "chkCop", "chkCurrent",
                                                           "chkMassFlow", "chkHR", "chkTemp"};
inline constexpr std::array<const char*, 7> kCustomValueBoxes = {"chkCCap", "chkCPow", "chkCCop", "chkCCur",
                                                                 "chkCMfl", "chkCHr", "chkCTmp"};

// The report file name proposed for a model: characters a file name cannot hold ("*", "/",
// "\", ":", "?", quotes, angle brackets, "|" and control characters) become blanks.
std::string ProposedReportName(const std::string& modelName);

class ReportTabController {
public:
    // The services and the sink outlive the controller. `outputFolder` is where the first save
    // dialog starts; afterwards it starts where the last report was written.
    ReportTabController(ReportTabServices& services, reports::ReportSink& sink, std::string outputFolder);

    // The main window's state, handed in before every viewState() and action. A model shown
    // other than the last one selects the printer output again.
    void setContext(ReportContext context);
    const ReportContext& context() const { return context_; }

    // ---- user actions ----
    // The report choice box of the product mode (boxReport, boxReportUnit or boxReportVerd) by
    // item index.
    void chooseReportIndex(int index);
    void chooseOutput(reports::ReportOutput output);  // radPRN, radPDF, radXLS
    void setViewNow(bool on);                          // cbxViewNow
    void chooseEnRating(bool en);                      // radRepISO (true) / radRepARI
    // A check box by component name: the seven value boxes, chkProjDets, the seven custom
    // value boxes, chkViewNow, chkCustomProjDets.
    void setChecked(const std::string& name, bool on);
    void chooseCore(bool core);                        // radCore (true) / radAll; lblCore clicks choose Core
    // The custom report's list.
    void addPage(int page);       // btnCover 1, btnData 2, btnTables 3, btnDetails 4, btnList 5
    void selectPage(int row);     // boxReportList; -1 none
    void deleteSelectedPage();    // btnDelete
    void clearPages();            // btnClear
    // btnOK: the dialogs, then the order to the sink. Returns the sink's result (0 written, 1
    // cancelled in the composer, negative failed), or 1 when a dialog was cancelled, or -1 when
    // nothing could be started.
    int ok();

    // ---- state ----
    // The report number: 0 data sheet, 1 tables, 2 individual model, 3 compare list, 4 EuP,
    // 5 custom report.
    int report() const;
    reports::ReportOutput output() const { return output_; }
    bool okEnabled() const;
    const reports::CustomPageList& pages() const { return pages_; }
    int pageCount() const;
    // The value kinds a table-like report gets now (the custom report's when `custom`).
    std::vector<int> valueKinds(bool custom = false) const;
    // The rating base type handed to the data sheet, and whether EN is chosen for it.
    int ratingType() const;
    bool enRating() const;
    const std::string& outputFolder() const { return outputFolder_; }

    // Every component of the tab by component name.
    std::map<std::string, Control> viewState() const;

private:
    int boxIndexOfMode() const;   // which report box the mode shows: 0 boxReport, 1 boxReportUnit, 2 boxReportVerd
    bool valveMode() const { return context_.productMode >= 3 && context_.productMode <= 6; }
    bool compressorMode() const { return context_.productMode >= 0 && context_.productMode <= 2; }
    bool coreShown() const;
    bool ratedInHeating() const;
    bool aRIEnabled() const;
    bool iSOEnabled() const;
    bool anyValueTicked(bool custom) const;
    bool customNeedsValues() const;
    bool hasPage(int page) const;
    void settleOutput();
    void dropTablesPages();
    reports::ReportOrder buildOrder() const;
    std::map<std::string, Control> ratingTexts() const;

    ReportTabServices& services_;
    reports::ReportSink& sink_;
    std::string outputFolder_;
    ReportContext context_;
    const TCModel* lastModel_ = nullptr;

    std::array<int, 3> choice_{0, 0, 1};  // the item chosen in each report box
    reports::ReportOutput output_ = reports::ReportOutput::Printer;
    bool viewNow_ = false;
    bool enChosen_ = true;
    std::array<bool, 7> values_{false, false, false, false, false, false, true};
    std::array<bool, 7> customValues_{false, false, false, false, false, false, true};
    bool projectDetails_ = false;
    bool customViewNow_ = false;
    bool customProjectDetails_ = false;
    bool core_ = true;
    reports::CustomPageList pages_{};
    int selected_ = -1;

    // What an order points at while the sink runs.
    std::vector<std::unique_ptr<TperfObject>> rows_;
    SeprOutcome seprMedium_, seprLow_;
};

}  // namespace tavrel::ui
