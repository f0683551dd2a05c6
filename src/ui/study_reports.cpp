#include "ui/study_reports.h"

#include "reports/network_report_pdf.h"
#include "ui/controllers/main_controller.h"
#include "ui/network_window.h"

namespace tavrel::ui {

void ConnectStudyReports(const MainController& main) {
    SetNetworkReportComposer(
        [&main](const NetworkReport& report, int route, const std::string& file, QPrinter* printer, std::string* error) {
            return reports::WriteNetworkReport(reports::NetworkSheetRun(route, file, printer, main.settings().dealer), report, error);
        });
}

void DisconnectStudyReports() { SetNetworkReportComposer({}); }

}  // namespace tavrel::ui
