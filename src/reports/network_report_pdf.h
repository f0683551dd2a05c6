// The network report on paper and in a PDF file: the network's name, refrigerant and supply, the
// operating point, the network's figures (base capacity, steps, application range), the master
// and slave units with their single ratings, and the network's totals and COP.
#pragma once

#include "reports/sheet_run.h"
#include "studies/network_report.h"

#include <string>

class QPrinter;

namespace tavrel::reports {

bool DrawNetworkReport(SheetContext& x, const NetworkReport& report);

// Writes the network report (PDF or printer): 0 written, 1 cancelled, negative with `error`.
int WriteNetworkReport(const SheetRun& run, const NetworkReport& report, std::string* error);

// The run of a network window's order: route 0 the printer (set up by the print dialog), 1 a PDF.
SheetRun NetworkSheetRun(int route, const std::string& file, QPrinter* printer, const DealerDetails& dealer);

}  // namespace tavrel::reports
