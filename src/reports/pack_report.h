// The compressor pack's report on paper and in a PDF file: the operating point, the compressors
// of the pack with their single ratings and count × rating, the pack's totals and COP, and the
// dealer block.
#pragma once

#include "reports/sheet_run.h"
#include "studies/pack.h"

#include <string>

namespace tavrel::reports {

// Draws the pack report from the current page on (further pages when the pack is long).
bool DrawPackReport(SheetContext& x, const PackReport& report, int unitSystem);

// Writes the pack report (PDF or printer): 0 written, 1 cancelled, negative with `error`.
int WritePackReport(const SheetRun& run, const PackReport& report, int unitSystem, std::string* error);

}  // namespace tavrel::reports
