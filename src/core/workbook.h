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

// Writes `book` to `path` through the checked writer: a temporary file in the target's folder,
// renamed into place only when the workbook is complete. False with "cannot write <path>:
// <reason>" in `error`; no file is then left and an old file stays as it was.
bool WriteWorkbook(const Workbook& book, const std::string& path, std::string* error = nullptr);

// A sheet's name as workbooks accept it: no []:*?/\ characters, at most 31 characters.
std::string WorkbookSheetName(const std::string& wanted);

}  // namespace tavrel
