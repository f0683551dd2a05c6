#include "ui/report_sink.h"

#include "core/translation.h"

namespace tavrel::ui {

int UnavailableReportSink::run(const reports::ReportOrder& /*order*/) { return -1; }

std::string UnavailableReportSink::error() const { return Translate("strNoReports"); }

std::unique_ptr<reports::ReportSink> MakeReportSink() {
    // The report composer takes this place when it is part of the build.
    return std::make_unique<UnavailableReportSink>();
}

}  // namespace tavrel::ui
