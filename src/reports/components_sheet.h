// The circuit components sheet: what the components dialog hands to an output (the heading, the
// operating conditions, the model and the chosen valve of each position; the printed and PDF
// routes paint the circuit diagram from these),
// the output interface the printed and PDF routes implement, and the spreadsheet route.
#pragma once

#include "core/workbook.h"
#include "engine/circuit_components.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrel::reports {

// Where a sheet goes; the numbers are those the report composer knows the outputs by.
enum class SheetOutputKind { Printer = 0, Pdf = 1, Spreadsheet = 2 };

struct ComponentsSheet {
    std::string heading;   // "Compressor QR021A-405"
    std::string refrigerant;  // the model's refrigerant as the sheets name it
    std::string userName;  // the title line's name (the dealer's salesman)
    std::string date;      // "13 December 2026"
    // The operating conditions: caption and value with its unit ("-10.0°C").
    std::vector<std::pair<std::string, std::string>> conditions;
    std::string model;       // the model's name as the dialog shows it
    double capacity = 0.0;   // the model's capacity, kW: the target of every position
    int unitSystem = 1;
    std::array<std::optional<ComponentCandidate>, kCircuitPositionCount> chosen;
};

// An output of the components sheet (printer, PDF file or spreadsheet file).
class ComponentsSheetOutput {
public:
    virtual ~ComponentsSheetOutput() = default;
    // Whether this output can write sheets of a kind.
    virtual bool offers(SheetOutputKind kind) const = 0;
    // Writes the sheet to `file` (for the printer: the printer's name); false with `error` when
    // it could not, leaving no partial file.
    virtual bool write(const ComponentsSheet& sheet, SheetOutputKind kind, const std::string& file, std::string& error) = 0;
};

// The lines of the spreadsheet file: the title (name and date), the heading, the conditions as
// caption and value, the model with its capacity, then a heading row and one line per chosen
// component (position, model, text, capacity, pressure drop, load ratio).
std::vector<std::vector<std::string>> ComponentsSheetLines(const ComponentsSheet& sheet);

// The same lines as a workbook of one sheet: the title, heading, conditions and model lines as
// its header block, the heading row frozen, every figure a number with the text's decimals.
Workbook ComponentsWorkbook(const ComponentsSheet& sheet);

// The spreadsheet route: tab-separated text, written atomically.
class SpreadsheetComponentsOutput : public ComponentsSheetOutput {
public:
    bool offers(SheetOutputKind kind) const override { return kind == SheetOutputKind::Spreadsheet; }
    bool write(const ComponentsSheet& sheet, SheetOutputKind kind, const std::string& file, std::string& error) override;
};

}  // namespace tavrel::reports
