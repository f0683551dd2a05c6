/*
 * Keeps the Selection List tab in step with the main window and edits its columns and
 * refrigerants. Sync compares each new CompareInputs with the last ones and chooses between a full
 * refill, a rating at new conditions, or only marking the current model. fill gathers the models
 * of one refrigerant or several into the SelectionList. The grid, popup, editor and refrigerant
 * handlers change list_ and refrigerants_, then call afterSort so the window's browse hint shows
 * the sort. ColumnEditorModel keeps the available and chosen columns apart, with the available
 * ones always in offered order.
 */
#include "ui/controllers/compare_list.h"

#include "refrigerants/environment.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "core/tab_separated.h"
#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "refrigerants/environment.h"
#include "ui/controllers/main_controller.h"
#include "ui/controllers/services.h"

#include <algorithm>
#include <ctime>

namespace tavrel::ui {

namespace {

// Inclusive at both ends: modeIn(2, 0, 2) is true.
bool modeIn(int mode, int low, int high) { return mode >= low && mode <= high; }

std::string withoutAccelerator(const std::string& text) { return StripChar('&', text); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The column editor

ColumnEditorModel::ColumnEditorModel(std::vector<ColumnChoice> offered, const std::vector<ListColumn>& chosen)
    : offered_(std::move(offered)) {
    // Chosen columns keep their current order, and a column with no matching offered entry is
    // dropped, so the editor never shows a field it cannot offer.
    for (const ListColumn& column : chosen) {
        auto it = std::find_if(offered_.begin(), offered_.end(), [&](const ColumnChoice& c) { return c.column == column; });
        if (it != offered_.end()) chosen_.push_back(*it);
    }
    restoreAvailableOrder();
}

// Rebuilds available_ from offered_ rather than editing it, so a removed field returns to its menu
// position; an entry is left out when any chosen entry has the same column.
void ColumnEditorModel::restoreAvailableOrder() {
    available_.clear();
    for (const ColumnChoice& c : offered_) {
        const bool taken = std::any_of(chosen_.begin(), chosen_.end(), [&](const ColumnChoice& x) { return x.column == c.column; });
        if (!taken) available_.push_back(c);
    }
}

void ColumnEditorModel::add(const std::vector<int>& indexes) {
    // Indexes refer to available_ as it stood before the call, since it is rebuilt only after the
    // loop; indexes out of range are skipped.
    for (int i : indexes)
        if (i >= 0 && i < static_cast<int>(available_.size())) chosen_.push_back(available_[static_cast<std::size_t>(i)]);
    restoreAvailableOrder();
}

void ColumnEditorModel::addAll() {
    // Clearing is enough here: every offered entry not yet chosen was in available_.
    for (const ColumnChoice& c : available_) chosen_.push_back(c);
    available_.clear();
}

void ColumnEditorModel::remove(const std::vector<int>& indexes) {
    std::vector<ColumnChoice> kept;
    // Keeps the chosen entries whose position is not listed, with positions taken before the call;
    // for example, removing {0, 2} from A, B, C, D leaves B, D.
    for (std::size_t i = 0; i < chosen_.size(); ++i)
        if (std::find(indexes.begin(), indexes.end(), static_cast<int>(i)) == indexes.end()) kept.push_back(chosen_[i]);
    chosen_ = std::move(kept);
    restoreAvailableOrder();
}

void ColumnEditorModel::removeAll() {
    chosen_.clear();
    restoreAvailableOrder();
}

// Both the field and its neighbour must be in range, so Up on the first field (0 - 1 = -1) and
// Down on the last are refused.
bool ColumnEditorModel::canMove(int index, int direction) const {
    const int target = index + direction;
    return index >= 0 && index < static_cast<int>(chosen_.size()) && target >= 0 && target < static_cast<int>(chosen_.size());
}

bool ColumnEditorModel::move(int index, int direction) {
    if (!canMove(index, direction)) return false;
    std::swap(chosen_[static_cast<std::size_t>(index)], chosen_[static_cast<std::size_t>(index + direction)]);
    return true;
}

// Only the first kMaxListColumns chosen fields are returned; any beyond that are left out.
std::vector<ListColumn> ColumnEditorModel::result() const {
    std::vector<ListColumn> out;
    for (const ColumnChoice& c : chosen_)
        if (out.size() < static_cast<std::size_t>(kMaxListColumns)) out.push_back(c.column);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Following the main window

CompareListController::CompareListController(TfrmUpdate& window, const db::TdataStore& store, UiServices& services)
    : window_(window), store_(store), services_(services) {}

namespace {

// The two maps match when they hold the same models in the same order, each with equal status,
// results and control.
bool SameRatings(const std::map<const TCModel*, RatingResult>& a, const std::map<const TCModel*, RatingResult>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.status == y.second.status && x.second.results == y.second.results &&
               x.second.control == y.second.control;
    });
}

}  // namespace

void CompareListController::Sync(const CompareInputs& in) {
    // The first Sync counts as a mode change, so the columns are set up and the list is filled.
    const bool modeChanged = !synced_ || in.productMode != inputs_.productMode;
    // New candidates, refrigerant, supply or range mean a refill; changed conditions, capacity
    // mode, rating state or ratings alone only rate the rows again.
    const bool refill = modeChanged || in.candidates != inputs_.candidates || in.refrigerant != inputs_.refrigerant ||
                        in.supply != inputs_.supply || in.rangeIndex != inputs_.rangeIndex;
    const bool conditionsChanged = !(in.conditions == inputs_.conditions) || in.capacityMode != inputs_.capacityMode ||
                                   in.pointRated != inputs_.pointRated || !SameRatings(in.ratings, inputs_.ratings);
    const bool first = !synced_;
    // Puts the new main refrigerant at the front of a multi-refrigerant list and removes any
    // earlier place it had: with {5, 9, 12} and 12 as the new main, the list becomes {12, 5, 9}.
    // This compares against the old inputs_, so it must run before they are replaced.
    if (in.refrigerant != inputs_.refrigerant && refrigerants_.size() > 1 && in.refrigerant) {
        // Another main refrigerant leads the listed ones.
        refrigerants_.erase(std::remove(refrigerants_.begin(), refrigerants_.end(), static_cast<int>(in.refrigerant->number)),
                            refrigerants_.end());
        refrigerants_.insert(refrigerants_.begin(), in.refrigerant->number);
    }
    // fill and rateAgain read only inputs_, so it is replaced before either runs.
    inputs_ = in;
    synced_ = true;
    list_.SetUnits(in.unitSystem);
    if (modeChanged) {
        // Another product mode starts with one refrigerant and the mode's columns; the layout
        // saved at the last close is kept for the first fill.
        if (!refrigerants_.empty()) {
            refrigerants_.clear();
            window_.LockBrowsing(false);
        }
        std::vector<ListColumn> columns = DefaultListColumns(in.productMode, &store_);
        // The saved layout applies only at the very first Sync; later mode changes take the mode's
        // default columns.
        if (first && savedLayout_) {
            // A heading the catalogue does not hold leaves the saved layout unused.
            const bool known = std::all_of(savedLayout_->begin(), savedLayout_->end(), [&](const ListColumn& c) {
                // 'P' value columns and refrigerant columns need no heading; any other column
                // needs its number in the catalogue.
                return c.item == 'P' || IsRefrigerantColumn(c) || store_.headingByNumber(c.number) != nullptr;
            });
            if (known) columns = *savedLayout_;
        }
        list_.SetColumns(columns);
        list_.SortByDefault();
    }
    // A refill already rates at the new conditions, so rateAgain runs only when the rows stay.
    if (refill) {
        fill();
    } else if (conditionsChanged) {
        rateAgain();
    }
    // Marks again when the current model has changed or when the list has no marked row.
    if (in.current != lastCurrent_ || !list_.marked()) {
        list_.Mark(in.current);
        lastCurrent_ = in.current;
    }
    afterSort();
}

void CompareListController::fill() {
    SelectionListInput input;
    input.productMode = inputs_.productMode;
    input.unitSystem = inputs_.unitSystem;
    input.conditions = inputs_.conditions;
    input.capacityMode = inputs_.capacityMode;
    input.ratings = inputs_.ratings;
    input.current = inputs_.current;
    // -1 stands for no main refrigerant when the main window has none.
    input.mainRefrigerant = inputs_.refrigerant ? inputs_.refrigerant->number : -1;
    if (refrigerants_.size() > 1) {
        // Every listed refrigerant's models, the main refrigerant's first.
        input.multiRefrigerant = true;
        // Models are appended refrigerant by refrigerant in refrigerants_ order, which Sync and
        // applyRefrigerants keep with the main refrigerant first.
        for (int number : refrigerants_) {
            std::vector<TCModel*> models;
            window_.ListFamilyModels(number, models);
            input.models.insert(input.models.end(), models.begin(), models.end());
        }
    } else {
        input.models = inputs_.candidates;
    }
    // While the point cannot be rated, the candidates replace any multi-refrigerant models, but
    // multiRefrigerant still follows refrigerants_.
    if (!inputs_.pointRated) {
        // Nothing is rated at a point that cannot exist: the rows show no values.
        input.multiRefrigerant = refrigerants_.size() > 1;
        input.models = inputs_.candidates;
        input.pointRated = false;
    }
    // Every row is rated on a copy of its model: the main window's models are not touched.
    list_.Fill(input, &store_);
}

void CompareListController::rateAgain() {
    // When the point cannot be rated, the rows are rebuilt by fill instead of updated.
    if (!inputs_.pointRated) {
        fill();
        return;
    }
    list_.UpdateConditions(inputs_.conditions, inputs_.capacityMode, inputs_.ratings);
}

void CompareListController::afterSort() {
    // An empty sort caption clears the hint; otherwise a caption X gives " (X)".
    const std::string caption = list_.SortCaption();
    window_.SetBrowseHint(caption.empty() ? std::string() : " (" + caption + ")");
}

// Recording lastCurrent_ keeps the next Sync from marking this model again.
void CompareListController::MarkModel(const TCModel* model) {
    list_.Mark(model);
    lastCurrent_ = model;
}

bool CompareListController::StepModel(int direction) {
    // Fails when no row is marked (position -1) or when the step leaves the list. A row of another
    // refrigerant is marked but not handed to the window.
    const int position = list_.markedPosition() + direction;
    if (list_.markedPosition() < 0 || position < 0 || position >= list_.rowCount()) return false;
    const ListRow& row = list_.RowAt(position);
    list_.Mark(&row.model());
    if (row.mainRefrigerant) {
        lastCurrent_ = &row.model();
        window_.SetModel(&row.model());
    }
    return true;
}

void CompareListController::ResetRefrigerants() {
    refrigerants_.clear();
    window_.LockBrowsing(false);
    // A fill before the first Sync would have no inputs from the window, so it waits for Sync.
    if (synced_) fill();
}

// Writes the live columns, or else the layout read at start, so a layout survives a session in
// which the list never filled.
void CompareListController::SaveLayout(IniFile& ini) const {
    if (!list_.columns().empty())
        WriteListLayout(ini, list_.columns());
    else if (savedLayout_)
        WriteListLayout(ini, *savedLayout_);
}

void CompareListController::LoadLayout(const IniFile& ini) {
    // ReadListLayout is given the current columns, or else the synced mode's defaults (mode 0
    // before any Sync).
    const std::vector<ListColumn> current =
        list_.columns().empty() ? DefaultListColumns(synced_ ? inputs_.productMode : 0, &store_) : list_.columns();
    savedLayout_ = ReadListLayout(ini, current);
    // After a Sync the layout applies at once; before one, the first Sync picks it up.
    if (synced_ && savedLayout_) {
        list_.SetColumns(*savedLayout_);
        afterSort();
    }
}

// ---------------------------------------------------------------------------------------------
// The grid

void CompareListController::onHeadingClick(int gridColumn) {
    list_.SortByColumn(gridColumn);
    afterSort();
}

void CompareListController::onRowClick(int position) {
    // Positions outside the rows are ignored.
    if (position < 0 || position >= list_.rowCount()) return;
    const ListRow& row = list_.RowAt(position);
    const TCModel* before = list_.marked();
    list_.Mark(&row.model());
    // Only a main-refrigerant row other than the one marked before goes to the window, so clicking
    // the marked row again does not reload its model.
    if (row.mainRefrigerant && &row.model() != before) {
        lastCurrent_ = &row.model();
        window_.SetModel(&row.model());
    }
    int status = row.status;
    // Statuses below 0, and 2 and 3, pass as they are. Any other status becomes 4 for a
    // preliminary row in modes 0 to 2, 7 or 8, and 0 otherwise: status 1 on a preliminary row in
    // mode 7 shows 4.
    if (!(status < 0 || status == 2 || status == 3))
        status = (row.preliminary && (modeIn(inputs_.productMode, 0, 2) || inputs_.productMode == 7 || inputs_.productMode == 8)) ? 4 : 0;
    window_.ShowModelStatus(status);
}

void CompareListController::onRowDoubleClick(int position) {
    if (position < 0 || position >= list_.rowCount()) return;
    const ListRow& row = list_.RowAt(position);
    // Only a row of another refrigerant acts, and nothing happens if the store does not know its
    // refrigerant.
    if (row.mainRefrigerant) return;
    TCModel* model = &row.model();
    const db::RefrigerantEntry* refrigerant = store_.refrigerantByNumber(model->refrigerantId());
    if (!refrigerant) return;
    // Drops the multi-refrigerant list and sets the refrigerant before the model; lastCurrent_
    // keeps the next Sync from marking this model again.
    refrigerants_.clear();
    window_.LockBrowsing(false);
    window_.SetRefrigerant(refrigerant);
    window_.SetModel(model);
    lastCurrent_ = model;
}

// ---------------------------------------------------------------------------------------------
// Column content

std::vector<ColumnChoice> CompareListController::popupEntries() const {
    const int mode = inputs_.productMode;
    const int u = inputs_.unitSystem;
    const TConditions& c = inputs_.conditions;
    std::vector<ColumnChoice> out;
    // A given key gives a translated caption; otherwise ValueCaption builds it from the kind,
    // units, mode and the conditions' advanced and useAll flags. '&' marks are stripped either
    // way.
    auto add = [&](int kind, bool visible, const char* key = nullptr, bool enabled = true) {
        std::string caption = key ? Translate(key) : ValueCaption(kind, u, mode, c.advanced, c.useAll);
        out.push_back({withoutAccelerator(caption), {'P', kind}, visible, enabled});
    };
    // Mode 2 swaps kinds 1 and 11 between the first entry and the ninth, and the ninth is visible
    // only in modes 0 and 2.
    add(mode == 2 ? 11 : 1, true);
    add(2, true);
    add(3, true);
    add(4, true);
    add(7, true);
    add(6, true);
    add(5, false);
    add(8, mode != 2);
    add(mode == 2 ? 1 : 11, mode == 0 || mode == 2);
    add(mode == 1 ? 9 : 10, mode == 1);
    add(13, false);
    add(19, false);
    add(24, true);
    add(26, true, "strIpress");
    add(14, true);
    add(31, true, "strVOTemp");
    add(12, true, "strLiqTempLO");
    add(32, true, "strLiqTempLI");
    add(33, true, "strLiqTempLX");
    // Kind 20 is listed in every mode but enabled only in mode 2.
    add(20, false, nullptr, mode == 2);
    add(16, true);
    // The refrigerant's GWP on each basis and its safety class.
    for (int basis = 0; basis < props::kGwpBasisCount; ++basis)
        out.push_back({Translate("strGwp") + " " + props::GwpBasisName(static_cast<props::GwpBasis>(basis)), {'G', basis}, true, true});
    // The GWP columns above are one per basis, each a 'G' column keyed by the basis index; the
    // safety class is a single 'S' column.
    out.push_back({Translate("strSafetyClass"), {'S', 0}, true, true});
    return out;
}

std::vector<ColumnChoice> CompareListController::mechanicalEntries() const {
    std::vector<ColumnChoice> out;
    // Each catalogue heading that ListHeadings gives for the mode and 'M' becomes an 'M' column
    // keyed by its heading number.
    for (const db::TTecHeadObj* h : ListHeadings(store_, inputs_.productMode, 'M')) out.push_back({h->name, {'M', h->number}});
    return out;
}

std::vector<ColumnChoice> CompareListController::electricalEntries() const {
    std::vector<ColumnChoice> out;
    for (const db::TTecHeadObj* h : ListHeadings(store_, inputs_.productMode, 'E')) out.push_back({h->name, {'E', h->number}});
    return out;
}

std::vector<ColumnChoice> CompareListController::valveEntries() const {
    std::vector<ColumnChoice> out;
    // Headings are listed under 'X' but become 'M' columns with their heading number.
    for (const db::TTecHeadObj* h : ListHeadings(store_, inputs_.productMode, 'X')) out.push_back({h->name, {'M', h->number}});
    return out;
}

bool CompareListController::popupOffered(int gridColumn) const {
    const int mode = inputs_.productMode;
    // Only modes 0 to 2, 7 and 8 have the popup, and only on value columns after the fixed ones.
    if (!(modeIn(mode, 0, 2) || mode == 7 || mode == 8)) return false;
    return gridColumn >= static_cast<int>(list_.fixedColumns().size()) && gridColumn < list_.columnCount();
}

bool CompareListController::valvePopupOffered(int gridColumn) const {
    // In modes 3 to 6 only the last grid column offers the valve popup, and only when the list has
    // columns.
    return modeIn(inputs_.productMode, 3, 6) && gridColumn == list_.columnCount() - 1 && !list_.columns().empty();
}

void CompareListController::onColumnChoice(int gridColumn, ListColumn content) {
    // With 2 fixed columns, grid column 5 is value column 3.
    const int valueColumn = gridColumn - static_cast<int>(list_.fixedColumns().size());
    list_.SetColumn(valueColumn, content);
    afterSort();
}

ColumnEditorModel CompareListController::columnEditor() const {
    std::vector<ColumnChoice> offered;
    // Hidden or disabled popup entries are left out; the mechanical and electrical headings
    // follow, and no valve entries are offered.
    for (const ColumnChoice& c : popupEntries())
        if (c.visible && c.enabled) offered.push_back(c);
    for (const ColumnChoice& c : mechanicalEntries()) offered.push_back(c);
    for (const ColumnChoice& c : electricalEntries()) offered.push_back(c);
    return ColumnEditorModel(std::move(offered), list_.columns());
}

void CompareListController::applyColumns(const std::vector<ListColumn>& columns) {
    // An empty choice is ignored, so the list keeps its columns.
    if (columns.empty()) return;
    list_.SetColumns(columns);
    afterSort();
}

// ---------------------------------------------------------------------------------------------
// Refrigerants

bool CompareListController::refrigerantsOffered() const {
    // Modes 3 to 6, a carbon-dioxide main refrigerant and no main refrigerant all rule out the
    // multi-refrigerant choice.
    if (modeIn(inputs_.productMode, 3, 6)) return false;
    return inputs_.refrigerant && !inputs_.refrigerant->isCarbonDioxide();
}

std::vector<RefrigerantChoice> CompareListController::refrigerantChoices() const {
    std::vector<RefrigerantChoice> out;
    if (!refrigerantsOffered()) return out;
    for (const auto& r : store_.refrigerants) {
        if (r->isCarbonDioxide()) continue;
        RefrigerantChoice choice;
        choice.name = r->name;
        choice.number = r->number;
        // The main refrigerant is locked and always checked; the others are checked when
        // refrigerants_ holds their number.
        choice.locked = r.get() == inputs_.refrigerant;
        choice.checked = choice.locked || std::find(refrigerants_.begin(), refrigerants_.end(), r->number) != refrigerants_.end();
        out.push_back(choice);
    }
    return out;
}

void CompareListController::applyRefrigerants(const std::vector<int>& numbers) {
    if (!refrigerantsOffered()) return;
    const int main = inputs_.refrigerant->number;
    // The main refrigerant first, then each ticked number once, if the store knows it and it is
    // not carbon dioxide: main 4 with ticks {4, 7, 7, 9} gives {4, 7, 9}.
    std::vector<int> chosen{main};
    for (int n : numbers)
        if (n != main && std::find(chosen.begin(), chosen.end(), n) == chosen.end() && store_.refrigerantByNumber(n) &&
            !store_.refrigerantByNumber(n)->isCarbonDioxide())
            chosen.push_back(n);
    // Only two or more refrigerants make a multi-refrigerant list and lock browsing; the main
    // refrigerant alone returns to a single list.
    if (chosen.size() > 1) {
        refrigerants_ = chosen;
        window_.LockBrowsing(true);
    } else {
        refrigerants_.clear();
        window_.LockBrowsing(false);
    }
    fill();
    // If the refilled list has no marked row, the main window's current model is marked.
    if (!list_.marked()) list_.Mark(inputs_.current);
    afterSort();
}

// ---------------------------------------------------------------------------------------------
// Outputs

std::string CompareListController::clipboardText() const { return TabSeparatedText(list_.TableLines()); }

std::string CompareListController::HeaderDate() {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, and the month names stay English whatever the
    // translation.
    return std::to_string(local.tm_mday) + " " + months[local.tm_mon] + " " + std::to_string(local.tm_year + 1900);
}

ListHeader CompareListController::header() const {
    ListHeader h = inputs_.header;
    // A header without a date takes today's local date.
    if (h.date.empty()) h.date = HeaderDate();
    return h;
}

bool CompareListController::exportSpreadsheet() {
    // An empty list opens no dialog.
    if (list_.rowCount() == 0) return false;
    // The dialog starts in the documents folder and gives the path and chosen format, or nothing
    // when cancelled.
    const auto chosen = services_.saveWorkbookOrTextPath(documentsFolder());
    if (!chosen) return false;
    const std::string& path = chosen->first;
    if (chosen->second == SpreadsheetChoice::Workbook) {
        // The workbook writer's reason names the file itself.
        WorkbookListOutput output(path);
        // Write returns 0 on success; the workbook writer's error is shown alone, while the text
        // writer's error is prefixed with the path below.
        if (output.Write(list_, header()) == 0) return true;
        services_.showError(output.error());
        return false;
    }
    SpreadsheetListOutput output(path);
    if (output.Write(list_, header()) != 0) {
        services_.showError(path + ": " + output.error());
        return false;
    }
    return true;
}

}  // namespace tavrel::ui
