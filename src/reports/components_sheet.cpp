/*
 * Turns a ComponentsSheet into rows of text cells, then into either a one-sheet workbook or a
 * tab-separated file. ComponentsSheetLines lays out the title, heading, conditions and model line,
 * then one row per chosen position. ComponentsWorkbook reuses those rows and marks the
 * column-heading row. The spreadsheet output writes the same rows through TabSeparatedWriter,
 * which saves them atomically.
 */
#include "reports/components_sheet.h"

#include "core/translation.h"
#include "core/units.h"
#include "reports/tab_separated_writer.h"

#include <fmt/format.h>

namespace tavrel::reports {

namespace {

std::string withUnit(int kind, int unitSystem, double si) {
    const std::string unit = UnitLabel(kind, unitSystem);
    // An empty unit label adds no trailing space.
    return FormatValue(kind, unitSystem, si) + (unit.empty() ? "" : " " + unit);
}

std::string captionWithUnit(const std::string& key, int kind, int unitSystem) {
    const std::string unit = UnitLabel(kind, unitSystem);
    return Translate(key) + (unit.empty() ? "" : ", " + unit);
}

std::string positionCaption(const CircuitPosition& p) {
    const std::string text = Translate(p.hintKey);
    // Falls back to the position's built-in hint when the translation is empty.
    return text.empty() ? std::string(p.hint) : text;
}

}  // namespace

std::vector<std::vector<std::string>> ComponentsSheetLines(const ComponentsSheet& s) {
    std::vector<std::vector<std::string>> lines;
    const int u = s.unitSystem;
    lines.push_back({s.userName, s.date});
    lines.push_back({s.heading});
    lines.push_back({});
    for (const auto& [caption, value] : s.conditions) lines.push_back({caption, value});
    lines.push_back({});
    lines.push_back({Translate("strModel"), s.model, Translate("strReqCap"), withUnit(1, u, s.capacity)});
    lines.push_back({});
    lines.push_back({Translate("strComponent"), Translate("strModel"), "", captionWithUnit("litCapacity", 1, u),
                     captionWithUnit("strPressDrop", 15, u), Translate("strLoadRatio")});
    for (std::size_t i = 0; i < s.chosen.size(); ++i) {
        const auto& c = s.chosen[i];
        // Empty positions and candidates without a valve are skipped, so row order need not match
        // position index; i still selects the caption.
        if (!c || c->valve == nullptr) continue;
        // The load ratio is the required capacity over the component's, in percent: 10 kW over
        // 12.5 kW gives 80. A non-positive component capacity leaves the cell empty.
        const double ratio = c->capacity() > 0.0 ? s.capacity / c->capacity() * 100.0 : 0.0;
        lines.push_back({positionCaption(CircuitPositions()[i]), c->valve->name(), c->valve->secondText(),
                         FormatValue(1, u, c->capacity()), FormatValue(15, u, c->drop()),
                         c->capacity() > 0.0 ? fmt::format("{:.0f}", ratio) : std::string()});
    }
    return lines;
}

Workbook ComponentsWorkbook(const ComponentsSheet& sheet) {
    // The heading row follows the title, the heading, a blank line, the conditions, a blank
    // line, the model line and a blank line.
    const std::size_t caption = 6 + sheet.conditions.size();
    Workbook book;
    book.title = sheet.heading;
    book.subject = sheet.model;
    book.author = Translate("strTavrel");
    // The sheet is named after the model, or after the heading when there is no model.
    book.sheets.push_back(WorkbookSheetOfLines(WorkbookSheetName(sheet.model.empty() ? sheet.heading : sheet.model),
                                               ComponentsSheetLines(sheet), caption, 0));
    return book;
}

bool SpreadsheetComponentsOutput::write(const ComponentsSheet& sheet, SheetOutputKind kind, const std::string& file,
                                        std::string& error) {
    // Printer and PDF kinds are refused with an error rather than written.
    if (kind != SheetOutputKind::Spreadsheet) {
        error = "This output writes spreadsheet files only.";
        return false;
    }
    TabSeparatedWriter writer;
    for (const auto& line : ComponentsSheetLines(sheet)) writer.line(line);
    return writer.save(file, &error);
}

}  // namespace tavrel::reports
