// The selection list: every candidate model side by side at one operating point. One row per
// model (a snapshot of its results), a few fixed columns that name the model and a chosen set of
// value columns (results by value kind, or technical data by heading). The list sorts by any
// column, can hold the models of several refrigerants (those rated on a copy of the conditions)
// and marks the main window's model. The main window's Selection List tab, `tavrel-cli select`
// and the printed comparison list all read it. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"
#include "core/workbook.h"
#include "engine/model.h"
#include "engine/rating.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

class IniFile;
namespace db {
class TdataStore;
struct TTecHeadObj;
}  // namespace db

// One value column: 'P' a result of a value kind, 'M' or 'E' a mechanical or electrical
// technical heading (valves: a valve heading) by its number, 'G' the GWP of the row's refrigerant
// on a basis (the number: 0 AR4, 1 AR5, 2 AR6), 'S' the safety class of the row's refrigerant.
struct ListColumn {
    char item = 'P';
    int number = 1;
    bool operator==(const ListColumn&) const = default;
};

inline constexpr int kMaxListColumns = 50;

// The value columns a product mode starts with (valves: their first technical heading as the
// last column, when the catalogue has one).
std::vector<ListColumn> DefaultListColumns(int productMode, const db::TdataStore* store);
// True for a column that shows a figure of the row's refrigerant ('G' and 'S'): it applies to a
// row whatever its rating.
inline bool IsRefrigerantColumn(const ListColumn& column) { return column.item == 'G' || column.item == 'S'; }

// The value column sorted by at first: the sixth in modes 0 to 2, else the first.
int DefaultSortValueColumn(int productMode);
// True for a value kind a 'P' column can show.
bool IsListValueKind(int kind);
// The technical headings of a product mode's columns: mechanical ('M'), electrical ('E') or, for
// valves, the valve headings ('X').
std::vector<const db::TTecHeadObj*> ListHeadings(const db::TdataStore& store, int productMode, char kind);

// The "sellist" section of the settings file: numcols, c0, c1, ... and itemKind. Nothing when
// the section is missing or does not hold a sound layout (a count out of 1..50, a kind string
// shorter than the count or with another letter than P, M or E, a kind that no column shows);
// the caller then keeps the product mode's defaults. A missing cN keeps `current`'s column.
// 'G' (a GWP basis 0 to 2) and 'S' (number 0) are the refrigerant columns.
std::optional<std::vector<ListColumn>> ReadListLayout(const IniFile& ini, const std::vector<ListColumn>& current);
void WriteListLayout(IniFile& ini, const std::vector<ListColumn>& columns);

// The fixed columns left of the value columns.
enum class FixedColumn { Model, Second, Refrigerant, Speed, Loading };

// What a column is sorted by: a fixed column, or a value column's content.
struct SortKey {
    bool fixed = true;
    FixedColumn fixedColumn = FixedColumn::Model;
    ListColumn value;
    bool operator==(const SortKey&) const = default;
};

// One row: the model, its rating (taken on a copy of the model) and what the list needs to know
// of it.
struct ListRow {
    std::unique_ptr<TperfObject> perf;
    int status = 0;
    bool mainRefrigerant = true;  // rated at the main window's conditions
    bool variableSpeed = false;   // speed type 1 to 99
    bool digital = false;         // speed type 101 or 102
    bool preliminary = false;
    float speed = 0;              // the speed the row was rated at (variable speed)
    int loading = 0;              // the loading the row was rated at (modulated)
    StatusCause cause = StatusCause::None;
    TCModel& model() const { return perf->model(); }
};

// What the list is filled from.
struct SelectionListInput {
    std::vector<TCModel*> models;  // in list order (catalogue order)
    const TCModel* current = nullptr;
    int productMode = 0;
    int unitSystem = 1;
    TConditions conditions;        // the main window's, completed for the main refrigerant
    bool capacityMode = true;      // rows matched to the required capacity, else at the stated speed and loading
    // The main window's own ratings of its models (each at the speed or loading the window runs
    // it at): the main rows show them. Rows without one are rated here at RowControl().
    std::map<const TCModel*, RatingResult> ratings;
    bool pointRated = true;        // false while the point cannot be rated: the rows carry no values
    int mainRefrigerant = -1;      // refrigerant number of the main rows; -1: the first model's
    bool multiRefrigerant = false; // several refrigerants listed (adds the refrigerant column)
};

class SelectionList {
public:
    // Rebuilds the rows: rates every row, then sorts.
    void Fill(const SelectionListInput& input, const db::TdataStore* store);
    // New main conditions, capacity or ratings: every row is rated again, then re-sorted.
    void UpdateConditions(const TConditions& conditions, bool capacityMode,
                          std::map<const TCModel*, RatingResult> ratings = {});
    // The control every row is rated at: the required capacity matched in capacity mode, else
    // the speed and loading the conditions state.
    RatingControl RowControl() const;
    // Rates every row on a copy of its model: the main refrigerant's rows at the conditions, the
    // others' at a copy of them completed for their refrigerant. Nothing left on a model counts.
    void RateRows();
    void SetUnits(int unitSystem) { input_.unitSystem = unitSystem; }

    // ---- columns ----
    const std::vector<ListColumn>& columns() const { return columns_; }
    void SetColumns(std::vector<ListColumn> columns);
    // One value column set to a value kind or heading; when it was sorted by, the list sorts by
    // the model name instead.
    void SetColumn(int valueColumn, ListColumn content);
    const std::vector<FixedColumn>& fixedColumns() const { return fixed_; }
    int columnCount() const { return static_cast<int>(fixed_.size() + columns_.size()); }
    // The sort key of a grid column (fixed columns first, then the value columns).
    std::optional<SortKey> KeyOfColumn(int gridColumn) const;
    // The grid column of the sort key; -1 when no column shows it.
    int SortColumn() const;

    // ---- sorting ----
    // Sorts by a key, stably: equal rows keep their list order.
    void Sort(const SortKey& key);
    void SortByColumn(int gridColumn);
    // Sorts by the product mode's first sort column (the sixth value column in modes 0 to 2,
    // else the first).
    void SortByDefault();
    // Sorts by the column of a value kind (added to nothing: the kind need not be shown).
    void SortByKind(int kind) { Sort(SortKey{false, FixedColumn::Model, ListColumn{'P', kind}}); }
    const SortKey& sortKey() const { return sort_; }
    // The caption the previous/next hint carries for the sort key (empty for refrigerant, speed,
    // loading).
    std::string SortCaption() const;

    // ---- rows ----
    const std::vector<ListRow>& rows() const { return rows_; }
    const std::vector<int>& order() const { return order_; }  // row indexes in sort order
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The row at a position of the sort order.
    const ListRow& RowAt(int position) const { return rows_[static_cast<std::size_t>(order_[static_cast<std::size_t>(position)])]; }
    // The position of a model in the sort order; -1 when not listed.
    int PositionOf(const TCModel* model) const;
    int markedPosition() const { return PositionOf(marked_); }
    // The rows' snapshots in sort order (what a printed comparison list takes).
    std::vector<const TperfObject*> Snapshots() const;
    const TCModel* marked() const { return marked_; }
    void Mark(const TCModel* model) { marked_ = model; }
    bool HasPrevious() const { return markedPosition() > 0; }
    bool HasNext() const {
        const int p = markedPosition();
        return p >= 0 && p + 1 < rowCount();
    }
    // The main refrigerant's row the main window picks for the required capacity (the rule of
    // PickByCapacity over the rows' ratings); null without rows.
    TCModel* PickByCapacity() const;
    bool multiRefrigerant() const { return input_.multiRefrigerant; }
    bool anyVariableSpeed() const;
    bool anyDigital() const;
    int productMode() const { return input_.productMode; }
    int unitSystem() const { return input_.unitSystem; }
    int mainRefrigerant() const { return input_.mainRefrigerant; }
    const TConditions& conditions() const { return input_.conditions; }
    bool capacityMode() const { return input_.capacityMode; }

    // ---- texts ----
    // The heading of a grid column (row 0) and its unit (row 1).
    std::string Heading(int gridColumn) const;
    std::string UnitOf(int gridColumn) const;
    // The text of a cell of the row at a sort position: the model name, the second fixed column,
    // the refrigerant, speed or loading ("" where they do not apply), or the display value
    // ("-" where the row failed or the value does not apply).
    std::string CellText(int position, int gridColumn) const;
    // The SI value a value column shows for a row (what it sorts by); nothing where no value
    // applies.
    std::optional<double> ValueOf(const ListRow& row, const ListColumn& column) const;
    // The technical text of a row for a heading.
    std::string TechnicalText(const ListRow& row, int heading) const;
    // The text of a refrigerant column for a row: its refrigerant's GWP ("<1" where published so)
    // or safety class; "-" where the refrigerant has no such figure.
    std::string RefrigerantText(const ListRow& row, const ListColumn& column) const;
    // The fill colour of a value cell as 0xRRGGBB: by status, green for preliminary data, else
    // white.
    unsigned CellColour(const ListRow& row) const;
    // Why a row failed, in the words the main window uses (a valve's in the valve texts); empty
    // for a row that did not fail.
    std::string RowReason(const ListRow& row) const;
    // Tab-separated text: the heading line, the units line and one line per row in sort order.
    std::vector<std::vector<std::string>> TableLines() const;

private:
    void rateRow(ListRow& row) const;
    int compareRows(const ListRow& a, const ListRow& b) const;
    std::string secondText(const ListRow& row) const;
    bool appliesTo(const ListRow& row, int kind) const;
    double valveLoadRatio(const ListRow& row) const;
    // Sorts by a key without taking it as the user's choice.
    void resort(const SortKey& key);
    void settleFixedColumns();

    SelectionListInput input_;
    const db::TdataStore* store_ = nullptr;
    std::vector<ListRow> rows_;
    std::vector<int> order_;
    std::vector<FixedColumn> fixed_;
    std::vector<ListColumn> columns_;
    SortKey sort_;
    bool sortSet_ = false;
    const TCModel* marked_ = nullptr;
};

// The status colour of a value cell (0xRRGGBB), by status and preliminary data.
unsigned StatusColour(int status, bool preliminary);

// The header of a written comparison list.
struct ListHeader {
    std::string userName;
    std::string programTitle;  // the program title with its version text
    std::string date;          // "d mmmm yyyy"
    std::string refrigerant;   // with its glide reference; empty when several are listed
    std::string supply;
};

// The written comparison list: the spreadsheet file now, printed and PDF pages from the report
// composer. Returns 0 when written, a negative status on failure (the reason in error()).
class ComparisonListOutput {
public:
    virtual ~ComparisonListOutput() = default;
    virtual int Write(const SelectionList& list, const ListHeader& header) = 0;
    virtual std::string error() const = 0;
};

// The lines of the spreadsheet file: the header block, the operating conditions, then the
// heading, unit and row lines.
std::vector<std::vector<std::string>> SpreadsheetLines(const SelectionList& list, const ListHeader& header);

// The spreadsheet route: tab-separated text written atomically to a file.
class SpreadsheetListOutput : public ComparisonListOutput {
public:
    explicit SpreadsheetListOutput(std::string path) : path_(std::move(path)) {}
    int Write(const SelectionList& list, const ListHeader& header) override;
    std::string error() const override { return error_; }

private:
    std::string path_;
    std::string error_;
};

// The same lines as a workbook: one sheet, the header block above the frozen caption and unit
// lines, every figure a number with the decimals the list shows.
Workbook SpreadsheetWorkbook(const SelectionList& list, const ListHeader& header);

// The workbook route: the list as a workbook written through the checked writer.
class WorkbookListOutput : public ComparisonListOutput {
public:
    explicit WorkbookListOutput(std::string path) : path_(std::move(path)) {}
    int Write(const SelectionList& list, const ListHeader& header) override;
    std::string error() const override { return error_; }

private:
    std::string path_;
    std::string error_;
};

// The model the main window picks for the required capacity (modes 3, 5, 6 and others: the
// model closest to it above 98 % of it, else the largest; mode 4: the valve whose pressure drop
// is closest to the required differential pressure without exceeding it, else the smallest
// drop). Failed models are passed over; null when the list is empty. Reads each model's last
// rating.
TCModel* PickByCapacity(const std::vector<TCModel*>& models, int productMode, const TConditions& conditions);

}  // namespace tavrel
