// The refrigerant-charge window's controller over the shipped sample: the model's refrigerant
// and its GWP line, the request for a charge, the figures against `tavrel-cli charge` (hand
// values of the table in tests/studies/refrigerant_charge_test.cpp), a refused charge with the
// command line's message, the lower-GWP hint of the model's line, and the charge kept per
// product mode; the network window's charge line.
#include "ui/controllers/charge_window.h"
#include "ui/controllers/network_window.h"

#include "command_line.h"
#include "shipped_catalogue.h"

#include "ui/charge_window.h"

#include "core/translation.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/lower_gwp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavrel::ui {
namespace {

using tavrel::testing::cliPath;
using tavrel::testing::commandOutput;
using tavrel::testing::shellQuoted;

bool haveCli() { return std::filesystem::exists(cliPath()); }

nlohmann::json cliCharge(const std::string& args) {
    const std::string command = cliPath() + " --json charge " + args + " 2>/dev/null";
    return nlohmann::json::parse(commandOutput(command), nullptr, false);
}

// Window and command line give the same figures and text, and both the hand values:
// R404A AR4 3921.6, R449A 1397.047, R134a 1430, R744 1 (IPCC AR4 WG1 Table 2.14, blends by mass).
TEST(ChargeWindow, AgreesWithTheCommandLineAndTheHandCalculation) {
    if (!haveCli()) GTEST_SKIP() << "no tavrel-cli beside the test";
    struct Case {
        const char* refrigerant;
        const char* charge;
        double tonnes;
        int months, withDetection;
    } cases[] = {
        {"R404A", "12", 47.0592, 12, 24},      {"R404A", "13", 50.9808, 6, 12},  {"R404A", "1.275", 5.00004, 12, 24},
        {"R404A", "1.2749", 4.99965, 0, 0},    {"R449A", "40", 55.88188, 6, 12}, {"R134a", "10", 14.3, 12, 24},
        {"R744", "5000", 5.0, 12, 24},         {"R404A", "130", 509.808, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refrigerant) + " " + c.charge + " kg");
        ChargeWindowController window({"", c.refrigerant, "", ""});
        window.setCharge(c.charge);
        const auto r = window.result();
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->chargeCo2e, c.tonnes, 1e-5);
        EXPECT_EQ(r->leakCheck.months, c.months);
        EXPECT_EQ(r->leakCheck.monthsWithDetection, c.withDetection);
        const auto doc = cliCharge(std::string("--refrigerant ") + c.refrigerant + " --charge " + c.charge);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_EQ(doc["refrigerant"], c.refrigerant);
        EXPECT_DOUBLE_EQ(doc["charge"].get<double>(), r->charge);
        EXPECT_DOUBLE_EQ(doc["gwpAr4"].get<double>(), r->gwpAr4);
        EXPECT_DOUBLE_EQ(doc["chargeCo2e"].get<double>(), r->chargeCo2e);
        EXPECT_EQ(doc["leakCheckMonths"], c.months);
        EXPECT_EQ(doc["leakCheckMonthsWithDetection"], c.withDetection);
        EXPECT_EQ(doc["text"], window.view().result);
    }
    // A refused charge: the window's line is the command line's one message.
    ChargeWindowController window({"", "R404A", "", ""});
    window.setCharge("-2");
    EXPECT_TRUE(window.view().refused);
    EXPECT_FALSE(window.result());
    const std::string refused = commandOutput(cliPath() + " charge --refrigerant R404A --charge -2 2>&1");
    EXPECT_NE(refused.find(window.view().result), std::string::npos) << refused;
    EXPECT_EQ(window.view().result, "The refrigerant charge must be a number of kg, 0 or more");
}

// The current selection: a compressor, a condensing unit and a heat pump each bring their
// refrigerant; the field starts empty and asks for the charge; the hint is the model line's.
TEST(ChargeWindow, ShowsTheSelectionsRefrigerantAndAsksForTheCharge) {
    auto& s = tavrel::testing::shippedCatalogue();
    if (!s.problem.empty()) GTEST_SKIP() << s.problem;
    std::vector<const TCModel*> models;
    for (const auto& c : s.models->compressors())
        if (c->refrigerant() && c->refrigerant()->name() == "R404A") {
            models.push_back(c.get());
            break;
        }
    if (!s.products->condensingUnits().empty()) models.push_back(s.products->condensingUnits().front().get());
    if (!s.products->heatPumps().empty()) models.push_back(s.products->heatPumps().front().get());
    ASSERT_EQ(models.size(), 3u);
    for (const TCModel* model : models) {
        SCOPED_TRACE(model->name());
        ASSERT_NE(model->entry(), nullptr);
        ASSERT_NE(model->entry()->refrigerant, nullptr);
        const std::string own = model->entry()->refrigerant->name;
        // The main window's refrigerant does not override the model's own.
        ChargeWindowController window(ChargeInputsFor(s.store, model, "R999X", ""));
        ChargeView v = window.view();
        EXPECT_EQ(v.model, "Model " + model->name());
        EXPECT_EQ(v.refrigerant, RefrigerantGwpLine(own));
        EXPECT_FALSE(v.refrigerant.empty());
        EXPECT_EQ(v.charge, "");
        EXPECT_EQ(v.result, "Enter the system's refrigerant charge");
        EXPECT_FALSE(v.refused);
        EXPECT_EQ(v.hint, LowerGwpHint(LowerGwpRefrigerants(s.store, *model->entry())));
        window.setCharge("12");
        EXPECT_EQ(window.view().result, RefrigerantCharge(own, 12).text);
    }
    // The compressor's hint and figures as the command line gives them for the model.
    if (!haveCli()) return;
    const TCModel* comp = models.front();
    ChargeWindowController window(ChargeInputsFor(s.store, comp, "R404A", "12"));
    const auto doc = cliCharge("--model " + shellQuoted(comp->name()) + " --refrigerant R404A --charge 12");
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["model"], comp->name());
    EXPECT_EQ(doc["text"], window.view().result);
    EXPECT_EQ(doc["lowerGwpHint"], window.view().hint);
    EXPECT_FALSE(window.view().hint.empty()) << "the sample's R404A lines are also offered in R449A";
}

TEST(ChargeWindow, NoModelShowsTheMainWindowsRefrigerant) {
    auto& s = tavrel::testing::shippedCatalogue();
    if (!s.problem.empty()) GTEST_SKIP() << s.problem;
    ChargeWindowController window(ChargeInputsFor(s.store, nullptr, "R134a", "10"));
    const ChargeView v = window.view();
    EXPECT_EQ(v.model, "No model chosen");
    EXPECT_EQ(v.refrigerant, RefrigerantGwpLine("R134a"));
    EXPECT_EQ(v.result, RefrigerantCharge("R134a", 10).text);
    EXPECT_EQ(v.hint, "");
}

TEST(ChargeWindow, TheTypedChargeIsKeptPerProductMode) {
    SessionCharges charges;
    EXPECT_EQ(charges.of(0), "");
    charges.set(0, "12");
    charges.set(1, "3.5");
    EXPECT_EQ(charges.of(0), "12");
    EXPECT_EQ(charges.of(1), "3.5");
    EXPECT_EQ(charges.of(7), "");
    charges.set(0, "");
    EXPECT_EQ(charges.of(0), "");
}

// The network window: its charge field gives the same line in the network's refrigerant.
TEST(ChargeWindow, NetworkWindowShowsTheChargeLine) {
    auto& s = tavrel::testing::shippedCatalogue();
    if (!s.problem.empty()) GTEST_SKIP() << s.problem;
    const db::RefrigerantEntry* r404a = s.store.refrigerantByName("R404A");
    ASSERT_NE(r404a, nullptr);
    struct NoServices : NetworkServices {
        std::optional<std::string> saveReportPath(NetworkOutput, const std::string&) override { return std::nullopt; }
        bool choosePrinter() override { return false; }
        bool reportComposerAvailable() const override { return false; }
        int composeNetworkReport(const NetworkReport&, int, const std::string&, std::string*) override { return 1; }
        void showError(const std::string&) override {}
        void showNetworkRunningCost(Tunit*, Tunit*, int, int, const TConditions&) override {}
    } services;
    NetworkWindowController network(services);
    NetworkOpenInputs in;
    in.sets = &s.products->networkSets();
    in.refrigerant = r404a;
    in.conditions.evapTemp = 0;
    in.conditions.superheat = 10;
    in.conditions.useReturnGas = false;
    in.conditions.ambientTemp = 25;
    Complete(in.conditions, r404a->properties.get());
    in.conditions.totalNetCapacity = 60;
    network.open(in);
    auto line = [&] { return *network.viewState().controls["lblChargeCo2e"].text; };
    EXPECT_EQ(line(), "Enter the system's refrigerant charge");
    network.setCharge("12");
    EXPECT_EQ(line(), "Charge 47.06 t CO2e (AR4): leak check every 12 months (24 with leak detection)");
    network.setCharge("lots");
    EXPECT_EQ(line(), "The refrigerant charge must be a number of kg, 0 or more");
}

// The window shows its controller's lines and takes the typed charge; with TAVREL_SCREENS set, a
// picture of it with a charge typed, in English and German.
TEST(ChargeWindow, TheWindowShowsTheControllersLines) {
    for (const char* language : {"english", "german"}) {
        SCOPED_TRACE(language);
        if (std::string(language) == "german") {
            ASSERT_TRUE(LoadLanguage(std::string(TAVREL_TEST_DATA_DIR) + "/../../data/languages/german.lng"));
        }
        ChargeWindowController controller({"QR021A-405", "R404A", LowerGwpHint({{"R449A", 1397.047}}), ""});
        TfrmCharge window(controller);
        auto* field = window.findChild<QLineEdit*>("edtCharge");
        auto* result = window.findChild<QLabel*>("chargeResult");
        ASSERT_NE(field, nullptr);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->text().toStdString(), Translate("strChargeEnter"));
        QTest::keyClicks(field, "12");
        EXPECT_EQ(controller.chargeText(), "12");
        EXPECT_EQ(result->text().toStdString(), RefrigerantCharge("R404A", 12).text);
        if (const char* folder = std::getenv("TAVREL_SCREENS")) {
            window.show();
            QTest::qWait(50);
            window.grab().save(QString::fromStdString(std::string(folder) + "/charge-" + language + "-12kg.png"));
        }
    }
    FreeLanguage();
}

}  // namespace
}  // namespace tavrel::ui
