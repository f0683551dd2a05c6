// The tab-separated writer behind every spreadsheet output: lines of cells joined by tabs, one
// line per row, written atomically (a failed write leaves the old file as it was).
#pragma once

#include <string>
#include <vector>

namespace tavrel {

using TabLines = std::vector<std::vector<std::string>>;

// One line: the cells joined by tabs and ended by CR LF; a tab or line break inside a cell
// becomes a blank so that it cannot split the cell.
std::string TabSeparatedLine(const std::vector<std::string>& cells);
// The cells of each line joined by tabs, each line ended by CR LF. A tab or line break inside a
// cell becomes a blank so that it cannot split the cell.
std::string TabSeparatedText(const TabLines& lines);
// Writes the text atomically; false with the reason in `error` when it could not be written.
bool WriteTabSeparated(const std::string& path, const TabLines& lines, std::string* error = nullptr);

}  // namespace tavrel
