// The Selection List tab's state and handlers: it follows the main window (candidates, model,
// conditions, units), holds the selection list, answers clicks on rows and headings, the column
// popups and the column editor, the multi-refrigerant choice, the clipboard text and the
// spreadsheet file, and keeps the column layout in the "sellist" section of the settings file.
// It talks back to the main window only through the window interface. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"
#include "studies/selection_list.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {
class IniFile;
namespace db {
class TdataStore;
struct RefrigerantEntry;
struct TSupply;
}  // namespace db
}  // namespace tavrel

namespace tavrel::ui {

class TfrmUpdate;
class UiServices;

// What the main window hands the list on every refresh.
struct CompareInputs {
    std::vector<TCModel*> candidates;
    TCModel* current = nullptr;
    int productMode = 0;
    int unitSystem = 1;
    TConditions conditions;
    bool capacityMode = true;
    // The window's own ratings of its models, each at the speed or loading the window runs it at.
    std::map<const TCModel*, RatingResult> ratings;
    bool pointRated = true;  // false while the point cannot be rated: nothing is rated again
    const db::RefrigerantEntry* refrigerant = nullptr;
    const db::TSupply* supply = nullptr;
    int rangeIndex = 0;
    ListHeader header;  // the spreadsheet file's header (user, program, refrigerant, supply)
};

// An entry of a column popup or of the column editor: caption, what the column becomes, and
// whether it is offered.
struct ColumnChoice {
    std::string caption;
    ListColumn column;
    bool visible = true;
    bool enabled = true;
};

// A refrigerant of the multi-refrigerant dialog.
struct RefrigerantChoice {
    std::string name;
    int number = 0;
    bool checked = false;
    bool locked = false;  // the main refrigerant
};

// The column editor: the fields available and the fields chosen, in order.
class ColumnEditorModel {
public:
    // `offered` are every visible, enabled entry; `chosen` the current columns.
    ColumnEditorModel(std::vector<ColumnChoice> offered, const std::vector<ListColumn>& chosen);
    const std::vector<ColumnChoice>& available() const { return available_; }
    const std::vector<ColumnChoice>& chosen() const { return chosen_; }
    void add(const std::vector<int>& availableIndexes);  // ">"
    void addAll();                                        // ">>"
    void remove(const std::vector<int>& chosenIndexes);   // "<"
    void removeAll();                                     // "<<"
    // "Up" (-1) / "Down" (+1): moves one chosen field; false at the ends.
    bool move(int chosenIndex, int direction);
    bool canMove(int chosenIndex, int direction) const;
    bool okEnabled() const { return !chosen_.empty(); }
    // The columns OK sets (at most 50).
    std::vector<ListColumn> result() const;

private:
    std::vector<ColumnChoice> offered_;  // menu order, for putting removed fields back
    std::vector<ColumnChoice> available_, chosen_;
    void restoreAvailableOrder();
};

class CompareListController {
public:
    CompareListController(TfrmUpdate& window, const db::TdataStore& store, UiServices& services);

    // Follows the main window: refills on another candidate list, product mode, refrigerant or
    // supply; rates the other refrigerants' rows again on new conditions (and then the main
    // window's models at its own conditions); marks the current model.
    void Sync(const CompareInputs& inputs);

    const SelectionList& list() const { return list_; }
    bool empty() const { return list_.rowCount() == 0; }

    // ---- the operations the main window calls ----
    void MarkModel(const TCModel* model);
    // Moves to the previous (-1) or next (+1) row in sort order; the window shows its model when
    // it is of the main refrigerant. False when there is no such row.
    bool StepModel(int direction);
    void ResetRefrigerants();
    void SaveLayout(IniFile& ini) const;
    void LoadLayout(const IniFile& ini);

    // ---- the grid ----
    void onHeadingClick(int gridColumn);  // sorts by the column
    void onRowClick(int position);         // marks the row; the window shows a main-refrigerant model
    void onRowDoubleClick(int position);   // another refrigerant's row: that refrigerant becomes the main one

    // ---- column content ----
    // The entries of the value-column popup in menu order (modes 0 to 2, 7, 8).
    std::vector<ColumnChoice> popupEntries() const;
    std::vector<ColumnChoice> mechanicalEntries() const;
    std::vector<ColumnChoice> electricalEntries() const;
    std::vector<ColumnChoice> valveEntries() const;  // modes 3 to 6, for the last column
    // True when a right click on the heading of a grid column opens a popup.
    bool popupOffered(int gridColumn) const;
    bool valvePopupOffered(int gridColumn) const;
    void onColumnChoice(int gridColumn, ListColumn content);
    ColumnEditorModel columnEditor() const;
    void applyColumns(const std::vector<ListColumn>& columns);

    // ---- refrigerants ----
    bool refrigerantsOffered() const;  // not for R744, nor in product modes 3 to 6
    std::vector<RefrigerantChoice> refrigerantChoices() const;
    // The refrigerants ticked in the dialog (OK).
    void applyRefrigerants(const std::vector<int>& numbers);
    const std::vector<int>& refrigerants() const { return refrigerants_; }
    bool multiRefrigerant() const { return refrigerants_.size() > 1; }

    // ---- outputs ----
    std::string clipboardText() const;
    // Asks for a file and writes the spreadsheet; false when cancelled or failed (an error shown).
    bool exportSpreadsheet();
    // The date as the spreadsheet header writes it ("13 December 2026").
    static std::string HeaderDate();

private:
    void fill();
    void rateAgain();
    void afterSort();
    ListHeader header() const;

    TfrmUpdate& window_;
    const db::TdataStore& store_;
    UiServices& services_;
    SelectionList list_;
    CompareInputs inputs_;
    bool synced_ = false;
    std::optional<std::vector<ListColumn>> savedLayout_;  // read at start, used by the first fill
    std::vector<int> refrigerants_;  // refrigerant numbers of a multi-refrigerant list, main first
    const TCModel* lastCurrent_ = nullptr;
};

}  // namespace tavrel::ui
