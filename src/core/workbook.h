// Spreadsheet workbooks (.xlsx): a plain model of sheets of cells and its writer. Figures are
// stored as numbers with a number format showing the decimals the screen shows, never as text.
#pragma once

#include <string>
#include <vector>

namespace tavrel {

// One cell: empty, a number shown with `decimals` decimals, or text.
struct WorkbookCell {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0.0;
    int decimals = 0;
    std::string text;
    // A figure that carries a note: shown with the note marker (a degree sign) before it.
    bool noted = false;
    // A figure shown in scientific notation ("1.20E-05"), `decimals` in its mantissa.
    bool scientific = false;

    static WorkbookCell Empty() { return {}; }
    static WorkbookCell Number(double value, int decimals, bool noted = false);
    static WorkbookCell Text(std::string text);
};

using WorkbookRow = std::vector<WorkbookCell>;

// One sheet: a header block of lines (a title, the model, the conditions), a frozen header of
// caption and unit rows, the rows of figures and closing lines (notes).
struct WorkbookSheet {
    std::string name;                  // the tab's name (shortened and made unique as needed)
    std::vector<WorkbookRow> block;    // the header block; its first line is the title (bold)
    std::vector<WorkbookRow> header;   // the caption row(s), bold, then the unit row
    std::vector<WorkbookRow> rows;     // the figures
    std::vector<WorkbookRow> foot;     // lines after the figures
    int frozenColumns = 1;             // columns kept in view beside the figures
};

struct Workbook {
    std::string title, subject, author;
    std::vector<WorkbookSheet> sheets;
};

// A figure as an export's text writes it ("6.15", "-10", "°3.21" with the note marker before
// it, " 1.2500E+0001" in scientific notation): a number cell with the decimals the text shows.
// An empty cell for any other text.
WorkbookCell WorkbookFigure(const std::string& text);

// A sheet of an export's tab-separated lines, so that the workbook holds what the text holds:
// the lines before `captionLine` make the header block (blank lines at its start dropped, and a
// value written with its unit, "-10.0°C", becomes the number with the unit in the next cell),
// the caption line and the `unitLines` lines after it the frozen header, and the remaining lines
// the figures. Every cell that is a figure becomes a number; blank lines at the end are dropped.
WorkbookSheet WorkbookSheetOfLines(const std::string& name, const std::vector<std::vector<std::string>>& lines,
                                   std::size_t captionLine, std::size_t unitLines, int frozenColumns = 1);

// The lines of a tab-separated text (lines ended by LF or CR LF), split at the tabs.
std::vector<std::vector<std::string>> TabLinesOfText(const std::string& text);

// The line where the table of an export's lines starts: the first of three or more cells that a
// line of two or more figures follows after `unitLines` lines; the number of lines when there is
// none.
std::size_t TableCaptionLine(const std::vector<std::vector<std::string>>& lines, std::size_t unitLines = 0);

// An export's tab-separated text as a workbook of one sheet (see WorkbookSheetOfLines), its
// table found by TableCaptionLine with `unitLines` header lines after the caption line.
Workbook WorkbookOfText(const std::string& title, const std::string& author, const std::string& text,
                        std::size_t unitLines = 0);

// Writes `book` to `path` through the checked writer: a temporary file in the target's folder,
// renamed into place only when the workbook is complete. False with "cannot write <path>:
// <reason>" in `error`; no file is then left and an old file stays as it was.
bool WriteWorkbook(const Workbook& book, const std::string& path, std::string* error = nullptr);

// A sheet's name as workbooks accept it: no []:*?/\ characters, at most 31 characters.
std::string WorkbookSheetName(const std::string& wanted);

}  // namespace tavrel
