// The network report: what a report of a chosen network of condensing units prints (the
// operating point, the network's figures, the master and its slaves each with its single rating
// and the totals), and its tab-separated spreadsheet form.
#pragma once

#include "core/conditions.h"
#include "core/workbook.h"

#include <string>
#include <vector>

namespace tavrel {

class Tunit;

struct NetworkReportInput {
    Tunit* master = nullptr;  // the units handed over for the network (one-slave variants for one slave)
    Tunit* slave = nullptr;
    int slaves = 1;
    int productMode = 1;
    int unitSystem = 1;
    TConditions conditions;    // completed; the members are rated at it
    double masterStep = 0;     // kW, the master's first step
    std::string title;         // the network's name ("*" when none was given)
    int steps = 0;             // 0: a modulated master
    int rangeBits = 0;
    std::string refrigerant;   // display names
    std::string supply;
};

// One member line: a unit, how many of it, and its single rating (SI).
struct NetworkReportMember {
    std::string role;  // "Master" or "Slave", translated
    std::string model;
    int count = 1;
    int status = 0;
    double capacity = 0, power = 0, current = 0;  // kW, kW, A (of one unit)
};

struct NetworkReport {
    NetworkReportInput input;
    NetworkReportMember master, slave;
    double totalCapacity = 0, totalPower = 0;  // master + count × slave, kW
    double cop = 0;                            // 0 when there is no power
    int status = 0;                            // the worse member status when one is negative
};

// Rates the master and the slave at the report's conditions and adds them up.
// The application range of a set's range bits: "LT", "MT" or both.
std::string NetworkRangeText(int bits);

NetworkReport BuildNetworkReport(const NetworkReportInput& input);

// The spreadsheet: the program and date line, refrigerant and supply, the operating point, the
// network's figures, then one line per member and the totals, in the report's unit system.
std::string NetworkSpreadsheetText(const NetworkReport& report, const std::string& date);
// Writes the spreadsheet atomically; false with `error` when that fails (an old file stays).
bool WriteNetworkSpreadsheet(const std::string& path, const NetworkReport& report, const std::string& date, std::string* error);

// The spreadsheet's lines as a workbook of one sheet: the lines before the members' heading as
// its header block, the heading frozen, every figure a number with the text's decimals.
Workbook NetworkWorkbook(const NetworkReport& report, const std::string& date);

// Today as "d mmmm yyyy".
std::string ReportDateToday();

}  // namespace tavrel
