// A rating's control is part of its input. Over a fixed-speed, a continuously modulated, a digital
// and a variable-speed compressor and a condensing unit on a digital scroll of the shipped
// catalogue, with the main window once as it starts and once after it matched an odd part load:
// the comparison list, the performance table and the printed comparison list give the same figures
// in both states, equal to tavrel-cli; the main window's own figures equal tavrel-cli at the speed
// or loading the window shows; and the catalogue model is never rated by the window.
#include "ui_fixture.h"

#include "command_line.h"
#include "core/folders.h"
#include "engine/rating.h"
#include "engine/table.h"
#include "reports/report_composer.h"
#include "studies/selection_list.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/report_tab.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tavrel::ui {
namespace {

using tavrel::testing::cliPath;
using tavrel::testing::commandOutput;
using testing::FakeServices;

struct Shipped {
    db::TdataStore store;
    std::unique_ptr<ModelPool> pool;
    Shipped() {
        store.load(programFolder(), nullptr, EngineLoadOptions());
        if (store.usable()) pool = std::make_unique<ModelPool>(store);
    }
};
Shipped& shipped() {
    static Shipped s;
    return s;
}

struct Case {
    const char* model;
    int mode;  // 0 compressors, 1 condensing units
    const char* refrigerant;
    double evap, cond;  // cond: the ambient temperature of a unit
};

const Case kCases[] = {
    {"QR021A-405", 0, "R404A", -10.0, 40.0},     // fixed speed
    {"PM074M-405", 0, "R134a", -10.0, 40.0},     // continuous modulation
    {"QM070A-405", 0, "R404A", -10.0, 40.0},     // digital: modulation between data sets
    {"QV033H-405", 0, "R410A", 5.0, 45.0},       // variable speed
    {"UC-QM070A-405", 1, "R404A", -10.0, 32.0},  // a unit on a digital scroll
};

// The stated control of every output below: 55 Hz and 75 %, where they apply.
constexpr double kSpeed = 55.0;
constexpr int kLoading = 75;

const db::ModelEntry* entryNamed(const std::string& name) {
    for (const auto& e : shipped().store.compressors)
        if (e->name == name && e->supply && e->supply->code == 1) return e.get();
    for (const auto& e : shipped().store.condensingUnits)
        if (e->name == name) return e.get();
    return nullptr;
}

AppSettings settingsFor(const Case& k, const db::ModelEntry& entry) {
    AppSettings s;
    s.productMode = k.mode;
    s.refrigerant = k.refrigerant;
    s.powerSupply = 1;
    s.autoSelect = true;
    if (k.mode == 1)
        s.groupU.set(entry.familyNumber);
    else
        s.group.set(entry.familyNumber);
    TConditions& c = s.conditions;
    c.evapTemp = k.evap;
    if (k.mode == 1)
        c.ambientTemp = k.cond;
    else
        c.condTemp = k.cond;
    c.superheat = 10;
    c.useReturnGas = false;
    c.subcooling = c.compSubcooling = 0;
    c.liquidAsTemp = false;
    c.evapAsPressure = c.condAsPressure = false;
    c.capacity = 20.0;
    return s;
}

// The command line's options of a case's point and control.
// (A table takes its ambient temperatures from its grid.)
std::string pointOptions(const Case& k, const TCModel& model, double speed, int loading, bool table = false) {
    std::string o = " --model " + std::string(k.model) + " --evap " + std::to_string(k.evap) + " --superheat 10 --subcool 0";
    if (k.mode != 1)
        o += " --cond " + std::to_string(k.cond);
    else if (!table)
        o += " --ambient " + std::to_string(k.cond);
    if (model.IsVariableSpeed()) o += " --speed " + std::to_string(speed);
    if (model.IsModulated()) o += " --loading " + std::to_string(loading);
    return o;
}

nlohmann::json cli(const std::string& arguments) {
    const std::string command = cliPath() + arguments + " --json 2>&1";
    const auto doc = nlohmann::json::parse(commandOutput(command), nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << command;
    return doc;
}

class SpreadsheetSink : public reports::ReportSink {
public:
    explicit SpreadsheetSink(reports::Treport& composer) : composer_(composer) {}
    int run(const reports::ReportOrder& order) override { return composer_.run(order); }
    std::string error() const override { return composer_.error(); }

private:
    reports::Treport& composer_;
};

class FileDialogs : public ReportTabServices {
public:
    std::string file;
    std::optional<std::string> saveReportFile(const ReportFileRequest&) override { return file; }
    std::optional<std::string> choosePrinter() override { return std::nullopt; }
    void showMessage(const std::string&) override {}
    void showWarning(const std::string&) override {}
    bool reportProgress(int, int) override { return true; }
    void endProgress() override {}
};

// What the lists, tables and reports give for one product at the stated control.
struct Outputs {
    double listCapacity = 0, listPower = 0;
    std::string listControl;  // the speed or loading cell of the list
    std::vector<double> tableCells;
    std::string printedLine;  // the product's line of the printed list's spreadsheet
};

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    return cells;
}

Outputs outputsFor(TCModel& model, const TConditions& c, int mode) {
    Outputs out;
    TConditions stated = c;
    stated.speedHz = static_cast<float>(kSpeed);
    stated.loadingPercent = kLoading;

    SelectionListInput in;
    in.models = {&model};
    in.productMode = mode;
    in.conditions = stated;
    in.capacityMode = false;
    SelectionList list;
    list.Fill(in, &shipped().store);
    out.listCapacity = list.RowAt(0).perf->GetValue(1);
    out.listPower = list.RowAt(0).perf->GetValue(2);
    for (int g = 0; g < static_cast<int>(list.fixedColumns().size()); ++g)
        if (list.fixedColumns()[static_cast<std::size_t>(g)] == FixedColumn::Speed ||
            list.fixedColumns()[static_cast<std::size_t>(g)] == FixedColumn::Loading)
            out.listControl += list.CellText(0, g);

    TTableObject table = TTableObject::CreateEmpty(true);
    FillRatedTable(model, table, {stated, mode, RatingControl::Stated(kSpeed, kLoading)}, kUnitsSI);
    EXPECT_TRUE(table.filled) << model.name();
    for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j)
            out.tableCells.push_back(table.CellStatus(i, j) < 0 ? -1.0 : table.CellValue(i, j, 1));

    // The printed comparison list, as the Report tab orders it, to its spreadsheet.
    QTemporaryDir dir;
    reports::Treport composer(&shipped().store, programFolder());
    SpreadsheetSink sink(composer);
    FileDialogs dialogs;
    dialogs.file = dir.filePath("list.xls").toStdString();
    ReportTabController tab(dialogs, sink, dir.path().toStdString());
    ReportContext context;
    context.productMode = mode;
    context.model = &model;
    context.candidates = {&model};
    context.conditions = stated;
    context.control = RatingControl::Stated(kSpeed, kLoading);
    tab.setContext(context);
    tab.chooseReportIndex(3);  // the comparison list
    tab.chooseOutput(reports::ReportOutput::Spreadsheet);
    tab.setChecked("chkCapacity", true);
    tab.setChecked("chkPower", true);
    EXPECT_EQ(tab.report(), 3) << model.name();
    EXPECT_EQ(tab.ok(), 0) << model.name();
    std::ifstream file(dialogs.file);
    for (std::string line; std::getline(file, line);)
        if (line.rfind(model.name() + "\t", 0) == 0) out.printedLine = line;
    EXPECT_FALSE(out.printedLine.empty()) << model.name();
    return out;
}

void expectSame(const Outputs& a, const Outputs& b, const std::string& what) {
    EXPECT_EQ(a.listCapacity, b.listCapacity) << what;
    EXPECT_EQ(a.listPower, b.listPower) << what;
    EXPECT_EQ(a.listControl, b.listControl) << what;
    EXPECT_EQ(a.tableCells, b.tableCells) << what;
    EXPECT_EQ(a.printedLine, b.printedLine) << what;
}

struct RatingControlTest : ::testing::Test {
    FakeServices services;
    void SetUp() override {
        if (!shipped().pool) GTEST_SKIP() << "no catalogue in the program folder";
    }
};

TEST_F(RatingControlTest, ListsTablesAndReportsIgnoreTheMainWindowsStateAndEqualTheCommandLine) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.model);
        const db::ModelEntry* entry = entryNamed(k.model);
        ASSERT_NE(entry, nullptr);
        TCModel* model = shipped().pool->modelFor(entry);
        ASSERT_NE(model, nullptr);
        const bool controlled = model->IsVariableSpeed() || model->IsModulated();

        // State 1: the main window as it starts.
        auto main = std::make_unique<MainController>(shipped().store, *shipped().pool, services, settingsFor(k, *entry));
        main->refreshCompareList();
        const auto& candidates = main->candidates();
        ASSERT_NE(std::find(candidates.begin(), candidates.end(), model), candidates.end());
        const TConditions c = main->conditions();
        const Outputs first = outputsFor(*model, c, k.mode);

        // State 2: the window runs the product at an odd part load: matched to an odd capacity
        // (units match at full load, so the unit is given an odd loading by hand).
        const double full = Rate(*model, {c, k.mode, RatingControl::FullLoad()}).GetValue(1);
        ASSERT_GT(full, 0.0);
        if (k.mode == 1) {
            main->onCapacityMode(false);
            main->onEdit("edLoading", 63);
        } else {
            main->onEdit("edCap", 0.613 * full);
        }
        main->SetModel(model);
        main->refreshCompareList();
        const TCModel* own = main->ratedModel(model);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own, model);
        if (model->IsVariableSpeed()) {
            EXPECT_LT(own->speed(), FullLoadSpeed(*model));
        }
        if (model->IsModulated()) {
            EXPECT_LT(own->modulationPercent(), 100);
        }
        // The catalogue model carries nothing of the window's.
        EXPECT_EQ(model->speed(), 0.0f);
        EXPECT_EQ(model->modulationPercent(), 0);
        const Outputs second = outputsFor(*model, c, k.mode);
        expectSame(first, second, "the window's two states");

        // The command line at the same control.
        const nlohmann::json rated = cli(" rate" + pointOptions(k, *model, kSpeed, kLoading));
        EXPECT_NEAR(rated["results"]["1"]["value"].get<double>(), first.listCapacity, 1e-9 * first.listCapacity);
        EXPECT_NEAR(rated["results"]["2"]["value"].get<double>(), first.listPower, 1e-9 * first.listPower);
        if (model->IsModulated()) {
            EXPECT_EQ(rated["control"]["loadingPercent"].get<int>(), kLoading);
            EXPECT_EQ(first.listControl, "75.0");
        }
        if (model->IsVariableSpeed()) {
            EXPECT_EQ(rated["control"]["speedHz"].get<double>(), kSpeed);
            EXPECT_EQ(first.listControl, "55.0");
        }
        if (!controlled) {
            EXPECT_EQ(first.listControl, "");
        }
        // The printed list: the row's loading or speed, then its capacity as the list shows it.
        const std::vector<std::string> printed = cellsOf(first.printedLine);
        ASSERT_GE(printed.size(), controlled ? 3u : 2u);
        if (controlled) {
            EXPECT_EQ(printed[1], model->IsModulated() ? "75.0" : "55.0");
        }
        EXPECT_NE(std::find(printed.begin(), printed.end(), rated["results"]["1"]["display"].get<std::string>()), printed.end())
            << first.printedLine;

        const nlohmann::json table = cli(" table" + pointOptions(k, *model, kSpeed, kLoading, true));
        ASSERT_TRUE(table.contains("cells"));
        ASSERT_EQ(table["cells"].size(), first.tableCells.size());
        for (std::size_t i = 0; i < first.tableCells.size(); ++i) {
            const auto& cell = table["cells"][i];
            if (cell["status"].get<int>() < 0) {
                EXPECT_EQ(first.tableCells[i], -1.0) << i;
            } else {
                EXPECT_NEAR(cell["results"]["1"]["value"].get<double>(), first.tableCells[i], 1e-9 * std::fabs(first.tableCells[i]))
                    << i;
            }
        }

        // The window's own figures: those of the command line at the speed or loading it shows.
        const nlohmann::json shown = cli(" rate" + pointOptions(k, *model, own->speed(), own->modulationPercent()));
        EXPECT_NEAR(shown["results"]["1"]["value"].get<double>(), own->GetValue(1), 1e-9 * own->GetValue(1));
        const SelectionList& list = main->compareList().list();
        const int position = list.PositionOf(model);
        ASSERT_GE(position, 0);
        EXPECT_EQ(list.RowAt(position).perf->GetValue(1), own->GetValue(1));
        EXPECT_EQ(list.RowAt(position).loading, model->IsModulated() ? own->modulationPercent() : 0);
    }
}

}  // namespace
}  // namespace tavrel::ui
