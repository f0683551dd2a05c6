// The report composer as the application reaches it: the one place where the sink the Report
// tab hands its orders to is made.
#pragma once

#include "reports/report_order.h"

#include <memory>
#include <string>

namespace tavrel::ui {

// A sink that writes nothing and says that reports are not available.
class UnavailableReportSink : public reports::ReportSink {
public:
    int run(const reports::ReportOrder& order) override;
    std::string error() const override;
};

// The sink of the application's Report tab.
std::unique_ptr<reports::ReportSink> MakeReportSink();

}  // namespace tavrel::ui
