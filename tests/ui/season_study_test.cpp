// The running-cost and seasonal details windows over the shipped catalogue and places: the
// controller, the spreadsheet export and tavrel-cli running-cost give the same kWh; the
// variable-loads dialog's checks; and (with TAVREL_SCREENS set) pictures of the windows.
#include "ui/controllers/season_study.h"
#include "ui/running_window.h"
#include "ui/season_window.h"

#include "core/folders.h"
#include "core/translation.h"
#include "database/data_store.h"
#include "engine/comp.h"
#include "engine/model_catalogue.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/lower_gwp.h"
#include "command_line.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace tavrel::ui {
namespace {

using tavrel::testing::cliPath;
using tavrel::testing::commandOutput;

// The shipped catalogue with the engine's models, loaded once.
struct Shipped {
    // Loaded from the program folder. Every member below is built from it only when it turns out
    // usable.
    db::TdataStore store;
    // Stays null when the store is not usable. Tests reach it only after SetUp, which skips them
    // when the store is unusable because candidates is then empty.
    std::unique_ptr<ModelCatalogue> models;
    std::vector<Tplace> places;
    std::vector<TCModel*> candidates;  // fixed-speed R404A refrigeration compressors
    // An unusable store returns early, leaving no models, places or candidates. The fixture's
    // SetUp turns that into a skipped test rather than a failure.
    Shipped() {
        store.load(programFolder(), nullptr, EngineLoadOptions());
        if (!store.usable()) return;
        models = std::make_unique<ModelCatalogue>(store);
        places = LoadProgramPlaces();
        // Candidates are kept in catalogue order, and at most eight are kept. The refrigerant null
        // check comes first in the condition, so compressors without one are passed over before
        // name() is called.
        for (const auto& c : models->compressors())
            if (c->refrigerant() && c->refrigerant()->name() == "R404A" && !c->IsVariableSpeed() && !c->IsModulated() &&
                candidates.size() < 8)
                candidates.push_back(c.get());
    }
};
// A function-local static is built on the first call and shared by every test in the process. The
// catalogue is loaded once, and all tests see the same TCModel pointers.
Shipped& shipped() {
    static Shipped s;
    return s;
}

// −10/40 °C, 10 K superheat, the day load half the model's capacity there.
TConditions designConditions(TCModel& model) {
    // The conditions are set up first, and the model is then rated at them.
    Trefrigerant* r = model.refrigerant();
    TConditions c;
    // Each temperature is written under both of its names. Whichever field Complete or the model
    // reads, it sees -10 on the suction side and 40 on the discharge side.
    c.evapTemp = c.satSuctionTemp = -10;
    c.condTemp = c.satDischargeTemp = 40;
    c.superheat = 10;
    c.useReturnGas = false;
    c.subcooling = c.compSubcooling = 0;
    // Complete fills in the rest of the conditions from the model's refrigerant before the model
    // is rated at them.
    Complete(c, r);
    // Rating the model here makes GetValue(1) on the next line describe this case, not whatever
    // the model was last calculated at.
    model.Calculate(c, 0);
    // Multiplying by 50 and dividing by 100 halves the value and rounds it to two decimals. For
    // example, 7.345 becomes 367.25, rounds to 367, and ends as 3.67.
    c.capacity = std::round(model.GetValue(1) * 50) / 100;
    return c;
}

struct SeasonWindows : ::testing::Test {
    void SetUp() override {
        // Skipping here keeps every test below from dereferencing an empty candidate list or place
        // list.
        if (shipped().candidates.empty() || shipped().places.empty()) GTEST_SKIP() << "no catalogue or places in the program folder";
    }
    // The place is fixed to London. Tests that pass --place London to the command line rely on the
    // controller having picked the same place.
    StudySettings prices(double day, double night) {
        StudySettings s;
        s.dayPrice = day;
        s.nightPrice = night;
        s.place = "London";
        return s;
    }
};

TEST_F(SeasonWindows, ControllerExportAndCommandLineGiveTheSameEnergy) {
    TCModel* product = shipped().candidates.front();
    // Each test builds its own controller, so settings changed in one test never reach another.
    RunningCostController c(shipped().places, prices(0.2, 0.1));
    // Opening computes option A straight away. The result is read on the next lines without any
    // further call.
    c.openForModel(product, designConditions(*product), shipped().candidates);
    EXPECT_DOUBLE_EQ(c.nightPrice(), 0.1);  // the Preferences' night price, as the command line takes it
    ASSERT_EQ(c.places()[static_cast<std::size_t>(c.placeIndex())].name(), "London");
    // On failure, the seasonal status is printed to show why option A was not computed.
    ASSERT_TRUE(c.result().a.ok()) << c.result().a.seasonal.status;
    const double energy = c.result().a.seasonal.energy();
    const double day = c.result().a.seasonal.dayEnergy, night = c.result().a.seasonal.nightEnergy;
    // Cost must be the day price times day energy plus the night price times night energy. For
    // example, 1000 kWh by day and 500 kWh by night give 0.2 × 1000 + 0.1 × 500 = 250. The
    // tolerance scales with the total energy.
    EXPECT_NEAR(c.result().a.cost, 0.2 * day + 0.1 * night, 1e-9 * energy);
    // The total shown must contain the energy rounded to whole kWh. For example, 12345.6 must
    // appear as 12346.
    EXPECT_NE(c.view().totalEnergy.find(std::to_string(std::llround(energy))), std::string::npos) << c.view().totalEnergy;

    // The export, written by the details window.
    TfrmSeason details;
    // Shows the same result in the details window, with "$" as the currency and no candidates to
    // compare.
    details.showCase(c.result(), c.dayPrice(), c.nightPrice(), "$", {});
    const auto path = std::filesystem::temp_directory_path() / "tavrel-season-export.XLS";
    // The default export is text. The regex takes the number between "Annual Input" and "kWh", and
    // 0.05 is half a step of one decimal, so a figure written in tenths still matches.
    ASSERT_TRUE(details.exportTo(path.string()));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string exported = text.str();
    ASSERT_TRUE(std::regex_search(exported, m, std::regex("Annual Input\\t([0-9.]+)kWh"))) << exported;
    EXPECT_NEAR(std::stod(m[1]), energy, 0.05);
    std::filesystem::remove(path);
    // The same export as a workbook: a zip whatever the name.
    ASSERT_TRUE(details.exportTo(path.string(), true));
    std::ifstream book(path, std::ios::binary);
    char magic[2] = {};
    book.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");
    std::filesystem::remove(path);

    // The command line at the same case.
    const std::string command = cliPath() + " running-cost --model '" + product->name() +
                                "' --refrigerant R404A --evap -10 --superheat 10 --subcool 0 --capacity " + std::to_string(c.load()) + " --place London"
                                " --day-price 0.2 --night-price 0.1 --json 2>/dev/null";
    // Without exceptions, bad JSON gives a discarded value that the next assertion catches. stderr
    // is dropped so only the JSON on stdout is parsed. The capacity passed is the controller's own
    // load, so both sides work at the same duty.
    const auto doc = nlohmann::json::parse(commandOutput(command), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << command;
    SCOPED_TRACE(command);
    // A relative tolerance of one part in a million: the command line and the controller must
    // compute the same energy, not merely a similar one.
    EXPECT_NEAR(doc["optionA"]["energy"].get<double>(), energy, 1e-6 * energy);
    EXPECT_NEAR(doc["optionA"]["cost"].get<double>(), c.result().a.cost, 1e-6 * energy);
}

// What the command line refuses the window refuses, with the same message from the one shared
// check: each bad value set in the window's controller and given to `tavrel-cli running-cost`.
TEST_F(SeasonWindows, RefusesWhatTheCommandLineRefusesWithTheSameMessage) {
    TCModel* product = shipped().candidates.front();
    struct Case {
        const char* what;
        std::function<void(RunningCostController&)> set;
        const char* options;  // of the command line
        const char* message;  // translation key
    };
    // Turns an edit of OptionInputs into a setter. The setter turns comparison on, copies option
    // B's current inputs, applies the edit and writes them back, so only the edited field differs
    // from a valid option B.
    auto optionB = [](auto change) {
        return [change](RunningCostController& c) {
            c.setCompare(true);
            OptionInputs b = c.optionB();
            change(b);
            c.setOptionB(b);
        };
    };
    const Case cases[] = {
        {"day load 0", [](RunningCostController& c) { c.setLoad(0); }, "--capacity 0", "strSeasBadLoad"},
        {"negative day load", [](RunningCostController& c) { c.setLoad(-5); }, "--capacity -5", "strSeasBadLoad"},
        {"minimum condensing 80 °C", [](RunningCostController& c) { c.setMinCond(80); }, "--min-cond 80", "strSeasBadMinCond"},
        {"night load above 100 %", [](RunningCostController& c) { c.setNightPercent(100.1); }, "--night-load 100.1", "strSeasBadNight"},
        {"60 K above ambient", [](RunningCostController& c) { c.setAbove(60); }, "--above 60", "strSeasBadAbove"},
        {"negative day price", [](RunningCostController& c) { c.setDayPrice(-1); }, "--day-price -1", "strSeasBadPrice"},
        {"option B minimum condensing 70 °C", optionB([](OptionInputs& b) { b.minCondTicked = true, b.minCond = 70; }),
         "--b-min-cond 70", "strSeasBadMinCond"},
        {"option B evaporating 40 °C", optionB([](OptionInputs& b) { b.evapTicked = true, b.evap = 40; }), "--b-evap 40",
         "strSeasBadEvap"},
        {"option B negative subcooling", optionB([](OptionInputs& b) { b.subcoolTicked = true, b.subcool = -2; }),
         "--b-subcool -2", "strSeasBadSubcool"},
    };
    // The design conditions are computed once. Each case below still gets a fresh controller, so
    // one refused value never carries into the next case.
    const TConditions design = designConditions(*product);
    const std::string base = cliPath() + " running-cost --model '" + product->name() +
                             "' --refrigerant R404A --evap -10 --superheat 10 --subcool 0 --place London ";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RunningCostController c(shipped().places, prices(0.2, 0.1));
        c.openForModel(product, design, shipped().candidates);
        // Option A must be valid before the bad value is set, so any refusal comes from that value
        // alone.
        ASSERT_TRUE(c.result().a.ok());
        k.set(c);
        const RunningView v = c.view();
        EXPECT_EQ(v.error, Translate(k.message));
        // A refused input must clear the result fields, not leave the previous figures standing.
        EXPECT_EQ(v.totalEnergy, "");  // nothing computed, nothing shown as a result
        EXPECT_EQ(v.cost, "");
        EXPECT_EQ(c.result().refusal, Translate(k.message));

        std::string command = base + k.options;
        // Cases that do not set --capacity get the controller's load. The command line then
        // differs from the window only in the bad value.
        if (std::string(k.options).find("--capacity") == std::string::npos) command += " --capacity " + std::to_string(c.load());
        // 2>&1 lets the message be found wherever it is printed. The echo appends the exit status,
        // so "exit 0" being absent means the command failed.
        const std::string out = commandOutput(command + " --json 2>&1; echo \"exit $?\"");
        EXPECT_NE(out.find(Translate(k.message)), std::string::npos) << command << "\n" << out;
        // No "optionA" key means the command line printed no result alongside its refusal.
        EXPECT_EQ(out.find("optionA"), std::string::npos) << out;
        EXPECT_EQ(out.find("exit 0"), std::string::npos) << out;
    }
    // No climate place: a window without places, an empty --place.
    RunningCostController none({}, prices(0.2, 0.1));
    none.openForModel(product, design, shipped().candidates);
    EXPECT_EQ(none.result().refusal, Translate("strSeasNoPlace"));
    const std::string out = commandOutput(cliPath() + " running-cost --model '" + product->name() +
                                          "' --refrigerant R404A --evap -10 --capacity 3 --place '' 2>&1");
    EXPECT_NE(out.find(Translate("strSeasNoPlace")), std::string::npos) << out;
}

// Option B's floating head below the model's own lowest condensing temperature runs at that
// lowest: the window and the command line both say so beside option B's figures, in the same
// words, and neither says anything for option A.
TEST_F(SeasonWindows, AMinimumCondensingRaisedToTheModelsOwnIsShownBesideTheResult) {
    TCModel* product = shipped().candidates.front();
    // The model's lowest condensing temperature is taken, given the floor kSeasonalMinCondLow. If
    // it is not above that floor, the test has nothing to show, so the test stops there.
    const double lowest = MinimumCondensingFor(*product, kSeasonalMinCondLow);
    ASSERT_GT(lowest, kSeasonalMinCondLow) << "the model's envelope gives no lowest condensing temperature";
    RunningCostController c(shipped().places, prices(0.2, 0.1));
    c.openForModel(product, designConditions(*product), shipped().candidates);
    c.setCompare(true);
    OptionInputs b = c.optionB();
    b.minCondTicked = true;
    // The floor is ticked for option B, below the model's own lowest, so the controller must raise
    // it.
    b.minCond = kSeasonalMinCondLow;
    c.setOptionB(b);
    ASSERT_TRUE(c.result().b.ok());
    // Option B is computed at the raised value, not at the floor that was ticked.
    EXPECT_DOUBLE_EQ(c.result().b.input.minCondensing, lowest);
    const RunningView v = c.view();
    EXPECT_EQ(v.altMinCondNote, MinimumCondensingNote(lowest));
    // The note must carry the value used, with one decimal. For example, a lowest of 15 appears as
    // 15.0.
    EXPECT_NE(v.altMinCondNote.find(fmt::format("{:.1f}", lowest)), std::string::npos) << v.altMinCondNote;
    // Option A has no minimum ticked, so it shows no note.
    EXPECT_EQ(v.minCondNote, "");

    // {:g} writes the floor without trailing zeros, the way it would be typed on the command line.
    const std::string command = cliPath() + " running-cost --model '" + product->name() +
                                "' --refrigerant R404A --evap -10 --superheat 10 --subcool 0 --place London --capacity " +
                                std::to_string(c.load()) + " --b-min-cond " + fmt::format("{:g}", kSeasonalMinCondLow) + " --json 2>/dev/null";
    const auto doc = nlohmann::json::parse(commandOutput(command), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << command;
    // value() with "" as the default makes a missing note compare as empty, so a missing key fails
    // the test instead of throwing.
    EXPECT_EQ(doc["optionB"].value("minCondensingNote", ""), v.altMinCondNote);
    EXPECT_DOUBLE_EQ(doc["optionB"]["minCondensing"].get<double>(), lowest);
    // For option A the key must be absent, not merely empty.
    EXPECT_FALSE(doc["optionA"].contains("minCondensingNote"));
    EXPECT_NEAR(doc["optionB"]["energy"].get<double>(), c.result().b.seasonal.energy(), 1e-6 * c.result().b.seasonal.energy());
}

// TEWI of one duty in R404A (option A) and R449A (option B): the window's figures and the
// command line's agree, and refused inputs show the command line's message.
TEST_F(SeasonWindows, TewiOfBothOptionsAgreesWithTheCommandLine) {
    // Looks up a compressor by exact name with a linear search, giving null when none matches.
    auto named = [](const std::string& name) -> TCModel* {
        for (const auto& m : shipped().models->compressors())
            if (m->name() == name) return m.get();
        return nullptr;
    };
    TCModel* product = named("QR021A-405");
    TCModel* alternative = named("QR021N-405");
    // Both models must be in the catalogue, or the test is skipped instead of failing.
    if (product == nullptr || alternative == nullptr) GTEST_SKIP() << "no QR021A-405 / QR021N-405 in the catalogue";
    ASSERT_EQ(alternative->refrigerant()->name(), "R449A");
    RunningCostController c(shipped().places, prices(0.2, 0.1));
    c.openForModel(product, designConditions(*product), shipped().candidates);
    c.setCompare(true);
    OptionInputs b = c.optionB();
    // Ticking the refrigerant with an alternative makes option B a different model, with the same
    // duty as option A.
    b.refrigTicked = true;
    b.alternative = alternative;
    c.setOptionB(b);
    TewiInputs t = c.tewi();
    // Reads the default before it is overwritten below.
    EXPECT_DOUBLE_EQ(t.emissionFactor, 0.264);  // the preferences' default: the EU-27 average
    t.on = true;
    t.charge = 25;
    t.leakagePercent = 10;
    t.lifetime = 15;
    t.recovery = 0.75;
    t.emissionFactor = 0.4;
    // Setting the TEWI inputs recomputes both options' TEWI.
    c.setTewi(t);
    const RunningCostResult& r = c.result();
    // Both options carry a TEWI. If not, the view's TEWI error says why.
    ASSERT_TRUE(r.a.tewi && r.b.tewi) << c.view().tewiError;
    // Direct: GWP × (2.5 kg/a × 15 a + 25 kg × 0.25) with R404A 3921.6 and R449A 1397.047 (AR4).
    EXPECT_NEAR(r.a.tewi->direct, 3921.6 * 43.75, 1e-3 * 3921.6 * 43.75);
    EXPECT_NEAR(r.b.tewi->direct, 1397.047 * 43.75, 1e-3 * 1397.047 * 43.75);
    const RunningView v = c.view();
    // Each option's total must appear in its own field, rounded to whole kg.
    EXPECT_NE(v.tewi.find(std::to_string(std::llround(r.a.tewi->total))), std::string::npos) << v.tewi;
    EXPECT_NE(v.altTewi.find(std::to_string(std::llround(r.b.tewi->total))), std::string::npos) << v.altTewi;
    EXPECT_NE(v.charge.find("98.04"), std::string::npos) << v.charge;
    // The model line is offered in R449A too (AR4 1397 below R404A's 3922): the hint under the
    // charge names it. The export carries TEWI with its inputs for both options.
    c.setLowerGwpHint([](const TCModel* p) {
        return p && p->entry() ? LowerGwpHint(LowerGwpRefrigerants(shipped().store, *p->entry())) : std::string();
    });
    EXPECT_NE(c.view().charge.find("R449A (GWP 1397)"), std::string::npos) << c.view().charge;
    // The export text is built straight from the result, without writing a file. GWP is printed
    // rounded to whole numbers, so 3921.6 becomes 3922 and 1397.047 becomes 1397.
    const std::string exported = SeasonExportText(r, 0.2, 0.1, "13 December 2026");
    for (const char* line : {"GWP AR4\t3922", "GWP AR4\t1397", "Refrigerant charge kg\t25.00", "Lifetime years\t15",
                             "Emission factor kg CO2/kWh\t0.400"})
        EXPECT_NE(exported.find(line), std::string::npos) << line;
    // The direct figure is written with no decimals, followed by "kg CO2e".
    EXPECT_NE(exported.find(fmt::format("TEWI direct\t{:.0f}kg CO2e", r.a.tewi->direct)), std::string::npos) << exported;

    const std::string command = cliPath() + " running-cost --model QR021A-405 --refrigerant R404A --evap -10 --superheat 10 --subcool 0"
                                " --capacity " + std::to_string(c.load()) + " --place London --day-price 0.2 --night-price 0.1"
                                " --b-model QR021N-405 --charge 25 --leakage 10 --lifetime 15 --recovery 0.75 --emission-factor 0.4"
                                " --json 2>/dev/null";
    const auto doc = nlohmann::json::parse(commandOutput(command), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << command;
    SCOPED_TRACE(command);
    // Each JSON key is paired with its option's result, so both options are checked by the same
    // two comparisons.
    for (const auto& [key, option] : {std::pair{"optionA", &r.a}, std::pair{"optionB", &r.b}}) {
        EXPECT_NEAR(doc[key]["tewi"]["direct"].get<double>(), option->tewi->direct, 1e-6 * option->tewi->total);
        EXPECT_NEAR(doc[key]["tewi"]["indirect"].get<double>(), option->tewi->indirect, 1e-6 * option->tewi->total);
    }

    // The window shows the figures, and a refused input with the command line's message.
    TfrmRunning window(c);
    window.refill();
    window.show();
    QApplication::processEvents();
    // The labels must show exactly the view's strings, with no reformatting in the window.
    EXPECT_EQ(window.findChild<QLabel*>("lblTewi")->text().toStdString(), v.tewi);
    EXPECT_EQ(window.findChild<QLabel*>("lblAltTewiSplit")->text().toStdString(), v.altTewiSplit);
    if (const char* folder = std::getenv("TAVREL_SCREENS"))
        window.grab().save(QString::fromStdString(std::string(folder) + "/running-cost-tewi.png"));
    // A lifetime of 0 is refused. The separate tewi command is given the same inputs, and its
    // output must contain the window's error text word for word.
    t.lifetime = 0;
    c.setTewi(t);
    const std::string refused = commandOutput(cliPath() + " tewi --refrigerant R404A --charge 25 --leakage 10 --lifetime 0"
                                              " --recovery 0.75 --energy 1000 --emission-factor 0.4 2>&1");
    EXPECT_FALSE(c.view().tewiError.empty());
    EXPECT_NE(refused.find(c.view().tewiError), std::string::npos) << refused;
}

TEST_F(SeasonWindows, AFailedExportLeavesNoFileAndSaysWhy) {
    // The folder is removed first, so the export's parent folder surely does not exist.
    const auto folder = std::filesystem::temp_directory_path() / "tavrel-no-such-folder";
    std::filesystem::remove_all(folder);
    std::string error;
    // Writing fails, the reason is filled in, and no partial file is left behind.
    EXPECT_FALSE(WriteSeasonExport((folder / "out.XLS").string(), "text", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "out.XLS"));
}

TEST_F(SeasonWindows, ComparisonOverTheCandidatesCanBeCancelled) {
    TCModel* product = shipped().candidates.front();
    RunningCostController c(shipped().places, prices(1, 1));
    c.openForModel(product, designConditions(*product), shipped().candidates);
    // The callback gets the number done and the total, and keeps going while it returns true. Here
    // it always does, so every candidate is compared.
    const auto all = CompareCandidates(c.result().a.input, shipped().candidates, [](int, int) { return true; });
    EXPECT_EQ(all.size(), shipped().candidates.size());
    bool cancelled = false;
    // Returning done < 2 stops after two candidates. The flag reports the stop, and only the two
    // finished results come back.
    const auto two = CompareCandidates(c.result().a.input, shipped().candidates, [](int done, int) { return done < 2; }, &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(two.size(), 2u);
}

TEST_F(SeasonWindows, VariableLoadsAcceptOneHundredPercentAndRefuseMore) {
    Tplace place = shipped().places.front();
    // The rows show a 10.0 day load and a 50.0 night percent, which is how the two numbers given
    // here come back.
    LoadsController loads(place, place.binsInUse(), 50, 10);
    ASSERT_GE(loads.rows().size(), 3u);
    EXPECT_EQ(loads.rows()[0].dayLoad, "10.0");
    EXPECT_EQ(loads.rows()[0].nightPercent, "50.0");
    // Rows hold strings as typed. Nothing is checked until accept.
    loads.rows()[0].nightPercent = "100";
    loads.rows()[1].nightPercent = "100.1";
    loads.rows()[2].dayLoad = "-1";
    // 100 in row 0 is accepted. Two messages come back for the other rows, and the negative day
    // load's message comes first even though its row is later.
    auto messages = loads.accept();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Number must not be negative");
    EXPECT_EQ(messages[1], "Percentage cannot be greater than 100");
    // Bins are counted from 1, so row 0 is bin 1. The refused 100.1 in row 1 leaves -1 in bin 2.
    EXPECT_EQ(place.customNightPercent(1), 100.0);  // valid values are stored as read
    EXPECT_EQ(place.customNightPercent(2), -1.0);

    // Paste: LF+CR and CR+LF line ends; a line with one value leaves the percentage alone.
    loads.paste("7\t40\n\r8\r\n9\tx");
    EXPECT_EQ(loads.rows()[0].dayLoad, "7");
    EXPECT_EQ(loads.rows()[0].nightPercent, "40");
    EXPECT_EQ(loads.rows()[1].dayLoad, "8");
    EXPECT_EQ(loads.rows()[1].nightPercent, "100.1");
    EXPECT_EQ(loads.rows()[2].nightPercent, "x");
    messages = loads.accept();
    ASSERT_FALSE(messages.empty());
    // rfind with start 0 tests that the first message begins with "Invalid entry:", here for the
    // "x".
    EXPECT_EQ(messages[0].rfind("Invalid entry:", 0), 0u) << messages[0];
    // Reset brings back the defaults, so row 1's 100.1 returns to 50.0.
    loads.reset();
    EXPECT_EQ(loads.rows()[1].nightPercent, "50.0");
}

// Pictures for a person to look at: TAVREL_SCREENS names the folder.
TEST_F(SeasonWindows, Screenshots) {
    // Without TAVREL_SCREENS the folder is null. The checks still run, and only the pictures are
    // skipped.
    const char* folder = std::getenv("TAVREL_SCREENS");
    TCModel* product = shipped().candidates.front();
    RunningCostController c(shipped().places, prices(0.2, 0.1));
    c.openForModel(product, designConditions(*product), shipped().candidates);
    TfrmRunning window(c);
    window.refill();
    window.show();
    QApplication::processEvents();
    // After refill and one pass of events, option A's total must be on screen.
    EXPECT_FALSE(window.findChild<QLabel*>("lblTotkWh")->text().isEmpty());
    if (folder) window.grab().save(QString::fromStdString(std::string(folder) + "/running-cost-a.png"));
    c.setCompare(true);
    OptionInputs b = c.optionB();
    b.evapTicked = true;
    b.evap = -5;
    b.minCondTicked = true;  // below the model's own lowest: the value used shows beside B's figures
    b.minCond = kSeasonalMinCondLow;
    c.setOptionB(b);
    window.refill();
    QApplication::processEvents();
    // Turning comparison on with a changed evaporating temperature fills option B's total label
    // too.
    EXPECT_FALSE(window.findChild<QLabel*>("lblAltTotalkWh")->text().isEmpty());
    EXPECT_EQ(window.findChild<QLabel*>("lblAltMinCondNote")->text().toStdString(), c.view().altMinCondNote);
    EXPECT_FALSE(c.view().altMinCondNote.empty());
    if (folder) window.grab().save(QString::fromStdString(std::string(folder) + "/running-cost-ab.png"));
    TfrmSeason details;
    details.showCase(c.result(), c.dayPrice(), c.nightPrice(), "$", shipped().candidates);
    details.show();
    // The comparison covers every candidate given to showCase.
    details.runComparison();
    QApplication::processEvents();
    EXPECT_EQ(details.comparison().size(), shipped().candidates.size());
    if (folder) details.grab().save(QString::fromStdString(std::string(folder) + "/season-details.png"));
    // A day load of 0: the check's message where the figures were, and no figures.
    c.setLoad(0);
    window.refill();
    QApplication::processEvents();
    EXPECT_EQ(window.findChild<QLabel*>("lblError")->text().toStdString(), Translate("strSeasBadLoad"));
    // The refusal empties the total label, so no stale figure remains beside the message.
    EXPECT_TRUE(window.findChild<QLabel*>("lblTotkWh")->text().isEmpty());
    if (folder) window.grab().save(QString::fromStdString(std::string(folder) + "/running-cost-refused.png"));
}

}  // namespace
}  // namespace tavrel::ui
