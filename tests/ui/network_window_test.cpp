// The network window's controller on the shipped sample's network sets: inputs from the record,
// the grid against the search, the hand-over on "OK", the outputs and the running cost, the
// agreement with `tavrel-cli network`, and the main window taking over the chosen network.
#include "ui/controllers/network_window.h"

#include "shipped_catalogue.h"
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "core/workbook.h"
#include "engine/rating.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tavrel::ui {
namespace {

using App = FirstRunChoice::Application;

// Tests `NetworkWindowController` on the shipped catalogue's network sets, with every dialog,
// printer, report composer and running-cost request answered by `FakeNetworkServices`. The fake
// records what the controller asked so that tests can check it. Each test opens the controller
// with the fixture's `inputs()` at one fixed point, drives its setters, and compares `viewState()`
// or `ok()` with an independent `SearchNetworks` run, the written files or the `tavrel-cli
// network` JSON. The final test drives `MainController` through `HandingServices`, whose answer
// runs a real network controller and copies its hand-over back.
class FakeNetworkServices : public NetworkServices {
public:
    // Left empty, every save dialog reads as cancelled.
    std::optional<std::string> path;  // what the save dialogs answer
    bool printerChosen = true, composer = false;
    // A negative value also fills the error text, which is how a failing composer is imitated.
    int composeResult = 0;
    // Each save dialog's output kind and proposed file name, in the order asked.
    std::vector<std::pair<NetworkOutput, std::string>> asked;
    std::vector<std::pair<int, std::string>> composed;  // route, file
    std::vector<std::string> errors;
    struct RunCost {
        Tunit *master, *slave;
        int count;
        TConditions record;
    };
    // One entry for each running-cost request the controller made.
    std::vector<RunCost> runCosts;

    std::optional<std::string> saveReportPath(NetworkOutput output, const std::string& proposed) override {
        asked.push_back({output, proposed});
        return path;
    }
    // The two-filter spreadsheet dialog's answer: nothing for the plain dialog's behaviour.
    std::optional<SpreadsheetChoice> choice;
    std::optional<std::pair<std::string, SpreadsheetChoice>> saveWorkbookOrTextPath(const std::string& proposed) override {
        // With no choice set, the base class's answer is used, so tests that leave `choice` empty
        // see the plain dialog's behaviour.
        if (!choice) return NetworkServices::saveWorkbookOrTextPath(proposed);
        asked.push_back({NetworkOutput::Spreadsheet, proposed});
        // Cancelled: the entry is still recorded in `asked`, but no path is returned.
        if (!path) return std::nullopt;
        return std::make_pair(*path, *choice);
    }
    bool choosePrinter() override { return printerChosen; }
    bool reportComposerAvailable() const override { return composer; }
    int composeNetworkReport(const NetworkReport&, int route, const std::string& file, std::string* error) override {
        composed.push_back({route, file});
        // The error is written only for a negative result and a non-null `error`; the result is
        // returned either way.
        if (composeResult < 0 && error) *error = "the printer is out of paper";
        return composeResult;
    }
    void showError(const std::string& text) override { errors.push_back(text); }
    // The unnamed int parameter is ignored; only master, slave, count and record are kept.
    void showNetworkRunningCost(Tunit* master, Tunit* slave, int count, int, const TConditions& record) override {
        runCosts.push_back({master, slave, count, record});
    }
};

struct NetworkWindow : ::testing::Test {
    tavrel::testing::ShippedCatalogue& s = tavrel::testing::shippedCatalogue();
    const db::RefrigerantEntry* r404a = nullptr;
    const db::TSupply* supply = nullptr;
    FakeNetworkServices services;
    // Built in `SetUp` against `services`. Since `services` is declared first it is destroyed
    // after the controller, so the reference the controller holds stays valid to the end.
    std::unique_ptr<NetworkWindowController> window;

    void SetUp() override {
        if (!s.problem.empty()) GTEST_SKIP() << s.problem;
        for (const auto& r : s.store.refrigerants)
            if (r->name == "R404A") r404a = r.get();
        for (const auto& p : s.store.supplies)
            if (p->code == 1) supply = p.get();
        ASSERT_NE(r404a, nullptr);
        ASSERT_NE(supply, nullptr);
        // A fresh controller for each test, so no chosen range or title carries over between
        // tests.
        window = std::make_unique<NetworkWindowController>(services);
    }
    // 0 °C evaporating, 10 K superheat, 25 °C ambient; a 60 kW network of 4 units, no base load.
    NetworkOpenInputs inputs(int unitSystem = kUnitsSI) const {
        // `unitSystem` is the only thing callers vary. `baseLoad` is set to 10 with `useBase` off,
        // so switching the base load on without a new value finds 10. `netKind` 2 is the units
        // kind, as the radio check and `OkHandsOverTheChosenNetwork` bear out.
        NetworkOpenInputs in;
        in.sets = &s.products->networkSets();
        in.refrigerant = r404a;
        in.supply = supply;
        in.unitSystem = unitSystem;
        TConditions& c = in.conditions;
        c.evapTemp = 0;
        c.superheat = 10;
        c.useReturnGas = false;
        c.ambientTemp = 25;
        Complete(c, r404a->properties.get());
        c.totalNetCapacity = 60;
        c.useBase = false;
        c.baseLoad = 10;
        c.netKind = 2;
        c.numNetUnits = 4;
        c.capacitySteps = 6;
        return in;
    }
};

TEST_F(NetworkWindow, OpensFromTheRecordAndEnablesByKind) {
    window->open(inputs());
    auto v = window->viewState();
    EXPECT_EQ(v.caption, "Network Condensing Units");
    EXPECT_EQ(*v.controls["edtTotalReq"].value, 60.0);
    EXPECT_TRUE(*v.controls["radModels"].checked);
    EXPECT_EQ(*v.controls["boxModels"].index, 2);  // 4 units
    EXPECT_TRUE(*v.controls["boxModels"].enabled);
    EXPECT_FALSE(*v.controls["boxSteps"].enabled);
    EXPECT_FALSE(*v.controls["chkBaseLoad"].checked);
    EXPECT_FALSE(*v.controls["edtBaseLoad"].enabled);
    EXPECT_EQ(*v.controls["lblEvapAmb"].text, "0.0 / 25.0 °C");
    EXPECT_EQ(*v.controls["lblSuction"].text, "10.0  K");
    EXPECT_FALSE(*v.controls["imgUseful"].visible);
    EXPECT_EQ(v.headings[0][2], "Base Capacity");
    EXPECT_EQ(v.headings[1][1], "kW");
    EXPECT_EQ(v.headings[1][5], "Qty");

    // Switching the base load on is enough to enable its edit box.
    window->setBaseLoadOn(true);
    v = window->viewState();
    EXPECT_TRUE(*v.controls["edtBaseLoad"].enabled);
    // Modulated networks take no base load and no unit count, and every row's column 7 reads
    // "Modulated".
    window->setKind(NetworkKind::Modulated);
    v = window->viewState();
    EXPECT_FALSE(*v.controls["chkBaseLoad"].enabled);
    EXPECT_FALSE(*v.controls["edtBaseLoad"].enabled);
    EXPECT_FALSE(*v.controls["boxModels"].enabled);
    for (const auto& row : v.rows) EXPECT_EQ(row.cells[7], "Modulated");
    window->setKind(NetworkKind::Steps);
    v = window->viewState();
    EXPECT_TRUE(*v.controls["boxSteps"].enabled);
    EXPECT_EQ(*v.controls["boxSteps"].index, 4);  // 6 steps
}

// The grid is the search's listing, in display units; the chosen row is the search's; a base
// load of 1 kW (below every first step) shows the nearest rows, flagged and blue.
TEST_F(NetworkWindow, GridShowsTheSearchWithItsColours) {
    window->open(inputs());
    // Cases: base load off, 10 kW on, and 1 kW on. Only the 1 kW case falls outside the base load.
    for (double base : {0.0, 10.0, 1.0}) {
        SCOPED_TRACE(base);
        window->setBaseLoadOn(base > 0);
        // At base 0 the load is switched off but not reset, so the fixture's 10 stays stored and
        // unused.
        if (base > 0) window->setBaseLoad(base);
        // The search runs here on the window's own input, independent of the grid, so the grid is
        // checked against it row by row.
        const auto r = SearchNetworks(window->searchInput());
        const auto v = window->viewState();
        ASSERT_EQ(v.rows.size(), r.rows.size());
        ASSERT_FALSE(v.rows.empty());
        EXPECT_EQ(v.chosenRow, r.chosen);
        for (std::size_t i = 0; i < r.rows.size(); ++i) {
            EXPECT_EQ(v.rows[i].cells[0], r.rows[i].masterName);
            EXPECT_EQ(v.rows[i].cells[6], fmt::format("{:.2f}", r.rows[i].total));
            // The chosen colour wins over the outside-base-load colour when both apply to the same
            // row.
            EXPECT_EQ(v.rows[i].colour, static_cast<int>(i) == r.chosen ? NetworkRowColour::Chosen
                                        : r.rows[i].outsideBaseLoad   ? NetworkRowColour::OutsideBaseLoad
                                                                      : NetworkRowColour::Plain);
        }
        auto ctl = v.controls;
        EXPECT_EQ(*ctl["lblLoadError"].visible, r.outsideBaseLoad);
        EXPECT_EQ(v.blueUnits, r.outsideBaseLoad);
        EXPECT_EQ(r.outsideBaseLoad, base == 1.0);
        EXPECT_FALSE(*ctl["lblNoNetwork"].visible);
        EXPECT_EQ(v.picture, "NETWORK4");  // three slaves
    }
    // Nothing meets 500 kW with four units: the no-network label instead of the picture.
    window->setRequired(500);
    const auto v = window->viewState();
    auto ctl = v.controls;
    EXPECT_TRUE(v.rows.empty());
    EXPECT_TRUE(*ctl["lblNoNetwork"].visible);
    EXPECT_FALSE(*ctl["imgNetwork"].visible);
    EXPECT_FALSE(*ctl["btnExcel"].enabled);
    // With no rows there is nothing to hand over, so "OK" gives no value.
    EXPECT_FALSE(window->ok().has_value());
}

// "OK" with one slave hands over the one-slave variants and the network fields; the range is
// kept for the next opening.
TEST_F(NetworkWindow, OkHandsOverTheChosenNetwork) {
    window->open(inputs());
    // Two units means one master and one slave, which the assert on `p->slaves` relies on.
    window->setUnits(2);
    window->setRequired(30);
    window->setRange(2);
    window->setBaseLoadOn(true);
    window->setBaseLoad(12);
    const TnetPack* p = window->chosen();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->slaves, 1);
    const auto h = window->ok();
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->master->name(), p->masterSet->set->baseName + "-NLO");
    EXPECT_EQ(h->slave->name(), p->slaveSet->set->baseName + "-NL");
    EXPECT_EQ(h->slaves, 1);
    // The conditions hold floats, so the requested doubles compare as 30.0f and 12.0f.
    EXPECT_EQ(h->conditions.totalNetCapacity, 30.0f);
    EXPECT_EQ(h->conditions.baseLoad, 12.0f);
    EXPECT_TRUE(h->conditions.useBase);
    EXPECT_EQ(h->conditions.numNetUnits, 2);
    EXPECT_EQ(h->conditions.netKind, 2);
    // The inputs do not carry a range, so the index of 2 can only come from the controller's
    // earlier "OK".
    window->open(inputs());
    EXPECT_EQ(window->rangeIndex(), 2);
    EXPECT_EQ(*window->viewState().controls["rangeBox"].index, 2);
}

TEST_F(NetworkWindow, OutputsAskFirstAndCancelDoesNothing) {
    window->open(inputs());
    // The title is trimmed before it becomes the proposed file name "Cold store.XLS".
    window->setTitle("  Cold store  ");
    // Cancelled dialog: nothing written.
    window->output(NetworkOutput::Spreadsheet);
    // `path` is still empty here, so this first dialog is a cancel: one question, no file.
    ASSERT_EQ(services.asked.size(), 1u);
    EXPECT_EQ(services.asked[0].second, "Cold store.XLS");
    // The spreadsheet is written.
    tavrel::testing_support::ScratchFolder folder;
    services.path = folder.path() + "/net.XLS";
    window->output(NetworkOutput::Spreadsheet);
    EXPECT_TRUE(std::filesystem::exists(*services.path));
    // Without a composer the printed and PDF reports are not offered.
    window->output(NetworkOutput::Pdf);
    EXPECT_TRUE(services.composed.empty());
    EXPECT_FALSE(*window->viewState().controls["btnPDF"].enabled);
    // The PDF button follows `reportComposerAvailable()` each time the view is built, with no
    // reopening.
    services.composer = true;
    EXPECT_TRUE(*window->viewState().controls["btnPDF"].enabled);
    services.path = folder.path() + "/net.pdf";
    window->output(NetworkOutput::Pdf);
    // The printer route composes with route 0; the PDF route with route 1 and the chosen file.
    window->output(NetworkOutput::Printer);
    services.printerChosen = false;
    // A declined printer dialog composes nothing, which keeps the count at two.
    window->output(NetworkOutput::Printer);
    ASSERT_EQ(services.composed.size(), 2u);
    EXPECT_EQ(services.composed[0], (std::pair<int, std::string>{1, folder.path() + "/net.pdf"}));
    EXPECT_EQ(services.composed[1].first, 0);
    EXPECT_EQ(services.asked.back().second, "Cold store.pdf");
    // A composer failure (a negative result) reaches `showError` once.
    services.composeResult = -3;
    window->output(NetworkOutput::Pdf);
    ASSERT_EQ(services.errors.size(), 1u);
    // An empty title is "*".
    window->setTitle("   ");
    services.path.reset();
    window->output(NetworkOutput::Spreadsheet);
    EXPECT_EQ(services.asked.back().second, "*.XLS");
}

// The dialog's workbook filter: a workbook (a zip, whatever the name) whose members' rows hold the
// count, capacity, power and current as numbers equal to the rating at the text's two decimals,
// and the totals and COP likewise; an unwritable folder names the file and leaves nothing.
TEST_F(NetworkWindow, TheWorkbookChoiceWritesTheSpreadsheetAsAWorkbook) {
    window->open(inputs());
    window->setTitle("Cold store");
    tavrel::testing_support::ScratchFolder folder;
    // With a choice set, the fake answers the two-filter dialog instead of the plain one.
    services.choice = SpreadsheetChoice::Workbook;
    services.path = folder.path() + "/net.XLS";
    window->output(NetworkOutput::Spreadsheet);
    ASSERT_TRUE(services.errors.empty()) << services.errors.front();
    // The two-filter dialog is proposed the bare title with no extension.
    EXPECT_EQ(services.asked.back().second, "Cold store");
    std::ifstream in(*services.path, std::ios::binary);
    char magic[2] = {};
    // A workbook is a zip, so it must start with "PK" even though the file is named .XLS.
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");
    // A copy to look at when TAVREL_SCREENS names a folder.
    if (const char* keep = std::getenv("TAVREL_SCREENS"))
        std::filesystem::copy_file(*services.path, std::string(keep) + "/network.xlsx", std::filesystem::copy_options::overwrite_existing);

    const NetworkReport report = BuildNetworkReport(window->reportInput());
    ASSERT_GE(report.status, 0);
    // The date text is passed in rather than taken from the clock.
    const Workbook book = NetworkWorkbook(report, "1 May 2026");
    EXPECT_EQ(book.title, "Cold store");
    ASSERT_EQ(book.sheets.size(), 1u);
    const WorkbookSheet& sheet = book.sheets[0];
    ASSERT_FALSE(sheet.header.empty());
    EXPECT_EQ(sheet.header[0][1].text, Translate("strModel"));
    ASSERT_EQ(sheet.rows.size(), 4u);  // master, slave, total, COP
    // The tolerance is half a unit in the last shown decimal plus a little slack: for 2 decimals,
    // 0.005 + 1e-12.
    auto expectFigure = [](const WorkbookCell& cell, double value, int decimals) {
        EXPECT_EQ(cell.kind, WorkbookCell::Kind::Number);
        EXPECT_EQ(cell.decimals, decimals);
        EXPECT_NEAR(cell.number, value, 0.5 * std::pow(10.0, -decimals) + 1e-12);
    };
    // Sheet rows 0 and 1 are the master and the slave; rows 2 and 3 hold the totals and the COP.
    const NetworkReportMember* members[] = {&report.master, &report.slave};
    for (std::size_t i = 0; i < 2; ++i) {
        const WorkbookRow& row = sheet.rows[i];
        ASSERT_GE(row.size(), 6u);
        EXPECT_EQ(row[1].text, members[i]->model);
        expectFigure(row[2], members[i]->count, 0);
        expectFigure(row[3], members[i]->capacity, 2);
        expectFigure(row[4], members[i]->power, 2);
        expectFigure(row[5], members[i]->current, 2);
    }
    expectFigure(sheet.rows[2][3], report.totalCapacity, 2);
    expectFigure(sheet.rows[2][4], report.totalPower, 2);
    expectFigure(sheet.rows[3][3], report.cop, 2);

    // The subfolder does not exist, so the write fails. The error must name the path, and no file
    // may be left there.
    services.path = folder.path() + "/missing/net.xlsx";
    window->output(NetworkOutput::Spreadsheet);
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_NE(services.errors[0].find(*services.path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(*services.path));
}

TEST_F(NetworkWindow, RunningCostTakesTheVariantsForMoreSlavesInSIOnly) {
    window->open(inputs());
    // Two units at 30 kW gives one slave, checked through the recorded count of 1.
    window->setUnits(2);
    window->setRequired(30);
    const TnetPack* p = window->chosen();
    ASSERT_NE(p, nullptr);
    window->runningCost();
    ASSERT_EQ(services.runCosts.size(), 1u);
    // The running cost gets the variants for many slaves even when there is only one slave, unlike
    // the one-slave variants that "OK" hands over.
    EXPECT_EQ(services.runCosts[0].master, p->masterSet->units[kMasterForMany]);
    EXPECT_EQ(services.runCosts[0].slave, p->slaveSet->units[kSlaveForMany]);
    EXPECT_EQ(services.runCosts[0].count, 1);
    EXPECT_EQ(services.runCosts[0].record.totalNetCapacity, 30.0f);
    // In imperial units the running-cost button is disabled, and calling `runningCost` records
    // nothing.
    window->open(inputs(kUnitsImperial));
    EXPECT_FALSE(*window->viewState().controls["btnRunCost"].enabled);
    window->runningCost();
    EXPECT_EQ(services.runCosts.size(), 1u);
}

// `tavrel-cli network` at the same inputs lists the same rows, with the same one marked.
TEST_F(NetworkWindow, AgreesWithTheCommandLine) {
    // The command-line program is looked for in the test binary's own folder, read through
    // `/proc/self/exe`; without it the test is skipped.
    const std::filesystem::path cli = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrel-cli";
    if (!std::filesystem::exists(cli)) GTEST_SKIP() << "no tavrel-cli beside the test";
    struct Case {
        NetworkKind kind;
        int count;
        double base;
        const char* args;
    } cases[] = {
        {NetworkKind::Units, 4, 0, "--kind units --steps 4"},
        {NetworkKind::Steps, 6, 10, "--kind steps --steps 6 --base-load 10"},
        {NetworkKind::Modulated, 0, 0, "--kind modulated"},
        {NetworkKind::Units, 4, 1, "--kind units --units 4 --base-load 1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.args);
        window->open(inputs());
        window->setKind(k.kind);
        // Only the matching setter is called for each kind, so the modulated case's count of 0 is
        // never used.
        if (k.kind == NetworkKind::Steps) window->setSteps(k.count);
        if (k.kind == NetworkKind::Units) window->setUnits(k.count);
        window->setBaseLoadOn(k.base > 0);
        // The base load is set even when it is off, so each case starts from its own value and not
        // from the previous case's.
        window->setBaseLoad(k.base);
        const auto v = window->viewState();

        // The same point as `inputs()`: 60 kW, 0 °C evaporating, 10 K superheat, 25 °C ambient,
        // R404A.
        const std::string command = cli.string() + " --json network --capacity 60 --evap 0 --superheat 10 --ambient 25 --refrigerant R404A " + k.args;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        // A non-zero exit status fails the case and prints what was read.
        ASSERT_EQ(pclose(pipe), 0) << out;
        const auto doc = nlohmann::json::parse(out);
        const auto& rows = doc["rows"];
        ASSERT_EQ(rows.size(), v.rows.size());
        ASSERT_FALSE(v.rows.empty());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]["master"], v.rows[i].cells[0]);
            EXPECT_EQ(rows[i]["slave"], v.rows[i].cells[3]);
            EXPECT_EQ(std::to_string(rows[i]["slaves"].get<int>()), v.rows[i].cells[5]);
            EXPECT_EQ(fmt::format("{:.2f}", rows[i]["total"].get<double>()), v.rows[i].cells[6]);
            // The row the CLI marks must be the window's chosen row, and no other row may be
            // marked.
            EXPECT_EQ(rows[i]["marked"].get<bool>(), static_cast<int>(i) == v.chosenRow);
            EXPECT_EQ(rows[i]["outsideBaseLoad"].get<bool>(), v.rows[i].outsideBaseLoad);
        }
    }
}

// ---- the main window ----

class HandingServices : public testing::FakeServices {
public:
    std::function<bool(const NetworkOpenInputs&, NetworkHandOver&)> answer;
    std::vector<NetworkOpenInputs> opened;
    // Records every opening. With no `answer` set, it returns false, which acts as a cancelled
    // window.
    bool showNetwork(const NetworkOpenInputs& in, NetworkHandOver& chosen) override {
        opened.push_back(in);
        return answer && answer(in, chosen);
    }
};

// The main window opens the window on a networking family, takes the chosen network's units and
// fields, shows the totals at its own conditions, rates its models again, and clears on "Clear".
TEST(MainWindowNetwork, TakesOverTheChosenNetwork) {
    // Needs the program data folder from `TAVREL_DATA`; unlike the shipped-catalogue tests, it
    // fails rather than skips when this is unset.
    const char* program = std::getenv("TAVREL_DATA");
    ASSERT_NE(program, nullptr);
    db::TdataStore store;
    store.load(program, nullptr, EngineLoadOptions());
    ASSERT_TRUE(store.usable());
    std::vector<FamilyRef> families;
    for (const auto& f : store.families) families.push_back({f->kind, f->number, f->range()});
    FirstRunChoice choice;
    choice.application = App::CondensingUnits;
    testing::ScratchFolders folders;
    ModelPool pool(store);
    HandingServices services;
    MainController c(store, pool, services, FirstRunSettings(choice, families, false));
    c.onFamilyPage(kPageCond);
    // Ticking a networking family is what puts the main window into network mode and enables its
    // button.
    c.onFamilyTicked(kBoxCUEasy, 1, 0, true);
    ASSERT_TRUE(c.networkMode());
    ASSERT_TRUE(c.networkAvailable());
    EXPECT_TRUE(*c.viewState().controls.at("btnNetwork").enabled);
    EXPECT_FALSE(*c.viewState().controls.at("netBox").visible);

    Tunit* master = nullptr;
    Tunit* slave = nullptr;
    // The answer runs a real controller on the inputs the main window passed, as a user choosing
    // three units at 25 kW and pressing "OK" would.
    services.answer = [&](const NetworkOpenInputs& in, NetworkHandOver& h) {
        FakeNetworkServices fake;
        NetworkWindowController window(fake);
        window.open(in);
        window.setKind(NetworkKind::Units);
        window.setUnits(3);
        window.setRequired(25);
        auto handOver = window.ok();
        if (!handOver) return false;
        h = *handOver;
        master = h.master;
        slave = h.slave;
        // The window rated the units at its own point: leave them rated elsewhere.
        TConditions other = in.conditions;
        other.ambientTemp = 45;
        for (TCModel* m : c.candidates()) m->Calculate(other, 1);
        return true;
    };
    c.openNetwork();
    ASSERT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.opened[0].refrigerant, c.refrigerant());
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(c.network().master(), master);
    // Three units are one master plus two slaves.
    EXPECT_EQ(c.network().slaves(), 2);
    EXPECT_EQ(c.conditions().totalNetCapacity, 25.0f);
    EXPECT_EQ(c.conditions().numNetUnits, 3);
    EXPECT_EQ(c.conditions().netKind, 2);

    // The totals: master + 2 × slave at the main window's conditions.
    ASSERT_GE(master->Calculate(c.conditions(), 1), 0);
    const double mq = master->GetValue(1), mp = master->GetValue(2);
    ASSERT_GE(slave->Calculate(c.conditions(), 1), 0);
    const double total = mq + 2 * slave->GetValue(1), power = mp + 2 * slave->GetValue(2);
    auto v = c.viewState();
    EXPECT_TRUE(*v.controls.at("netBox").visible);
    EXPECT_EQ(*v.controls.at("lblMasterName").text, master->name());
    EXPECT_EQ(*v.controls.at("lblSlaveName").text, "2 x " + slave->name());
    EXPECT_EQ(*v.controls.at("lblNetCap").text, fmt::format("Capacity: {:.2f} kW", total));
    EXPECT_EQ(*v.controls.at("lblNetPower").text, fmt::format("Power Input: {:.2f} kW", power));
    // The window's own ratings of the candidates are those at its conditions, whatever the
    // network search left on the units.
    for (TCModel* m : c.candidates()) {
        const double listed = c.ratedModel(m)->GetValue(1);
        // A fresh `Rate` at the main window's conditions must match the listed rating exactly,
        // despite the 45 °C values left on the models.
        const RatingResult fresh = Rate(*m, {c.conditions(), 1, c.ratingControl()});
        EXPECT_DOUBLE_EQ(listed, fresh.GetValue(1)) << m->name();
    }
    // A click on the master's label shows it; "Clear" empties the box.
    c.showNetworkUnit(true);
    EXPECT_EQ(c.currentModel(), master);
    EXPECT_TRUE(*c.viewState().controls.at("lblNetModel").bold);
    c.clearNetwork();
    EXPECT_FALSE(*c.viewState().controls.at("netBox").visible);

    // Cancelled: nothing is taken over.
    services.answer = nullptr;
    // With the answer cleared, the window counts as cancelled and no network is taken over.
    c.openNetwork();
    EXPECT_TRUE(c.network().empty());
}

}  // namespace
}  // namespace tavrel::ui
