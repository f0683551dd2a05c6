/*
 * Supplies the report sinks: one that refuses every order with status -1 and a translated message,
 * and one that drives the report composer. Each composer run copies the order and fills in the
 * dealer and project details from the callback when one is given. A printer is created only for
 * printer output, and both printer and progress are lent to the composer for that single run.
 * MakeReportSink is the factory that builds the composer sink.
 */
#include "ui/report_sink.h"

#include "core/folders.h"
#include "core/translation.h"
#include "reports/report_composer.h"

#include <QPrinter>

namespace tavrel::ui {

int UnavailableReportSink::run(const reports::ReportOrder& /*order*/) { return -1; }

std::string UnavailableReportSink::error() const { return Translate("strNoReports"); }

namespace {

// The composer takes its printer and progress as settings of its own: the order's printer name
// and progress callback are handed over here for each run.
class ComposerSink : public reports::ReportSink {
public:
    ComposerSink(const db::TdataStore* store, ReportDetailsSource details)
        : composer_(store, programFolder()), details_(std::move(details)) {}

    int run(const reports::ReportOrder& order) override {
        reports::ReportOrder o = order;
        if (details_) {
            const ReportDetails d = details_();
            o.dealer = d.dealer;
            o.project = d.project;
        }
        std::unique_ptr<QPrinter> printer;
        if (o.output == reports::ReportOutput::Printer) {
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (!o.printer.empty()) printer->setPrinterName(QString::fromStdString(o.printer));
        }
        composer_.setPrinter(printer.get());
        composer_.setProgress(o.progress ? reports::ReportProgress(o.progress) : reports::ReportProgress());
        const int status = composer_.run(o);
        // The printer is destroyed when `printer` leaves scope at return, so the composer must not
        // keep the pointer beyond this run.
        composer_.setPrinter(nullptr);
        composer_.setProgress({});
        return status;
    }
    std::string error() const override { return composer_.error(); }

private:
    reports::Treport composer_;
    ReportDetailsSource details_;
};

}  // namespace

std::unique_ptr<reports::ReportSink> MakeReportSink(const db::TdataStore* store, ReportDetailsSource details) {
    return std::make_unique<ComposerSink>(store, std::move(details));
}

}  // namespace tavrel::ui
