// The Report tab's controller: which groups show for which product mode and report, the output
// rules, the value kinds, the OK rule, the custom page list, the ErP refusal and the order each
// report hands to the composer.
#include "ui/controllers/report_tab.h"

#include "engine/sepr.h"
#include "engine/table.h"
#include "engine/unit.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tavrel::ui {
namespace {

using reports::ReportKind;
using reports::ReportOrder;
using reports::ReportOutput;

// Stands in for every dialog the controller opens. Answers come from preset fields, and each call
// is recorded or counted so tests can assert what was asked and how often.
class FakeReportServices : public ReportTabServices {
public:
    std::deque<std::optional<std::string>> files;  // the save dialog's answers; cancelled when empty
    std::optional<std::string> printer = "Office";
    std::vector<ReportFileRequest> requests;
    std::vector<std::string> messages, warnings;
    int printDialogs = 0, progressCalls = 0, progressEnds = 0;
    bool cancelAtProgress = false;

    int filterChoice = 0;  // the filter the user picks in the save dialog

    // Records the request and writes the preset filter index back through chosenFilter when the
    // request carries one. It then pops the next queued answer; a queued nullopt or an empty queue
    // both act as a cancelled dialog.
    std::optional<std::string> saveReportFile(const ReportFileRequest& request) override {
        requests.push_back(request);
        if (request.chosenFilter) *request.chosenFilter = filterChoice;
        if (files.empty()) return std::nullopt;
        auto answer = files.front();
        files.pop_front();
        return answer;
    }
    // Counts each print dialog. Resetting printer to nullopt makes the dialog look cancelled.
    std::optional<std::string> choosePrinter() override {
        ++printDialogs;
        return printer;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showWarning(const std::string& text) override { warnings.push_back(text); }
    // Returning false asks the controller to stop the report that is in progress.
    bool reportProgress(int, int) override {
        ++progressCalls;
        return !cancelAtProgress;
    }
    void endProgress() override { ++progressEnds; }
};

// Records every order; reports progress over three steps and stops when asked to.
class RecordingSink : public reports::ReportSink {
public:
    std::vector<ReportOrder> orders;
    int result = 0;
    std::string failure;
    // Keeps a copy of every order. It then calls the progress callback for steps 1 to 3 and
    // returns 1 as soon as the callback refuses. Otherwise it returns the preset result, which is
    // 0 unless a test sets a failure code. An order without a callback gets no progress calls.
    int run(const ReportOrder& order) override {
        orders.push_back(order);
        for (int step = 1; step <= 3; ++step)
            if (order.progress && !order.progress(step, 3)) return 1;
        return result;
    }
    // The controller shows this text as a warning when run returns a failure code.
    std::string error() const override { return failure; }
};

class ReportTabTest : public ::testing::Test {
protected:
    testing::TestCatalogue catalogue;
    FakeReportServices services;
    RecordingSink sink;
    // The third argument is the starting output folder. Save requests start there, and the folder
    // moves to the directory of each file written successfully.
    ReportTabController tab{services, sink, "/home/user/Documents"};
    TTableObject table = TTableObject::CreateEmpty(true);

    // An unknown name records a non-fatal failure and returns null, so callers may still go on to
    // use the null model.
    TCModel* model(const std::string& name) {
        TCModel* m = catalogue.pool->modelFor(catalogue.entry(name));
        EXPECT_NE(m, nullptr) << name;
        return m;
    }
    // The tab shows a model of a product mode, with a valid table and two candidates.
    void show(int mode, const std::string& name, bool tableValid = true, const std::string& refrigerant = "R404A") {
        ReportContext c;
        c.productMode = mode;
        c.model = name.empty() ? nullptr : model(name);
        if (c.model) c.candidates = {c.model, c.model};
        c.table = &table;
        c.tableValid = tableValid;
        c.refrigerantName = refrigerant;
        c.en = false;
        tab.setContext(c);
    }
    // viewState maps control names to Control. A name the controller did not report yields a
    // default Control whose optional fields are empty.
    Control control(const std::string& name) const {
        auto view = tab.viewState();
        auto it = view.find(name);
        return it == view.end() ? Control{} : it->second;
    }
    // An unset visibility or enabled state counts as true here. A control reported as hidden or
    // disabled is therefore needed for these helpers to return false.
    bool visible(const std::string& name) const { return control(name).visible.value_or(true); }
    bool enabled(const std::string& name) const { return control(name).enabled.value_or(true); }
};

TEST_F(ReportTabTest, GroupsAndOutputsFollowTheModeAndTheReport) {
    struct Case {
        int mode;
        const char* model;
        int index;  // in the mode's report box
        int report;
        bool datasheet, verd, options, custom, output, xls, print;
        ReportOutput after;  // the output after choosing, starting from the printer
    };
    const Case cases[] = {
        {0, "QR021A-405", 0, 0, true, false, false, false, true, false, true, ReportOutput::Printer},
        {0, "QR021A-405", 1, 1, false, false, true, false, true, true, true, ReportOutput::Printer},
        {0, "QR021A-405", 2, 2, false, false, true, false, true, false, true, ReportOutput::Printer},
        {0, "QR021A-405", 3, 3, false, false, true, false, true, true, true, ReportOutput::Printer},
        {0, "QR021A-405", 4, 5, false, false, false, true, false, false, false, ReportOutput::Pdf},
        {2, "QH026C-405", 0, 0, true, false, false, false, true, false, true, ReportOutput::Printer},
        {1, "UC-QR021A-405", 4, 4, false, false, false, false, true, false, true, ReportOutput::Pdf},
        {1, "UC-QR021A-405", 5, 5, false, false, false, true, false, false, false, ReportOutput::Pdf},
        // Valves and heat pumps choose between their data sheet and the individual model.
        {3, "VEB-03A", 0, 0, false, true, false, false, true, false, true, ReportOutput::Printer},
        {4, "SV-6", 0, 0, false, true, false, false, true, false, true, ReportOutput::Printer},
        {3, "VEB-03A", 1, 2, false, false, true, false, true, false, true, ReportOutput::Printer},
        {7, "Brine/water 8 kW", 0, 0, false, false, false, false, true, false, true, ReportOutput::Printer},
        {0, "", 0, 0, false, false, false, false, true, false, true, ReportOutput::Printer},
    };
    // Each case gets a fresh controller, so earlier choices of report or output do not carry over.
    // No case calls ok(), so the shared services and sink stay untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.model + " item " + std::to_string(c.index));
        ReportTabController fresh{services, sink, "/tmp"};
        ReportContext context;
        context.productMode = c.mode;
        // An empty model name gives a null model. The last case shows that the printer output and
        // the default groups hold even then.
        context.model = *c.model ? model(c.model) : nullptr;
        context.tableValid = true;
        fresh.setContext(context);
        // index is the position in the mode's report box, while report() returns the report
        // number. They differ: mode 0 item 4 is report 5, while mode 1 item 4 is report 4.
        fresh.chooseReportIndex(c.index);
        EXPECT_EQ(fresh.report(), c.report);
        const auto view = fresh.viewState();
        // The optionals are dereferenced directly, so every case expects these controls to carry
        // an explicit value.
        EXPECT_EQ(*view.at("grpDatasheet").visible, c.datasheet);
        EXPECT_EQ(*view.at("grpVerdSheet").visible, c.verd);
        EXPECT_EQ(*view.at("grpOptions").visible, c.options);
        EXPECT_EQ(*view.at("grpCustomReport").visible, c.custom);
        EXPECT_EQ(*view.at("grpOutput").visible, c.output);
        EXPECT_EQ(*view.at("radXLS").enabled, c.xls);
        EXPECT_EQ(*view.at("radPRN").enabled, c.print);
        // The output starts at the printer. Reports whose print option is disabled, such as the
        // custom report, move to PDF when chosen.
        EXPECT_EQ(fresh.output(), c.after);
        // The report box shown depends only on the product mode, and the differential-pressure
        // label only appears in mode 4.
        EXPECT_EQ(*view.at("boxReport").visible, c.mode == 0 || c.mode == 2);
        EXPECT_EQ(*view.at("boxReportUnit").visible, c.mode == 1);
        EXPECT_EQ(*view.at("boxReportVerd").visible, c.mode >= 3);
        EXPECT_EQ(*view.at("lblDiffPress").visible, c.mode == 4);
    }
}

TEST_F(ReportTabTest, SpreadsheetOutputOnlyForTablesAndTheComparisonList) {
    show(0, "QR021A-405");
    tab.chooseReportIndex(1);
    // Spreadsheet output is accepted for the tables report at item 1, and the radCore choice then
    // appears in place of the value check boxes.
    tab.chooseOutput(ReportOutput::Spreadsheet);
    EXPECT_EQ(tab.output(), ReportOutput::Spreadsheet);
    EXPECT_TRUE(visible("radCore"));
    EXPECT_FALSE(visible("chkCapacity"));
    tab.chooseReportIndex(2);  // individual model: back to PDF
    EXPECT_EQ(tab.output(), ReportOutput::Pdf);
    // The individual model report refuses spreadsheet output, so the output stays PDF.
    tab.chooseOutput(ReportOutput::Spreadsheet);
    EXPECT_EQ(tab.output(), ReportOutput::Pdf);
    EXPECT_FALSE(visible("radCore"));
    EXPECT_TRUE(visible("chkCapacity"));
    EXPECT_FALSE(visible("chkTemp"));  // mode 1 only
    // Either cbxViewNow is disabled or the output is PDF; the view-now choice must never be
    // available for another output.
    EXPECT_FALSE(enabled("cbxViewNow") && tab.output() != ReportOutput::Pdf);
    // Another model shown selects the printer again; the same one does not.
    show(0, "QR021A-405");
    EXPECT_EQ(tab.output(), ReportOutput::Pdf);
    show(0, "QR030A-405");
    EXPECT_EQ(tab.output(), ReportOutput::Printer);
    EXPECT_FALSE(enabled("cbxViewNow"));
}

TEST_F(ReportTabTest, ValueKindSets) {
    struct Case {
        int mode;
        const char* model;
        int index;
        ReportOutput output;
        bool core;
        std::vector<const char*> ticks;  // besides chkTemp, which starts ticked
        std::vector<int> kinds;
    };
    // The kind lists are compared as ordered vectors, so both the members and their order must
    // match. A spreadsheet without the core choice adds kinds beyond the core set, and the extra
    // kinds depend on the product mode.
    const Case cases[] = {
        {0, "QR021A-405", 3, ReportOutput::Spreadsheet, true, {}, {1, 2, 3, 4, 7}},
        {2, "QH026C-405", 3, ReportOutput::Spreadsheet, true, {}, {11, 2, 3, 4, 7}},
        {0, "QR021A-405", 1, ReportOutput::Spreadsheet, false, {}, {1, 2, 3, 4, 7, 50, 8, 11, 19}},
        {1, "UC-QR021A-405", 1, ReportOutput::Spreadsheet, false, {}, {1, 2, 3, 4, 7, 50, 8, 9}},
        {2, "QH026C-405", 3, ReportOutput::Spreadsheet, false, {}, {11, 2, 3, 4, 7, 50, 1, 19}},
        {0, "QR021A-405", 1, ReportOutput::Pdf, true, {"chkCapacity", "chkHR"}, {1, 8}},
        // A compressor rated in heating shows its heating capacity instead of the heat rejection.
        {0, "QH026C-405", 1, ReportOutput::Pdf, true, {"chkCapacity", "chkHR"}, {1, 11}},
        {2, "QH026C-405", 1, ReportOutput::Pdf, true, {"chkCapacity", "chkHR"}, {11, 1}},
        {0, "QR021A-405", 2, ReportOutput::Printer, true, {"chkPower", "chkCop", "chkCurrent", "chkMassFlow"}, {2, 4, 3, 7}},
        {1, "UC-QR021A-405", 2, ReportOutput::Pdf, true, {}, {9}},
        {0, "QR021A-405", 2, ReportOutput::Pdf, true, {}, {}},
        {3, "VEB-03A", 1, ReportOutput::Pdf, true, {}, {1, 2, 3, 4}},
        {7, "Brine/water 8 kW", 1, ReportOutput::Pdf, true, {}, {11, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.model + " item " + std::to_string(c.index));
        ReportTabController fresh{services, sink, "/tmp"};
        ReportContext context;
        context.productMode = c.mode;
        context.model = model(c.model);
        context.candidates = {context.model};
        context.tableValid = true;
        fresh.setContext(context);
        fresh.chooseReportIndex(c.index);
        // Every output listed here is one the chosen report accepts, so the output is not silently
        // changed back.
        fresh.chooseOutput(c.output);
        fresh.chooseCore(c.core);
        // Ticks are set by control name on top of the controller's defaults.
        for (const char* name : c.ticks) fresh.setChecked(name, true);
        EXPECT_EQ(fresh.valueKinds(), c.kinds);
        // Nothing to tabulate: OK stays disabled.
        EXPECT_EQ(fresh.okEnabled(), !c.kinds.empty());
    }
}

TEST_F(ReportTabTest, TheCustomListHoldsTwentyPagesAndClosesGaps) {
    show(0, "QR021A-405");
    tab.chooseReportIndex(4);
    EXPECT_FALSE(tab.okEnabled());  // empty list
    EXPECT_FALSE(enabled("btnClear"));
    // 1 + i % 5 cycles through pages 1 to 5, four times over, filling all 20 slots.
    for (int i = 0; i < 20; ++i) tab.addPage(1 + i % 5);
    EXPECT_EQ(tab.pageCount(), 20);
    // With the list full, every button that adds a page is disabled.
    for (const char* name : kCustomPageButtons) EXPECT_FALSE(enabled(name)) << name;
    tab.addPage(reports::kPageCover);  // a 21st page is impossible
    EXPECT_EQ(tab.pageCount(), 20);
    // The list box shows the same 20 entries as the page list.
    EXPECT_EQ(control("boxReportList").items->size(), 20u);

    tab.clearPages();
    EXPECT_EQ(tab.pageCount(), 0);
    EXPECT_EQ(tab.pages(), reports::CustomPageList{});
    // After the list is cleared, a list without gaps is built: 1, 2, 4, 5.
    for (int page : {1, 2, 4, 5}) tab.addPage(page);
    EXPECT_FALSE(enabled("btnDelete"));
    // The selection index is zero-based. Selecting 1 and deleting removes the page 2 entry and
    // closes the gap, leaving {1, 4, 5}.
    tab.selectPage(1);
    EXPECT_TRUE(enabled("btnDelete"));
    tab.deleteSelectedPage();
    const reports::CustomPageList closed{1, 4, 5};
    EXPECT_EQ(tab.pages(), closed);
    // Deleting clears the selection, so Delete is disabled again until another page is selected.
    EXPECT_FALSE(enabled("btnDelete"));
}

TEST_F(ReportTabTest, AnInvalidTableRemovesTablesPagesAndBlocksTheTablesReport) {
    show(0, "QR021A-405");
    tab.chooseReportIndex(4);
    // The added pages are 3, 1, 3 and 2. When the table turns invalid both 3 entries go, leaving
    // {1, 2} in their original order.
    for (int page : {3, 1, 3, 2}) tab.addPage(page);
    tab.setChecked("chkCCap", true);
    EXPECT_TRUE(tab.okEnabled());
    show(0, "QR021A-405", false);
    const reports::CustomPageList left{1, 2};
    EXPECT_EQ(tab.pages(), left);
    EXPECT_FALSE(enabled("btnTables"));
    // While the table is invalid, the tables page cannot be added, so the count stays at 2.
    tab.addPage(reports::kPageTables);
    EXPECT_EQ(tab.pageCount(), 2);
    tab.chooseReportIndex(1);
    tab.setChecked("chkCapacity", true);
    // The tables report cannot be confirmed with an invalid table, even with a value ticked.
    EXPECT_FALSE(tab.okEnabled());
    show(0, "QR021A-405", true);
    // Showing the same model with a valid table re-enables OK for the tables report.
    EXPECT_TRUE(tab.okEnabled());
}

TEST_F(ReportTabTest, CustomOkRuleAndProjectDetails) {
    struct Case {
        int mode;
        const char* model;
        std::vector<int> pages;
        std::vector<const char*> ticks;
        bool ok;
    };
    const Case cases[] = {
        {0, "QR021A-405", {1, 2}, {}, true},                  // no values needed
        {0, "QR021A-405", {1, 4}, {}, false},                 // chkCTmp counts in mode 1 only
        {0, "QR021A-405", {5}, {"chkCCop"}, true},
        {1, "UC-QR021A-405", {3}, {}, true},                  // chkCTmp starts ticked
        {3, "VEB-03A", {4}, {}, true},                        // valves have a fixed set
    };
    for (const Case& c : cases) {
        ReportTabController fresh{services, sink, "/tmp"};
        ReportContext context;
        context.productMode = c.mode;
        context.model = model(c.model);
        context.tableValid = true;
        fresh.setContext(context);
        // The custom report sits at item 5 in mode 1's report box and at item 4 in the other
        // modes' boxes.
        fresh.chooseReportIndex(c.mode == 1 ? 5 : 4);
        for (int page : c.pages) fresh.addPage(page);
        for (const char* name : c.ticks) fresh.setChecked(name, true);
        EXPECT_EQ(fresh.okEnabled(), c.ok) << c.model;
    }
    show(0, "QR021A-405");
    tab.chooseReportIndex(4);
    // With only the cover page in the list, the custom project-details box is disabled, and
    // ticking it has no effect.
    tab.addPage(reports::kPageCover);
    EXPECT_FALSE(enabled("chkCustomProjDets"));
    tab.setChecked("chkCustomProjDets", true);
    EXPECT_FALSE(*control("chkCustomProjDets").checked);
    // Once the model page is added, the box accepts the tick.
    tab.addPage(reports::kPageModel);
    tab.setChecked("chkCustomProjDets", true);
    EXPECT_TRUE(*control("chkCustomProjDets").checked);
    // Removing the model page at index 1 disables the box again and clears its tick.
    tab.selectPage(1);
    tab.deleteSelectedPage();
    EXPECT_FALSE(enabled("chkCustomProjDets"));
    EXPECT_FALSE(*control("chkCustomProjDets").checked);
}

TEST_F(ReportTabTest, AUnitWithoutErpRatingIsRefusedAndNothingIsWritten) {
    // The refusal happens inside ok(): OK is still enabled, yet ok() returns a negative value and
    // shows the non-compliance message. No save or print dialog opens and no order reaches the
    // composer, so the queued file is never taken.
    show(1, "UC-QR038A-405");
    tab.chooseReportIndex(4);
    ASSERT_TRUE(tab.okEnabled());
    services.files.push_back("/tmp/x.pdf");
    EXPECT_LT(tab.ok(), 0);
    EXPECT_EQ(services.messages, std::vector<std::string>{"UC-QR038A-405 is non-compliant"});
    EXPECT_TRUE(services.requests.empty());
    EXPECT_EQ(services.printDialogs, 0);
    EXPECT_TRUE(sink.orders.empty());
}

TEST_F(ReportTabTest, TheErpSheetCarriesTheSeprOfTheUnit) {
    // Because the unit is rated at medium temperature only, the order carries no low-temperature
    // result.
    show(1, "UC-QR021A-405");  // rated at medium temperature only
    tab.chooseReportIndex(4);
    services.files.push_back("/tmp/reports/eup.pdf");
    ASSERT_EQ(tab.ok(), 0);
    ASSERT_EQ(sink.orders.size(), 1u);
    const ReportOrder& order = sink.orders.front();
    EXPECT_EQ(order.kind, ReportKind::ErpSheet);
    EXPECT_EQ(order.seprLow, nullptr);
    ASSERT_NE(order.seprMedium, nullptr);
    Tsepr reference;
    // The expected SEPR is evaluated independently with Tsepr on the same unit from the catalogue,
    // and the order's value must equal it within EXPECT_DOUBLE_EQ's few-ULP tolerance.
    const double sepr = reference.Evaluate(*dynamic_cast<Tunit*>(model("UC-QR021A-405")), false);
    ASSERT_GT(sepr, 0.0);
    EXPECT_DOUBLE_EQ(order.seprMedium->sepr, sepr);
}

TEST_F(ReportTabTest, EachReportHandsItsArgumentsToTheComposer) {
    struct Case {
        int mode;
        const char* model;
        int index;
        ReportOutput output;
        ReportKind kind;
        // These flags say whether the order carries a table, two candidates, non-empty value
        // kinds, project details and custom pages.
        bool table, candidates, kinds, details, pages;
    };
    const Case cases[] = {
        {0, "QR021A-405", 0, ReportOutput::Pdf, ReportKind::DataSheet, false, false, false, false, false},
        {0, "QR021A-405", 1, ReportOutput::Spreadsheet, ReportKind::Tables, true, false, true, true, false},
        {0, "QR021A-405", 2, ReportOutput::Printer, ReportKind::IndividualModel, false, false, true, true, false},
        {0, "QR021A-405", 3, ReportOutput::Pdf, ReportKind::CompareList, false, true, true, true, false},
        {0, "QR021A-405", 4, ReportOutput::Pdf, ReportKind::Custom, true, true, true, true, true},
        {3, "VEB-03A", 0, ReportOutput::Pdf, ReportKind::DataSheet, false, false, false, false, false},
        {3, "VEB-03A", 1, ReportOutput::Printer, ReportKind::IndividualModel, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " item " + std::to_string(c.index));
        FakeReportServices dialogs;
        RecordingSink composer;
        ReportTabController fresh{dialogs, composer, "/home/user/Documents"};
        ReportContext context;
        context.productMode = c.mode;
        // Unit system 2 must reach the order as kUnitsImperial.
        context.unitSystem = 2;
        context.model = model(c.model);
        context.candidates = {context.model, context.model};
        context.table = &table;
        context.tableValid = true;
        context.en = false;
        context.conditions.evapTemp = -7.0;
        fresh.setContext(context);
        fresh.chooseReportIndex(c.index);
        fresh.chooseOutput(c.output);
        // Every box any report reads is ticked, and both custom pages are added. Each report must
        // take only what belongs to it, which the flags below check.
        fresh.setChecked("chkCapacity", true);
        fresh.setChecked("chkCCap", true);
        fresh.setChecked("chkProjDets", true);
        fresh.setChecked("cbxViewNow", true);
        fresh.setChecked("chkViewNow", true);
        fresh.addPage(reports::kPageCover);
        fresh.addPage(reports::kPageModel);
        fresh.setChecked("chkCustomProjDets", true);
        // Printer output needs no file, so a file answer is queued only for PDF and spreadsheet
        // output.
        const bool file = c.output != ReportOutput::Printer;
        if (file) dialogs.files.push_back("/data/out/report.x");
        ASSERT_EQ(fresh.ok(), 0);
        ASSERT_EQ(composer.orders.size(), 1u);
        const ReportOrder& o = composer.orders.front();
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.output, c.output);
        EXPECT_EQ(o.model, context.model);
        EXPECT_EQ(o.productMode, c.mode);
        EXPECT_EQ(o.units, kUnitsImperial);
        EXPECT_EQ(o.file, file ? "/data/out/report.x" : "");
        EXPECT_EQ(o.printer, file ? "" : "Office");
        // Both view-now boxes are ticked, but only PDF output passes viewNow on.
        EXPECT_EQ(o.viewNow, c.output == ReportOutput::Pdf);
        EXPECT_EQ(o.table != nullptr, c.table);
        EXPECT_EQ(o.candidates.size(), c.candidates ? 2u : 0u);
        EXPECT_EQ(!o.valueKinds.empty(), c.kinds);
        EXPECT_EQ(o.projectDetails, c.details);
        // Slot 1 is the second custom page, the model page. Reports other than the custom one
        // leave it empty.
        EXPECT_EQ(o.customPages[1], c.pages ? reports::kPageModel : reports::kPageEmpty);
        // The data sheet uses default conditions, while every other report takes the context's
        // evaporating temperature of -7 °C.
        EXPECT_EQ(o.conditions.evapTemp, c.kind == ReportKind::DataSheet ? TConditions{}.evapTemp : -7.0);
        if (c.kind == ReportKind::DataSheet && c.mode == 0) {
            EXPECT_TRUE(o.enRating);  // radRepISO starts chosen
            EXPECT_EQ(o.ratingType, 1);
        }
        if (c.kind == ReportKind::Custom) {
            EXPECT_FALSE(o.enRating);  // the main window's radISO
        }
        // The dialogs: PDF and spreadsheet files start in the output folder, which then follows
        // the file written.
        if (file) {
            ASSERT_EQ(dialogs.requests.size(), 1u);
            const ReportFileRequest& r = dialogs.requests.front();
            EXPECT_EQ(r.folder, "/home/user/Documents");
            if (c.output == ReportOutput::Pdf) {
                EXPECT_EQ(r.filter, "Acrobat Files (*.pdf)|*.pdf|All Files (*.*)|*.*");
                EXPECT_EQ(r.extension, "PDF");
                EXPECT_EQ(r.proposedName, c.model);
            } else {
                // The tables: a workbook first, the tab-separated text second.
                EXPECT_EQ(r.filter, "Workbook (*.xlsx)|*.xlsx|Text, tab-separated (*.XLS)|*.XLS");
                EXPECT_EQ(r.extension, "xlsx");
                EXPECT_EQ(r.proposedName, "*.xlsx");
                EXPECT_EQ(o.spreadsheet, reports::SpreadsheetFormat::Workbook);
            }
            // The output folder becomes the directory of the written file: "/data/out/report.x"
            // gives "/data/out".
            EXPECT_EQ(fresh.outputFolder(), "/data/out");
        } else {
            EXPECT_EQ(dialogs.printDialogs, 1);
        }
        // RecordingSink makes three progress calls for each order, followed by exactly one
        // endProgress.
        EXPECT_EQ(dialogs.progressCalls, 3);
        EXPECT_EQ(dialogs.progressEnds, 1);
    }
}

TEST_F(ReportTabTest, TheSaveDialogsFilterChoosesWorkbookOrText) {
    // The tables offer both; the comparison list its text only, as before.
    const struct {
        int index, filter;
        reports::SpreadsheetFormat format;
        const char* filterText;
    } cases[] = {
        {1, 0, reports::SpreadsheetFormat::Workbook, "Workbook (*.xlsx)|*.xlsx|Text, tab-separated (*.XLS)|*.XLS"},
        {1, 1, reports::SpreadsheetFormat::Text, "Workbook (*.xlsx)|*.xlsx|Text, tab-separated (*.XLS)|*.XLS"},
        {3, 0, reports::SpreadsheetFormat::Text, "Excel Files (*.xls)|*.xls|All Files (*.*)|*.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " filter " + std::to_string(c.filter));
        // The same model is shown each time, so the controller is not reset between cases; the
        // records from the previous case are cleared below.
        show(0, "QR021A-405");
        sink.orders.clear();
        services.requests.clear();
        // The fake writes filterChoice back through chosenFilter. For the tables report, 0 picks
        // the workbook and 1 the tab-separated text. The comparison list offers its own filter and
        // always produces text.
        services.filterChoice = c.filter;
        services.files.push_back("/data/out/tables.x");
        tab.chooseReportIndex(c.index);
        tab.chooseOutput(ReportOutput::Spreadsheet);
        tab.setChecked("chkCapacity", true);
        ASSERT_EQ(tab.ok(), 0);
        ASSERT_EQ(sink.orders.size(), 1u);
        EXPECT_EQ(sink.orders.front().spreadsheet, c.format);
        EXPECT_EQ(services.requests.front().filter, c.filterText);
    }
}

TEST_F(ReportTabTest, CancelledDialogsFailuresAndProgressStops) {
    show(0, "QR021A-405");
    // No file is queued, so the save dialog counts as cancelled: ok() returns 1 and no order is
    // sent.
    tab.chooseOutput(ReportOutput::Pdf);
    EXPECT_EQ(tab.ok(), 1);  // the save dialog was cancelled
    EXPECT_TRUE(sink.orders.empty());
    tab.chooseOutput(ReportOutput::Printer);
    // A cancelled print dialog also returns 1 without an order.
    services.printer.reset();
    EXPECT_EQ(tab.ok(), 1);
    EXPECT_TRUE(sink.orders.empty());

    tab.chooseOutput(ReportOutput::Pdf);
    services.files.push_back("/readonly/QR021A-405.pdf");
    // The sink's failure code is passed straight through by ok(). The sink's error text becomes
    // the only warning, and the output folder does not follow a file that failed to write.
    sink.result = -2;
    sink.failure = "Unable to write to /readonly/QR021A-405.pdf";
    EXPECT_EQ(tab.ok(), -2);
    EXPECT_EQ(services.warnings, std::vector<std::string>{sink.failure});
    EXPECT_EQ(tab.outputFolder(), "/home/user/Documents");

    services.files.push_back("/tmp/a.pdf");
    // The first progress callback is refused, so the sink stops with 1. ok() returns 1 without a
    // new warning and leaves the folder unchanged. endProgress has now run after both sink runs,
    // the failed one and the stopped one.
    services.cancelAtProgress = true;
    EXPECT_EQ(tab.ok(), 1);
    EXPECT_EQ(services.warnings.size(), 1u);
    EXPECT_EQ(tab.outputFolder(), "/home/user/Documents");
    EXPECT_EQ(services.progressEnds, 2);
}

TEST_F(ReportTabTest, ProposedNamesHoldNoCharacterAFileNameCannotHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"QR021A-405", "QR021A-405"}, {"Brine/water 8 kW", "Brine water 8 kW"}, {"V*1/2", "V 1 2"}, {"a:b?c|d\\e\"<>", "a b c d e   "}};
    for (const auto& [name, proposed] : cases) EXPECT_EQ(ProposedReportName(name), proposed);
    // A heat pump named with a slash is proposed without it.
    show(7, "Brine/water 8 kW");
    tab.chooseOutput(ReportOutput::Pdf);
    // The return value is ignored: no file is queued, so the dialog is cancelled after its request
    // has been recorded.
    tab.ok();
    ASSERT_EQ(services.requests.size(), 1u);
    EXPECT_EQ(services.requests.front().proposedName, "Brine water 8 kW");
}

TEST_F(ReportTabTest, RatingTextsComeFromTheRatingPresets) {
    struct Case {
        int mode;
        const char* model;
        // These are the two expected lines for the ISO/EN choice and the two for the ARI choice,
        // in that order.
        const char *isoA, *isoB, *ariA, *ariB;
        bool isoEnabled, ariEnabled, enChecked;
    };
    const Case cases[] = {
        {0, "QR021A-405", "20.0 °C Suction Gas Return", "0.0 K Subcooling", "18.3 °C Suction Gas Return", "0.0 K Subcooling",
         true, true, true},
        {0, "QA048C-405", "10.0 K Superheat", "0.0 K Subcooling", "11.1 K Superheat", "8.3 K Subcooling", true, true, true},
        {2, "QH026C-405", "5.0 K Superheat", "4.0 K Subcooling", "5.0 K Superheat", "4.0 K Subcooling", false, true, false},
        // Condensing units: no subcooling.
        {1, "UC-QR021A-405", "20.0 °C Suction Gas Return", "0.0 K Subcooling", "18.3 °C Suction Gas Return",
         "0.0 K Subcooling", true, true, true},
        // Carbon dioxide: base type 8, EN only.
        {0, "XH030X-405", "10.0 K Superheat", "0.0 K Subcooling", "11.1 K Superheat", "0.0 K Subcooling", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        show(c.mode, c.model);
        // The texts depend on the model's rating presets, not on the product mode alone. For
        // example, two mode 0 compressors show different superheat and subcooling.
        EXPECT_EQ(*control("lblISOa").text, c.isoA);
        EXPECT_EQ(*control("lblISOb").text, c.isoB);
        EXPECT_EQ(*control("lblARIa").text, c.ariA);
        EXPECT_EQ(*control("lblARIb").text, c.ariB);
        // Whether each rating choice is enabled, and whether ISO/EN starts chosen, follow the
        // model. Mode 2 starts with ISO/EN unchosen, and the last case disables ARI.
        EXPECT_EQ(enabled("radRepISO"), c.isoEnabled);
        EXPECT_EQ(enabled("radRepARI"), c.ariEnabled);
        EXPECT_EQ(*control("radRepISO").checked, c.enChecked);
    }
}

TEST_F(ReportTabTest, TheValveSheetShowsTheNominalRatingConditions) {
    // The R407C condensing temperature of 43 °C is asserted first, so the table's second case is
    // tied to the lookup and not just to the expected label.
    const ValveNominalConditions r407c = ValveNominalConditionsFor("R407C", 0);
    ASSERT_EQ(r407c.condTemp, 43.0);
    struct Case {
        int mode;
        const char *model, *refrigerant, *evap, *cond;
        bool differential;
    };
    const Case cases[] = {
        {3, "VEB-03A", "R404A", "4.0 °C", "38.0 °C", false},
        {3, "VEB-03A", "R407C", "4.0 °C", "43.0 °C", false},
        {4, "SV-6", "R404A", "4.0 °C", "38.0 °C", true},
    };
    for (const Case& c : cases) {
        show(c.mode, c.model, true, c.refrigerant);
        EXPECT_EQ(*control("lblNumEvapDew").text, c.evap);
        EXPECT_EQ(*control("lblNumCondBubble").text, c.cond);
        EXPECT_EQ(*control("lblNumTotLiq").text, "1.0 K");
        EXPECT_EQ(*control("lblNumDiffPress").text, "0.15 bar");
        // The differential-pressure figure is set in every case but shown only in mode 4.
        EXPECT_EQ(visible("lblNumDiffPress"), c.differential);
        // The visible() helper treats an unreported control as visible, so this passes only if the
        // controller reports "certified" as hidden.
        EXPECT_FALSE(visible("certified"));
    }
}

}  // namespace
}  // namespace tavrel::ui
