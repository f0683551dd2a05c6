#include "core/workbook.h"

#include "core/atomic_file.h"

#include <xlsxwriter.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

namespace tavrel {

WorkbookCell WorkbookCell::Number(double value, int decimals, bool noted) {
    WorkbookCell c;
    c.kind = Kind::Number;
    c.number = value;
    c.decimals = std::clamp(decimals, 0, 15);
    c.noted = noted;
    return c;
}

WorkbookCell WorkbookCell::Text(std::string text) {
    WorkbookCell c;
    c.kind = Kind::Text;
    c.text = std::move(text);
    return c;
}

namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr double kMinWidth = 8.0, kMaxWidth = 60.0;
constexpr const char* kNoteMarker = "\xC2\xB0";

std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// The text a cell shows, for the column widths.
std::size_t ShownLength(const WorkbookCell& cell) {
    switch (cell.kind) {
        case WorkbookCell::Kind::Empty: return 0;
        case WorkbookCell::Kind::Text: return Utf8Length(cell.text);
        case WorkbookCell::Kind::Number:
            return fmt::format("{:.{}f}", cell.number, cell.decimals).size() + (cell.noted ? 1 : 0) + (cell.scientific ? 4 : 0);
    }
    return 0;
}

// The formats of one workbook, made once each.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    lxw_format* bold() {
        if (bold_ == nullptr) {
            bold_ = workbook_add_format(book_);
            format_set_bold(bold_);
        }
        return bold_;
    }
    lxw_format* number(int decimals, bool noted, bool scientific = false) {
        auto& slot = numbers_[{decimals, noted, scientific}];
        if (slot == nullptr) {
            std::string pattern = decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
            if (scientific) pattern += "E+00";
            if (noted) pattern = std::string("\"") + kNoteMarker + "\"" + pattern;
            slot = workbook_add_format(book_);
            format_set_num_format(slot, pattern.c_str());
        }
        return slot;
    }

private:
    lxw_workbook* book_;
    lxw_format* bold_ = nullptr;
    std::map<std::tuple<int, bool, bool>, lxw_format*> numbers_;
};

lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const WorkbookCell& cell, Formats& formats,
                    bool bold) {
    switch (cell.kind) {
        case WorkbookCell::Kind::Empty: return LXW_NO_ERROR;
        case WorkbookCell::Kind::Text:
            return worksheet_write_string(sheet, row, column, cell.text.c_str(), bold ? formats.bold() : nullptr);
        case WorkbookCell::Kind::Number:
            // A figure that is not finite has no value to store: the cell shows "--" as reports do.
            if (!std::isfinite(cell.number)) return worksheet_write_string(sheet, row, column, "--", nullptr);
            return worksheet_write_number(sheet, row, column, cell.number, formats.number(cell.decimals, cell.noted, cell.scientific));
    }
    return LXW_NO_ERROR;
}

lxw_error WriteSheet(lxw_worksheet* sheet, const WorkbookSheet& s, Formats& formats) {
    std::vector<double> widths;
    auto measure = [&](const WorkbookRow& row, bool always) {
        // A line of the header block with one cell runs over its neighbours: it sets no width.
        if (!always && row.size() < 2) return;
        if (widths.size() < row.size()) widths.resize(row.size(), kMinWidth);
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], std::min(kMaxWidth, static_cast<double>(ShownLength(row[i])) + 2.0));
    };
    lxw_row_t r = 0;
    lxw_error status = LXW_NO_ERROR;
    auto put = [&](const std::vector<WorkbookRow>& rows, bool bold, bool measureAll) {
        for (const WorkbookRow& row : rows) {
            measure(row, measureAll);
            for (std::size_t i = 0; i < row.size() && status == LXW_NO_ERROR; ++i)
                status = WriteCell(sheet, r, static_cast<lxw_col_t>(i), row[i], formats, bold);
            ++r;
        }
    };
    for (std::size_t i = 0; i < s.block.size(); ++i) put({s.block[i]}, i == 0, false);
    if (!s.block.empty()) ++r;
    const lxw_row_t headerStart = r;
    if (!s.header.empty()) {
        put({s.header.front()}, true, true);
        put(std::vector<WorkbookRow>(s.header.begin() + 1, s.header.end()), false, true);
    }
    if (status != LXW_NO_ERROR) return status;
    if (r > 0 && (r > headerStart || s.frozenColumns > 0))
        worksheet_freeze_panes(sheet, r, static_cast<lxw_col_t>(std::max(0, s.frozenColumns)));
    put(s.rows, false, true);
    if (!s.foot.empty()) ++r;
    put(s.foot, false, false);
    if (status != LXW_NO_ERROR) return status;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        status = worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), widths[i], nullptr);
        if (status != LXW_NO_ERROR) return status;
    }
    return LXW_NO_ERROR;
}

std::string UniqueName(const std::string& wanted, std::set<std::string>& taken) {
    std::string base = WorkbookSheetName(wanted.empty() ? "Sheet" : wanted);
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    std::string name = base;
    for (int n = 2; taken.count(lower(name)) != 0; ++n) {
        const std::string suffix = fmt::format(" ({})", n);
        name = WorkbookSheetName(base.substr(0, base.size() > kMaxSheetName - suffix.size() ? kMaxSheetName - suffix.size() : base.size())) + suffix;
    }
    taken.insert(lower(name));
    return name;
}

// The length of the figure at the start of `text` ("-10.0" of "-10.0°C"), 0 when none; its
// decimals in `decimals`.
std::size_t FigureLength(const std::string& text, std::size_t start, int& decimals) {
    std::size_t i = start;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digits) return 0;
    decimals = 0;
    if (i < text.size() && text[i] == '.') {
        const std::size_t point = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == point) return 0;
        decimals = static_cast<int>(i - point);
    }
    return i - start;
}

// The length of an exponent ("E+0001", "e-05") at `at`, 0 when none.
std::size_t ExponentLength(const std::string& text, std::size_t at) {
    if (at >= text.size() || (text[at] != 'E' && text[at] != 'e')) return 0;
    std::size_t i = at + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i == digits ? 0 : i - at;
}

WorkbookCell FigureAt(const std::string& text, std::size_t start, std::size_t length, int decimals, bool noted) {
    // Read as the export wrote it, whatever the user's locale (a German one reads "6.15" as 6).
    double value = 0.0;
    const char* from = text.data() + start + (text[start] == '+' ? 1 : 0);
    std::from_chars(from, text.data() + start + length, value);
    return WorkbookCell::Number(value + 0.0, decimals, noted);
}

}  // namespace

WorkbookCell WorkbookFigure(const std::string& text) {
    const std::size_t marker = std::strlen(kNoteMarker);
    const bool noted = text.compare(0, marker, kNoteMarker) == 0;
    std::size_t start = noted ? marker : 0;
    // Scientific figures of some exports carry a blank where the sign would be.
    if (!noted && text.size() > 1 && text[0] == ' ') start = 1;
    int decimals = 0;
    const std::size_t length = FigureLength(text, start, decimals);
    if (length == 0) return WorkbookCell::Empty();
    const std::size_t exponent = ExponentLength(text, start + length);
    if (start + length + exponent != text.size() || (start == 1 && !noted && exponent == 0)) return WorkbookCell::Empty();
    if (exponent == 0) return FigureAt(text, start, length, decimals, noted);
    WorkbookCell cell = FigureAt(text, start, length + exponent, decimals, noted);
    cell.scientific = true;
    return cell;
}

std::vector<std::vector<std::string>> TabLinesOfText(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) cells.push_back(line.substr(from, tab - from));
        cells.push_back(line.substr(from));
        if (cells.size() == 1 && cells.front().empty()) cells.clear();
        lines.push_back(std::move(cells));
        start = end + 1;
    }
    return lines;
}

std::size_t TableCaptionLine(const std::vector<std::vector<std::string>>& lines, std::size_t unitLines) {
    auto figures = [](const std::vector<std::string>& line) {
        return std::count_if(line.begin(), line.end(),
                             [](const std::string& cell) { return WorkbookFigure(cell).kind == WorkbookCell::Kind::Number; });
    };
    for (std::size_t i = 0; i + 1 + unitLines < lines.size(); ++i)
        if (lines[i].size() >= 3 && figures(lines[i + 1 + unitLines]) >= 2) return i;
    return lines.size();
}

Workbook WorkbookOfText(const std::string& title, const std::string& author, const std::string& text, std::size_t unitLines) {
    const auto lines = TabLinesOfText(text);
    Workbook book;
    book.title = title;
    book.author = author;
    book.sheets.push_back(WorkbookSheetOfLines(title, lines, TableCaptionLine(lines, unitLines), unitLines));
    return book;
}

WorkbookSheet WorkbookSheetOfLines(const std::string& name, const std::vector<std::vector<std::string>>& lines,
                                   std::size_t captionLine, std::size_t unitLines, int frozenColumns) {
    WorkbookSheet sheet;
    sheet.name = name;
    sheet.frozenColumns = frozenColumns;
    auto isBlank = [](const std::vector<std::string>& line) {
        return std::all_of(line.begin(), line.end(), [](const std::string& cell) { return cell.empty(); });
    };
    auto cellOf = [](const std::string& text) {
        if (text.empty()) return WorkbookCell::Empty();
        WorkbookCell figure = WorkbookFigure(text);
        return figure.kind == WorkbookCell::Kind::Number ? figure : WorkbookCell::Text(text);
    };
    captionLine = std::min(captionLine, lines.size());
    std::size_t first = 0;
    while (first < captionLine && isBlank(lines[first])) ++first;
    for (std::size_t i = first; i < captionLine; ++i) {
        WorkbookRow row;
        for (const std::string& text : lines[i]) {
            int decimals = 0;
            const std::size_t length = FigureLength(text, 0, decimals);
            // A value and its unit ("-10.0°C", "20.0K", "5.00kW") as the number and the unit.
            if (length > 0 && length < text.size() && !std::isdigit(static_cast<unsigned char>(text[length])) &&
                text[length] != '.' && text[length] != '-' && text[length] != '/' && text[length] != ':') {
                std::string unit = text.substr(length);
                while (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
                // A unit is one word without figures ("13 December 2026" is a date).
                if (std::none_of(unit.begin(), unit.end(), [](char ch) { return ch == ' ' || std::isdigit(static_cast<unsigned char>(ch)); })) {
                    row.push_back(FigureAt(text, 0, length, decimals, false));
                    row.push_back(WorkbookCell::Text(unit));
                    continue;
                }
            }
            row.push_back(cellOf(text));
        }
        sheet.block.push_back(std::move(row));
    }
    // The header block's blank lines stay as the text has them, but not at its end.
    while (!sheet.block.empty() &&
           std::all_of(sheet.block.back().begin(), sheet.block.back().end(),
                       [](const WorkbookCell& c) { return c.kind == WorkbookCell::Kind::Empty; }))
        sheet.block.pop_back();
    const std::size_t figures = std::min(lines.size(), captionLine + 1 + unitLines);
    for (std::size_t i = captionLine; i < figures; ++i) {
        WorkbookRow row;
        for (const std::string& text : lines[i]) row.push_back(cellOf(text));
        sheet.header.push_back(std::move(row));
    }
    std::size_t end = lines.size();
    while (end > figures && isBlank(lines[end - 1])) --end;
    for (std::size_t i = figures; i < end; ++i) {
        WorkbookRow row;
        for (const std::string& text : lines[i]) row.push_back(cellOf(text));
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

std::string WorkbookSheetName(const std::string& wanted) {
    std::string name;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < wanted.size() && characters < kMaxSheetName;) {
        const unsigned char lead = static_cast<unsigned char>(wanted[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        std::string ch = wanted.substr(i, length);
        if (ch.size() == 1 && std::strchr("[]:*?/\\", ch[0]) != nullptr) ch = " ";
        name += ch;
        ++characters;
        i += length;
    }
    // A name may not begin or end with an apostrophe.
    if (!name.empty() && name.front() == '\'') name.front() = ' ';
    if (!name.empty() && name.back() == '\'') name.back() = ' ';
    return name.empty() ? "Sheet" : name;
}

bool WriteWorkbook(const Workbook& book, const std::string& path, std::string* error) {
    AtomicFile file(path);
    if (!file.open(error)) return false;
    auto failed = [&](const std::string& reason) {
        file.discard();
        if (error) *error = "cannot write " + path + ": " + reason;
        return false;
    };
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(file.temporaryPath().c_str(), &options);
    if (workbook == nullptr) return failed(errno != 0 ? std::strerror(errno) : "the workbook cannot be made");

    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(book.title.c_str());
    properties.subject = const_cast<char*>(book.subject.c_str());
    properties.author = const_cast<char*>(book.author.c_str());
    lxw_error status = workbook_set_properties(workbook, &properties);

    Formats formats(workbook);
    std::set<std::string> taken;
    for (const WorkbookSheet& s : book.sheets) {
        if (status != LXW_NO_ERROR) break;
        const std::string name = UniqueName(s.name, taken);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
        if (sheet == nullptr) {
            status = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        status = WriteSheet(sheet, s, formats);
    }
    if (book.sheets.empty() && status == LXW_NO_ERROR && workbook_add_worksheet(workbook, nullptr) == nullptr)
        status = LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (status != LXW_NO_ERROR) {
        // The workbook is closed (and its memory freed) before the temporary file goes.
        workbook_close(workbook);
        return failed(lxw_strerror(status));
    }
    // The library writes the file here and tells its failures on standard error itself; the
    // reason goes to the caller instead (a command's error is one line).
    std::fflush(stderr);
    const int keptStderr = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (keptStderr >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int closeErrno = errno;
    std::fflush(stderr);
    if (keptStderr >= 0 && nowhere >= 0) ::dup2(keptStderr, STDERR_FILENO);
    if (keptStderr >= 0) ::close(keptStderr);
    if (nowhere >= 0) ::close(nowhere);
    if (closed != LXW_NO_ERROR)
        return failed(closeErrno != 0 ? std::string(std::strerror(closeErrno)) : std::string(lxw_strerror(closed)));
    return file.commit(error);
}

}  // namespace tavrel
