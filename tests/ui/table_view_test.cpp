// The Table tab: the message instead of the grid by product mode and state, the value kinds
// forced in valve modes, cell texts in SI and Imperial units, headings in the display units,
// filling only while the tab is shown, a real compressor's table, and the frame on the
// offscreen platform.
#include "ui_fixture.h"

#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "ui/controllers/table_view.h"
#include "ui/frame_table.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <functional>

using namespace tavrel;
using namespace tavrel::ui;
using namespace tavrel::ui::testing;

namespace {

// A model whose table is a given grid with given cells; counts its fills and calculations (its
// copies count into the model they were taken from).
class GridModel : public TCModel {
public:
    GridModel() : TCModel("GRID-1", 1, 'C') {}
    // The copy shares the grid, the flag and the cell maker. origin points at the first model in
    // the chain: a copy of a copy takes other.origin, so every copy still counts into the model
    // the test holds.
    GridModel(const GridModel& other) : TCModel(other), evaporating(other.evaporating), condensing(other.condensing),
        givesTable(other.givesTable), makeCell(other.makeCell), origin(other.origin ? other.origin : &other) {}
    // Clone goes through that copy constructor, which is why fills and calculations done by the
    // controller on its own copy show up in the test's model.
    std::unique_ptr<TCModel> Clone() const override { return std::make_unique<GridModel>(*this); }
    // Rates nothing: it only counts the call and reports success with status 0.
    int Calculate(TConditions, int) override {
        ++counter().calculations;
        setStatus(0);
        return 0;
    }
    // The grid comes from evaporating and condensing only when the table builds its grid itself.
    // With givesTable false the table is marked unfilled and gets no rows. Otherwise it gets one
    // row per condensing value with one cell per evaporating value, indices starting at 1. The
    // defaults therefore give one row (40) of two cells (-10 and 0).
    void FillTable(TTableObject& table, TConditions, int, int) override {
        ++counter().fills;
        table.Clear();
        if (table.automaticGrid) {
            table.definition.unitSystem = kUnitsSI;
            table.SetValues(evaporating, condensing);
            table.ConvertToSI();
        }
        table.filled = givesTable;
        if (!givesTable) return;
        for (int i = 1; i <= table.condensingCount(); ++i) {
            TrowObj& row = table.AddRow(i);
            for (int j = 1; j <= table.evaporatingCount(); ++j) {
                TableCell& cell = row.cells[static_cast<std::size_t>(j - 1)];
                cell.status = 0;
                cell.results = {};
                if (makeCell) makeCell(i, j, cell);
            }
        }
    }
    std::vector<double> evaporating{-10.0, 0.0}, condensing{40.0};
    bool givesTable = true;
    std::function<void(int, int, TableCell&)> makeCell;
    int fills = 0, calculations = 0;

private:
    // origin is held as const, so the const_cast is what lets a copy add to the original's
    // counters.
    GridModel& counter() { return origin ? *const_cast<GridModel*>(origin) : *this; }
    const GridModel* origin = nullptr;
};

// Default conditions except the advanced and useAll flags, which are the only flags modes 0 and 1
// look at.
TConditions plain(bool advanced = false, bool useAll = true) {
    TConditions c;
    c.advanced = advanced;
    c.useAll = useAll;
    return c;
}

}  // namespace

TEST(TableView, MessageInsteadOfTheGridByModeAndState) {
    // mode is the product mode and model says whether a model is given. literal means the expected
    // message is compared as written rather than through Translate.
    struct Case {
        int mode;
        bool model, advanced, useAll, givesTable;
        const char* key;  // nullptr: the grid is shown
        bool literal;
    };
    // Read together: without a model every mode says strNoModels. Modes 3 and 4 without a table
    // give an untranslated text. Modes 0 and 1 turn to a message when there is no table, when
    // advanced is set, or when useAll is cleared, each mode with its own key.
    const Case cases[] = {
        {0, false, false, true, true, "strNoModels", false},
        {7, false, false, true, true, "strNoModels", false},
        {0, true, false, true, true, nullptr, false},
        {0, true, false, true, false, "strCantShow", false},
        {0, true, true, true, true, "strCantShow", false},   // system-level rating
        {0, true, false, false, true, "strCantShow", false},  // useful superheat only
        {1, true, false, true, false, "strCantCalc", false},
        {1, true, true, true, true, "strCantCalc", false},
        {1, true, false, false, true, "strCantShowCU", false},
        {2, true, true, false, true, nullptr, false},  // only modes 0 and 1 depend on the flags
        {3, true, false, true, false, "No table available", true},
        {4, true, false, true, false, "No table available", true},
        {5, true, false, true, false, "strCantShowCU", false},
        {7, true, false, true, false, "strCantShowCU", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.key ? std::string(" ") + c.key : " grid"));
        GridModel model;
        model.givesTable = c.givesTable;
        TableViewController view;
        view.SetShown(true);
        // The view is shown before the inputs arrive, so they are rated at once.
        view.SetInputs(c.model ? &model : nullptr, plain(c.advanced, c.useAll), c.mode, kUnitsSI);
        const TableViewState state = view.viewState();
        if (c.key == nullptr) {
            EXPECT_TRUE(state.grid);
            // cells holds one entry per row, and the default grid has one condensing row.
            EXPECT_EQ(state.cells.size(), 1u);
        } else {
            EXPECT_FALSE(state.grid);
            EXPECT_EQ(state.message, c.literal ? std::string(c.key) : Translate(c.key));
            EXPECT_FALSE(state.message.empty());
        }
        // Modes 0 and 1 rate no table they would not show.
        if ((c.mode == 0 || c.mode == 1) && (c.advanced || !c.useAll)) {
            // Counted through origin, so a fill on the controller's copy would show up here.
            EXPECT_EQ(model.fills, 0);
        }
    }
}

TEST(TableView, ValveModesForceTheirValueKind) {
    GridModel model;
    TableViewController view;
    // The kind is chosen before any inputs arrive. Modes 3, 5 and 6 then force kind 1, and mode 4
    // forces kind 15, each with the choice disabled. Mode 0 brings back the chosen kind 2 and
    // enables the choice again.
    view.ChooseKind(2);
    struct Case {
        int mode, kind;
        bool choice;
    };
    for (const Case& c : {Case{3, 1, false}, Case{5, 1, false}, Case{6, 1, false}, Case{4, 15, false}, Case{0, 2, true}}) {
        view.SetInputs(&model, plain(), c.mode, kUnitsSI);
        EXPECT_EQ(view.ShownKind(), c.kind) << "mode " << c.mode;
        EXPECT_EQ(view.viewState().kindChoiceEnabled, c.choice) << "mode " << c.mode;
    }
    // Heat pumps offer no cooling capacity: the first offered kind, the heating capacity.
    view.ChooseKind(1);
    view.SetInputs(&model, plain(), 7, kUnitsSI);
    EXPECT_EQ(view.ShownKind(), 11);
    // The choice list carries captions with units in the display unit system.
    view.SetInputs(&model, plain(), 0, kUnitsImperial);
    const std::vector<ValueKindChoice> kinds = view.KindChoices();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front().kind, 1);
    // In Imperial units the capacity unit is kBtu/h, and the label is the caption, a space and the
    // unit.
    EXPECT_EQ(kinds.front().unit, "kBtu/h");
    EXPECT_EQ(kinds.front().label, kinds.front().caption + " kBtu/h");
    // ChooseKindIndex counts positions in the KindChoices list, not kind numbers, so index 3
    // selects kinds[3].kind.
    view.ChooseKindIndex(3);
    EXPECT_EQ(view.ShownKind(), kinds[3].kind);
}

TEST(TableView, CellTextsInTheDisplayUnits) {
    struct Case {
        int kind, unitSystem, status;
        double si;
        const char* text;  // "" not drawn
        CellTone tone;
    };
    // Hand-rounded: 12.345 kW steps by 0.05 to 12.35; × 3.41214 = 42.1229 kBtu/h steps by 0.1 to
    // 42.1; 1234.4 kW steps by 1 and is written without decimals; 400 kW = 1364.856 kBtu/h → 1365.
    const Case cases[] = {
        {1, kUnitsSI, 0, 12.345, "12.35", CellTone::Normal},
        {1, kUnitsImperial, 0, 12.345, "42.10", CellTone::Normal},
        {1, kUnitsSI, 0, 1234.4, "1234", CellTone::Normal},
        {1, kUnitsImperial, 0, 400.0, "1365", CellTone::Normal},
        {3, kUnitsSI, 0, 0.0, "", CellTone::Normal},  // a current of 0 is not drawn
        {3, kUnitsSI, 1, 4.564, "4.56", CellTone::Warning},
        {1, kUnitsSI, 2, 5.0, "5.00", CellTone::Engineering},
        {1, kUnitsSI, 8, 5.0, "5.00", CellTone::LimitedSuperheat},
        {1, kUnitsSI, -3, 5.0, "", CellTone::Outside},  // negative status: no value
        {7, kUnitsImperial, 0, 10.0, "79.50", CellTone::Normal},  // 79.3656 lb/h steps by 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " units " + std::to_string(c.unitSystem) + " " + c.text);
        GridModel model;
        // Every cell gets the case's status, and its SI value goes in at the index of the case's
        // kind; only cell (1,1) is checked. Status 0 gives Normal, 1 Warning, 2 Engineering and 8
        // LimitedSuperheat.
        model.makeCell = [&](int, int, TableCell& cell) {
            cell.status = c.status;
            cell.results[static_cast<std::size_t>(c.kind)] = c.si;
        };
        TableViewController view;
        view.SetShown(true);
        view.ChooseKind(c.kind);
        view.SetInputs(&model, plain(), 0, c.unitSystem);
        ASSERT_EQ(view.ShownKind(), c.kind);
        const TableCellView cell = view.Cell(1, 1);
        EXPECT_EQ(cell.text, c.text);
        // A cell counts as drawn exactly when its text is not empty.
        EXPECT_EQ(cell.drawn, std::string(c.text) != "");
        EXPECT_EQ(cell.tone, c.tone);
        EXPECT_EQ(cell.status, c.status);
    }
}

TEST(TableView, FilledOnlyWhileShownAndOnlyWhenInputsChanged) {
    GridModel model;
    TableViewController view;
    view.SetInputs(&model, plain(), 0, kUnitsSI);
    EXPECT_EQ(model.fills, 0) << "no fill while the tab is hidden";
    view.SetShown(true);
    EXPECT_EQ(model.fills, 1);
    // The cells are rated on a copy: the model itself is not rated.
    EXPECT_EQ(model.calculations, 0);
    view.SetShown(false);
    view.SetShown(true);
    view.ChooseKind(2);
    EXPECT_EQ(model.fills, 1) << "showing again or another value kind needs no new fill";
    view.InputsChanged();
    EXPECT_EQ(model.fills, 2) << "a change while shown fills at once";
    view.SetShown(false);
    view.SetInputs(&model, plain(), 0, kUnitsImperial);
    view.SetTableDefinition(TableDefinition{}, true);
    EXPECT_EQ(model.fills, 2);
    view.SetShown(true);
    EXPECT_EQ(model.fills, 3) << "two changes while hidden, one fill";
}

TEST(TableView, ImperialDefinitionHeadingsFollowTheDisplayUnits) {
    TableDefinition definition;
    definition.name = "Imperial";
    definition.unitSystem = kUnitsImperial;
    // The probe's grid is given in °F: 14 and 25 evaporating, 50 condensing. Only its definition
    // is handed to the view.
    TTableObject probe(definition, false);
    probe.SetValues({14.0, 25.0}, {50.0});
    GridModel model;
    TableViewController view;
    view.SetTableDefinition(probe.definition, false);
    view.SetShown(true);
    view.SetInputs(&model, plain(), 0, kUnitsImperial);
    EXPECT_EQ(view.RowHeading(1), "50");
    EXPECT_EQ(view.ColumnHeading(1), "14");
    EXPECT_EQ(view.ColumnHeading(2), "25");
    EXPECT_EQ(view.viewState().rowCaption, Translate("lblCond") + " " + DegreeF());
    // In SI the same grid reads (50 - 32) / 1.8 = 10.0 and (14 - 32) / 1.8 = -10.0, with one
    // decimal, while the Imperial headings show whole degrees.
    view.SetInputs(&model, plain(), 0, kUnitsSI);
    EXPECT_EQ(view.RowHeading(1), "10.0");
    EXPECT_EQ(view.ColumnHeading(1), "-10.0");
    EXPECT_EQ(view.ColumnHeading(2), "-3.9");  // 25 °F = -3.89 °C
}

// A compressor of the test catalogue: the grid from its envelope, capacities in kBtu/h that are
// the SI cells converted, and the model's own results left at the operating point.
TEST(TableView, CompressorTableOfTheTestCatalogue) {
    TestCatalogue catalogue;
    TCModel* model = catalogue.pool->modelFor(catalogue.entry("QR021A-405"));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->refrigerant(), nullptr);
    TConditions c;
    c.evapTemp = -10.0;
    c.condTemp = 40.0;
    // Complete has to fill the rest of the state at -10/40 °C before the model can be rated there.
    ASSERT_GE(Complete(c, model->refrigerant()), 0);
    ASSERT_GE(model->Calculate(c, 0), 0);
    const double capacity = model->GetValue(1);

    TableViewController view;
    view.SetShown(true);
    view.SetInputs(model, c, 0, kUnitsImperial);
    const TableViewState state = view.viewState();
    ASSERT_TRUE(state.grid) << state.message;
    EXPECT_EQ(model->GetValue(1), capacity);
    int drawn = 0;
    for (std::size_t i = 0; i < state.cells.size(); ++i)
        for (std::size_t j = 0; j < state.cells[i].size(); ++j) {
            const TableCellView& cell = state.cells[i][j];
            const int row = static_cast<int>(i) + 1, column = static_cast<int>(j) + 1;
            if (!cell.drawn) continue;
            ++drawn;
            // A drawn cell's value must equal the table's SI value for kind 1, times 3.41214
            // kBtu/h per kW, rounded by RoundToStep for kind 1, the same way the view rounds it.
            EXPECT_EQ(cell.value, RoundToStep(1, view.table().CellValue(row, column, 1) * 3.41214));
        }
    // More than ten drawn cells shows that the envelope gave a real grid and not a token one.
    EXPECT_GT(drawn, 10);
}

TEST(TableFrame, ShowsTheMessageOrTheGridAndRepaintsOnAnotherKind) {
    GridModel model;
    model.evaporating = {-20.0, -10.0, 0.0, 5.0};
    model.condensing = {30.0, 40.0, 50.0};
    // This makes a 4 x 3 grid. Row 3 column 1 gets a negative status, so it is not drawn, and row
    // 1 column 4 gets status 1. The capacity changes with both indices: row 2 column 3 gives 10 +
    // 5 - 5.25 = 9.75.
    model.makeCell = [](int i, int j, TableCell& cell) {
        cell.status = (i == 3 && j == 1) ? -3 : (i == 1 && j == 4 ? 1 : 0);
        cell.results[1] = 10.0 + i * 2.5 - j * 1.75;
        cell.results[2] = 2.0 + i * 0.5;
        cell.results[3] = 5.0 + i;
    };
    TableViewController controller;
    // The frame is built before the controller has any inputs, so it starts with the strNoModels
    // message.
    TframeTable frame(controller);
    frame.resize(700, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_TRUE(frame.messageLabel()->isVisible());
    EXPECT_EQ(frame.messageLabel()->text().toStdString(), Translate("strNoModels"));
    EXPECT_EQ(frame.findChild<QComboBox*>("boxValueKind"), frame.kindBox());
    ASSERT_NE(frame.findChild<QScrollArea*>("sbTable"), nullptr);

    controller.SetShown(true);
    controller.SetInputs(&model, plain(), 0, kUnitsSI);
    // The frame takes the controller's new state only when it is refreshed.
    frame.refresh();
    EXPECT_FALSE(frame.messageLabel()->isVisible());
    EXPECT_TRUE(frame.findChild<QScrollArea*>("sbTable")->isVisible());
    EXPECT_TRUE(frame.kindBox()->isEnabled());
    EXPECT_EQ(frame.kindBox()->currentData().toInt(), 1);

    // The grid is grabbed before and after the change of kind; different images show that it was
    // repainted from the same single fill.
    const QImage before = frame.grid()->grab().toImage();
    frame.kindBox()->setCurrentIndex(1);  // power input
    EXPECT_EQ(controller.ShownKind(), 2);
    const QImage after = frame.grid()->grab().toImage();
    EXPECT_NE(before, after);
    EXPECT_EQ(model.fills, 1);
}
