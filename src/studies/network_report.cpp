/*
 * Rates a chosen network's master and slave units and totals them into a NetworkReport. The report
 * is then printed as CR LF-ended, tab-separated text in the input's unit system. The spreadsheet
 * file and the one-sheet workbook both start from this same text. BuildNetworkReport must run
 * first, because the text reads the member figures and totals that it fills in.
 */
#include "studies/network_report.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "core/units.h"
#include "core/version.h"
#include "engine/unit.h"
#include "studies/network.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <sstream>

namespace tavrel {

namespace {

// Fills one member line: the translated role, the count, the model name and, when the rating
// succeeds, the capacity, power and current of one unit.
NetworkReportMember rate(Tunit* unit, const char* roleKey, int count, const TConditions& c, int productMode) {
    NetworkReportMember m;
    m.role = Translate(roleKey);
    m.count = count;
    if (unit == nullptr) {
        // Without a unit, the member gets a negative status and no figures, and that makes the
        // whole report fail.
        m.status = -17;
        return m;
    }
    m.model = unit->name();
    // The figures the search listed the network by: the unit at full load, on its own copy.
    const RatingResult r = productMode == 1 ? RateNetworkUnit(*unit, c) : Rate(*unit, {c, productMode, RatingControl::FullLoad()});
    m.status = r.status;
    if (m.status >= 0) {
        m.capacity = r.GetValue(1);
        m.power = r.GetValue(2);
        m.current = r.GetValue(3);
    }
    return m;
}

}  // namespace

std::string NetworkRangeText(int bits) {
    // Only the two low bits count, and a value of 0 gives an empty text.
    switch (bits & 3) {
        case 1: return Translate("strLT");
        case 2: return Translate("strMT");
        case 3: return Translate("strLTMT");
        default: return std::string();
    }
}

NetworkReport BuildNetworkReport(const NetworkReportInput& in) {
    NetworkReport r;
    r.input = in;
    r.master = rate(in.master, "strMaster", 1, in.conditions, in.productMode);
    r.slave = rate(in.slave, "strSlave", in.slaves, in.conditions, in.productMode);
    // When either status is negative, the report takes the lower of the two, so statuses 0 and -3
    // give -3; otherwise the report status is 0.
    r.status = std::min(r.master.status, r.slave.status) < 0 ? std::min(r.master.status, r.slave.status) : 0;
    if (r.status < 0) return r;
    // Slave figures are per unit, so a 10 kW master with two 8 kW slaves totals 26 kW.
    r.totalCapacity = r.master.capacity + in.slaves * r.slave.capacity;
    r.totalPower = r.master.power + in.slaves * r.slave.power;
    // When no power is drawn, the COP is 0.
    r.cop = r.totalPower > 0 ? r.totalCapacity / r.totalPower : 0.0;
    return r;
}

std::string NetworkSpreadsheetText(const NetworkReport& r, const std::string& date) {
    const NetworkReportInput& in = r.input;
    const int u = in.unitSystem;
    const TConditions& c = in.conditions;
    auto value = [u](int kind, double x) { return fmt::format("{:.2f}", ConvertToDisplay(kind, u, x)); };
    auto temperature = [u](double x) { return fmt::format("{:.1f}", ConvertToDisplay(9, u, x)); };
    auto withUnit = [u](const std::string& caption, int kind) { return caption + " " + UnitLabel(kind, u); };
    const char* nl = "\r\n";
    std::ostringstream s;
    s << nl << "Tavrel\t" << Translate("strVersion") << " " << ProgramVersion() << "\t\t\t" << date << nl << nl;
    s << Translate("lblRefrig") << '\t' << in.refrigerant << nl;
    s << Translate("lblSupply") << '\t' << in.supply << nl << nl;
    s << Translate("strOpConds") << nl;
    s << withUnit(Translate("strEvapTemp"), 9) << '\t' << temperature(c.evapTemp) << nl;
    s << withUnit(Translate("strAmbtemp"), 9) << '\t' << temperature(c.ambientTemp) << nl;
    // Either the return-gas temperature or the superheat is printed, following the choice made in
    // the conditions.
    if (c.useReturnGas)
        s << withUnit(Translate("lblSuctGasRet"), 9) << '\t' << temperature(c.returnGasTemp) << nl;
    else
        s << withUnit(Translate("lblSuperheat"), 41) << '\t' << fmt::format("{:.1f}", ConvertToDisplay(41, u, c.superheat)) << nl;
    s << nl;
    s << Translate("lblNetTitle") << '\t' << in.title << nl;
    s << withUnit(Translate("lblTotalReq"), 1) << '\t' << value(1, c.totalNetCapacity) << nl;
    s << withUnit(Translate("strBaseCap"), 1) << '\t' << value(1, in.masterStep) << nl;
    // A step count of 0 prints the translated word for modulated instead of a number.
    s << Translate("strSteps") << '\t' << (in.steps == 0 ? Translate("strModulated") : std::to_string(in.steps)) << nl;
    s << Translate("strAppRange") << '\t' << NetworkRangeText(in.rangeBits) << nl << nl;
    s << '\t' << Translate("strModel") << '\t' << Translate("strQty") << '\t' << withUnit(Translate("litCapacity"), 1) << '\t'
      << withUnit(Translate("litPower"), 2) << '\t' << withUnit(Translate("litCurrent"), 3) << nl;
    for (const NetworkReportMember* m : {&r.master, &r.slave}) {
        s << m->role << '\t' << m->model << '\t' << m->count << '\t';
        // A member that failed to rate prints its error text in place of its three figures.
        if (m->status < 0)
            s << Translate("strError") << " : " << StatusText(m->status) << nl;
        else
            s << value(1, m->capacity) << '\t' << value(2, m->power) << '\t' << value(3, m->current) << nl;
    }
    // Totals and COP appear only when both members rated. The count in the total line adds one for
    // the master.
    if (r.status >= 0) {
        s << Translate("strTotal") << "\t\t" << 1 + in.slaves << '\t' << value(1, r.totalCapacity) << '\t' << value(2, r.totalPower)
          << nl;
        s << ValueCaption(4, u, in.productMode, false, true) << "\t\t\t" << fmt::format("{:.2f}", r.cop) << nl;
    }
    return s.str();
}

bool WriteNetworkSpreadsheet(const std::string& path, const NetworkReport& report, const std::string& date, std::string* error) {
    return writeFileAtomically(path, NetworkSpreadsheetText(report, date), error);
}

Workbook NetworkWorkbook(const NetworkReport& report, const std::string& date) {
    Workbook book = WorkbookOfText(report.input.title, Translate("strTavrel"), NetworkSpreadsheetText(report, date));
    book.subject = report.master.model;
    // An untitled network ("*") names its sheet for the master.
    if (report.input.title == "*" && !book.sheets.empty()) book.sheets[0].name = WorkbookSheetName(report.master.model);
    return book;
}

std::string ReportDateToday() {
    // Month names are in English whatever the translation. tm_mon indexes them from 0, and tm_year
    // counts years from 1900.
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{} {} {}", local.tm_mday, months[local.tm_mon], 1900 + local.tm_year);
}

}  // namespace tavrel
