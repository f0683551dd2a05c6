// The Report tab's view of the main window's state.
#pragma once

#include "ui/controllers/report_tab.h"

namespace tavrel::ui {

class MainController;

// The result tab that holds the report controls.
inline constexpr int kReportTabIndex = 5;

// The main window's model, conditions, selection list and performance table as the Report tab
// takes them. With `fillTable` an out-of-date performance table is filled first, so that its
// validity is known (filling rates the model again at the operating point).
ReportContext ReportContextOf(MainController& main, bool fillTable);

}  // namespace tavrel::ui
