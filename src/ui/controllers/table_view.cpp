/*
 * Keeps the current model, conditions, product mode, unit system and rating control, and fills the
 * performance table only while the tab is shown. SetInputs, SetTableDefinition and InputsChanged
 * set outOfDate_; fill runs at once if shown_, otherwise SetShown(true) runs it later. ShownKind
 * resolves the remembered chosenKind_ against offeredKinds. viewState then gathers the kind
 * choices and either a message or the headings and cells, each converted from SI to the display
 * unit system.
 */
#include "ui/controllers/table_view.h"

#include "core/translation.h"
#include "core/units.h"

#include <cmath>
#include <cstdio>

namespace tavrel::ui {

namespace {

// The value kind used to convert and label the temperatures of headings and axis captions.
constexpr int kTemperatureKind = 9;

// Modes 3 to 6 show one fixed kind; callers test mode 4 first so it gets 15 rather than 1.
bool isValveMode(int mode) { return mode >= 3 && mode <= 6; }

std::string withUnit(const std::string& caption, const std::string& unit) {
    if (unit.empty()) return caption;
    if (caption.empty()) return unit;
    return caption + " " + unit;
}

std::string fixed(int decimals, double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    std::string text = buffer;
    // A negative value that rounds to zero is written as zero.
    if (text.find_first_of("123456789") == std::string::npos) std::snprintf(buffer, sizeof buffer, "%.*f", decimals, 0.0);
    // Returns buffer rather than text so that the rewritten zero, when there was one, is what
    // comes back; e.g. decimals 1 and x = -0.04 give "0.0", not "-0.0".
    return buffer;
}

// The kinds a product mode offers: those of its summary (the sub-cooler capacity only for
// vapour-injection models, which also offer their intermediate saturation temperatures).
std::vector<int> offeredKinds(int mode, const TCModel* model) {
    if (mode == 4) return {15};
    if (isValveMode(mode)) return {1};
    const bool injection = model != nullptr && model->HasVapourInjection();
    std::vector<int> kinds;
    // A negative kind means the summary has nothing at that position; kind 19 is kept only for
    // vapour-injection models.
    for (int position = 1; position <= 16; ++position) {
        const int kind = SummaryKinds(position, mode);
        if (kind < 0 || (kind == 19 && !injection)) continue;
        kinds.push_back(kind);
    }
    // Injection models in modes 0 and 2 get kinds 14 and 25 appended after the summary kinds.
    if (injection && (mode == 0 || mode == 2)) {
        kinds.push_back(14);
        kinds.push_back(25);
    }
    // The list is never empty, which ShownKind relies on when it takes front().
    if (kinds.empty()) kinds.push_back(1);
    return kinds;
}

}  // namespace

// Statuses other than negative, 0, 2 and 8 (1, 3 or any other positive) all colour as Warning.
CellTone ToneOfStatus(int status) {
    if (status < 0) return CellTone::Outside;
    if (status == 0) return CellTone::Normal;
    if (status == 2) return CellTone::Engineering;
    if (status == 8) return CellTone::LimitedSuperheat;
    return CellTone::Warning;
}

std::string TableHeadingText(double valueC, int unitSystem) {
    // Rounds to a tenth in the display unit first, then drops the decimal only for whole imperial
    // values: 41.0 gives "41", 41.3 gives "41.3", while metric 5 gives "5.0".
    const double shown = std::nearbyint(ConvertToDisplay(kTemperatureKind, unitSystem, valueC) * 10.0) / 10.0;
    if (unitSystem == kUnitsImperial && shown == std::nearbyint(shown)) return fixed(0, shown);
    return fixed(1, shown);
}

// Starts with an empty table and outOfDate_ true, so the first SetShown(true) fills it.
TableViewController::TableViewController() : table_(TTableObject::CreateEmpty(true)) {}

void TableViewController::SetInputs(TCModel* model, const TConditions& conditions, int productMode, int unitSystem,
                                    const RatingControl& control) {
    model_ = model;
    conditions_ = conditions;
    control_ = control;
    productMode_ = productMode;
    unitSystem_ = unitSystem;
    InputsChanged();
}

void TableViewController::InputsChanged() {
    outOfDate_ = true;
    // While the tab is hidden only the flag is set; the fill waits for SetShown(true).
    if (shown_) fill();
}

void TableViewController::SetTableDefinition(const TableDefinition& definition, bool automaticGrid) {
    table_ = TTableObject(definition, automaticGrid);
    InputsChanged();
}

void TableViewController::SetShown(bool shown) {
    shown_ = shown;
    if (shown_ && outOfDate_) fill();
}

// No fill is needed: Cell reads the chosen kind out of the existing table each time.
void TableViewController::ChooseKind(int kind) { chosenKind_ = kind; }

void TableViewController::ChooseKindIndex(int index) {
    const std::vector<int> kinds = offeredKinds(productMode_, model_);
    // An index outside KindChoices() is ignored and the previous choice kept.
    if (index >= 0 && index < static_cast<int>(kinds.size())) chosenKind_ = kinds[static_cast<std::size_t>(index)];
}

bool TableViewController::suppressed() const {
    return (productMode_ == 0 || productMode_ == 1) && (conditions_.advanced || !conditions_.useAll);
}

void TableViewController::fill() {
    // Cleared before the early return too, so a missing model or a suppressed mode is not retried
    // until an input changes; fillCount_ counts only real attempts.
    outOfDate_ = false;
    table_.Clear();
    table_.filled = false;
    if (model_ == nullptr || suppressed()) return;
    ++fillCount_;
    try {
        // Every cell at the window's control, on a copy: the model itself is not rated.
        FillRatedTable(*model_, table_, {conditions_, productMode_, control_}, unitSystem_);
    } catch (...) {
        // Any exception leaves an empty, unfilled table, which Message then reports instead of a
        // grid.
        table_.Clear();
        table_.filled = false;
    }
}

int TableViewController::ShownKind() const {
    if (productMode_ == 4) return 15;
    if (isValveMode(productMode_)) return 1;
    const std::vector<int> kinds = offeredKinds(productMode_, model_);
    for (int kind : kinds)
        if (kind == chosenKind_) return kind;
    // A chosen kind the mode does not offer, including the initial 0 when not offered, falls to
    // the first offered.
    return kinds.front();
}

std::vector<ValueKindChoice> TableViewController::KindChoices() const {
    std::vector<ValueKindChoice> choices;
    for (int kind : offeredKinds(productMode_, model_)) {
        ValueKindChoice choice;
        choice.kind = kind;
        choice.caption = ValueCaption(kind, unitSystem_, productMode_, conditions_.advanced, conditions_.useAll);
        choice.unit = UnitLabel(kind, unitSystem_);
        choice.label = withUnit(choice.caption, choice.unit);
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::optional<std::string> TableViewController::Message() const {
    if (model_ == nullptr) return Translate("strNoModels");
    const bool empty = table_.rows.empty() || table_.evaporatingCount() == 0;
    // A grid needs a filled table with rows and evaporating columns. A failed fill shows its
    // reason key when it has one. Otherwise, including a filled but empty table, the mode's own
    // text is shown.
    if (!suppressed() && table_.filled && !empty) return std::nullopt;
    if (!suppressed() && !table_.filled && !table_.reasonKey.empty()) return Translate(table_.reasonKey);
    switch (productMode_) {
        case 0: return Translate("strCantShow");
        case 1: return Translate(conditions_.useAll ? "strCantCalc" : "strCantShowCU");
        case 3:
        case 4: return std::string("No table available");
        default: return Translate("strCantShowCU");
    }
}

std::string TableViewController::RowHeading(int row) const {
    // Rows are counted from 1; anything outside the table gives an empty heading.
    if (row < 1 || row > static_cast<int>(table_.rows.size())) return {};
    return TableHeadingText(table_.rows[static_cast<std::size_t>(row - 1)].valueC, unitSystem_);
}

std::string TableViewController::ColumnHeading(int column) const {
    if (column < 1 || column > table_.evaporatingCount()) return {};
    return TableHeadingText(table_.EvaporatingSI(column), unitSystem_);
}

TableCellView TableViewController::Cell(int row, int column) const {
    TableCellView view;
    const TableCell* cell = table_.Cell(row, column);
    view.status = cell ? cell->status : kStatusNoCalculation;
    view.tone = ToneOfStatus(view.status);
    // A negative status draws no number, only its tone.
    if (view.status < 0) return view;
    const int kind = ShownKind();
    const double si = table_.CellValue(row, column, kind);
    // A non-finite value leaves the cell undrawn as well.
    if (!std::isfinite(si) || (kind == 3 && si == 0.0)) return view;  // a current of 0 is not drawn
    const double display = ConvertToDisplay(kind, unitSystem_, si);
    view.value = RoundToStep(kind, unitSystem_, display);
    // Magnitudes above 999.99 lose their decimals, e.g. 1234.56 is written "1235".
    view.decimals = std::fabs(view.value) > 999.99 ? 0 : DecimalsFor(kind, unitSystem_, display);
    view.text = fixed(view.decimals, view.value);
    view.drawn = true;
    return view;
}

TableViewState TableViewController::viewState() const {
    TableViewState state;
    state.kinds = KindChoices();
    state.kind = ShownKind();
    for (std::size_t i = 0; i < state.kinds.size(); ++i)
        if (state.kinds[i].kind == state.kind) state.kindIndex = static_cast<int>(i);
    state.kindChoiceEnabled = state.kinds.size() > 1;
    // The title stays empty only when the shown kind is not among the choices.
    if (state.kindIndex >= 0) state.title = state.kinds[static_cast<std::size_t>(state.kindIndex)].label;

    // With a message the state keeps its kind choices but no grid, captions or cells.
    if (std::optional<std::string> message = Message()) {
        state.message = *message;
        return state;
    }
    state.grid = true;
    const std::string degrees = UnitLabel(kTemperatureKind, unitSystem_);
    std::string rowKey = "lblCond", columnKey = "lblEvap";
    if (productMode_ == 1) rowKey = "strAMB";
    if (productMode_ == 7 || productMode_ == 8) {
        rowKey = "strWaterOut";
        columnKey = productMode_ == 7 ? "strBrineInlet" : "strAirOn";
    }
    // Checked last, so for a transcritical model it also replaces the water-outlet row caption of
    // modes 7 and 8.
    if (model_ != nullptr && model_->IsTranscritical() && productMode_ != 1) rowKey = "lblCoolGas";
    state.rowCaption = withUnit(Translate(rowKey), degrees);
    state.columnCaption = withUnit(Translate(columnKey), degrees);

    // Headings and cells are gathered 1-based, matching RowHeading, ColumnHeading and Cell;
    // cells[i-1][j-1] is table cell (i, j).
    const int rows = static_cast<int>(table_.rows.size());
    const int columns = table_.evaporatingCount();
    for (int j = 1; j <= columns; ++j) state.columnHeadings.push_back(ColumnHeading(j));
    for (int i = 1; i <= rows; ++i) {
        state.rowHeadings.push_back(RowHeading(i));
        std::vector<TableCellView> line;
        for (int j = 1; j <= columns; ++j) line.push_back(Cell(i, j));
        state.cells.push_back(std::move(line));
    }
    return state;
}

}  // namespace tavrel::ui
