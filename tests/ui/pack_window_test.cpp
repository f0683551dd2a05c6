// The pack window's controller: candidates, the pack by hand and its count editor, the
// suggestion, the warning, the enabling of the outputs and what each output hands on; and the
// command line's pack against the controller for the same inputs.
#include "ui/controllers/pack_window.h"

#include "core/scratch_folder.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "shipped_catalogue.h"
#include "command_line.h"

#include <QCoreApplication>

#include <fmt/format.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace tavrel::ui {
namespace {

using tavrel::testing::commandOutput;

class FakePackServices : public PackServices {
public:
    // An empty optional stands for a cancelled save dialog: the spreadsheet and PDF tests reset
    // these to check that nothing is written or composed.
    std::optional<std::string> spreadsheetPath, pdfPath;
    // The printer is accepted by default, while the composer and components flags start false so
    // the print, PDF and components buttons stay disabled until a test turns them on.
    bool printerOk = true, composer = false, components = false;
    std::vector<std::string> errors;
    std::vector<PackRunningCostOrder> costs;
    std::vector<std::pair<PackRoute, std::string>> reports;
    std::vector<PackComponentsOrder> componentOrders;
    // Counts the save dialogs asked for, so a test can check that exporting an empty pack never
    // asks for a path.
    int spreadsheetAsked = 0;

    std::optional<std::string> saveSpreadsheetPath(const std::string&) override {
        ++spreadsheetAsked;
        return spreadsheetPath;
    }
    std::optional<std::string> savePdfPath(const std::string&) override { return pdfPath; }
    bool choosePrinter() override { return printerOk; }
    void showError(const std::string& text) override { errors.push_back(text); }
    void showRunningCost(const PackRunningCostOrder& order) override { costs.push_back(order); }
    bool hasReportComposer() const override { return composer; }
    // Records every route and file handed on, and reports success only when the report has rows.
    bool composePackReport(const PackReport& report, PackRoute route, const std::string& file, int) override {
        reports.push_back({route, file});
        return !report.rows.empty();
    }
    bool hasComponents() const override { return components; }
    void showPackComponents(const PackComponentsOrder& order) override { componentOrders.push_back(order); }
};

// A compressor of fixed capacity (power a third of it), whatever the conditions.
class FixedCompressor : public TCModel {
public:
    FixedCompressor(const std::string& name, double capacity, int status = 0)
        : TCModel(name, 0, 'C'), capacity(capacity), fixedStatus(status) {}
    std::unique_ptr<TCModel> Clone() const override { return std::make_unique<FixedCompressor>(*this); }
    // Ignores the conditions: capacity goes in result 1, power (a third) in result 2 and 1.3 ×
    // capacity in result 11, which the heat-pump mode reads (TX-05 gives 6.5). Counting the calls
    // lets a test check that the listed models themselves are never rated.
    int Calculate(TConditions, int) override {
        ++calculations;
        Results& r = mutableResults();
        // Clears whatever a previous call left, so every result not set below reads zero.
        r = {};
        r[1] = capacity;
        r[2] = capacity / 3.0;
        r[11] = capacity * 1.3;
        // A negative status such as TX-99's -5 is what keeps that model out of the candidate list.
        setStatus(fixedStatus);
        return fixedStatus;
    }
    double capacity;
    int fixedStatus;
    int calculations = 0;
};

// The controller works over the fake services; `owned` holds the compressors whose raw pointers go
// into the inputs, so they live as long as the fixture.
struct PackWindowTest : ::testing::Test {
    FakePackServices services;
    PackController ctl{services};
    std::vector<std::unique_ptr<FixedCompressor>> owned;

    // Candidates listed out of order, one failing.
    PackOpenInputs inputs(int mode = 0, int units = 1) {
        // Each call rebuilds the compressors, so pointers handed out by an earlier call stop being
        // valid; every test reopens the controller on the new inputs.
        owned.clear();
        // Nine models in no capacity order; TX-99 is the one that fails to rate, so eight are
        // listed.
        for (auto [name, cap, status] : {std::tuple{"TX-25", 25.0, 0}, std::tuple{"TX-08", 8.0, 0}, std::tuple{"TX-40", 40.0, 0},
                                         std::tuple{"TX-99", 99.0, -5}, std::tuple{"TX-12", 12.0, 0}, std::tuple{"TX-22", 22.0, 0},
                                         std::tuple{"TX-05", 5.0, 0}, std::tuple{"TX-18", 18.0, 0}, std::tuple{"TX-30", 30.0, 0}})
            owned.push_back(std::make_unique<FixedCompressor>(name, cap, status));
        PackOpenInputs in;
        in.productMode = mode;
        in.unitSystem = units;
        in.refrigerant = "R404A";
        for (auto& m : owned) in.models.push_back(m.get());
        return in;
    }
    // Sets the four fields as typed text, so the controller does its own parsing; the minimum
    // capacity defaults to "0".
    void fields(const char* cap, const char* number, const char* models, const char* minCap = "0") {
        ctl.setField("edCap", cap);
        ctl.setField("edNumber", number);
        ctl.setField("edModels", models);
        ctl.setField("edMinCap", minCap);
    }
    // Looks the name up in the controller's list, which is sorted by capacity, so the row differs
    // from the order in `inputs`; -1 when the name is not listed.
    int rowOf(const std::string& name) const {
        for (std::size_t i = 0; i < ctl.candidates().size(); ++i)
            if (ctl.candidates()[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Each `add` raises the chosen candidate's count by one, so `times` = 2 gives a line of count
    // 2.
    void addByHand(const std::string& name, int times = 1) {
        ctl.chooseCandidate(rowOf(name));
        for (int i = 0; i < times; ++i) ctl.add();
    }
};

// The shipped R404A compressors at -10/40 °C, superheat 10 K, no subcooling.
PackOpenInputs shippedR404A(const ModelCatalogue& models) {
    PackOpenInputs in;
    in.models = PackModelsOf(models, "R404A", 0, 0);
    in.conditions.evapTemp = -10;
    in.conditions.condTemp = 40;
    in.conditions.superheat = in.conditions.usefulSuperheat = 10;
    in.conditions.subcooling = 0;
    // Complete fills the derived conditions from the refrigerant of the first model; with no
    // models it is skipped so the caller's assertion reports the empty list instead.
    if (!in.models.empty()) Complete(in.conditions, in.models.front()->refrigerant());
    return in;
}

TEST_F(PackWindowTest, OpensOnlyForCompressorsAndListsTheRatedCandidatesByCapacity) {
    // Product modes 1, 3, 7 and 8 are refused; only 0 (compressors) and 2 (heat-pump compressors,
    // below) open.
    for (int mode : {1, 3, 7, 8}) EXPECT_FALSE(ctl.open(inputs(mode))) << mode;
    EXPECT_FALSE(ctl.isOpen());
    ASSERT_TRUE(ctl.open(inputs(0)));
    // Each candidate is rated on its own copy: the listed models are left as they were.
    for (auto& m : owned) EXPECT_EQ(m->calculations, 0) << m->name();
    std::vector<std::string> names;
    for (const PackCandidateRow& row : ctl.view().candidates) names.push_back(row.name);
    // Ascending capacity, from 5 to 40 kW, with the failing TX-99 left out.
    EXPECT_EQ(names, (std::vector<std::string>{"TX-05", "TX-08", "TX-12", "TX-18", "TX-22", "TX-25", "TX-30", "TX-40"}));
    // Capacities show two decimals: the third candidate, TX-12, reads "12.00".
    EXPECT_EQ(ctl.view().candidates[2].capacity, "12.00");
    EXPECT_EQ(ctl.view().requiredLabel, "Required Capacity");
    // Heat-pump compressors: the heating capacity, 1.3 × the cooling capacity here.
    ASSERT_TRUE(ctl.open(inputs(2)));
    // The smallest candidate, TX-05, rated 5 kW cooling, gives 5 × 1.3 = 6.5 kW heating.
    EXPECT_NEAR(ctl.candidates()[0].capacity, 6.5, 1e-12);
    EXPECT_EQ(ctl.view().requiredLabel, "Required Heating Capacity");
}

TEST_F(PackWindowTest, BuildsThePackByHandWithTheCountEditor) {
    ASSERT_TRUE(ctl.open(inputs()));
    PackView v = ctl.view();
    EXPECT_FALSE(v.addEnabled);
    EXPECT_FALSE(v.excelEnabled);
    // The empty pack shows zero, formatted with two spaces before the unit.
    EXPECT_EQ(v.totalCapacity, "0.00  kW");
    addByHand("TX-22", 2);
    addByHand("TX-08");
    v = ctl.view();
    ASSERT_EQ(v.lines.size(), 2u);
    EXPECT_EQ(v.lines[0].name, "TX-22");  // in the order added
    EXPECT_EQ(v.lines[0].count, 2);
    // Two TX-22 give 2 × 22 = 44; with one TX-08 the pack totals 44 + 8 = 52.
    EXPECT_EQ(v.lines[0].total, "44.00");
    EXPECT_EQ(v.total, "52.00");
    EXPECT_EQ(v.totalLabel, "Chosen Total");
    EXPECT_EQ(v.heading, "Chosen Package");
    EXPECT_FALSE(v.suggested);
    EXPECT_EQ(v.candidates[static_cast<std::size_t>(rowOf("TX-22"))].mark, PackMark::ByHand);
    EXPECT_EQ(v.candidates[static_cast<std::size_t>(rowOf("TX-12"))].mark, PackMark::None);
    EXPECT_TRUE(v.excelEnabled);
    EXPECT_FALSE(v.costEnabled);  // two models

    struct Step {
        const char* what;
        int line;
        const char* text;  // the editor's text taken on a click elsewhere; nullptr: a spin to `count`
        int count;
        std::vector<int> counts;
    } steps[] = {
        {"spin to 3", 0, nullptr, 3, {3, 1}},
        {"text that is not a number", 1, "two", 0, {3, 1}},
        {"a fraction", 1, "1.5", 0, {3, 1}},
        {"typed 4", 1, " 4", 0, {3, 4}},
        {"empty text", 1, "", 0, {3}},
        {"spin to 0", 0, nullptr, 0, {}},
    };
    for (const Step& s : steps) {
        // Text goes through the controller's parsing as on a click elsewhere; otherwise the count
        // is set directly as by the spin box.
        if (s.text) ctl.commitCountText(s.line, s.text);
        else ctl.setCount(s.line, s.count);
        std::vector<int> counts;
        for (const PackLine& line : ctl.lines()) counts.push_back(line.count);
        EXPECT_EQ(counts, s.counts) << s.what;
    }
    v = ctl.view();
    EXPECT_TRUE(v.lines.empty());
    EXPECT_EQ(v.totalCapacity, "0.00  kW");
    EXPECT_FALSE(v.excelEnabled);
    EXPECT_FALSE(v.costEnabled);
}

// Q = 30 kW, two compressors of two models: the first is the smallest candidate above 20 kW
// (22), the second the smallest above the 8 kW left (12).
TEST_F(PackWindowTest, SuggestsThePackAndMarksIt) {
    ASSERT_TRUE(ctl.open(inputs()));
    // This hand-built line must disappear: a suggestion resets every count before building its
    // pack.
    addByHand("TX-40");
    fields("30", "2", "2");
    ASSERT_TRUE(ctl.view().suggestEnabled);
    ASSERT_TRUE(ctl.suggest());
    const PackView v = ctl.view();
    ASSERT_EQ(v.lines.size(), 2u);
    EXPECT_EQ(v.lines[0].name, "TX-12");  // candidate order
    EXPECT_EQ(v.lines[1].name, "TX-22");
    // The suggested pack totals 12 + 22 = 34 kW.
    EXPECT_EQ(v.total, "34.00");
    EXPECT_EQ(v.heading, "Suggested Package");
    EXPECT_EQ(v.totalLabel, "Total");
    EXPECT_TRUE(v.suggested);
    EXPECT_EQ(v.candidates[static_cast<std::size_t>(rowOf("TX-22"))].mark, PackMark::Suggested);
    EXPECT_EQ(v.candidates[static_cast<std::size_t>(rowOf("TX-40"))].mark, PackMark::None);  // counts were reset
    // A change by hand turns the pack back into a chosen one.
    ctl.setCount(0, 2);
    EXPECT_EQ(ctl.view().heading, "Chosen Package");
    EXPECT_EQ(ctl.view().total, "46.00");
}

// A three-model search reports its progress; cancelled, it leaves the pack built by hand as it was.
TEST_F(PackWindowTest, ACancelledSuggestionKeepsThePack) {
    ASSERT_TRUE(ctl.open(inputs()));
    addByHand("TX-40");
    // 100 kW over six compressors of three models is a search large enough to report progress.
    fields("100", "6", "3");
    ASSERT_TRUE(ctl.view().suggestEnabled);
    int calls = 0, lastTotal = 0;
    // The callback refuses at its first report, so the search stops and suggest returns false.
    EXPECT_FALSE(ctl.suggest([&](int done, int total) {
        ++calls;
        lastTotal = total;
        EXPECT_LT(done, total);
        return false;
    }));
    // One call shows the search checks the callback as it goes, not only at the end.
    EXPECT_EQ(calls, 1);
    EXPECT_GT(lastTotal, 1);
    const PackView v = ctl.view();
    ASSERT_EQ(v.lines.size(), 1u);
    EXPECT_EQ(v.lines[0].name, "TX-40");
    EXPECT_FALSE(v.suggested);
    // Let through, the same search suggests.
    EXPECT_TRUE(ctl.suggest([](int, int) { return true; }));
    EXPECT_TRUE(ctl.view().suggested);
}

TEST_F(PackWindowTest, EnablesTheSuggestionOnlyForInputsItCanUse) {
    ASSERT_TRUE(ctl.open(inputs()));
    // With every field still at zero nothing can be suggested.
    EXPECT_FALSE(ctl.view().suggestEnabled);  // every input 0
    struct Case {
        const char *cap, *number, *models, *minCap;
        bool suggest, minCapEnabled;
    } cases[] = {
        {"30", "2", "2", "0", true, true},    {"30", "2", "1", "0", true, false},  {"30", "4", "3", "30", true, true},
        {"30", "4", "3", "31", false, true},  {"30", "4", "4", "31", true, false}, {"30", "1", "2", "0", false, true},
        {"0", "2", "2", "0", false, true},    {"30", "2.5", "2", "0", false, true}, {"abc", "2", "1", "0", false, false},
        {"30", "", "1", "0", false, false},   {"30", "2", "-1", "0", false, false},
    };
    // In the table, a 31 kW minimum blocks 30 kW over 3 models, but with 4 models the minimum
    // field is disabled and no longer blocks; a fractional, empty, negative or non-numeric field
    // disables the suggestion.
    for (const Case& c : cases) {
        fields(c.cap, c.number, c.models, c.minCap);
        EXPECT_EQ(ctl.view().suggestEnabled, c.suggest) << c.cap << " " << c.number << " " << c.models << " " << c.minCap;
        EXPECT_EQ(ctl.view().minCapEnabled, c.minCapEnabled) << c.models;
        // suggest refuses exactly the inputs that disable its button.
        EXPECT_EQ(ctl.suggest(), c.suggest);
    }
}

TEST_F(PackWindowTest, SuggestionsAreEnteredInDisplayUnits) {
    // 119.42 kBtu/h is 35.0 kW: two compressors of one model at 17.5 kW each, nearest 18 kW (read
    // as kW it would be the largest candidate, 40 kW).
    ASSERT_TRUE(ctl.open(inputs(0, 2)));
    fields("119.42", "2", "1");
    ASSERT_TRUE(ctl.suggest());
    ASSERT_EQ(ctl.lines().size(), 1u);
    EXPECT_EQ(ctl.lines()[0].candidate.name, "TX-18");
    EXPECT_EQ(ctl.lines()[0].count, 2);
    EXPECT_FALSE(ctl.view().costEnabled);  // one model, but Imperial units
}

TEST_F(PackWindowTest, SendsAPackOfOneModelToTheRunningCost) {
    ASSERT_TRUE(ctl.open(inputs()));
    fields("50", "3", "1");
    ASSERT_TRUE(ctl.suggest());  // 50 / 3 = 16.7: 18 kW
    ASSERT_TRUE(ctl.view().costEnabled);
    ctl.runningCost();
    // The order names the single model of the pack, its count and the required capacity as the
    // design load.
    ASSERT_EQ(services.costs.size(), 1u);
    EXPECT_EQ(services.costs[0].compressor->name(), "TX-18");
    EXPECT_EQ(services.costs[0].count, 3);
    EXPECT_DOUBLE_EQ(services.costs[0].designLoad, 50.0);
    // A second model disables the running cost, and the call below then hands nothing on.
    addByHand("TX-05");
    EXPECT_FALSE(ctl.view().costEnabled);
    ctl.runningCost();
    EXPECT_EQ(services.costs.size(), 1u);
}

TEST_F(PackWindowTest, WritesTheSpreadsheetAndHandsTheReportAndComponentsOn) {
    ASSERT_TRUE(ctl.open(inputs()));
    testing_support::ScratchFolder scratch;
    // The extension is upper case, and the written file is compared with the controller's text
    // byte for byte.
    const std::string path = scratch.path() + "/pack.XLS";
    services.spreadsheetPath = path;
    ctl.exportSpreadsheet();  // an empty pack: nothing asked
    EXPECT_EQ(services.spreadsheetAsked, 0);
    addByHand("TX-25", 2);
    addByHand("TX-05");
    // The required capacity is set although the pack was built by hand; the totals below still
    // come from the pack.
    ctl.setField("edCap", "50");
    ctl.exportSpreadsheet();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), ctl.spreadsheetText());
    // Three compressors: 2 × 25 + 5 = 55.00 kW, and power a third of it, 55 / 3 = 18.33;
    // tab-separated, ending in CR LF.
    EXPECT_NE(text.str().find("3\tTotal\t\t\t55.00\t18.33\r\n"), std::string::npos) << text.str();
    // Cancelled: nothing written.
    std::filesystem::remove(path);
    services.spreadsheetPath.reset();
    ctl.exportSpreadsheet();
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder that cannot be written: an error, no file.
    services.spreadsheetPath = scratch.path() + "/missing/pack.XLS";
    ctl.exportSpreadsheet();
    EXPECT_EQ(services.errors.size(), 1u);

    // Without a report composer or components dialog their buttons stay disabled.
    PackView v = ctl.view();
    // With the composer and components flags false, none of these outputs is offered, and the
    // calls below hand nothing on.
    EXPECT_FALSE(v.printEnabled || v.pdfEnabled || v.componentsEnabled);
    ctl.printReport();
    EXPECT_FALSE(ctl.showComponents());
    EXPECT_TRUE(services.reports.empty());
    services.composer = services.components = true;
    v = ctl.view();
    EXPECT_TRUE(v.printEnabled && v.pdfEnabled && v.componentsEnabled);
    ctl.printReport();
    services.pdfPath = scratch.path() + "/pack.pdf";
    ctl.pdfReport();
    services.pdfPath.reset();
    // A cancelled PDF dialog composes nothing, so only two reports are recorded.
    ctl.pdfReport();  // cancelled
    ASSERT_EQ(services.reports.size(), 2u);
    EXPECT_EQ(services.reports[0].first, PackRoute::Printer);
    EXPECT_EQ(services.reports[1], (std::pair{PackRoute::Pdf, scratch.path() + "/pack.pdf"}));
    EXPECT_TRUE(ctl.showComponents());
    ASSERT_EQ(services.componentOrders.size(), 1u);
    // The components order carries the pack's 55 kW total, in its conditions as well, not the 50
    // kW typed as required.
    EXPECT_DOUBLE_EQ(services.componentOrders[0].totalCapacity, 55.0);
    EXPECT_DOUBLE_EQ(services.componentOrders[0].conditions.capacity, 55.0);
    EXPECT_EQ(services.componentOrders[0].lines.size(), 2u);
}

// The shipped R404A compressors: the warning follows the mix of 135 °C-limited and other
// compressors in the pack.
TEST_F(PackWindowTest, WarnsOfMixedCompressorTypes) {
    auto& shipped = tavrel::testing::shippedCatalogue();
    // Tests on the shipped catalogue skip, with its stated problem, when it could not be loaded.
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    PackOpenInputs in;
    in.models = PackModelsOf(*shipped.models, "R404A", 0, 0);
    in.conditions.evapTemp = -10;
    in.conditions.condTemp = 40;
    ASSERT_FALSE(in.models.empty());
    ASSERT_EQ(Complete(in.conditions, in.models.front()->refrigerant()), 0);
    ASSERT_TRUE(ctl.open(in));
    int limited = -1, other = -1;
    for (std::size_t i = 0; i < ctl.candidates().size(); ++i) {
        const std::uint8_t f = ctl.candidates()[i].optionFlags;
        // The first candidate with the 135 °C discharge bit and none of the credit-rule bits, and
        // the first with neither.
        if ((f & kDischarge135Bit) && !(f & kCreditRuleBits) && limited < 0) limited = static_cast<int>(i);
        if (!(f & (kDischarge135Bit | kCreditRuleBits)) && other < 0) other = static_cast<int>(i);
    }
    if (limited < 0 || other < 0) GTEST_SKIP() << "the sample has no mix of R404A compressor types";
    ctl.chooseCandidate(limited);
    // Two of one type give a single type, so no warning.
    ctl.add();
    ctl.add();
    EXPECT_FALSE(ctl.view().warning);
    ctl.chooseCandidate(other);
    ctl.add();
    EXPECT_TRUE(ctl.view().warning);
    EXPECT_TRUE(ctl.report().mixedTypes);
    // Removing the limited line leaves only the other type, and the warning goes.
    ctl.setCount(0, 0);
    EXPECT_FALSE(ctl.view().warning);
}

// `tavrel-cli pack --json` and the window's controller give the same pack for the same inputs.
TEST_F(PackWindowTest, TheCommandLineSuggestsWhatTheWindowShows) {
    auto& shipped = tavrel::testing::shippedCatalogue();
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    // The command-line tool is looked for beside the test binary; when it is absent the test
    // skips.
    const std::string tool = QCoreApplication::applicationDirPath().toStdString() + "/tavrel-cli";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    struct Case {
        const char *cap, *number, *models, *minCap;
    } cases[] = {{"30", "2", "2", "0"}, {"47.5", "3", "1", "0"}, {"120", "5", "3", "15"}, {"80", "4", "2", "10"}, {"200", "6", "4", "0"}};
    const PackOpenInputs in = shippedR404A(*shipped.models);
    ASSERT_FALSE(in.models.empty());
    for (const Case& c : cases) {
        ASSERT_TRUE(ctl.open(in));
        fields(c.cap, c.number, c.models, c.minCap);
        ASSERT_TRUE(ctl.suggest()) << c.cap;
        // The flags repeat the conditions of shippedR404A, so both sides rate the same candidates.
        const std::string out = commandOutput(tool + " pack --json --refrigerant R404A --evap -10 --cond 40 --superheat 10 --subcool 0" +
                                              " --capacity " + c.cap + " --compressors " + c.number + " --models " + c.models +
                                              " --min-capacity " + c.minCap);
        // Parsed without exceptions: bad output becomes a discarded value, reported with the raw
        // text.
        const nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << out;
        const std::vector<PackLine> lines = ctl.lines();
        ASSERT_EQ(doc["members"].size(), lines.size()) << c.cap << "\n" << out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(doc["members"][i]["model"].get<std::string>(), lines[i].candidate.name) << c.cap;
            EXPECT_EQ(doc["members"][i]["count"].get<int>(), lines[i].count) << c.cap;
        }
        const PackReport report = ctl.report();
        // Totals are compared with a relative tolerance of one part in 10^9.
        EXPECT_NEAR(doc["totalCapacity"].get<double>(), report.totalCapacity, 1e-9 * report.totalCapacity) << c.cap;
        EXPECT_NEAR(doc["totalPower"].get<double>(), report.totalPower, 1e-9 * report.totalPower) << c.cap;
        // The window's total is the command line's total written with two decimals.
        EXPECT_EQ(ctl.view().total, fmt::format("{:.2f}", doc["totalCapacity"].get<double>()));
    }
}

// Every candidate is rated at full load and nominal speed, whatever speed or loading another window
// left on the catalogue model, and equals the command line's rating of it.
TEST_F(PackWindowTest, CandidatesAreRatedAtFullLoadWhateverAnotherWindowLeft) {
    auto& shipped = tavrel::testing::shippedCatalogue();
    if (!shipped.problem.empty()) GTEST_SKIP() << shipped.problem;
    const std::string tool = QCoreApplication::applicationDirPath().toStdString() + "/tavrel-cli";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    const PackOpenInputs in = shippedR404A(*shipped.models);
    ASSERT_FALSE(in.models.empty());
    ASSERT_TRUE(ctl.open(in));
    // Ratings taken while no other setting has been left on the catalogue models.
    const std::vector<PackCandidate> clean = ctl.candidates();
    int controlled = 0;
    for (TCModel* m : in.models) {
        // Sets modulation and speed on the catalogue models themselves, as another window would
        // leave them.
        if (m->IsModulated()) m->SetModulation(63), ++controlled;
        if (m->IsVariableSpeed()) m->SetSpeed(37.0f), ++controlled;
    }
    ASSERT_GT(controlled, 0) << "the sample has no modulated R404A compressor";
    ASSERT_TRUE(ctl.open(in));
    const std::vector<PackCandidate> left = ctl.candidates();
    // Puts both settings back to zero before any assertion can end the test early.
    for (TCModel* m : in.models) m->SetModulation(0), m->SetSpeed(0.0f);
    ASSERT_EQ(left.size(), clean.size());
    const std::string out = commandOutput(tool + " pack --json --refrigerant R404A --evap -10 --cond 40 --superheat 10 --subcool 0" +
                                          " --capacity 30 --compressors 1 --models 1");
    const nlohmann::json doc = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << out;
    // The command line lists every rated candidate in the controller's order.
    ASSERT_EQ(doc["rated"].size(), clean.size());
    for (std::size_t i = 0; i < clean.size(); ++i) {
        SCOPED_TRACE(clean[i].name);
        EXPECT_EQ(left[i].name, clean[i].name);
        // Exact equality: the settings left on the models must not change a candidate's rating at
        // all.
        EXPECT_EQ(left[i].capacity, clean[i].capacity);
        EXPECT_EQ(left[i].power, clean[i].power);
        EXPECT_EQ(doc["rated"][i]["model"].get<std::string>(), clean[i].name);
        EXPECT_NEAR(doc["rated"][i]["capacity"].get<double>(), clean[i].capacity, 1e-9 * clean[i].capacity);
        EXPECT_NEAR(doc["rated"][i]["power"].get<double>(), clean[i].power, 1e-9 * clean[i].power);
    }
}

}  // namespace
}  // namespace tavrel::ui
