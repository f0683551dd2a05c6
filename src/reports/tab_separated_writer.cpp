/*
 * Accumulates CRLF-terminated tab-separated lines in memory and writes them in one atomic save;
 * also formats dates as English day, month-name, year.
 */
#include "reports/tab_separated_writer.h"

#include "core/ini_file.h"
#include "core/tab_separated.h"

#include <ctime>

namespace tavrel::reports {

void TabSeparatedWriter::line(const std::vector<std::string>& cells) { text_ += TabSeparatedLine(cells); }

bool TabSeparatedWriter::save(const std::string& path, std::string* error) const {
    return writeFileAtomically(path, text_, error);
}

std::string LongDate(int year, int month, int day) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    // A month outside 1 to 12 gives an empty name, so LongDate(2026, 13, 5) yields "5  2026".
    const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
    return std::to_string(day) + " " + name + " " + std::to_string(year);
}

std::string LongDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the adjustments.
    return LongDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace tavrel::reports
