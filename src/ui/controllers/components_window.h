// The circuit components dialog ("Circuit Components"): the model of the main window rated for
// its circuit, the eight positions with the valve proposed or chosen for each, another choice
// from the range dialog, the jump to the main window's valve page, and the sheet's outputs.
// Plain C++, no Qt: the window shows viewState() and forwards clicks.
#pragma once

#include "core/customer_settings.h"
#include "engine/circuit_components.h"
#include "reports/components_sheet.h"
#include "ui/controllers/services.h"
#include "ui/controllers/verd_choice.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::ui {

class TfrmUpdate;

// What the dialog asks of the desktop; the Qt dialog implements it, tests use a recording fake.
class ComponentsServices {
public:
    virtual ~ComponentsServices() = default;
    virtual void showMessage(const std::string& text) = 0;
    virtual void showError(const std::string& text) = 0;
    // The range dialog; nothing when cancelled, else the valve chosen (null for "None").
    virtual std::optional<const Tvalve*> chooseComponent(const VerdChoiceInputs& inputs) = 0;
    // The notice before the valve page opens (TdlgVerd): true for OK; `dontShowAgain` is the
    // state of its check box.
    virtual bool confirmNotice(const std::string& text, bool& dontShowAgain) = 0;
    // A save dialog for a spreadsheet file ("*.XLS") starting in a folder; nothing when cancelled.
    virtual std::optional<std::string> saveSpreadsheetPath(const std::string& folder) = 0;
    // A save dialog offering a workbook ("*.xlsx") first and tab-separated text ("*.XLS") second:
    // the name and the kind the filter chose; nothing when cancelled. Without such a dialog, text.
    virtual std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& folder) {
        if (auto path = saveSpreadsheetPath(folder)) return std::make_pair(*path, SpreadsheetChoice::Text);
        return std::nullopt;
    }
    // A save dialog for a PDF file ("*.pdf") starting in a folder; nothing when cancelled.
    virtual std::optional<std::string> savePdfPath(const std::string& /*folder*/) { return std::nullopt; }
    // The print dialog: the printer's name; nothing when cancelled.
    virtual std::optional<std::string> choosePrinter() { return std::nullopt; }
    // Closes the dialog.
    virtual void closeDialog() = 0;
};

struct ComponentsOpenInputs {
    TCModel* model = nullptr;
    TConditions conditions;
    int productMode = 0;
    int unitSystem = 1;
    std::vector<const Tvalve*> valves;  // the catalogue's valves
    TfrmUpdate* mainWindow = nullptr;   // opens the valve page
    bool* noticeOff = nullptr;          // the notice's "do not show again", kept for the run
    std::string userName;               // the spreadsheet's title line
    std::string outputFolder;           // where save dialogs start
    // A pack of compressors: its name ("2 x A + 1 x B") and its total capacity (kW), the target
    // of every position instead of the model's own capacity; `model` is one of its compressors.
    std::string packName;
    double packCapacity = 0.0;
    DealerDetails dealer;  // the printed and PDF sheets' dealer block and fonts
};

struct ComponentsViewState {
    std::string caption;  // "Circuit Components"
    std::string heading;  // "Compressor QR021A-405"
    std::string model;    // lblModel
    std::array<std::string, kCircuitPositionCount> labels;  // the chosen valve's name per position
    std::array<std::string, kCircuitPositionCount> hints;
    bool printOffered = false, pdfOffered = false, spreadsheetOffered = true;
};

class ComponentsController {
public:
    // Rates the model for its circuit and proposes a valve for every position. `outputs` are
    // the sheet's outputs (spreadsheet, printer, PDF); all must outlive the controller.
    ComponentsController(ComponentsServices& services, ComponentsOpenInputs inputs,
                         std::vector<reports::ComponentsSheetOutput*> outputs);

    ComponentsViewState viewState() const;
    const CircuitModel& circuit() const { return circuit_; }
    const std::optional<ComponentCandidate>& chosen(int position) const { return chosen_.at(static_cast<std::size_t>(position)); }

    // Right click on a position's picture: another choice from the range dialog.
    void onChoose(int position);
    // Left click: the notice (unless switched off), then the valve page of the main window for
    // the position's letter at the target capacity, and the dialog closes.
    void onOpenValvePage(int position);
    void onClear();  // btnClear
    void onSpreadsheet();  // btnExcel
    void onPrinter();      // btnPrnt
    void onPdf();          // btnPDF

    // The sheet the outputs receive.
    reports::ComponentsSheet sheet() const;
    bool closed() const { return closed_; }

private:
    std::vector<ComponentCandidate> candidatesOf(int position) const;
    reports::ComponentsSheetOutput* outputFor(reports::SheetOutputKind kind) const;

    ComponentsServices& services_;
    ComponentsOpenInputs in_;
    std::vector<reports::ComponentsSheetOutput*> outputs_;
    std::vector<const Tvalve*> valves_;  // of the model's refrigerant
    CircuitModel circuit_;
    std::string heading_;
    std::array<std::optional<ComponentCandidate>, kCircuitPositionCount> chosen_;
    bool closed_ = false;
};

}  // namespace tavrel::ui
