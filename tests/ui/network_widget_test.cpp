// The network window's widgets on the offscreen platform: the grid with its heading rows, the
// chosen row highlighted and the nearest rows outside a base load in blue, the running-cost
// window opened for a network, and (with TAVREL_SCREENS set) pictures of both.
#include "ui/network_window.h"
#include "ui/running_window.h"

#include "shipped_catalogue.h"

#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "studies/places.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tavrel::ui {
namespace {

// Drives the network window and the running-cost window as real widgets on the offscreen platform,
// using the shared shipped catalogue. The fixture builds one set of open inputs: R404A at 0 °C
// evaporating, 10 K superheat and 25 °C ambient, with a 60 kW network, a 10 kW base load switched
// on, network kind 1 and 6 capacity steps. The first test opens the window, checks the grid, then
// lowers the base load and checks the grid again after `refresh`. The second test passes the
// chosen network to a `RunningCostController` and shows it in a `TfrmRunning`.
struct NetworkWidget : ::testing::Test {
    tavrel::testing::ShippedCatalogue& s = tavrel::testing::shippedCatalogue();
    NetworkOpenInputs in;
    void SetUp() override {
        // A catalogue that failed to load reports its reason in `problem`, and every test is
        // skipped rather than failed.
        if (!s.problem.empty()) GTEST_SKIP() << s.problem;
        for (const auto& r : s.store.refrigerants)
            if (r->name == "R404A") in.refrigerant = r.get();
        for (const auto& p : s.store.supplies)
            if (p->code == 1) in.supply = p.get();
        ASSERT_NE(in.refrigerant, nullptr);
        in.sets = &s.products->networkSets();
        TConditions& c = in.conditions;
        c.evapTemp = 0;
        c.superheat = 10;
        c.useReturnGas = false;
        c.ambientTemp = 25;
        // `Complete` dereferences the refrigerant's properties, which is why the assert above must
        // pass first. It runs once the evaporating, superheat and ambient fields are set.
        Complete(c, in.refrigerant->properties.get());
        c.totalNetCapacity = 60;
        c.useBase = true;
        c.baseLoad = 10;
        c.netKind = 1;
        c.capacitySteps = 6;
    }
    // Writes a picture only when `TAVREL_SCREENS` is set, as `<folder>/<name>.png`. Without it the
    // call does nothing, so the tests run the same either way.
    static void save(QWidget& w, const char* name) {
        if (const char* folder = std::getenv("TAVREL_SCREENS")) w.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    }
};

TEST_F(NetworkWidget, GridWithABaseLoadAndItsNearestRows) {
    TfrmNetPack window;
    window.open(in);
    window.controller().setTitle("Cold store");
    window.show();
    // Lets the shown window lay out and paint before its children are inspected.
    QApplication::processEvents();
    auto* grid = window.findChild<QTableWidget*>("theGrid");
    ASSERT_NE(grid, nullptr);
    const auto& result = window.controller().result();
    ASSERT_FALSE(result.rows.empty());
    ASSERT_FALSE(result.outsideBaseLoad);
    // Two heading rows sit above the result rows, so n result rows give n + 2 grid rows.
    EXPECT_EQ(grid->rowCount(), static_cast<int>(result.rows.size()) + 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "Master");
    // Result indexes are shifted past the two heading rows: chosen 0 is grid row 2.
    const int chosen = result.chosen + 2;
    EXPECT_EQ(grid->item(chosen, 6)->background().color(), window.palette().color(QPalette::Highlight));
    EXPECT_TRUE(grid->item(chosen, 6)->font().bold());
    EXPECT_FALSE(window.findChild<QLabel*>("lblLoadError")->isVisible());
    EXPECT_TRUE(window.findChild<QLabel*>("lblMasterNet")->text().startsWith("1 x "));
    save(window, "network-base-load");

    // A base load of 1 kW lies below every first step: the nearest rows, in blue.
    window.controller().setBaseLoad(1);
    // The controller's change does not reach the grid by itself; `refresh` rebuilds it from the
    // new result.
    window.refresh();
    QApplication::processEvents();
    ASSERT_TRUE(window.controller().result().outsideBaseLoad);
    EXPECT_TRUE(window.findChild<QLabel*>("lblLoadError")->isVisible());
    // Starts at row 2 to skip the headings. The chosen row is left out because it keeps the
    // highlight colour instead of blue.
    for (int r = 2; r < grid->rowCount(); ++r)
        if (r != window.controller().result().chosen + 2) {
            EXPECT_EQ(grid->item(r, 0)->foreground().color(), QColor(0, 0, 200));
        }
    save(window, "network-base-load-outside");
}

TEST_F(NetworkWidget, RunningCostOfTheChosenNetwork) {
    std::string note;
    std::vector<Tplace> places = LoadProgramPlaces(&note);
    if (places.empty()) GTEST_SKIP() << "no climate places: " << note;
    TfrmNetPack window;
    window.open(in);
    const TnetPack* p = window.controller().chosen();
    ASSERT_NE(p, nullptr);
    // The controller takes the climate places by move, so `places` must not be used after this
    // line.
    RunningCostController running(std::move(places), StudySettings{});
    running.openForNetwork(p->masterSet->units[kMasterForMany], p->slaveSet->units[kSlaveForMany], p->slaves,
                           window.controller().record());
    EXPECT_EQ(running.input().design.kind, SeasonalKind::Network);
    EXPECT_EQ(running.input().design.count, p->slaves);
    // The load is the network's required 60 kW from the fixture's inputs.
    EXPECT_DOUBLE_EQ(running.load(), 60.0);
    EXPECT_TRUE(running.result().a.ok());
    EXPECT_GT(running.result().a.seasonal.energy(), 0.0);
    const RunningView view = running.view();
    EXPECT_TRUE(view.unit);
    EXPECT_TRUE(view.heatRejection.empty());
    // The design capacity is the whole network's, master and slaves.
    EXPECT_NE(view.design.find(fmt::format("{:.2f}", p->total)), std::string::npos) << view.design;
    TfrmRunning shown(running);
    // `refill` loads the controller's state into the form before it is shown and grabbed.
    shown.refill();
    shown.show();
    QApplication::processEvents();
    save(shown, "network-running-cost");
}

}  // namespace
}  // namespace tavrel::ui
