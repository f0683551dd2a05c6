// The heat-pump SCOP window: its controller against the command line's study for the same input,
// the grid rows and enabling rules, bad input, the log file and its dialog, variable-speed heat
// pumps left at their speed; the Qt window on the offscreen platform.
#include "ui_fixture.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/translation.h"
#include "core/scientific_text.h"
#include "core/workbook.h"
#include "studies/scop_fixture.h"
#include "studies/scop_json.h"
#include "ui/scop_window.h"
#include "command_line.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

using tavrel::testing::commandOutput;
using tavrel::testing::shellQuoted;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The record the command line rates a heat pump at: the program's start conditions, a
// variable-speed heat pump at its nominal speed.
TConditions CommandLineRecord(THeatPump& hp) {
    TConditions c;
    if (hp.IsVariableSpeed()) {
        double speed = hp.NominalSpeed();
        if (hp.CapacityControlKind() == 1) speed /= 60.0;
        hp.SetSpeed(static_cast<float>(speed));
        c.speedHz = static_cast<float>(speed);
    }
    return c;
}

struct ScopWindowTest : ::testing::Test {
    tavrel::testing::ShippedHeatPumps& shipped = tavrel::testing::shippedHeatPumps();
    std::unique_ptr<ScratchFolders> folders;
    FakeServices services;
    std::string programFolder;  // the shipped catalogue's

    void SetUp() override {
        ASSERT_TRUE(shipped.problem.empty()) << shipped.problem;
        if (const char* data = std::getenv("TAVREL_DATA")) programFolder = data;
        folders = std::make_unique<ScratchFolders>();
    }
    THeatPump* first(char source, bool variableSpeed = false) const {
        const auto list = shipped.heatPumpsOf(source, variableSpeed);
        return list.empty() ? nullptr : list.front();
    }
    ScopOpenInputs open(THeatPump* hp) const {
        ScopOpenInputs in;
        in.heatPump = hp;
        in.conditions = CommandLineRecord(*hp);
        in.refrigerantName = "R410A";
        return in;
    }
};

// The window and `tavrel-cli scop --json` (the same study on the same input, its JSON document
// read back) give the same SCOPon, design load, Tbiv, TOL and bins.
TEST_F(ScopWindowTest, GivesTheFiguresOfTheCommandLineForTheSameInput) {
    struct Case {
        char source;
        bool variableSpeed;
        int climateBox;  // 0 Warmer, 1 Average, 2 Cooler
        int application;
        bool variableOutlet;
        const char* designLoad;  // empty: the climate's default bivalent temperature
    } cases[] = {
        {'A', false, 1, 2, false, ""},   {'A', false, 2, 0, true, ""},    {'W', false, 1, 2, false, "9"},
        {'W', false, 0, 1, true, ""},    {'A', true, 1, 2, false, "8"},   {'A', true, 2, 1, true, "6.5"},
    };
    int compared = 0;
    for (const Case& k : cases) {
        THeatPump* hp = first(k.source, k.variableSpeed);
        if (hp == nullptr) continue;  // the catalogue has none of this kind
        const std::string what = fmt::format("{} climate {} application {} variable outlet {} load '{}'", hp->name(), k.climateBox,
                                             k.application, k.variableOutlet, k.designLoad);
        ScopController ctl(services, open(hp));
        ctl.setClimate(k.climateBox);
        ctl.setApplication(k.application);
        ctl.setOutlet(k.variableOutlet ? 1 : 0);
        if (*k.designLoad) {
            ctl.setByLoad(true);
            ctl.setField("edLoad", k.designLoad);
        }
        ASSERT_TRUE(ctl.result().calculated) << what << ": " << ctl.result().error;
        const auto window = nlohmann::json::parse(ScopResultJson(ctl.input(), ctl.result(), hp->name()).dump());

        // As the command line builds its input.
        ScopInput in;
        in.climate = ScopClimateOfBox(k.climateBox);
        in.application = static_cast<ScopApplication>(k.application);
        in.variableOutlet = k.variableOutlet;
        in.heatPump = hp;
        in.conditions = CommandLineRecord(*hp);
        in.byDesignLoad = *k.designLoad != '\0';
        if (in.byDesignLoad) in.designLoad = std::stod(k.designLoad);
        in.bivalent = ScopClimateRecordOf(in.climate).defaultBivalent;
        const auto cli = nlohmann::json::parse(ScopResultJson(in, CalculateScop(in), hp->name()).dump());

        for (const char* key : {"scopOn", "directHeatingShare", "designLoad", "tbiv", "tol"})
            EXPECT_DOUBLE_EQ(window.at(key).get<double>(), cli.at(key).get<double>()) << what << " " << key;
        ASSERT_EQ(window.at("bins").size(), cli.at("bins").size()) << what;
        EXPECT_EQ(window.at("bins"), cli.at("bins")) << what;
        EXPECT_EQ(window.at("points"), cli.at("points")) << what;
        EXPECT_GT(window.at("scopOn").get<double>(), 1.0) << what;
        ++compared;
    }
    EXPECT_GE(compared, 5);
}

// The built tool itself: `tavrel-cli scop --json` on a fixed-speed and a variable-speed heat
// pump prints the window's SCOPon, design load and bins.
TEST_F(ScopWindowTest, TheCommandLineToolPrintsTheWindowsFigures) {
    const std::string tool = QCoreApplication::applicationDirPath().toStdString() + "/tavrel-cli";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    struct Case {
        THeatPump* hp;
        const char* arguments;
        int climateBox, application;
        bool variableOutlet;
        const char* designLoad;
    } cases[] = {
        {first('A'), "--climate cooler --application medium --variable-outlet", 2, 1, true, ""},
        {first('A', true), "--climate average --application high --design-load 8", 1, 2, false, "8"},
    };
    for (const Case& k : cases) {
        if (k.hp == nullptr) continue;
        ScopController ctl(services, open(k.hp));
        ctl.setClimate(k.climateBox);
        ctl.setApplication(k.application);
        ctl.setOutlet(k.variableOutlet ? 1 : 0);
        if (*k.designLoad) {
            ctl.setByLoad(true);
            ctl.setField("edLoad", k.designLoad);
        }
        ASSERT_TRUE(ctl.result().calculated) << k.hp->name() << ": " << ctl.result().error;
        const auto window = nlohmann::json::parse(ScopResultJson(ctl.input(), ctl.result(), k.hp->name()).dump());
        const std::string output = commandOutput(shellQuoted(tool) + " --json scop --data " + shellQuoted(programFolder) +
                                                 " --model " + shellQuoted(k.hp->name()) + " " + k.arguments + " 2>&1");
        const auto cli = nlohmann::json::parse(output, nullptr, false);
        ASSERT_FALSE(cli.is_discarded()) << output;
        EXPECT_DOUBLE_EQ(cli.at("scopOn").get<double>(), window.at("scopOn").get<double>()) << k.hp->name();
        EXPECT_DOUBLE_EQ(cli.at("designLoad").get<double>(), window.at("designLoad").get<double>()) << k.hp->name();
        EXPECT_EQ(cli.at("bins"), window.at("bins")) << k.hp->name();
    }
}

// Fixed speed: seven grid rows, the bivalent mode at start with the design load it finds; the
// load mode finds Tbiv instead; the climate sets its default bivalent temperature; A of the
// warmer climate carries a load above the design load ("N/A").
TEST_F(ScopWindowTest, FixedSpeedRowsAndModes) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    ScopController ctl(services, open(hp));
    ScopViewState v = ctl.viewState();
    ASSERT_EQ(v.grid.size(), 7u);
    for (const auto& row : v.grid) EXPECT_EQ(row.size(), 11u);
    EXPECT_EQ(v.grid[0][2], Translate("strAir") + ", °C");
    EXPECT_EQ(v.grid[1][0], "A  -7 °C");
    EXPECT_EQ(v.grid[6][0], "Tbiv  2.0 °C");
    EXPECT_EQ(v.grid[5][0], "TOL  " + fmt::format("{:.1f}", ctl.result().tol) + " °C");
    EXPECT_FALSE(v.byLoad);
    EXPECT_TRUE(v.controls.at("radBivalent").visible);
    EXPECT_FALSE(v.controls.at("edLoad").enabled);
    EXPECT_TRUE(v.controls.at("edBivalent").enabled);
    EXPECT_EQ(v.controls.at("radLoad").text, Translate("strLoadAt") + " -10 °C");
    // The design load is the capacity at +2 °C (row F) × 26 / 14, shown in the load field.
    const ScopPoint& f = ctl.result().points[kScopF];
    EXPECT_NEAR(ctl.result().designLoad, f.capacity * 26.0 / 14.0, 1e-9);
    EXPECT_EQ(v.controls.at("edLoad").text, fmt::format("{:.2f}", ctl.result().designLoad));
    EXPECT_EQ(v.grid[6][7], "0.90");
    EXPECT_EQ(v.controls.at("lblScopon").text, "");  // only after Calculate

    struct ClimateCase {
        int box;
        const char* bivalent;
        const char* design;
    } climates[] = {{0, "7", "2"}, {2, "-7", "-22"}, {1, "2", "-10"}};
    for (const ClimateCase& k : climates) {
        ctl.setClimate(k.box);
        v = ctl.viewState();
        EXPECT_EQ(v.controls.at("edBivalent").text, k.bivalent) << k.box;
        EXPECT_EQ(v.controls.at("radLoad").text, Translate("strLoadAt") + " " + k.design + " °C") << k.box;
    }
    ctl.setClimate(0);
    EXPECT_EQ(ctl.viewState().grid[1][1], Translate("strNA"));  // PLR at −7 °C above 1
    ctl.setClimate(1);

    ctl.setByLoad(true);
    ctl.setField("edLoad", "9");
    v = ctl.viewState();
    EXPECT_TRUE(v.byLoad);
    EXPECT_TRUE(v.controls.at("edLoad").enabled);
    EXPECT_FALSE(v.controls.at("edBivalent").enabled);
    ASSERT_TRUE(ctl.result().calculated);
    EXPECT_EQ(v.controls.at("lblBivalent").text, "Tbiv = " + fmt::format("{:.1f}", ctl.result().tbiv) + " °C");
    EXPECT_EQ(v.grid[4][4], fmt::format("{:.2f}", 9.0 * (12.0 - 16.0) / (-10.0 - 16.0)));  // D's load
    // Cc = 1: COPbin equals the declared COP at every row.
    ctl.setField("edCycling", "1");
    v = ctl.viewState();
    for (std::size_t r = 1; r < v.grid.size(); ++r) {
        if (v.grid[r][9].empty()) continue;
        EXPECT_EQ(v.grid[r][9], v.grid[r][6]) << r;
    }
}

// Variable speed: no row F and no bivalent inputs, the load mode only, each point matched to its
// load ("… @ … Hz") and the heat pump left at the speed and results it had.
TEST_F(ScopWindowTest, VariableSpeedIsMatchedPerPointAndRestored) {
    THeatPump* hp = first('A', true);
    if (hp == nullptr) GTEST_SKIP() << "the catalogue has no variable-speed heat pump";
    ScopOpenInputs in = open(hp);
    in.conditions.capacity = 7.5;
    in.conditions.hpWaterOutTemp = 35;
    in.conditions.hpSourceInTemp = 7;
    const float speed = hp->speed();
    ASSERT_GE(hp->Calculate(in.conditions, 8), 0);
    const double capacity = hp->GetValue(11);

    ScopController ctl(services, in);
    ctl.setApplication(1);
    ctl.setField("edCycling", "0.95");
    const ScopViewState v = ctl.viewState();
    ASSERT_EQ(v.grid.size(), 6u);
    EXPECT_TRUE(v.byLoad);
    EXPECT_FALSE(v.controls.at("radBivalent").visible);
    EXPECT_FALSE(v.controls.at("edBivalent").visible);
    EXPECT_EQ(v.controls.at("edLoad").text, "7.50");
    ASSERT_TRUE(ctl.result().calculated) << ctl.result().error;
    for (std::size_t r = 1; r <= 4; ++r) EXPECT_NE(v.grid[r][5].find(" Hz"), std::string::npos) << v.grid[r][5];
    EXPECT_FLOAT_EQ(hp->speed(), speed);
    EXPECT_DOUBLE_EQ(hp->GetValue(11), capacity);
}

// Input that cannot be used says why in the error label, leaves the rows empty and never shows a
// NaN; Calculate then writes a log that holds the error only.
TEST_F(ScopWindowTest, BadInputIsSaidAndNothingIsComputed) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    ScopController ctl(services, open(hp));
    struct Case {
        const char* field;
        const char* text;
        const char* says;
    } cases[] = {
        {"edCycling", "abc", "'abc' is not a number"},
        {"edCycling", "1.5", "from 0.9 to 1"},
        {"edBivalent", "nan", "is not a number"},
        {"edBivalent", "40", "bivalent temperature"},
        {"edBivalent", "", "is not a number"},
        // below the heat pump's operating limit (never below -29 °C): the command line's message
        {"edBivalent", "-30", "must not be above the bivalent temperature Tbiv (-30.0 °C)"},
    };
    for (const Case& k : cases) {
        ScopController c(services, open(hp));
        c.setField(k.field, k.text);
        const ScopViewState v = c.viewState();
        EXPECT_NE(v.controls.at("lblError").text.find(k.says), std::string::npos) << k.field << "=" << k.text << ": "
                                                                                   << v.controls.at("lblError").text;
        EXPECT_TRUE(v.errorRed);
        EXPECT_FALSE(c.result().calculated);
        for (std::size_t r = 1; r < v.grid.size(); ++r)
            for (std::size_t col = 1; col < v.grid[r].size(); ++col) EXPECT_EQ(v.grid[r][col], "") << k.text;
        c.calculate();
        const std::string log = readFile(c.logPath());
        EXPECT_EQ(log.rfind(Translate("strSCOPon") + "  " + hp->name() + "\r\n" + Translate("strError") + "\r\n", 0), 0u) << log;
        EXPECT_EQ(c.viewState().controls.at("lblScopon").text, "");
    }
    // A load in the load mode that is not positive.
    ctl.setByLoad(true);
    ctl.setField("edLoad", "-3");
    EXPECT_FALSE(ctl.result().calculated);
    EXPECT_NE(ctl.viewState().controls.at("lblError").text, "");
}

// Calculate writes the bin log (to log.xls in the user folder at start) and shows SCOPon and the
// share of direct heating; "Set Log File" gives the chosen name the filter's extension; a write
// that fails leaves the old log and says so.
TEST_F(ScopWindowTest, CalculateWritesTheLogAndShowsTheResults) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    ScopController ctl(services, open(hp));
    EXPECT_EQ(ctl.logPath(), userFolder() + "/log.xls");
    ctl.calculate();
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    const std::string log = readFile(ctl.logPath());
    EXPECT_EQ(log, ScopLogText(ctl.input(), ctl.result(), hp->name()));
    ScopViewState v = ctl.viewState();
    EXPECT_EQ(v.controls.at("lblScopon").text, Translate("strSCOPon") + " = " + fmt::format("{:.2f}", ctl.result().scopOn));
    EXPECT_EQ(v.controls.at("lblDirect").text, "% Direct Heating = " + fmt::format("{:.1f}", ctl.result().directShare));
    // The log's hours are the average season's.
    int hours = 0;
    for (const ScopBin& b : ctl.result().bins) hours += b.hours;
    EXPECT_EQ(hours, 4910);
    // Any change clears the results shown.
    ctl.setApplication(0);
    EXPECT_EQ(ctl.viewState().controls.at("lblScopon").text, "");

    const std::string folder = folders->documents.path();
    struct Choice {
        std::string name;
        int filter;
        std::string path;
    } choices[] = {{folder + "/season", 0, folder + "/season.xlsx"},
                   {folder + "/season", 1, folder + "/season.xls"},
                   {folder + "/season", 2, folder + "/season.txt"},
                   {folder + "/season.txt", 2, folder + "/season.txt"},
                   {folder + "/season.XLS", 1, folder + "/season.XLS"}};
    for (const Choice& k : choices) {
        services.logFileChoice = std::pair{k.name, k.filter};
        ctl.chooseLogFile();
        EXPECT_EQ(ctl.logPath(), k.path) << k.name << " " << k.filter;
        EXPECT_EQ(ctl.viewState().controls.at("hntSetLogFile").text, k.path);
    }
    EXPECT_EQ(services.logFileFolders.back(), userFolder());
    services.logFileChoice.reset();  // cancelled: the name stays
    ctl.chooseLogFile();
    EXPECT_EQ(ctl.logPath(), folder + "/season.XLS");
    ctl.calculate();
    const std::string written = readFile(ctl.logPath());
    ASSERT_FALSE(written.empty());
    ctl.setApplication(3);
    injectAtomicWriteFault(AtomicWriteFault::Rename);
    ctl.calculate();
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors.front().find(ctl.logPath()), std::string::npos);
    EXPECT_EQ(readFile(ctl.logPath()), written);
    EXPECT_EQ(ctl.viewState().controls.at("lblScopon").text, "");
}

// The log dialog's workbook filter: Calculate writes a workbook (a zip) whose bin rows hold the
// bins' figures as numbers, each equal to the text log's at its 23-character rounding; a failed
// write names the file and leaves the old workbook.
TEST_F(ScopWindowTest, TheWorkbookFilterWritesTheLogAsAWorkbook) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    ScopController ctl(services, open(hp));
    const std::string folder = folders->documents.path();
    services.logFileChoice = std::pair{folder + "/bins", 0};
    ctl.chooseLogFile();
    ASSERT_EQ(ctl.logPath(), folder + "/bins.xlsx");
    ctl.calculate();
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    const std::string written = readFile(ctl.logPath());
    EXPECT_EQ(written.substr(0, 2), "PK");
    // A copy to look at when TAVREL_SCREENS names a folder.
    if (const char* keep = std::getenv("TAVREL_SCREENS"))
        std::filesystem::copy_file(ctl.logPath(), std::string(keep) + "/scop-log.xlsx", std::filesystem::copy_options::overwrite_existing);

    const Workbook book = ScopLogWorkbook(ctl.input(), ctl.result(), hp->name());
    ASSERT_EQ(book.sheets.size(), 1u);
    const WorkbookSheet& sheet = book.sheets[0];
    ASSERT_FALSE(sheet.header.empty());
    EXPECT_EQ(sheet.header[0][0].text, "Bin");
    const auto& bins = ctl.result().bins;
    ASSERT_GE(sheet.rows.size(), bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const ScopBin& b = bins[i];
        const double want[] = {static_cast<double>(b.temperature), static_cast<double>(b.hours), b.demand, b.capacity,
                               b.backup, b.cop, b.heat, b.power, b.net};
        ASSERT_GE(sheet.rows[i].size(), 10u) << "bin " << i;
        for (std::size_t k = 0; k < std::size(want); ++k) {
            const WorkbookCell& cell = sheet.rows[i][k + 1];
            ASSERT_EQ(cell.kind, WorkbookCell::Kind::Number) << "bin " << i << " column " << k + 1;
            EXPECT_DOUBLE_EQ(cell.number, std::stod(ScientificText(want[k]))) << "bin " << i << " column " << k + 1;
        }
    }

    ctl.setApplication(3);
    injectAtomicWriteFault(AtomicWriteFault::Rename);
    ctl.calculate();
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors.front().find(ctl.logPath()), std::string::npos);
    EXPECT_EQ(readFile(ctl.logPath()), written);
}

// The capacity chart's lines: navy from the base at TOL through E and A to D (F where Tbiv lies
// before the next point), the load line from the load at TOL down to 15 °C.
TEST_F(ScopWindowTest, TheCapacityChartFollowsThePoints) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    ScopController ctl(services, open(hp));
    const ScopViewState v = ctl.viewState();
    ASSERT_TRUE(v.calculated);
    const ScopResult& r = ctl.result();
    ASSERT_GE(v.capacityLine.size(), 3u);
    EXPECT_DOUBLE_EQ(v.capacityLine[0].temperature, r.tol);
    EXPECT_DOUBLE_EQ(v.capacityLine[0].value, 0.0);
    EXPECT_DOUBLE_EQ(v.capacityLine[1].value, r.points[kScopE].cap);
    for (std::size_t i = 1; i < v.capacityLine.size(); ++i)
        EXPECT_LE(v.capacityLine[i - 1].temperature, v.capacityLine[i].temperature);
    EXPECT_DOUBLE_EQ(v.capacityLine.back().temperature, 12.0);
    EXPECT_DOUBLE_EQ(v.capacityLine.back().value, r.points[kScopD].cap);
    EXPECT_TRUE(v.showBivalent);
    EXPECT_EQ(v.climateHours.size(), 46u);
    for (const ScopChartPoint& p : v.capacityLine) EXPECT_LE(p.value, v.chartTop);
    EXPECT_NEAR(v.loadLine.front().value, r.designLoad * (r.tol - 16.0) / (-10.0 - 16.0), 1e-12);
}

// The Qt window: the grid, Calculate and the climate box; pictures of a fixed-speed and a
// variable-speed heat pump when TAVREL_SCREENS names a folder (tests/screens/take.sh).
TEST_F(ScopWindowTest, TheWindowShowsTheGridAndTheResults) {
    struct Case {
        THeatPump* hp;
        const char* picture;
        int rows;
    } cases[] = {{first('A'), "scop-fixed-speed", 7}, {first('A', true), "scop-variable-speed", 6}};
    for (const Case& k : cases) {
        if (k.hp == nullptr) continue;
        ScopOpenInputs in = open(k.hp);
        in.conditions.capacity = 8;
        TfrmHPscop window(services, in);
        auto* grid = window.findChild<QTableWidget*>("theGrid");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnCount(), 11);
        EXPECT_EQ(grid->rowCount(), k.rows);
        EXPECT_EQ(grid->item(0, 5)->text(), "Declared Capacity");
        window.findChild<QPushButton*>("btnCalculate")->click();
        const QString scop = window.findChild<QLabel*>("lblScopon")->text();
        EXPECT_TRUE(scop.startsWith(QString::fromStdString(Translate("strSCOPon") + " = "))) << scop.toStdString();
        EXPECT_EQ(window.findChild<QRadioButton*>("radBivalent")->isVisibleTo(&window), k.rows == 7);
        if (const char* folder = std::getenv("TAVREL_SCREENS")) {
            window.show();
            window.grab().save(QString(folder) + "/" + k.picture + ".png");
        }
        window.findChild<QComboBox*>("boxClimate")->setCurrentIndex(2);  // Cooler
        EXPECT_EQ(window.findChild<QLabel*>("lblScopon")->text(), "");
        EXPECT_EQ(window.controller().result().bins[8].hours, 1);  // −22 °C
    }
}

}  // namespace
