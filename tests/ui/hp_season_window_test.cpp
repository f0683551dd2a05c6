// The heat-pump seasonal study's windows: the controller against `tavrel-cli hp-season --json`
// for the same inputs, the table rows, the field rules, the atomic export, the main window's
// entry; the Qt windows on the offscreen platform (and their pictures for tests/screens/take.sh).
#include "ui_fixture.h"

#include "core/translation.h"
#include "studies/scop_fixture.h"
#include "ui/controllers/hp_season_window.h"
#include "ui/hp_season_windows.h"
#include "command_line.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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

struct HpSeasonWindowTest : ::testing::Test {
    tavrel::testing::ShippedHeatPumps& shipped = tavrel::testing::shippedHeatPumps();
    std::unique_ptr<ScratchFolders> folders;
    FakeServices services;
    std::string programFolder;
    std::vector<Tplace> places;

    void SetUp() override {
        ASSERT_TRUE(shipped.problem.empty()) << shipped.problem;
        if (const char* data = std::getenv("TAVREL_DATA")) programFolder = data;
        std::string note;
        places = LoadProgramPlaces(&note);
        ASSERT_GE(places.size(), 2u) << note;
        folders = std::make_unique<ScratchFolders>();
    }
    THeatPump* first(char source) const {
        const auto list = shipped.heatPumpsOf(source, false);
        return list.empty() ? nullptr : list.front();
    }
    HpSeasonOpenInputs open(THeatPump* hp) const {
        HpSeasonOpenInputs in;
        in.heatPump = hp;
        return in;
    }
};

// The window's figures and the command line's (the built tool, its JSON read back) for the same
// heat pump, place and inputs: every bin's figures and the SCOP agree exactly.
TEST_F(HpSeasonWindowTest, GivesTheFiguresOfTheCommandLineForTheSameInputs) {
    const std::string tool = QCoreApplication::applicationDirPath().toStdString() + "/tavrel-cli";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    struct Case {
        char source;
        int place;
        std::vector<std::pair<const char*, const char*>> fields;  // window field, text
        bool compensated;
        const char* arguments;  // the same inputs on the command line
    } cases[] = {
        {'A', 0, {}, false, ""},
        {'A', 1, {{"edDemand", "7.5"}, {"edHeatLoad", "2"}, {"edHeatFlow", "50"}}, true,
         "--design-load 7.5 --dhw-load 2 --dhw-outlet 50 --compensated"},
        {'A', 0, {{"edHeatWater", "45"}, {"edDesignAmb", "-5"}, {"edMinFlow", "30"}, {"edReduction", "0.8"}, {"edMaxAmb", "15"}},
         true, "--outlet 45 --comp-ambient -5 --min-outlet 30 --reduction 0.8 --max-ambient 15 --compensated"},
        {'W', 1, {{"edBrineReturn", "3"}, {"edHeatLoad", "0"}, {"edIndoor", "21"}, {"edAtAmb", "-8"}}, false,
         "--brine-return 3 --dhw-load 0 --indoor 21 --design-ambient -8"},
    };
    int compared = 0;
    for (const Case& k : cases) {
        THeatPump* hp = first(k.source);
        if (hp == nullptr) continue;
        HpSeasonController ctl(services, places);
        ctl.open(open(hp));
        ctl.setPlace(k.place);
        ctl.setCompensated(k.compensated);
        for (const auto& [name, text] : k.fields) ctl.setField(name, text);
        ASSERT_TRUE(ctl.calculate()) << hp->name();
        const HpSeasonResult& w = ctl.result();
        const std::string what = hp->name() + " " + k.arguments;

        const std::string output =
            commandOutput(shellQuoted(tool) + " --json hp-season --data " + shellQuoted(programFolder) + " --model " +
                          shellQuoted(hp->name()) + " --place " + shellQuoted(places[static_cast<std::size_t>(k.place)].name()) +
                          " " + k.arguments + " 2>/dev/null");
        const auto cli = nlohmann::json::parse(output, nullptr, false);
        ASSERT_FALSE(cli.is_discarded()) << what << "\n" << output;
        ASSERT_EQ(cli.at("bins").size(), w.bins.size()) << what;
        EXPECT_DOUBLE_EQ(cli.at("scop").get<double>(), w.scop) << what;
        EXPECT_GT(w.scop, 1.0) << what;
        for (std::size_t i = 0; i < w.bins.size(); ++i) {
            const auto& b = cli.at("bins")[i];
            const HpSeasonBin& x = w.bins[i];
            EXPECT_DOUBLE_EQ(b.at("hours").get<double>(), x.hours) << what << " bin " << i;
            EXPECT_DOUBLE_EQ(b.at("evaporating").get<double>(), x.evaporating) << what << " bin " << i;
            EXPECT_DOUBLE_EQ(b.at("outlet").get<double>(), x.outlet) << what << " bin " << i;
            for (const auto& [key, part] : {std::pair{"heating", &x.heating}, std::pair{"dhw", &x.dhw}}) {
                const auto& p = b.at(key);
                for (const auto& [field, value] :
                     {std::pair{"load", part->load}, std::pair{"capacity", part->capacity}, std::pair{"power", part->power},
                      std::pair{"runHours", part->runHours}, std::pair{"delivered", part->delivered},
                      std::pair{"input", part->input}, std::pair{"direct", part->direct}})
                    EXPECT_DOUBLE_EQ(p.at(field).get<double>(), value) << what << " bin " << i << " " << key << " " << field;
            }
        }
        ++compared;
    }
    EXPECT_GE(compared, 3);
}

// The table: 27 rows in the window's order, a column per bin in use and a total; the hours total
// covers every bin in use (as the export's), the energy totals are the study's with one decimal,
// the SCOP only in the total column; the chart's bars stack up to the loads.
TEST_F(HpSeasonWindowTest, TheTableAndTheChartShowTheStudy) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    HpSeasonController ctl(services, places);
    ctl.open(open(hp));
    EXPECT_EQ(ctl.resultsView().rows.size(), 0u);  // nothing before Calculate
    ASSERT_TRUE(ctl.calculate());
    const PumpEffyView v = ctl.resultsView();
    const HpSeasonResult& r = ctl.result();
    const std::size_t n = r.bins.size();
    ASSERT_EQ(v.rows.size(), 27u);
    ASSERT_EQ(v.header.size(), n + 2);
    EXPECT_EQ(v.header.back(), "Total");
    const char* captions[] = {"Ambient, °C", "Hours", "Evaporating Temp, °C", "Heating", "Condensing Temp, °C", "Load, kW",
                              "Capacity, kW", "Input Power inc Fan, kW", "Run hours", "% Run Time", "Capacity x Run Time, kWh",
                              "Input, kWh", "Direct Heating, kWh", "Total Heating Input, kWh", "DHW", "Condensing Temp, °C",
                              "Load, kW", "Capacity, kW", "Input Power inc Fan, kW", "Run Hours", "% Run Time",
                              "Capacity x Run Time, kWh", "Input, kWh", "Direct heating, kWh", "Total DHW Input, kWh",
                              "Total % Run Time", "SCOP"};
    for (std::size_t i = 0; i < 27; ++i) {
        EXPECT_EQ(v.rows[i].caption, captions[i]) << i;
        EXPECT_EQ(v.rows[i].cells.size(), n + 1) << i;
    }
    EXPECT_EQ(v.rows[1].cells.back(), fmt::format("{:.0f}", r.totals.hours));
    EXPECT_EQ(v.rows[10].cells.back(), fmt::format("{:.1f}", r.totals.heatingDelivered));
    EXPECT_EQ(v.rows[24].cells.back(), fmt::format("{:.1f}", r.totals.dhwTotalInput));
    EXPECT_EQ(v.rows[5].cells.back(), "");  // loads have no total
    EXPECT_EQ(v.rows[26].cells.front(), "");
    EXPECT_EQ(v.rows[26].cells.back(), fmt::format("{:.3f}", r.scop));
    EXPECT_EQ(v.answer, fmt::format("SCOP = {:.3f}", r.scop));
    EXPECT_TRUE(v.rows[12].direct && v.rows[23].direct);
    EXPECT_EQ(v.rows[0].cells[0], fmt::format("{:.1f}", r.bins[0].ambient));
    // The hours in the table add up to the total; every number cell reads as a finite number.
    double hours = 0;
    for (std::size_t b = 0; b < n; ++b) hours += std::stod(v.rows[1].cells[b]);
    EXPECT_EQ(hours, r.totals.hours);
    for (const HpSeasonRow& row : v.rows)
        for (const std::string& cell : row.cells)
            if (!cell.empty()) {
                EXPECT_TRUE(std::isfinite(std::stod(cell))) << row.caption << " " << cell;
            }
    ASSERT_EQ(v.bars.size(), n);
    for (std::size_t b = 0; b < n; ++b) {
        const HpSeasonBar& bar = v.bars[b];
        EXPECT_NEAR(bar.height, r.bins[b].heating.load + r.bins[b].dhw.load, 1e-12);
        if (bar.hours > 0) {
            EXPECT_NEAR(bar.direct + bar.dhw + bar.heating, bar.height, 1e-9) << b;
        }
        EXPECT_LE(bar.height, v.chartTop);
    }
}

// The fields: start values, what the control mode enables, the brine field only for brine heat
// pumps, a field that is not a number said at Calculate with nothing computed, a recalculation on
// leaving a field while the results show, and Reset Defaults.
TEST_F(HpSeasonWindowTest, FieldsModesAndBadInput) {
    THeatPump* air = first('A');
    ASSERT_NE(air, nullptr);
    HpSeasonController ctl(services, places);
    ctl.open(open(air));
    PumpCostView v = ctl.inputView();
    for (const auto& [name, text] : HpSeasonFieldDefaults()) EXPECT_EQ(v.controls.at(name).text, text) << name;
    EXPECT_FALSE(v.controls.at("edMinFlow").enabled);
    EXPECT_FALSE(v.controls.at("edReduction").enabled);
    EXPECT_FALSE(v.controls.at("edBrineReturn").visible);
    EXPECT_EQ(v.places.size(), places.size());
    // The input chart: bins 1 to k + 1 and the hours below the maximum ambient.
    const int k = HpSeasonBinsInUse(places[0]);
    EXPECT_EQ(static_cast<int>(v.bars.size()), std::min(k + 1, kPlaceBins));
    int total = 0, heating = 0;
    for (int b = 1; b <= static_cast<int>(v.bars.size()); ++b) {
        total += places[0].totalHours(b);
        if (places[0].temperature(b) < 17) heating += places[0].totalHours(b);
    }
    EXPECT_EQ(v.totalHours, total);
    EXPECT_EQ(v.heatingHours, heating);
    ctl.setField("edMaxAmb", "-100");
    EXPECT_EQ(ctl.inputView().heatingHours, 0);  // the chart follows a field as it is typed

    ctl.setCompensated(true);
    v = ctl.inputView();
    EXPECT_TRUE(v.controls.at("edMinFlow").enabled);
    if (THeatPump* brine = first('W')) {
        ctl.open(open(brine));
        EXPECT_TRUE(ctl.inputView().controls.at("edBrineReturn").visible);
        ctl.open(open(air));
    }
    ctl.resetDefaults();
    EXPECT_FALSE(ctl.inputView().compensated);
    EXPECT_EQ(ctl.inputView().controls.at("edMaxAmb").text, "17");

    ctl.setField("edDemand", "ten");
    EXPECT_FALSE(ctl.calculate());
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors[0].find("'ten'"), std::string::npos) << services.errors[0];
    EXPECT_FALSE(ctl.resultsVisible());
    // A field of the other mode is not read: compensated fields are ignored under constant control.
    ctl.setField("edDemand", "10");
    ctl.setField("edReduction", "x");
    EXPECT_TRUE(ctl.calculate());
    const double scop = ctl.result().scop;
    // While the results show, leaving a field recalculates; a bad field keeps the last results.
    ctl.setField("edHeatLoad", "0");
    EXPECT_DOUBLE_EQ(ctl.result().scop, scop);  // typing alone does not
    ctl.leaveField("edHeatLoad");
    EXPECT_NE(ctl.result().scop, scop);
    for (const HpSeasonBin& b : ctl.result().bins) EXPECT_EQ(b.dhw.totalInput, 0.0);
    ctl.setField("edHeatLoad", "-");
    ctl.leaveField("edHeatLoad");
    for (const HpSeasonBin& b : ctl.result().bins) EXPECT_EQ(b.dhw.totalInput, 0.0);
    ctl.setField("edHeatLoad", "1");
    ctl.setPlace(1);  // another place recalculates too
    EXPECT_EQ(ctl.resultInput().place, &ctl.places()[1]);
}

// The export: the study's spreadsheet text written atomically where the dialog says; a cancelled
// dialog writes nothing; a file that cannot be written is said and the old file stays.
TEST_F(HpSeasonWindowTest, ExportIsWrittenAtomically) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    HpSeasonController ctl(services, places);
    ctl.open(open(hp));
    EXPECT_FALSE(ctl.exportSheet("1 May 2026"));  // nothing calculated yet
    ASSERT_TRUE(ctl.calculate());
    const std::string path = folders->documents.path() + "/season.XLS";
    services.spreadsheetPath = std::nullopt;
    EXPECT_FALSE(ctl.exportSheet("1 May 2026"));
    EXPECT_FALSE(std::filesystem::exists(path));

    services.spreadsheetPath = path;
    ASSERT_TRUE(ctl.exportSheet("1 May 2026"));
    const std::string text = readFile(path);
    EXPECT_EQ(text, ctl.sheetText("1 May 2026"));
    EXPECT_NE(text.find("\t1 May 2026\n"), std::string::npos);
    EXPECT_NE(text.find("Heat Pump Model\t" + hp->name()), std::string::npos);
    EXPECT_NE(text.find(fmt::format("SCOP{}\t{:.3f}", std::string(ctl.result().bins.size(), '\t'), ctl.result().scop)),
              std::string::npos);

    services.spreadsheetPath = folders->documents.path() + "/no such folder/season.XLS";
    EXPECT_FALSE(ctl.exportSheet("1 May 2026"));
    ASSERT_FALSE(services.errors.empty());
    EXPECT_EQ(readFile(path), text);
    const auto left = std::distance(std::filesystem::directory_iterator(folders->documents.path()), std::filesystem::directory_iterator{});
    EXPECT_EQ(left, 1);  // no temporary file left behind

    // The dialog's workbook choice: a workbook (a zip) whose figures are the text's as numbers.
    services.spreadsheetChoice = SpreadsheetChoice::Workbook;
    services.spreadsheetPath = folders->documents.path() + "/season.xlsx";
    const std::size_t errors = services.errors.size();
    ASSERT_TRUE(ctl.exportSheet("1 May 2026"));
    EXPECT_EQ(services.errors.size(), errors);
    EXPECT_EQ(readFile(*services.spreadsheetPath).substr(0, 2), "PK");
    const Workbook book = HpSeasonWorkbook(ctl.sheetHeader("1 May 2026"), ctl.resultInput(), ctl.result());
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto hours = std::find_if(book.sheets[0].rows.begin(), book.sheets[0].rows.end(),
                                    [](const WorkbookRow& row) { return !row.empty() && row[0].text == "Hours"; });
    ASSERT_NE(hours, book.sheets[0].rows.end());
    ASSERT_GE(hours->size(), ctl.result().bins.size() + 1);
    for (std::size_t i = 0; i < ctl.result().bins.size(); ++i) {
        EXPECT_EQ((*hours)[i + 1].kind, WorkbookCell::Kind::Number);
        EXPECT_DOUBLE_EQ((*hours)[i + 1].number, std::nearbyint(ctl.result().bins[i].hours));
    }
}

// The Qt windows: Calculate shows the non-modal results window with its table and answer;
// switching the control mode recalculates it; closing the input window takes it away. Pictures
// when TAVREL_SCREENS names a folder.
TEST_F(HpSeasonWindowTest, TheWindowsShowTheStudy) {
    THeatPump* hp = first('A');
    ASSERT_NE(hp, nullptr);
    HpSeasonController ctl(services, places);
    ctl.open(open(hp));
    TfrmPumpCost input(ctl);
    input.refresh();
    EXPECT_EQ(input.windowTitle(), "Seasonal Efficiency Input");
    EXPECT_FALSE(input.findChild<QLineEdit*>("edMinFlow")->isEnabled());
    input.findChild<QPushButton*>("btnCalculate")->click();
    TfrmPumpEffy* results = input.results();
    ASSERT_TRUE(results->isVisible());
    EXPECT_FALSE(results->isModal());
    EXPECT_EQ(results->windowTitle(), "Seasonal Efficiency");
    EXPECT_EQ(results->grid()->rowCount(), 28);
    EXPECT_GE(results->grid()->columnWidth(0), 150);
    const QString answer = results->findChild<QLabel*>("lblAnswer")->text();
    EXPECT_EQ(answer.toStdString(), fmt::format("SCOP = {:.3f}", ctl.result().scop));
    // The bins it could not be rated at, in a note under the answer.
    auto* note = results->findChild<QPlainTextEdit*>("memHpsNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->toPlainText().toStdString(), UnmetRatingsNote(ctl.result().unmet));
    EXPECT_EQ(note->isVisibleTo(results), !ctl.result().unmet.empty());
    input.findChild<QRadioButton*>("radCompen")->setChecked(true);
    EXPECT_TRUE(input.findChild<QLineEdit*>("edMinFlow")->isEnabled());
    EXPECT_EQ(ctl.resultInput().control, HpOutletControl::Compensated);
    EXPECT_EQ(results->findChild<QLabel*>("lblAnswer")->text().toStdString(), fmt::format("SCOP = {:.3f}", ctl.result().scop));
    if (const char* folder = std::getenv("TAVREL_SCREENS")) {
        input.show();
        input.grab().save(QString(folder) + "/hp-season-input.png");
        results->grab().save(QString(folder) + "/hp-season-results.png");
    }
    input.reject();
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(ctl.resultsVisible());
}

}  // namespace
