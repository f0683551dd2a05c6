// The spreadsheet files the program writes: tab-separated text lines (".XLS" files that a
// spreadsheet opens), UTF-8, CRLF line ends, saved atomically.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace tavrel::reports {

class TabSeparatedWriter {
public:
    // One line of cells; tabs and line breaks inside a cell become blanks.
    void line(const std::vector<std::string>& cells);
    void line(std::initializer_list<std::string> cells) { line(std::vector<std::string>(cells)); }
    void blank() { text_ += "\r\n"; }
    const std::string& text() const { return text_; }
    // Writes the text to a file atomically; false with `error` when that fails (the old file
    // stays as it was).
    bool save(const std::string& path, std::string* error = nullptr) const;

private:
    std::string text_;
};

// A date as spreadsheet titles show it: "13 December 2026".
std::string LongDate(int year, int month, int day);
// Today's date, so.
std::string LongDateToday();

}  // namespace tavrel::reports
