// The Report tab's page: the report and output choice, the data sheet, valve sheet, table and
// custom report groups and OK. It shows what the ReportTabController derives and forwards every
// click to it; dialogs and the progress of long reports go through QtReportTabServices.
#pragma once

#include "reports/report_order.h"
#include "ui/controllers/report_tab.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProgressDialog;

namespace tavrel::ui {

class MainController;

// The desktop's file, print and message dialogs, and a progress dialog that can be cancelled.
class QtReportTabServices : public ReportTabServices {
public:
    explicit QtReportTabServices(QWidget* parent) : parent_(parent) {}
    ~QtReportTabServices() override;
    std::optional<std::string> saveReportFile(const ReportFileRequest& request) override;
    std::optional<std::string> choosePrinter() override;
    void showMessage(const std::string& text) override;
    void showWarning(const std::string& text) override;
    bool reportProgress(int done, int total) override;
    void endProgress() override;

private:
    QWidget* parent_;
    QProgressDialog* progress_ = nullptr;
};

class ReportTab : public QWidget {
    Q_OBJECT

public:
    // The main window's controller outlives the tab.
    ReportTab(MainController& main, QWidget* parent);
    ~ReportTab() override;

    // Shows the tab for the main window's state; does nothing while another tab is shown.
    void refresh();
    ReportTabController& controller() { return *controller_; }
    // Called after a report ran (the main window shows its models rated again).
    std::function<void()> afterReport;

private:
    void build();
    void connectControls();
    void apply();
    // Runs a handler, then shows the result.
    void act(const std::function<void()>& handler);

    MainController& main_;
    std::unique_ptr<QtReportTabServices> services_;
    std::unique_ptr<reports::ReportSink> sink_;
    std::unique_ptr<ReportTabController> controller_;
    bool applying_ = false;
};

}  // namespace tavrel::ui
