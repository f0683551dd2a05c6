// Connects the study windows' printed and PDF reports to the report composer at start.
#pragma once

namespace tavrel::ui {

class MainController;

// The network window's report: the composer with the dealer details of `main`'s settings, read
// when each report is written. `main` must outlive the windows; DisconnectStudyReports undoes it.
void ConnectStudyReports(const MainController& main);
void DisconnectStudyReports();

}  // namespace tavrel::ui
