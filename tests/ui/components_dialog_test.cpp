// The circuit components dialog as a window: the labels beside the pictures, the buttons, the
// range dialog's grid; pictures of both when TAVREL_SCREENS names a folder (tests/screens/take.sh).
#include "shipped_catalogue.h"
#include "ui_fixture.h"

#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/components_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

using namespace tavrel;
using namespace tavrel::ui;

namespace {

// Uses the first refrigerant 1, supply 1 compressor with capacity control kind 0 that calculates
// without error and whose value of kind 1 exceeds 10. The conditions are completed for that model
// and kept for the dialog.
TEST(ComponentsDialog, ShowsTheChosenValveBesideEveryPicture) {
    auto& shipped = tavrel::testing::shippedCatalogue();
    ASSERT_TRUE(shipped.problem.empty()) << shipped.problem;
    TComp* comp = nullptr;
    TConditions c;
    c.evapTemp = -10.0;
    c.condTemp = 45.0;
    c.useReturnGas = true;
    c.returnGasTemp = 20.0;
    for (const auto& m : shipped.models->compressors()) {
        if (m->refrigerantId() != 1 || !m->supply() || m->supply()->code != 1 || m->CapacityControlKind() != 0) continue;
        TConditions k = c;
        // Fills in a copy of the conditions for the model's refrigerant; the copy is kept only
        // when the model qualifies.
        Complete(k, m->refrigerant());
        if (m->Calculate(k, 0) >= 0 && m->GetValue(1) > 10.0) {
            comp = m.get();
            c = k;
            break;
        }
    }
    ASSERT_NE(comp, nullptr);
    tavrel::ui::testing::FakeServices services;
    ComponentsOpenInputs in;
    in.model = comp;
    in.conditions = c;
    in.productMode = 0;
    for (const auto& v : shipped.products->valves()) in.valves.push_back(v.get());
    TfrmComponents window(services, in);
    const ComponentsViewState v = window.controller().viewState();
    EXPECT_EQ(window.windowTitle(), "Circuit Components");
    // Position i has a label named lblPos(i+1), and each shows the controller's label.
    for (int i = 0; i < kCircuitPositionCount; ++i) {
        auto* label = window.findChild<QLabel*>(QString("lblPos%1").arg(i + 1));
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->text().toStdString(), v.labels[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(window.findChild<QLabel*>("lblModel")->text().toStdString(), comp->name());
    // The printed and PDF routes go through the report canvas.
    EXPECT_TRUE(window.findChild<QPushButton*>("btnPDF")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("btnPrnt")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("btnExcel")->isEnabled());

    VerdChoiceInputs choice;
    choice.letter = 'T';
    // The same expansion candidates the dialog works with: refrigerant 1 valves at the circuit's
    // conditions and target.
    std::vector<const Tvalve*> valves = ValvesOfRefrigerant(in.valves, 1);
    choice.target = window.controller().circuit().target;
    choice.candidates = PositionCandidates('T', valves, window.controller().circuit().conditions, choice.target);
    choice.current = window.controller().chosen(3) ? window.controller().chosen(3)->valve : nullptr;
    TfrmVerdChoice range(choice);
    auto* grid = range.findChild<QTableWidget*>("gridChoice");
    ASSERT_NE(grid, nullptr);
    // One extra row above the candidates, the "None" row.
    EXPECT_EQ(grid->rowCount(), static_cast<int>(choice.candidates.size()) + 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "None");
    // The family list has two entries.
    EXPECT_EQ(range.findChild<QListWidget*>("boxFamily")->count(), 2);
    ASSERT_NE(choice.current, nullptr);
    // The grid starts on the current choice's row.
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text().toStdString(), choice.current->name());

    // Pictures are saved only when TAVREL_SCREENS names a folder.
    if (const char* folder = std::getenv("TAVREL_SCREENS")) {
        window.show();
        window.grab().save(QString(folder) + "/components.png");
        range.show();
        range.grab().save(QString(folder) + "/components-choice.png");
    }
}

}  // namespace
