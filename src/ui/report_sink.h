// The report composer as the application reaches it: the one place where the sink the Report
// tab hands its orders to is made.
#pragma once

#include "core/customer_settings.h"
#include "core/project.h"
#include "reports/report_order.h"

#include <functional>
#include <memory>
#include <string>

namespace tavrel::db {
class TdataStore;
}

namespace tavrel::ui {

// A sink that writes nothing and says that reports are not available.
class UnavailableReportSink : public reports::ReportSink {
public:
    int run(const reports::ReportOrder& order) override;
    std::string error() const override;
};

// What the orders of the tab do not carry: the dealer block (and the report fonts) and the
// project details, as the settings and the open project hold them when a report is written.
struct ReportDetails {
    DealerDetails dealer;
    ProjectDetails project;
};
using ReportDetailsSource = std::function<ReportDetails()>;

// The sink of the application's Report tab: the report composer over the catalogue's data, the
// pictures of the program folder, the printer the order names and the order's progress.
std::unique_ptr<reports::ReportSink> MakeReportSink(const db::TdataStore* store, ReportDetailsSource details = {});

}  // namespace tavrel::ui
