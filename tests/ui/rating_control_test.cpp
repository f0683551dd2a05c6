// A rating's control is part of its input. Over a fixed-speed, a continuously modulated, a digital
// and a variable-speed compressor and a condensing unit on a digital scroll of the shipped
// catalogue, with the main window once as it starts and once after it matched an odd part load:
// the comparison list, the performance table, the printed comparison list and the study windows
// (running cost and seasonal efficiency, packs, the chiller study) give the same figures in both
// states, equal to tavrel-cli; the main window's own figures equal tavrel-cli at the speed or
// loading the window shows; and the catalogue model is never rated by the window. The heat-pump
// season of a variable-speed and a fixed-speed heat pump ignores the speed typed in the main window,
// and a network on a modulated master the loading the main window runs its units at.
#include "ui_fixture.h"

#include "command_line.h"
#include "core/folders.h"
#include "engine/rating.h"
#include "engine/table.h"
#include "reports/report_composer.h"
#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "studies/iplv.h"
#include "studies/pack.h"
#include "studies/places.h"
#include "studies/selection_list.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/network_window.h"
#include "ui/controllers/family_lists.h"
#include "ui/controllers/report_tab.h"
#include "ui/controllers/hp_season_window.h"
#include "ui/controllers/iplv_window.h"
#include "ui/controllers/pack_window.h"
#include "ui/controllers/season_study.h"

#include <QTemporaryDir>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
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
        if (store.usable()) LoadHeatPumpFile(store, programFolder() + "/hpump7.ZPT");  // the shipped heat pumps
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

// (`quiet`: its notes on the standard error are not read.)
nlohmann::json cli(const std::string& arguments, bool quiet = false) {
    const std::string command = cliPath() + arguments + (quiet ? " --json 2>/dev/null" : " --json 2>&1");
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

// The pack window's services: nothing is saved, printed or shown.
class QuietPackServices : public PackServices {
public:
    std::optional<std::string> saveSpreadsheetPath(const std::string&) override { return std::nullopt; }
    std::optional<std::string> savePdfPath(const std::string&) override { return std::nullopt; }
    bool choosePrinter() override { return false; }
    void showError(const std::string&) override {}
    void showRunningCost(const PackRunningCostOrder&) override {}
};

// The study load of the running-cost window, kW, and the loading typed for a modulated product.
constexpr double kStudyLoad = 10.0;
constexpr int kStudyLoading = 75;

// What the study windows give for a compressor, opened as the main window opens them with it as
// the current model (with the main window's candidates and conditions).
struct StudyFigures {
    double seasonal = 0, cost = 0;  // the running-cost window at its defaults: efficiency, kWh a year
    int status = 0;                 // of that result (0 … 3 a result, else a failure with no figures)
    std::string control;            // what it shows beside the design capacity
    double seasonalAtLoading = 0;   // a modulated product at the loading typed in the window
    std::vector<std::pair<std::string, double>> pack;  // the pack window's candidates and capacities
    IplvInput iplvInput;            // what the chiller study window rated (compressors by pointer)
    std::string iplvLabel;
    double iplvWeighted = 0;
    std::array<double, 4> iplvCapacities{}, iplvSpeeds{};
    bool operator==(const StudyFigures& o) const {
        return seasonal == o.seasonal && cost == o.cost && control == o.control && seasonalAtLoading == o.seasonalAtLoading &&
               pack == o.pack && iplvLabel == o.iplvLabel && iplvWeighted == o.iplvWeighted &&
               iplvCapacities == o.iplvCapacities && iplvSpeeds == o.iplvSpeeds;
    }
};

StudyFigures studiesFrom(MainController& main, TCModel* model, UiServices& services) {
    StudyFigures f;
    // Running cost and seasonal efficiency, at London.
    RunningCostController running(LoadProgramPlaces(), StudySettings{});
    running.openForModel(model, main.conditions(), main.candidates());
    for (int i = 0; i < static_cast<int>(running.places().size()); ++i)
        if (running.places()[static_cast<std::size_t>(i)].name() == "London") running.setPlace(i);
    running.setLoad(kStudyLoad);
    f.seasonal = running.result().a.seasonal.seasonalEfficiency;
    f.cost = running.result().a.seasonal.energy();
    f.status = running.result().a.seasonal.status;
    f.control = running.view().control;
    if (model->IsModulated()) {
        running.setLoading(kStudyLoading);
        f.seasonalAtLoading = running.result().a.seasonal.seasonalEfficiency;
    }

    // The pack window, as the main window opens it.
    QuietPackServices packServices;
    PackController pack(packServices);
    PackOpenInputs packIn;
    packIn.productMode = main.productMode();
    packIn.unitSystem = main.unitSystem();
    packIn.conditions = main.conditions();
    packIn.models = main.candidates();
    packIn.refrigerant = main.refrigerant() ? main.refrigerant()->name : std::string();
    EXPECT_TRUE(pack.open(packIn));
    for (const PackCandidate& c : pack.candidates()) f.pack.push_back({c.name, c.capacity});

    // The chiller study window, as the main window opens it, on its current compressor.
    IplvOpenInputs iplvIn;
    iplvIn.models = main.candidates();
    iplvIn.chosen = model;
    iplvIn.conditions = main.conditions();
    iplvIn.unitSystem = main.unitSystem();
    iplvIn.supply = main.supply();
    iplvIn.refrigerant = main.refrigerant();
    IplvController iplv(services, iplvIn);
    iplv.calculate();
    EXPECT_TRUE(iplv.hasResult());
    f.iplvInput = iplv.input();
    const IplvResult& r = iplv.lastResult();
    f.iplvLabel = r.label;
    f.iplvWeighted = r.weighted;
    for (std::size_t k = 0; k < 4; ++k) {
        f.iplvCapacities[k] = r.points[k].capacity;
        f.iplvSpeeds[k] = r.points[k].speed;
    }
    return f;
}

// The input file of `tavrel-cli iplv` for what the window rated.
nlohmann::json iplvDocument(const IplvInput& in, const std::string& refrigerant) {
    nlohmann::json circuit = nlohmann::json::array();
    for (const TComp* c : in.circuitA)
        if (c != nullptr) circuit.push_back(c->name());
    const char* flows[] = {"constant", "stepped", "minimum-delta-t", "constant-delta-t", "minimum-power", "maximum-cop"};
    const IplvAirFlow flowOf[] = {IplvAirFlow::Constant, IplvAirFlow::Stepped, IplvAirFlow::MinimumDeltaT,
                                  IplvAirFlow::ConstantDeltaT, IplvAirFlow::MinimumPower, IplvAirFlow::MaximumCop};
    std::string flow;
    for (std::size_t i = 0; i < 6; ++i)
        if (flowOf[i] == in.airFlow) flow = flows[i];
    nlohmann::json doc = {{"refrigerant", refrigerant},
                          {"supply", in.supply ? in.supply->code : 1},
                          {"superheat", in.conditions.superheat},
                          {"subcooling", in.conditions.subcooling},
                          {"arrangement", "single"},
                          {"circuitA", circuit},
                          {"weights", in.resultName == "ESEER" ? nlohmann::json("eseer")
                                      : in.resultName == "IPLV" ? nlohmann::json("iplv")
                                                                : nlohmann::json(in.weights)},
                          {"ambients", in.ambients},
                          {"chiller", "phe"},
                          {"airFlow", flow},
                          {"condensing", in.condensing},
                          {"fanPercent", in.fanPercent},
                          {"minCondensing", in.minCondensing},
                          {"minDifference", in.minDifference},
                          {"degradation", in.degradation},
                          {"waterLeaving", in.waterLeaving},
                          {"waterReturn", in.waterReturn},
                          {"waterPressureDrop", in.waterPressureDrop}};
    if (in.automaticEvaporating) {
        doc["evaporating"] = "automatic";
        doc["evaporating100"] = in.evaporating[0];
    }
    else
        doc["evaporating"] = in.evaporating;
    return doc;
}

// The study windows give the same figures whatever the main window matched, equal to tavrel-cli:
// the running cost and seasonal efficiency (at full load, and at a loading typed for a modulated
// product), the pack window's candidates and the chiller study.
TEST_F(RatingControlTest, StudiesIgnoreTheMainWindowsStateAndEqualTheCommandLine) {
    QTemporaryDir scratch;
    for (const Case& k : kCases) {
        if (k.mode != 0) continue;
        SCOPED_TRACE(k.model);
        const db::ModelEntry* entry = entryNamed(k.model);
        ASSERT_NE(entry, nullptr);
        TCModel* model = shipped().pool->modelFor(entry);
        ASSERT_NE(model, nullptr);
        // State 1: the main window as it starts.
        auto main = std::make_unique<MainController>(shipped().store, *shipped().pool, services, settingsFor(k, *entry));
        main->refreshCompareList();
        const StudyFigures first = studiesFrom(*main, model, services);
        // State 2: matched to an odd part load, then the product chosen (the matched speed or
        // loading stays with the window's own copy).
        const double full = Rate(*model, {main->conditions(), 0, RatingControl::FullLoad()}).GetValue(1);
        ASSERT_GT(full, 0.0);
        main->onEdit("edCap", 0.613 * full);
        main->SetModel(model);
        main->refreshCompareList();
        if (model->IsVariableSpeed()) {
            EXPECT_LT(main->ratedModel(model)->speed(), FullLoadSpeed(*model));
        }
        if (model->IsModulated()) {
            EXPECT_LT(main->ratedModel(model)->modulationPercent(), 100);
        }
        const StudyFigures second = studiesFrom(*main, model, services);
        EXPECT_TRUE(first == second) << first.control << " / " << second.control << "; " << first.iplvLabel << " / "
                                     << second.iplvLabel;
        EXPECT_GT(first.seasonal, 0);
        EXPECT_FALSE(first.pack.empty());
        if (model->IsModulated()) {
            EXPECT_NE(first.control.find("100"), std::string::npos) << first.control;
            EXPECT_GT(first.seasonalAtLoading, 0);
            EXPECT_NE(first.seasonalAtLoading, first.seasonal);
        }
        if (model->IsVariableSpeed()) {
            EXPECT_NE(first.control.find("Hz"), std::string::npos) << first.control;
            EXPECT_NE(first.iplvLabel.find("Hz"), std::string::npos) << first.iplvLabel;
            EXPECT_GT(first.iplvSpeeds[3], 0);
            EXPECT_LT(first.iplvSpeeds[3], first.iplvSpeeds[0]);
        } else {
            EXPECT_EQ(first.iplvSpeeds, (std::array<double, 4>{}));
        }

        // The command line: the running cost at the same point, load and loading.
        const std::string point = " --model " + std::string(k.model) + " --refrigerant " + k.refrigerant + " --evap " +
                                  std::to_string(k.evap) + " --superheat 10 --subcool 0 --capacity " +
                                  std::to_string(kStudyLoad) + " --place London";
        const nlohmann::json cost = cli(" running-cost" + point, true);
        ASSERT_TRUE(cost.contains("optionA")) << cost.dump();
        EXPECT_EQ(cost["optionA"]["status"].get<int>(), first.status);
        if (first.status < 0 || first.status > 3) {
            // A failure (the capacity too low in a bin): its status and why, no figures.
            EXPECT_TRUE(cost["optionA"]["energy"].is_null());
            EXPECT_TRUE(cost["optionA"]["cost"].is_null());
        } else {
            EXPECT_NEAR(cost["optionA"]["seasonalEfficiency"].get<double>(), first.seasonal, 1e-9 * first.seasonal);
            EXPECT_NEAR(cost["optionA"]["energy"].get<double>(), first.cost, 1e-9 * first.cost);
        }
        if (model->IsModulated()) {
            const nlohmann::json part = cli(" running-cost" + point + " --loading " + std::to_string(kStudyLoading), true);
            ASSERT_TRUE(part.contains("optionA")) << part.dump();
            if (!part["optionA"]["seasonalEfficiency"].is_null()) {  // a failure has no figures
                EXPECT_NEAR(part["optionA"]["seasonalEfficiency"].get<double>(), first.seasonalAtLoading, 1e-9 * first.seasonalAtLoading);
            }
            EXPECT_EQ(part["optionA"]["loadingPercent"].get<int>(), kStudyLoading);
        }
        // The pack's candidates at the main window's point.
        const nlohmann::json pack = cli(" pack --refrigerant " + std::string(k.refrigerant) + " --evap " + std::to_string(k.evap) +
                                        " --cond " + std::to_string(k.cond) +
                                        " --superheat 10 --subcool 0 --capacity 30 --compressors 1 --models 1");
        ASSERT_TRUE(pack.contains("rated")) << pack.dump();
        for (const auto& [name, capacity] : first.pack) {
            bool found = false;
            for (const auto& r : pack["rated"])
                if (r["model"].get<std::string>() == name) {
                    found = true;
                    EXPECT_NEAR(r["capacity"].get<double>(), capacity, 1e-9 * capacity) << name;
                }
            EXPECT_TRUE(found) << name;
        }
        // The chiller study of the same compressor and fields.
        const std::string file = scratch.filePath(QString::fromStdString(std::string(k.model) + ".json")).toStdString();
        std::ofstream(file) << iplvDocument(first.iplvInput, k.refrigerant).dump();
        const nlohmann::json iplv = cli(" iplv --input " + file);
        ASSERT_TRUE(iplv.contains("points")) << iplv.dump();
        EXPECT_EQ(iplv["label"].get<std::string>(), first.iplvLabel);
        EXPECT_NEAR(iplv["result"].get<double>(), first.iplvWeighted, 1e-9 * std::fabs(first.iplvWeighted));
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_NEAR(iplv["points"][p]["capacity"].get<double>(), first.iplvCapacities[p], 1e-9 * first.iplvCapacities[p]) << p;
            EXPECT_EQ(iplv["points"][p]["speed"].get<double>(), first.iplvSpeeds[p]) << p;
        }
    }
}

// What the heat-pump season window gives for the main window's current heat pump, at Oslo, for a
// 12 kW building with a 35 °C outlet.
struct SeasonFigures {
    double scop = 0;
    std::vector<double> speeds, capacities, direct;
    std::size_t unmet = 0;
    bool operator==(const SeasonFigures&) const = default;
};

SeasonFigures seasonFrom(MainController& main, FakeServices& services, HpSeasonInput* used) {
    SeasonFigures f;
    services.onHpSeason = [&](const HpSeasonOpenInputs& in) {
        HpSeasonController ctl(services, LoadProgramPlaces());
        ctl.open(in);
        for (int i = 0; i < static_cast<int>(ctl.places().size()); ++i)
            if (ctl.places()[static_cast<std::size_t>(i)].name() == "Oslo") ctl.setPlace(i);
        ctl.setField("edDemand", "12");
        ctl.setField("edHeatWater", "35");
        ASSERT_TRUE(ctl.calculate());
        const HpSeasonResult& r = ctl.result();
        f.scop = r.scop;
        for (const HpSeasonBin& b : r.bins) {
            f.speeds.push_back(b.heating.speed);
            f.capacities.push_back(b.heating.capacity);
            f.direct.push_back(b.heating.direct);
        }
        f.unmet = r.unmet.size();
        *used = ctl.resultInput();
    };
    main.openHpSeason();
    services.onHpSeason = nullptr;
    return f;
}

// The heat-pump season of a variable-speed and a fixed-speed air heat pump is the same whether the
// main window runs it at its nominal speed or at a speed typed there, and equals tavrel-cli.
TEST_F(RatingControlTest, HeatPumpSeasonIgnoresTheMainWindowsSpeedAndEqualsTheCommandLine) {
    AppSettings s;
    s.productMode = 7;
    s.refrigerant = "R410A";
    s.powerSupply = 1;
    s.autoSelect = false;
    s.groupP.reset();
    for (const auto& f : shipped().store.families)
        if (f->kind == 'P') s.groupP.set(f->number);
    auto main = std::make_unique<MainController>(shipped().store, *shipped().pool, services, s);
    main->refreshCompareList();
    ASSERT_EQ(main->productMode(), 7);
    std::vector<TCModel*> pumps;
    for (bool variable : {true, false})
        for (TCModel* m : main->candidates())
            if (dynamic_cast<THeatPump*>(m) != nullptr && m->IsVariableSpeed() == variable) {
                pumps.push_back(m);
                break;
            }
    ASSERT_EQ(pumps.size(), 2u) << "the sample has no variable-speed or no fixed-speed R410A air heat pump";
    for (TCModel* hp : pumps) {
        SCOPED_TRACE(hp->name());
        main->onEdit("edRPM", 50);
        main->SetModel(hp);
        ASSERT_TRUE(main->hpSeasonAvailable());
        HpSeasonInput in;
        const SeasonFigures first = seasonFrom(*main, services, &in);
        // The main window runs its variable-speed heat pumps at 67 Hz.
        main->onEdit("edRPM", 67);
        main->SetModel(hp);
        if (hp->IsVariableSpeed()) {
            EXPECT_EQ(main->ratedModel(hp)->speed(), 67.0f);
        }
        EXPECT_EQ(hp->speed(), 0.0f);
        const SeasonFigures second = seasonFrom(*main, services, &in);
        EXPECT_TRUE(first == second);
        EXPECT_GT(first.scop, 2.0);
        ASSERT_FALSE(first.speeds.empty());
        for (std::size_t b = 0; b < first.speeds.size(); ++b) {
            if (hp->IsVariableSpeed() && first.capacities[b] > 0) {
                EXPECT_GT(first.speeds[b], 0) << b;
            }
            if (!hp->IsVariableSpeed()) {
                EXPECT_EQ(first.speeds[b], 0) << b;
            }
        }

        const nlohmann::json doc = cli(" hp-season --model '" + hp->name() + "' --place Oslo --design-load " +
                                           std::to_string(in.demand) + " --design-ambient " + std::to_string(in.atAmbient) +
                                           " --max-ambient " + std::to_string(in.maxAmbient) + " --indoor " +
                                           std::to_string(in.indoor) + " --outlet " + std::to_string(in.heatWater) +
                                           " --dhw-load " + std::to_string(in.dhwLoad) + " --dhw-outlet " +
                                           std::to_string(in.dhwOutlet),
                                       true);
        ASSERT_TRUE(doc.contains("bins")) << doc.dump();
        EXPECT_NEAR(doc["scop"].get<double>(), first.scop, 1e-12 * first.scop);
        ASSERT_EQ(doc["bins"].size(), first.speeds.size());
        for (std::size_t b = 0; b < first.speeds.size(); ++b) {
            EXPECT_EQ(doc["bins"][b]["heating"]["speed"].get<double>(), first.speeds[b]) << b;
            EXPECT_NEAR(doc["bins"][b]["heating"]["capacity"].get<double>(), first.capacities[b], 1e-12) << b;
            EXPECT_NEAR(doc["bins"][b]["heating"]["direct"].get<double>(), first.direct[b], 1e-9) << b;
        }
        EXPECT_EQ(doc["unmet"].size(), first.unmet);
    }
}

// The network window's services: the PDF's report and the running cost's order are kept.
class NetworkOutputs : public NetworkServices {
public:
    std::optional<NetworkReport> report;
    std::optional<TConditions> costRecord;
    Tunit *costMaster = nullptr, *costSlave = nullptr;
    int costCount = 0;
    std::optional<std::string> saveReportPath(NetworkOutput, const std::string& proposed) override { return proposed; }
    bool choosePrinter() override { return false; }
    bool reportComposerAvailable() const override { return true; }
    int composeNetworkReport(const NetworkReport& r, int, const std::string&, std::string*) override {
        report = r;
        return 0;
    }
    void showError(const std::string&) override {}
    void showNetworkRunningCost(Tunit* master, Tunit* slave, int count, int, const TConditions& record) override {
        costMaster = master, costSlave = slave, costCount = count, costRecord = record;
    }
};

class NetworkHandingServices : public FakeServices {
public:
    std::function<bool(const NetworkOpenInputs&, NetworkHandOver&)> answer;
    bool showNetwork(const NetworkOpenInputs& in, NetworkHandOver& chosen) override { return answer && answer(in, chosen); }
};

// What the network window and the main window give for a 40 kW network on a modulated master.
struct NetworkFigures {
    double gridTotal = 0, gridMaster = 0;
    double reportTotal = 0, reportMaster = 0;
    std::string cost;  // the running cost's design capacity and efficiency
    std::string mainTotal;  // the main window's network box after the hand-over
    bool modulated = false;  // the master is modulated
    bool operator==(const NetworkFigures&) const = default;
};

NetworkFigures networkFrom(MainController& main, NetworkHandingServices& services) {
    NetworkFigures f;
    services.answer = [&](const NetworkOpenInputs& in, NetworkHandOver& h) {
        NetworkOutputs outputs;
        NetworkWindowController window(outputs);
        window.open(in);
        window.setKind(NetworkKind::Modulated);
        window.setRequired(40);
        const TnetPack* chosen = window.chosen();
        if (chosen == nullptr) return false;
        f.gridTotal = chosen->total;
        f.gridMaster = chosen->masterCapacity;
        f.modulated = chosen->masterUnit() != nullptr && chosen->masterUnit()->IsModulated();
        window.output(NetworkOutput::Pdf);
        if (outputs.report) {
            f.reportTotal = outputs.report->totalCapacity;
            f.reportMaster = outputs.report->master.capacity;
        }
        window.runningCost();
        if (outputs.costRecord) {
            RunningCostController running(LoadProgramPlaces(), StudySettings{});
            running.openForNetwork(outputs.costMaster, outputs.costSlave, outputs.costCount, *outputs.costRecord);
            const RunningView v = running.view();
            f.cost = v.design + " | " + v.efficiency;
        }
        const auto handOver = window.ok();
        if (!handOver) return false;
        h = *handOver;
        return true;
    };
    main.openNetwork();
    services.answer = nullptr;
    f.mainTotal = main.viewState().controls.at("lblNetCap").text.value_or("");
    return f;
}

// A network on a modulated master: the grid, the PDF, the running cost and the main window's
// network box after the hand-over give the same figures whether the main window runs its units at
// full load or sized to 8 kW at 63 % loading.
TEST_F(RatingControlTest, NetworksIgnoreTheMainWindowsLoading) {
    std::vector<FamilyRef> families;
    for (const auto& f : shipped().store.families) families.push_back({f->kind, f->number, f->range()});
    FirstRunChoice choice;
    choice.application = FirstRunChoice::Application::CondensingUnits;
    NetworkHandingServices handing;
    auto main = std::make_unique<MainController>(shipped().store, *shipped().pool, handing, FirstRunSettings(choice, families, false));
    main->onFamilyPage(kPageCond);
    main->onFamilyTicked(kBoxCUEasy, 1, 0, true);
    ASSERT_TRUE(main->networkAvailable());
    const NetworkFigures first = networkFrom(*main, handing);
    if (first.gridTotal == 0) GTEST_SKIP() << "no modulated network at the main window's point";
    EXPECT_TRUE(first.modulated);
    EXPECT_NEAR(first.reportTotal, first.gridTotal, 1e-9 * first.gridTotal);
    EXPECT_NEAR(first.reportMaster, first.gridMaster, 1e-9 * first.gridMaster);
    EXPECT_EQ(first.mainTotal, fmt::format("Capacity: {:.2f} kW", first.gridTotal));
    EXPECT_FALSE(first.cost.empty());

    main->onEdit("edCap", 8);
    main->onCapacityMode(false);
    main->onEdit("edLoading", 63);
    EXPECT_EQ(main->conditions().loadingPercent, 63);
    const NetworkFigures second = networkFrom(*main, handing);
    EXPECT_TRUE(first == second) << first.gridTotal << " " << first.reportTotal << " " << first.mainTotal << " " << first.cost
                                 << " / " << second.gridTotal << " " << second.reportTotal << " " << second.mainTotal << " "
                                 << second.cost;
}

}  // namespace
}  // namespace tavrel::ui
