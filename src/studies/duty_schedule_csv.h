// Schedule files: the duties of a schedule as plain text a spreadsheet opens. UTF-8, one duty per
// row, comma separated (tab-separated files are read too), "." as the decimal point, SI units,
// a header row naming the columns: name, mode, refrigerant, capacity_kw, evap_c, cond_c,
// ambient_c, source_c, water_out_c, superheat_k, return_gas_c, subcooling_k, quantity, families,
// supply (and model, a candidate chosen by hand). Columns may come in any order; an empty field
// is a value not given. Families are separated by ";" within their field. Fields holding commas,
// quotes or line breaks are quoted, a quote inside doubled.
#pragma once

#include "core/duty.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The columns in the order they are written.
const std::vector<std::string>& ScheduleCsvColumns();

struct ScheduleCsvRead {
    std::vector<Duty> duties;           // every row that could be read, in file order
    std::vector<std::string> problems;  // one line per row that could not be read (and why), and per column not read
    bool headerFound = false;           // false: the text is no schedule file (nothing read)
    std::size_t rowsSkipped = 0;        // rows left out
};

// Reads a schedule file's bytes. A byte-order mark is skipped; blank lines are passed over.
ScheduleCsvRead ReadScheduleCsv(std::string_view bytes);
// Reads a file; a file that cannot be opened gives one problem and no header.
ScheduleCsvRead ReadScheduleCsvFile(const std::string& path);

// The file's text (comma separated, CRLF line ends).
std::string ScheduleCsvText(const std::vector<Duty>& duties);
// Writes the file atomically: on failure no file, or the old one, is left, and `error` says why.
bool WriteScheduleCsv(const std::string& path, const std::vector<Duty>& duties, std::string* error = nullptr);

}  // namespace tavrel
