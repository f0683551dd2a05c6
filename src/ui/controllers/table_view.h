// The Table tab behind the widget: the performance table of the current model, filled only when
// the tab is shown and something it depends on changed since the last fill; the message shown
// instead of the grid; the value kind shown; the headings and the text and colour of every cell
// in the display unit system. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"
#include "engine/model.h"
#include "engine/rating.h"
#include "engine/table.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel::ui {

// How a cell is coloured, from its status.
enum class CellTone {
    Normal,            // 0: inside the envelope
    Warning,           // 1 and 3: additional (fan) cooling needed
    Engineering,       // 2: needs engineering approval
    LimitedSuperheat,  // 8: the superheat is limited
    Outside            // negative: no rating (outside the envelope or failed); no value
};
CellTone ToneOfStatus(int status);

// One cell as shown: the number (display value, rounded to its step) and its decimals for
// DrawAlignedNumber, the same as text, whether anything is drawn, the status and its tone.
struct TableCellView {
    bool drawn = false;
    double value = 0.0;
    int decimals = 2;
    std::string text;  // the number without padding; empty when not drawn
    int status = 0;
    CellTone tone = CellTone::Normal;
};

// One entry of the value-kind choice: the kind, its caption in context and its unit label;
// `label` is the caption, a blank and the unit (the caption alone for kinds without unit).
struct ValueKindChoice {
    int kind = 0;
    std::string caption;
    std::string unit;
    std::string label;
};

// Everything the frame shows.
struct TableViewState {
    bool grid = false;         // the grid is shown; otherwise `message`
    std::string message;
    int kind = 1;              // the value kind of the cells
    std::vector<ValueKindChoice> kinds;
    int kindIndex = -1;        // position of `kind` in `kinds`
    bool kindChoiceEnabled = false;  // more than one kind to choose from
    std::string title;         // the label of the kind shown
    std::string rowCaption;    // "Condensing °C", "Ambient °F", ...
    std::string columnCaption; // "Evaporating °C", ...
    std::vector<std::string> rowHeadings, columnHeadings;
    std::vector<std::vector<TableCellView>> cells;  // [row][column]
};

class TableViewController {
public:
    TableViewController();

    // The model, conditions, product mode and display unit system the table is for. Marks the
    // table out of date, and fills it at once when the tab is shown. The model belongs to the
    // catalogue and must outlive its use here (pass null when there is no current model).
    // Every cell is rated at `control`, on a copy of the model.
    void SetInputs(TCModel* model, const TConditions& conditions, int productMode, int unitSystem,
                   const RatingControl& control = RatingControl::FullLoad());
    // Something the table depends on changed (the model was calculated again, ...): the same as
    // SetInputs with the inputs kept.
    void InputsChanged();
    // The grid: a user's table definition, or (automaticGrid) the model's default grid. Marks
    // the table out of date.
    void SetTableDefinition(const TableDefinition& definition, bool automaticGrid);
    // The Table tab became shown or hidden. Showing it fills an out-of-date table.
    void SetShown(bool shown);

    // The value kind the user chose (kept across models and modes; a kind the product mode does
    // not offer falls back to the first offered). Never fills the table again.
    void ChooseKind(int kind);
    // The same by position in KindChoices().
    void ChooseKindIndex(int index);

    bool shown() const { return shown_; }
    bool outOfDate() const { return outOfDate_; }
    // How many times the table was filled (FillTable called on a model).
    int fillCount() const { return fillCount_; }
    const TTableObject& table() const { return table_; }

    // The value kind the cells show: capacity (1) in valve modes 3, 5 and 6, differential
    // pressure (15) in mode 4, else the chosen kind when offered, else the first offered.
    int ShownKind() const;
    // The kinds offered for the product mode and model, captioned in the display unit system.
    std::vector<ValueKindChoice> KindChoices() const;
    // The text shown instead of the grid; nothing when the grid is shown.
    std::optional<std::string> Message() const;
    // Headings in the display unit system; rows and columns from 1.
    std::string RowHeading(int row) const;
    std::string ColumnHeading(int column) const;
    TableCellView Cell(int row, int column) const;
    TableViewState viewState() const;

private:
    void fill();
    // Modes 0 and 1 show no table for a system-level rating or without the whole superheat.
    bool suppressed() const;

    TTableObject table_;
    TCModel* model_ = nullptr;
    TConditions conditions_;
    RatingControl control_;
    int productMode_ = 0;
    int unitSystem_ = 1;
    int chosenKind_ = 0;  // 0: none chosen yet
    bool shown_ = false;
    bool outOfDate_ = true;
    int fillCount_ = 0;
};

// A temperature heading in the display unit system: °F values without decimals unless they
// have a fraction, °C values with one decimal.
std::string TableHeadingText(double valueC, int unitSystem);

}  // namespace tavrel::ui
