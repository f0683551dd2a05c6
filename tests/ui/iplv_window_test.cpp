// The chiller study window: its controller against the command line's input path, the case log
// and its export, the weight buttons and the "Custom" renaming, the enabling rules, Express
// Trio, the log file and the shell; the Qt window on the offscreen platform.
#include "ui_fixture.h"

#include "core/ini_file.h"
#include "core/translation.h"
#include "studies/iplv_fixture.h"
#include "studies/iplv_json.h"
#include "ui/iplv_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, sep);) out.push_back(f);
    if (!line.empty() && line.back() == sep) out.emplace_back();
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window opened on the sample's R410A air-conditioning scrolls, the second one chosen, at
// 5 K superheat and no subcooling.
struct IplvWindowTest : ::testing::Test {
    tavrel::testing::ShippedCatalogue& shipped = tavrel::testing::shippedCatalogue();
    std::unique_ptr<ScratchFolders> folders;
    FakeServices services;
    std::vector<TComp*> comps;
    IplvOpenInputs open;

    void SetUp() override {
        ASSERT_TRUE(shipped.problem.empty()) << shipped.problem;
        folders = std::make_unique<ScratchFolders>();
        comps = shipped.airConditioning(7);
        ASSERT_GE(comps.size(), 2u);
        for (TComp* c : comps) open.models.push_back(c);
        open.chosen = comps[1];
        open.supply = comps[1]->supply();
        open.refrigerant = shipped.store.refrigerantByNumber(7);
        open.conditions = tavrel::testing::ChillerInput(*comps[1]).conditions;
        open.versionText = "Version 7.14";
    }
    TComp* chosen() const { return comps[1]; }
};

// The window and `tavrel-cli iplv` (its JSON input read into the same study) give the same
// figures for the same chiller.
TEST_F(IplvWindowTest, GivesTheFiguresOfTheCommandLineForTheSameInput) {
    IplvController ctl(services, open);
    ctl.expressTandem();
    ctl.setAirFlow(static_cast<int>(IplvAirFlow::MinimumPower));
    ctl.calculate();
    ASSERT_TRUE(ctl.hasResult());
    const IplvResult& window = ctl.lastResult();
    ASSERT_EQ(window.status, 0) << window.label;

    nlohmann::json doc = {
        {"refrigerant", "R410A"}, {"supply", chosen()->supply()->code}, {"superheat", 5}, {"subcooling", 0},
        {"arrangement", "two-circuits"},
        {"circuitA", {{{"model", chosen()->name()}, {"count", 2}}}},
        {"circuitB", {{{"model", chosen()->name()}, {"count", 2}}}},
        {"weights", "eseer"}, {"evaporating", "automatic"}, {"chiller", "phe"}, {"airFlow", "minimum-power"},
        {"condensing", 45}, {"fanPercent", 8}, {"minCondensing", 25}, {"degradation", 0.9},
        {"waterLeaving", 7}, {"waterReturn", 12}, {"waterPressureDrop", 50}};
    const IplvJsonInput read = IplvInputFromJson(doc, *shipped.models);
    ASSERT_TRUE(read.error.empty()) << read.error;
    const IplvResult cli = CalculateIplv(read.input);
    ASSERT_EQ(cli.status, 0) << cli.label;
    EXPECT_DOUBLE_EQ(window.weighted, cli.weighted);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(window.points[i].eer, cli.points[i].eer) << i;
        EXPECT_DOUBLE_EQ(window.points[i].capacity, cli.points[i].capacity) << i;
    }
    EXPECT_EQ(window.grid, cli.grid);
    EXPECT_EQ(ctl.viewState().controls.at("lblAnswer").text, cli.label);
}

// What the command line refuses the window refuses, with the same message from the one shared
// check: each bad value typed into the window and given in the JSON input of `tavrel-cli iplv`.
TEST_F(IplvWindowTest, RefusesWhatTheCommandLineRefusesWithTheSameMessage) {
    struct Case {
        const char* field;  // the window's field
        const char* typed;
        const char* key;    // the JSON input's key
        double value;
        const char* message;  // translation key
    };
    const Case cases[] = {
        {"edDegrade", "2", "degradation", 2.0, "strIplvBadCycling"},
        {"edDegrade", "-0.1", "degradation", -0.1, "strIplvBadCycling"},
        {"edFanpower", "-8", "fanPercent", -8.0, "strIplvBadFanPower"},
        {"edWaterPDrop", "-50", "waterPressureDrop", -50.0, "strIplvBadWaterDrop"},
        {"edSuperheat", "-2", "superheat", -2.0, "strIplvBadSuperheat"},
        {"edSubcooling", "-1", "subcooling", -1.0, "strIplvBadSuperheat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        IplvController ctl(services, open);
        ctl.setField(c.field, c.typed);
        ctl.calculate();
        const IplvViewState v = ctl.viewState();
        EXPECT_EQ(v.controls.at("lblAnswer").text, Translate(c.message));
        EXPECT_TRUE(v.answerRed);
        EXPECT_TRUE(ctl.cases().empty());  // nothing computed, nothing logged

        nlohmann::json doc = {{"refrigerant", "R410A"}, {"supply", chosen()->supply()->code}, {"superheat", 5},
                              {"subcooling", 0}, {"arrangement", "single"}, {"circuitA", {chosen()->name()}}};
        doc[c.key] = c.value;
        const IplvJsonInput read = IplvInputFromJson(doc, *shipped.models);
        EXPECT_EQ(read.error, Translate(c.message));
    }
    // The weightings alike (four fields in the window, one list on the command line).
    IplvController ctl(services, open);
    ctl.setField("ed50w", "-0.41");
    ctl.calculate();
    EXPECT_EQ(ctl.viewState().controls.at("lblAnswer").text, Translate("strIplvBadWeight"));
    nlohmann::json doc = {{"refrigerant", "R410A"}, {"supply", chosen()->supply()->code}, {"arrangement", "single"},
                          {"circuitA", {chosen()->name()}}, {"weights", {0.03, 0.33, -0.41, 0.23}}};
    EXPECT_EQ(IplvInputFromJson(doc, *shipped.models).error, Translate("strIplvBadWeight"));
}

// Three cases in the case-log view, then the export: the summary has the 29-field header and a
// row per case, numbers in the 23-character scientific form; "Rating B" only for two circuits.
TEST_F(IplvWindowTest, ThreeCasesThenExportWriteTheSummary) {
    IplvController ctl(services, open);
    ctl.setExpert(true);
    ctl.calculate();       // one compressor
    ctl.setArrangement(1);
    ctl.setModel(1, 2);    // Model 2 of one circuit
    ctl.calculate();
    ctl.expressTandem();
    ctl.calculate();
    ASSERT_EQ(ctl.cases().size(), 3u);

    const IplvViewState v = ctl.viewState();
    ASSERT_EQ(v.summary.size(), 4u);
    for (const auto& row : v.summary) EXPECT_EQ(row.size(), 29u);
    EXPECT_EQ(v.summary[1][28], "");   // single compressor: no circuit B
    EXPECT_NE(v.summary[3][28], "");
    EXPECT_EQ(v.summary[3][7], chosen()->name());

    const std::string path = folders->documents.path() + "/chiller.XLS";
    services.spreadsheetPath = path;
    ctl.exportResults();
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    const std::string text = readFile(path);
    const auto lines = split(text, '\n');
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "Summary\r") ++at;
    ASSERT_LT(at + 5, lines.size()) << text;
    const auto header = split(lines[at + 2].substr(0, lines[at + 2].size() - 1), '\t');
    ASSERT_EQ(header.size(), 29u) << lines[at + 2];
    EXPECT_EQ(header[0], "Case");
    EXPECT_EQ(header[28], "Rating B");
    for (int c = 1; c <= 3; ++c) {
        std::string line = lines[at + 2 + static_cast<std::size_t>(c)];
        line.pop_back();  // "\r"
        const auto fields = split(line, '\t');
        ASSERT_EQ(fields.size(), 29u) << line;
        EXPECT_EQ(fields[0], std::to_string(c));
        EXPECT_EQ(fields[1].size(), 23u) << fields[1];
        EXPECT_NEAR(std::stod(fields[2]), ctl.cases()[static_cast<std::size_t>(c - 1)].weighted, 1e-9);
    }
    EXPECT_NE(text.find("ESEER\t" + fmt::format("{:.2f}", ctl.lastResult().weighted)), std::string::npos);

    // A write that fails leaves the old file as it was and says so.
    injectAtomicWriteFault(AtomicWriteFault::Rename);
    ctl.exportResults();
    EXPECT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(readFile(path), text);
}

TEST_F(IplvWindowTest, EditingAWeightRenamesTheResultCustom) {
    IplvController ctl(services, open);
    EXPECT_EQ(ctl.resultName(), "ESEER");
    ctl.setField("ed100pc", "36");  // an ambient keeps the name
    EXPECT_EQ(ctl.resultName(), "ESEER");
    ctl.setField("ed75w", "0.4");
    EXPECT_EQ(ctl.resultName(), "Custom");
    ctl.calculate();
    EXPECT_EQ(ctl.lastResult().label.rfind("Custom = ", 0), 0u) << ctl.lastResult().label;
    ctl.pressWeights(1);
    EXPECT_EQ(ctl.resultName(), "IPLV");
    EXPECT_EQ(ctl.viewState().controls.at("ed75pc").text, "26.7");
    EXPECT_FALSE(ctl.hasResult());  // the weight buttons clear the results
    ctl.pressWeights(0);
    EXPECT_EQ(ctl.resultName(), "ESEER");
}

TEST_F(IplvWindowTest, EnablingRulesFollowTheEvaporatingModeAndChillerType) {
    IplvController ctl(services, open);
    struct Case {
        bool automatic;
        int chiller;
        bool evap100, evap75, water, chillerBox;
    } cases[] = {
        {true, 0, false, false, true, true},
        {true, 2, true, false, false, true},
        {false, 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        ctl.setAutomatic(c.automatic);
        ctl.setChiller(c.chiller);
        const IplvViewState v = ctl.viewState();
        EXPECT_EQ(v.controls.at("edEvap100").enabled, c.evap100) << c.automatic << c.chiller;
        EXPECT_EQ(v.controls.at("edEvap75").enabled, c.evap75) << c.automatic << c.chiller;
        EXPECT_EQ(v.controls.at("edWleave").enabled, c.water) << c.automatic << c.chiller;
        EXPECT_EQ(v.chillerEnabled, c.chillerBox) << c.automatic << c.chiller;
    }
    // Automatic for R410A: leaving water minus 3.0, 2.8, 3.4, 4.2 K.
    ctl.setAutomatic(true);
    ctl.setChiller(0);
    ctl.setField("edWleave", "8");
    EXPECT_EQ(ctl.viewState().controls.at("edEvap25").text, "3.8");
    // "Minimum Delta T" shows its field with the full-load difference.
    ctl.setAirFlow(static_cast<int>(IplvAirFlow::MinimumDeltaT));
    IplvViewState v = ctl.viewState();
    EXPECT_TRUE(v.controls.at("edMinTD").visible);
    EXPECT_EQ(v.controls.at("edMinTD").text, "10.00");
    ctl.setAirFlow(static_cast<int>(IplvAirFlow::ConstantDeltaT));
    v = ctl.viewState();
    EXPECT_FALSE(v.controls.at("edMinTD").visible);
    EXPECT_EQ(v.controls.at("lblTD").text, "Temperature difference = 10.00");
    // Models 2 and 3 only for several compressors, circuit B only for two circuits.
    EXPECT_FALSE(v.modelEnabled[1]);
    ctl.setArrangement(1);
    EXPECT_TRUE(ctl.viewState().modelEnabled[2]);
    EXPECT_FALSE(ctl.viewState().modelEnabled[3]);
}

TEST_F(IplvWindowTest, ExpressTrioFillsBothCircuitsWithModelOne) {
    IplvController ctl(services, open);
    ctl.expressTrio();
    const IplvViewState v = ctl.viewState();
    EXPECT_EQ(v.arrangement, 2);
    for (int b = 0; b < 6; ++b) EXPECT_EQ(v.modelItems[static_cast<std::size_t>(v.modelIndex[static_cast<std::size_t>(b)])], chosen()->name());
    EXPECT_EQ(v.grid.front().size(), 8u);
}

TEST_F(IplvWindowTest, NoModelOneIsRefusedAndNotLogged) {
    IplvController ctl(services, open);
    ctl.setModel(0, 0);
    ctl.calculate();
    const IplvViewState v = ctl.viewState();
    EXPECT_EQ(v.controls.at("lblAnswer").text, Translate("strIplvNoModel"));
    EXPECT_TRUE(v.answerRed);
    EXPECT_TRUE(ctl.cases().empty());
    ctl.setModel(0, 1);
    ctl.setField("edCondTemp", "4x");
    ctl.calculate();
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors.front().find("'4x' is not a number"), std::string::npos);
}

TEST_F(IplvWindowTest, TheLogIsWrittenForSeveralCompressorsAndOpenedByTheShell) {
    IplvController ctl(services, open);
    ctl.openLog();
    EXPECT_EQ(services.messages.back(), Translate("strIplvNoLog"));
    ctl.expressTandem();
    ctl.calculate();
    ASSERT_TRUE(std::filesystem::exists(ctl.logPath()));
    EXPECT_NE(readFile(ctl.logPath()).find("Order of turning off"), std::string::npos);
    ctl.openLog();
    ASSERT_EQ(services.openedFiles.size(), 1u);
    EXPECT_EQ(services.openedFiles.back(), ctl.logPath());
    services.fileOpens = false;
    ctl.openLog();
    EXPECT_EQ(services.errors.back(), "Unable to open log file");
    // A single compressor writes no log: the last one is gone.
    ctl.setArrangement(0);
    ctl.calculate();
    EXPECT_FALSE(std::filesystem::exists(ctl.logPath()));
}

// The Qt window: Express Tandem and Calculate show the answer and the eight-column table. With
// TAVREL_SCREENS set the window is also saved there as a picture (tests/screens/take.sh).
TEST_F(IplvWindowTest, TheWindowShowsATwoCircuitCase) {
    TfrmIPLV window(services, open);
    window.findChild<QPushButton*>("btnXtandem")->click();
    window.findChild<QPushButton*>("btnCalc")->click();
    const QString answer = window.findChild<QLabel*>("lblAnswer")->text();
    EXPECT_TRUE(answer.startsWith("ESEER = ")) << answer.toStdString();
    auto* grid = window.findChild<QTableWidget*>("theGrid");
    EXPECT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->rowCount(), 20);
    EXPECT_EQ(grid->item(0, 2)->text(), "75 Above");
    if (const char* folder = std::getenv("TAVREL_SCREENS")) {
        window.show();
        window.grab().save(QString(folder) + "/iplv-two-circuits.png");
        window.findChild<QCheckBox*>("chkExpert")->click();
        window.findChild<QPushButton*>("btnCalc")->click();
        window.grab().save(QString(folder) + "/iplv-case-log.png");
    }
}

}  // namespace
