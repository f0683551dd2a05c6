/*
 * Builds and shows the product selection list. Fill makes one row per model, sets the fixed
 * columns from the rows, rates every row and sorts. UpdateConditions re-rates, and SetColumns and
 * SetColumn re-sort. A row's rating is either computed here or taken from the main window. Grid
 * columns are fixed_ followed by columns_, and order_ maps each display position to an index in
 * rows_, so rows_ itself is never reordered. The same row data feeds the cell texts, the table
 * lines, the tab-separated and workbook files, and the pick by capacity. The column layout is
 * saved to and read from the "sellist" ini section.
 */
#include "studies/selection_list.h"

#include "core/ini_file.h"
#include "core/tab_separated.h"
#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/environment.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavrel {

namespace {

// Both bounds are inclusive.
bool modeIn(int mode, int low, int high) { return mode >= low && mode <= high; }

// appliesTo shows these value kinds only for products with vapour injection.
bool isInjectionKind(int kind) {
    return kind == 12 || kind == 14 || kind == 19 || kind == 26 || kind == 31 || kind == 32 || kind == 33;
}

// The kind whose conversion and unit a value column shows.
int displayKindOf(int kind) {
    // Kinds 31 and 32 are formatted with kind 9's conversion and unit, and kind 33 with kind 12's;
    // every other kind uses its own.
    if (kind == 31 || kind == 32) return 9;
    if (kind == 33) return 12;
    return kind;
}

std::string trimmed(std::string text) {
    // Only spaces are trimmed; a text made of spaces alone becomes empty.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Compares byte by byte without case; when one text is a prefix of the other, the shorter comes
// first: "ab" sorts before "ABC".
int compareText(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T>
int compareNumbers(T a, T b) {
    // Uses only operator<, so it suits any ordered type, and equal values give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The number a technical text starts with ("3.2 kg" reads 3.2); nothing when it starts otherwise.
std::optional<double> leadingNumber(const std::string& text) {
    const std::string t = trimmed(text);
    double value = 0;
    // std::from_chars reads the longest number at the start and stops at the first other
    // character, so "3.2 kg" gives 3.2. It accepts no leading '+', so such text, like text without
    // digits, gives nothing.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (error != std::errc() || end == t.data()) return std::nullopt;
    return value;
}

// The environmental data of a row's refrigerant; nothing without a refrigerant or data.
std::optional<props::RefrigerantEnvironment> environmentOf(const ListRow& row) {
    const Trefrigerant* refrigerant = row.model().refrigerant();
    if (!refrigerant) return std::nullopt;
    return props::EnvironmentalData(refrigerant->name());
}

props::GwpBasis basisOf(const ListColumn& column) {
    // A column number outside the known bases falls back to AR4.
    return column.number >= 0 && column.number < props::kGwpBasisCount ? static_cast<props::GwpBasis>(column.number)
                                                                       : props::GwpBasis::AR4;
}

bool headingServes(const db::TTecHeadObj& h, int productMode) {
    const char p = h.productLetter;
    // A heading without a product letter serves every mode. Otherwise modes 3 … 6 need 'V', modes
    // 7 and 8 need 'P', and 'B' serves modes 0 … 2. Mode 1 also takes 'U', and everything else
    // needs 'C': for example, 'U' in mode 2 is rejected.
    if (p == '*' || p == ' ' || p == 0) return true;
    if (modeIn(productMode, 3, 6)) return p == 'V';
    if (productMode == 7 || productMode == 8) return p == 'P';
    if (p == 'B') return modeIn(productMode, 0, 2);
    if (productMode == 1) return p == 'U';
    return p == 'C';
}

// Valve technical headings come under two prefixes, and both are gathered when 'X' is asked for.
bool isValveHeading(const db::TTecHeadObj& h) { return h.prefix == 'X' || h.prefix == 'V'; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Columns and layout

bool IsListValueKind(int kind) { return (kind >= 1 && kind < kResultCount) || kind == 31 || kind == 32 || kind == 33; }

std::vector<const db::TTecHeadObj*> ListHeadings(const db::TdataStore& store, int productMode, char kind) {
    std::vector<const db::TTecHeadObj*> out;
    for (const auto& h : store.headings) {
        if (!headingServes(*h, productMode)) continue;
        // Headings keep the store's order, so front() in DefaultListColumns is the first matching
        // one in the store.
        const bool take = kind == 'X' ? isValveHeading(*h) : h->prefix == kind;
        if (take) out.push_back(h.get());
    }
    return out;
}

std::vector<ListColumn> DefaultListColumns(int productMode, const db::TdataStore* store) {
    auto kinds = [](std::initializer_list<int> list) {
        std::vector<ListColumn> out;
        for (int k : list) out.push_back({'P', k});
        return out;
    };
    std::vector<ListColumn> out;
    // Modes 2, 7 and 8, and the default modes, return at once. Only valve-type modes 3 … 6 may get
    // a technical column after their value columns.
    switch (productMode) {
    case 2:
    case 7:
    case 8:
        return kinds({11, 2, 4, 3, 7, 16});
    case 3:
    case 5:
    case 6:
        out = kinds({1, 18});
        break;
    case 4:
        out = kinds({15});
        break;
    default:
        return kinds({1, 2, 4, 3, 7, 16});
    }
    if (store) {
        const auto headings = ListHeadings(*store, productMode, 'X');
        if (!headings.empty()) out.push_back({'M', headings.front()->number});
    }
    return out;
}

// The index points into columns_. In modes 0 … 2 it selects the sixth default column, kind 16.
int DefaultSortValueColumn(int productMode) { return modeIn(productMode, 0, 2) ? 5 : 0; }

std::optional<std::vector<ListColumn>> ReadListLayout(const IniFile& ini, const std::vector<ListColumn>& current) {
    constexpr const char* kSection = "sellist";
    // Any invalid entry rejects the whole layout, so a half-read layout is never applied.
    if (!ini.hasSection(kSection)) return std::nullopt;
    const long count = ini.readInt(kSection, "numcols", 6);
    if (count < 1 || count > kMaxListColumns) return std::nullopt;
    const std::string kinds = ini.readString(kSection, "itemKind", "");
    if (static_cast<long>(kinds.size()) < count) return std::nullopt;
    std::vector<ListColumn> out;
    for (long i = 0; i < count; ++i) {
        const char item = static_cast<char>(std::toupper(static_cast<unsigned char>(kinds[static_cast<std::size_t>(i)])));
        if (item != 'P' && item != 'M' && item != 'E' && item != 'G' && item != 'S') return std::nullopt;
        long number = ini.readInt(kSection, "c" + std::to_string(i), -1);
        // A missing cN key keeps the current column at that index, but only if the current column
        // there has the same item letter.
        if (number == -1) {
            // A missing key keeps the column as it is; there is none to keep beyond the current ones.
            if (i >= static_cast<long>(current.size()) || current[static_cast<std::size_t>(i)].item != item) return std::nullopt;
            number = current[static_cast<std::size_t>(i)].number;
        }
        // 'P' columns need a list value kind, and other items a number of 0 … 65535. G columns
        // also need a known GWP basis, and S columns need 0.
        if (item == 'P' ? !IsListValueKind(static_cast<int>(number)) : (number < 0 || number > 65535)) return std::nullopt;
        if ((item == 'G' && number >= props::kGwpBasisCount) || (item == 'S' && number != 0)) return std::nullopt;
        out.push_back({item, static_cast<int>(number)});
    }
    return out;
}

void WriteListLayout(IniFile& ini, const std::vector<ListColumn>& columns) {
    constexpr const char* kSection = "sellist";
    // The section is erased first, so cN keys left over from an earlier, longer layout cannot be
    // read back.
    ini.eraseSection(kSection);
    ini.writeInt(kSection, "numcols", static_cast<long>(columns.size()));
    std::string kinds;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ini.writeInt(kSection, "c" + std::to_string(i), columns[i].number);
        kinds += columns[i].item;
    }
    ini.writeString(kSection, "itemKind", kinds);
}

// ---------------------------------------------------------------------------------------------
// Filling

void SelectionList::Fill(const SelectionListInput& input, const db::TdataStore* store) {
    // The input is kept so that later re-rating, sorting and text building all use it.
    input_ = input;
    store_ = store;
    rows_.clear();
    // With no main refrigerant given, the first model's refrigerant becomes the main one, and
    // every row is compared against it.
    if (input_.mainRefrigerant < 0 && !input_.models.empty()) input_.mainRefrigerant = input_.models.front()->refrigerantId();
    for (TCModel* model : input_.models) {
        if (!model) continue;
        ListRow row;
        const int kind = model->CapacityControlKind();
        // Capacity control kinds 1 … 99 mark a variable-speed row, and 101 or 102 a digital one;
        // these flags decide the Speed and Loading fixed columns.
        row.variableSpeed = kind >= 1 && kind <= 99;
        row.digital = kind == 101 || kind == 102;
        row.mainRefrigerant = model->refrigerantId() == input_.mainRefrigerant;
        // Each row starts with a performance object built from empty results; rateRow replaces it.
        row.perf = std::make_unique<TperfObject>(*model, Results{});
        rows_.push_back(std::move(row));
    }
    // Columns survive a refill and fall back to the defaults only when none are set.
    // settleFixedColumns must run after the rows exist, because it looks at their flags.
    if (columns_.empty()) columns_ = DefaultListColumns(input_.productMode, store_);
    settleFixedColumns();
    RateRows();
    // A sort chosen earlier is kept only while its key still names a grid column.
    if (!sortSet_ || SortColumn() < 0)
        SortByDefault();
    else
        Sort(sort_);
}

void SelectionList::SortByDefault() {
    const auto index = static_cast<std::size_t>(DefaultSortValueColumn(input_.productMode));
    // The list is sorted on the mode's default value column, or on the first column if that index
    // is out of range.
    if (index < columns_.size())
        Sort(SortKey{false, FixedColumn::Model, columns_[index]});
    else if (!columns_.empty())
        Sort(SortKey{false, FixedColumn::Model, columns_.front()});
    else
        Sort(SortKey{});
}

void SelectionList::settleFixedColumns() {
    // The order here is the grid order that KeyOfColumn and TableLines depend on: Model, then
    // Second, Refrigerant, Speed and Loading where they apply.
    fixed_ = {FixedColumn::Model};
    const int mode = input_.productMode;
    if (mode == 1 || mode == 3 || mode == 5 || mode == 6 || mode == 7 || mode == 8) fixed_.push_back(FixedColumn::Second);
    if (input_.multiRefrigerant) fixed_.push_back(FixedColumn::Refrigerant);
    if (anyVariableSpeed()) fixed_.push_back(FixedColumn::Speed);
    if (anyDigital()) fixed_.push_back(FixedColumn::Loading);
}

bool SelectionList::anyVariableSpeed() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const ListRow& r) { return r.variableSpeed; });
}
bool SelectionList::anyDigital() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const ListRow& r) { return r.digital; });
}

RatingControl SelectionList::RowControl() const {
    const TConditions& c = input_.conditions;
    // In capacity mode a row is matched to the required capacity; otherwise it is rated at the
    // stated speed and loading.
    if (input_.capacityMode) return RatingControl::Matched(c.capacity);
    return RatingControl::Stated(c.speedHz, c.loadingPercent);
}

void SelectionList::rateRow(ListRow& row) const {
    TCModel& model = row.model();
    row.preliminary = model.IsPreliminary();
    RatingResult rating;
    // The status starts as no calculation, which is what remains when no point is rated.
    rating.status = kStatusNoCalculation;
    TConditions c = input_.conditions;
    Trefrigerant* refrigerant = model.refrigerant();
    // A row with another refrigerant gets its own copy of the conditions, completed for its
    // refrigerant; the shared input is left alone.
    if (!row.mainRefrigerant && refrigerant) Complete(c, refrigerant);
    if (!input_.pointRated) {
        // Nothing is rated at a point that cannot exist.
    } else if (const auto given = input_.ratings.find(&model); row.mainRefrigerant && given != input_.ratings.end()) {
        // The given rating is looked up only when a point is rated, and it is used only for
        // main-refrigerant rows.
        rating = given->second;  // the main window's own rating
    } else if (!row.mainRefrigerant && (!refrigerant || c.invalid)) {
        // The point cannot be completed for the row's refrigerant.
        rating.status = -5;
        rating.cause = StatusCause::Property;
    } else {
        rating = Rate(model, {c, input_.productMode, RowControl()});
    }
    // The performance object, status, cause, speed and loading are replaced together, so a row
    // never mixes two ratings.
    row.perf = std::make_unique<TperfObject>(model, rating.results);
    row.status = rating.status;
    row.cause = rating.cause;
    row.speed = rating.control.speedHz;
    row.loading = rating.control.loadingPercent;
}

void SelectionList::RateRows() {
    for (ListRow& row : rows_) rateRow(row);
}

void SelectionList::UpdateConditions(const TConditions& conditions, bool capacityMode,
                                     std::map<const TCModel*, RatingResult> ratings) {
    input_.conditions = conditions;
    input_.capacityMode = capacityMode;
    input_.ratings = std::move(ratings);
    RateRows();
    // Sorting by the current key marks the sort as chosen, so a later Fill keeps it.
    Sort(sort_);
}

// ---------------------------------------------------------------------------------------------
// Columns

void SelectionList::SetColumns(std::vector<ListColumn> columns) {
    // An empty set is ignored, and more than kMaxListColumns columns are cut. A sort key that no
    // longer names a grid column is reset. resort leaves sortSet_ unchanged.
    if (columns.empty()) return;
    if (columns.size() > static_cast<std::size_t>(kMaxListColumns)) columns.resize(kMaxListColumns);
    columns_ = std::move(columns);
    if (SortColumn() < 0) sort_ = SortKey{};
    resort(sort_);
}

void SelectionList::SetColumn(int valueColumn, ListColumn content) {
    if (valueColumn < 0 || valueColumn >= static_cast<int>(columns_.size())) return;
    // If the replaced column was the sort key, the sort is reset, because the key would otherwise
    // name a column that no longer exists.
    const bool wasSorted = !sort_.fixed && sort_.value == columns_[static_cast<std::size_t>(valueColumn)];
    columns_[static_cast<std::size_t>(valueColumn)] = content;
    if (wasSorted) sort_ = SortKey{};
    resort(sort_);
}

std::optional<SortKey> SelectionList::KeyOfColumn(int gridColumn) const {
    if (gridColumn < 0) return std::nullopt;
    const auto g = static_cast<std::size_t>(gridColumn);
    // Grid indexes run through the fixed columns first. For example, with 2 fixed and 6 value
    // columns, grid 3 is columns_[1] and grid 8 has no key.
    if (g < fixed_.size()) return SortKey{true, fixed_[g], {}};
    if (g < fixed_.size() + columns_.size()) return SortKey{false, FixedColumn::Model, columns_[g - fixed_.size()]};
    return std::nullopt;
}

int SelectionList::SortColumn() const {
    // Returns the first matching grid column, so duplicate value columns report the leftmost.
    for (int g = 0; g < columnCount(); ++g)
        if (KeyOfColumn(g) == sort_) return g;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Sorting

int SelectionList::compareRows(const ListRow& a, const ListRow& b) const {
    if (sort_.fixed) {
        switch (sort_.fixedColumn) {
        case FixedColumn::Model:
            return compareText(a.model().name(), b.model().name());
        case FixedColumn::Second:
            return compareText(secondText(a), secondText(b));
        case FixedColumn::Refrigerant: {
            auto name = [](const ListRow& r) { return r.model().refrigerant() ? r.model().refrigerant()->name() : std::string(); };
            return compareText(name(a), name(b));
        }
        case FixedColumn::Speed:
            return compareNumbers(a.speed, b.speed);
        case FixedColumn::Loading:
            return compareNumbers(a.loading, b.loading);
        }
        return 0;
    }
    const ListColumn& column = sort_.value;
    // Rows without environmental data sort after rows with data. A GWP below one counts as 0.
    if (column.item == 'G') {
        // Refrigerants without a figure last.
        const auto ea = environmentOf(a), eb = environmentOf(b);
        if (!ea || !eb) return ea ? -1 : (eb ? 1 : 0);
        auto value = [&](const props::RefrigerantEnvironment& e) {
            const props::GwpFigure& f = e.gwpOn(basisOf(column));
            return f.belowOne ? 0.0 : f.value;
        };
        return compareNumbers(value(*ea), value(*eb));
    }
    if (column.item == 'S') {
        const auto ea = environmentOf(a), eb = environmentOf(b);
        const std::string ta = ea ? ea->safetyClass : std::string(), tb = eb ? eb->safetyClass : std::string();
        // An empty safety class sorts after a filled one.
        if (ta.empty() != tb.empty()) return ta.empty() ? 1 : -1;
        return compareText(ta, tb);
    }
    if (column.item != 'P') {
        const std::string ta = TechnicalText(a, column.number), tb = TechnicalText(b, column.number);
        // Technical texts compare as numbers when both start with one, so "9 kg" comes before "10
        // kg"; otherwise they compare as text.
        const auto na = leadingNumber(ta), nb = leadingNumber(tb);
        if (na && nb) return compareNumbers(*na, *nb);
        return compareText(ta, tb);
    }
    const int kind = column.number;
    // The valve load ratio and kind 16 are compared before the failure test, so failed rows are
    // sorted among the others for these columns.
    if (kind == 18 && modeIn(input_.productMode, 3, 6)) return compareNumbers(valveLoadRatio(a), valveLoadRatio(b));
    if (kind == 16) return compareNumbers(a.perf->GetValue(16), b.perf->GetValue(16));
    const bool failedA = a.status < 0, failedB = b.status < 0;
    // Failed rows go last and keep their relative order.
    if (failedA != failedB) return failedA ? 1 : -1;
    if (failedA) return 0;
    // Outside the valve modes, kind 18 sorts by value 1 in descending order, because the operands
    // are swapped.
    if (kind == 18) return compareNumbers(b.perf->GetValue(1), a.perf->GetValue(1));
    auto sortValue = [&](const ListRow& r) {
        // For derived kinds, a value that cannot be shown counts as 0.
        if (kind == 31 || kind == 32 || kind == 33) return ValueOf(r, column).value_or(0.0);
        return r.perf->GetValue(kind);
    };
    return compareNumbers(sortValue(a), sortValue(b));
}

void SelectionList::Sort(const SortKey& key) {
    sortSet_ = true;
    resort(key);
}

void SelectionList::resort(const SortKey& key) {
    sort_ = key;
    // The order is rebuilt from identity each time, and the stable sort keeps equal rows in input
    // order. The order is always ascending.
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        return compareRows(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]) < 0;
    });
}

void SelectionList::SortByColumn(int gridColumn) {
    // A grid column without a key leaves the sort unchanged.
    if (auto key = KeyOfColumn(gridColumn)) Sort(*key);
}

std::string SelectionList::SortCaption() const {
    if (sort_.fixed) {
        // Fixed Refrigerant, Speed and Loading sorts have no caption.
        if (sort_.fixedColumn == FixedColumn::Model || sort_.fixedColumn == FixedColumn::Second)
            return Heading(sort_.fixedColumn == FixedColumn::Model ? 0 : 1);
        return {};
    }
    if (sort_.value.item == 'G') return Translate("strGwp") + " " + props::GwpBasisName(basisOf(sort_.value));
    if (sort_.value.item == 'S') return Translate("strSafetyClass");
    if (sort_.value.item != 'P') {
        const db::TTecHeadObj* h = store_ ? store_->headingByNumber(sort_.value.number) : nullptr;
        return h ? h->name : std::string();
    }
    const TConditions& c = input_.conditions;
    return ValueCaption(sort_.value.number, input_.unitSystem, input_.productMode, c.advanced, c.useAll);
}

std::vector<const TperfObject*> SelectionList::Snapshots() const {
    std::vector<const TperfObject*> out;
    // Snapshots follow the displayed order, not the input order.
    for (int p = 0; p < rowCount(); ++p) out.push_back(RowAt(p).perf.get());
    return out;
}

int SelectionList::PositionOf(const TCModel* model) const {
    if (!model) return -1;
    // Returns the display position, not the index in rows_, by linear search; a model not in the
    // list gives -1.
    for (std::size_t p = 0; p < order_.size(); ++p)
        if (&rows_[static_cast<std::size_t>(order_[p])].model() == model) return static_cast<int>(p);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Texts and values

std::string SelectionList::secondText(const ListRow& row) const {
    const db::ModelEntry* entry = row.model().entry();
    if (!entry) return {};
    // The second name depends on the entry type; an entry of any other type gives none.
    if (auto* unit = dynamic_cast<const db::UnitEntry*>(entry)) return unit->compressorName;
    if (auto* heatPump = dynamic_cast<const db::HeatPumpEntry*>(entry)) return heatPump->compressorName;
    if (auto* valve = dynamic_cast<const db::ValveEntry*>(entry)) return valve->secondName;
    return {};
}

std::string SelectionList::TechnicalText(const ListRow& row, int heading) const {
    const db::ModelEntry* entry = row.model().entry();
    if (!store_ || !entry) return {};
    // Valve modes read the valve records' text2. Other modes search the general data and then the
    // electrical data, taking the first match.
    if (modeIn(input_.productMode, 3, 6)) {
        for (const db::TverdTech* tech : store_->valveTechnicalData(*entry))
            if (tech->heading && tech->heading->number == heading) return trimmed(tech->record.text2);
        return {};
    }
    for (bool electrical : {false, true})
        for (const db::TTecObj* item : store_->technicalData(*entry, electrical))
            if (item->heading && item->heading->number == heading) return trimmed(item->text);
    return {};
}

std::string SelectionList::RefrigerantText(const ListRow& row, const ListColumn& column) const {
    const auto data = environmentOf(row);
    // A dash stands for a refrigerant without environmental data. For an S column, an empty safety
    // class also shows as a dash.
    if (!data) return "-";
    if (column.item == 'G') return props::FormatGwp(data->gwpOn(basisOf(column)));
    return data->safetyClass.empty() ? std::string("-") : data->safetyClass;
}

// The load ratio of a valve at the required capacity, in per cent of its rated capacity (as the
// valve computes it).
double SelectionList::valveLoadRatio(const ListRow& row) const {
    const double capacity = row.perf->GetValue(1);
    // Example: 8 kW required from a valve giving 10 kW is 80 %; a zero capacity gives 0 rather
    // than dividing.
    return capacity == 0.0 ? 0.0 : input_.conditions.capacity / capacity * 100.0;
}

bool SelectionList::appliesTo(const ListRow& row, int kind) const {
    if (!isInjectionKind(kind)) {
        // Value 3 is shown outside modes 3 and 4 only when the model has current data and the
        // value is positive.
        if (kind == 3) return !(input_.productMode == 3 || input_.productMode == 4 || row.model().HasNoCurrentData()) && row.perf->GetValue(3) > 0.0;
        return true;
    }
    // Injection values are shown only in modes 0 and 2, and only for models with vapour injection.
    // Some of them also need a non-zero value 19.
    if (!(input_.productMode == 0 || input_.productMode == 2) || !row.model().HasVapourInjection()) return false;
    // Without an economiser duty the injection side has no state.
    if (kind == 14 || kind == 26 || kind == 31 || kind == 33) return row.perf->GetValue(19) != 0.0;
    return true;
}

std::optional<double> SelectionList::ValueOf(const ListRow& row, const ListColumn& column) const {
    if (column.item != 'P') return std::nullopt;
    const int kind = column.number;
    const TperfObject& p = *row.perf;
    // Kind 16 is returned even for failed rows.
    if (kind == 16) return p.GetValue(16);
    // A valve that fails because it is over- or undersized keeps the pressure drop it gives.
    const bool failedDrop = row.status < 0 && kind == 15 && modeIn(input_.productMode, 3, 6) && p.GetValue(15) > 0.0;
    // A failed row shows nothing, except the pressure drop of a failed valve when it is positive.
    if ((row.status < 0 && !failedDrop) || !appliesTo(row, kind)) return std::nullopt;
    const TConditions& c = input_.conditions;
    double value = 0;
    if (kind == 31)
        value = p.GetValue(14) + (c.injectionKind != 0 ? c.injectionSuperheat : 5.0);
    else if (kind == 32)
        value = c.liquidTemp;
    else if (kind == 33)
        value = p.GetValue(12) + c.liquidLineRise;
    else if (kind == 18 && modeIn(input_.productMode, 3, 6))
        value = valveLoadRatio(row);
    else
        value = p.GetValue(kind);
    // A value that is not finite shows as missing, never as inf or nan.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string SelectionList::Heading(int gridColumn) const {
    const auto key = KeyOfColumn(gridColumn);
    if (!key) return {};
    const int mode = input_.productMode;
    const TConditions& c = input_.conditions;
    if (key->fixed) {
        switch (key->fixedColumn) {
        case FixedColumn::Model:
            if (mode == 1) return Translate("strCondUnit");
            if (mode == 3 || mode == 4) return Translate("strValve");
            if (mode == 5 || mode == 6) return Translate("strModel");
            if (mode == 7 || mode == 8) return Translate("strHeatPump");
            return Translate("strCompressor");
        case FixedColumn::Second:
            if (mode == 3) return Translate("strOrifice");
            if (mode == 5 || mode == 6) return Translate("strType");
            return Translate("strCompressor");
        case FixedColumn::Refrigerant:
            return Translate("strRefrig");
        case FixedColumn::Speed:
            return ValueCaption(27, input_.unitSystem, mode, c.advanced, c.useAll);
        case FixedColumn::Loading:
            return ValueCaption(28, input_.unitSystem, mode, c.advanced, c.useAll);
        }
        return {};
    }
    const ListColumn& column = key->value;
    if (column.item == 'G') return Translate("strGwp") + " " + props::GwpBasisName(basisOf(column));
    if (column.item == 'S') return Translate("strSafetyClass");
    if (column.item != 'P') {
        const db::TTecHeadObj* h = store_ ? store_->headingByNumber(column.number) : nullptr;
        return h ? trimmed(h->name) : std::string();
    }
    // These value kinds use fixed captions; the others take the unit-system caption, trimmed.
    switch (column.number) {
    case 12:
        return Translate("strLiqTempLO");
    case 26:
        return Translate("strIpress");
    case 31:
        return Translate("strVOTemp");
    case 32:
        return Translate("strLiqTempLI");
    case 33:
        return Translate("strLiqTempLX");
    default:
        return trimmed(ValueCaption(column.number, input_.unitSystem, mode, c.advanced, c.useAll));
    }
}

std::string SelectionList::UnitOf(int gridColumn) const {
    const auto key = KeyOfColumn(gridColumn);
    if (!key) return {};
    // Of the fixed columns only Speed has a unit, and technical, GWP and safety columns have none.
    // Value columns use the unit of their display kind.
    if (key->fixed) return key->fixedColumn == FixedColumn::Speed ? "Hz" : std::string();
    if (key->value.item != 'P') return {};
    return UnitLabel(displayKindOf(key->value.number), input_.unitSystem);
}

std::string SelectionList::CellText(int position, int gridColumn) const {
    const auto key = KeyOfColumn(gridColumn);
    if (!key || position < 0 || position >= rowCount()) return {};
    const ListRow& row = RowAt(position);
    if (key->fixed) {
        switch (key->fixedColumn) {
        case FixedColumn::Model:
            return row.model().name();
        case FixedColumn::Second:
            return secondText(row);
        case FixedColumn::Refrigerant:
            return row.model().refrigerant() ? row.model().refrigerant()->name() : std::string();
        case FixedColumn::Speed:
            // Speed and loading cells stay empty for rows without variable speed or digital
            // control, showing one decimal otherwise.
            return row.variableSpeed ? fmt::format("{:.1f}", row.speed) : std::string();
        case FixedColumn::Loading:
            return row.digital ? fmt::format("{:.1f}", static_cast<double>(row.loading)) : std::string();
        }
        return {};
    }
    const ListColumn& column = key->value;
    // Refrigerant columns show even on failed rows. Failed rows leave the other cells empty, while
    // rated rows without a value show a dash.
    if (IsRefrigerantColumn(column)) return RefrigerantText(row, column);
    if (column.item != 'P') return row.status < 0 ? std::string() : TechnicalText(row, column.number);
    const auto value = ValueOf(row, column);
    if (!value) return row.status < 0 ? std::string() : "-";
    return trimmed(FormatValue(displayKindOf(column.number), input_.unitSystem, *value));
}

std::string SelectionList::RowReason(const ListRow& row) const {
    if (row.status >= 0) return {};
    // In valve modes, statuses -1 … -4 use the valve's message for the positive number. Otherwise
    // the model's own text is used when its status matches the row's, and the generic text when it
    // does not.
    if (modeIn(input_.productMode, 3, 6) && row.status >= -4) return ValveMessage(-row.status);
    if (row.model().status() == row.status) return StatusTextOf(row.model());
    return StatusText(row.status);
}

unsigned StatusColour(int status, bool preliminary) {
    switch (status) {
    case -1: return 0xBED6F8;
    case -2: return 0xFBC8BB;
    case -3: return 0xFFE6D7;
    case -4: return 0xFFD6D6;
    case -5: return 0xFFFFC0;
    case -6: return 0xBBFBF7;
    case -7: case -8: case -9: return 0xE7D2AF;
    case -10: return 0xD0CCEA;
    case -11: return 0xC7EFD0;
    case -12: return 0xCAF4C1;
    case -13: case -14: return 0xE7D2AF;
    case -15: return 0xBAFCD5;
    case -16: return 0xD8FCBA;
    case -17: return 0xFFDD99;
    case -18: return 0xE7D2AF;
    case -19: return 0xFF00FF;
    case -20: return 0x00FFFF;
    case -21: return 0xFFD6D6;
    case -22: return 0xABD5AB;
    case -23: return 0xE7C5C5;
    case -24: return 0xFBAC2F;
    case -25: return 0xABD5AB;
    case 2: return 0xFFFF00;
    case 3: return 0xFF8000;
    default: break;
    }
    // Other negative statuses share one colour. Non-negative statuses other than 2 and 3 take the
    // preliminary colour or the default one.
    if (status < 0) return 0xE7D2AF;  // a failure without a colour of its own
    return preliminary ? 0x00FF00 : 0xFFFFFF;
}

unsigned SelectionList::CellColour(const ListRow& row) const { return StatusColour(row.status, row.preliminary); }

std::vector<std::vector<std::string>> SelectionList::TableLines() const {
    std::vector<std::vector<std::string>> lines;
    // Two header lines, captions and units, come before the rows. The refrigerant caption here
    // comes from strREFRIGERANT rather than from Heading.
    const bool second = std::find(fixed_.begin(), fixed_.end(), FixedColumn::Second) != fixed_.end();
    const int firstValue = static_cast<int>(fixed_.size());
    std::vector<std::string> heading{Heading(0)}, units{""};
    if (second) {
        heading.push_back(Heading(1));
        units.emplace_back();
    }
    if (input_.multiRefrigerant) {
        heading.push_back(Translate("strREFRIGERANT"));
        units.emplace_back();
    }
    // The speed and loading each row was rated at, where such rows are listed.
    std::vector<int> controlColumns;
    // Only the Speed and Loading fixed columns follow, at the grid indexes that CellText expects.
    for (std::size_t g = 0; g < fixed_.size(); ++g)
        if (fixed_[g] == FixedColumn::Speed || fixed_[g] == FixedColumn::Loading) {
            controlColumns.push_back(static_cast<int>(g));
            heading.push_back(Heading(static_cast<int>(g)));
            units.push_back(UnitOf(static_cast<int>(g)));
        }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        heading.push_back(Heading(firstValue + static_cast<int>(i)));
        units.push_back(UnitOf(firstValue + static_cast<int>(i)));
    }
    lines.push_back(heading);
    lines.push_back(units);
    for (int p = 0; p < rowCount(); ++p) {
        const ListRow& row = RowAt(p);
        std::vector<std::string> line{row.model().name()};
        if (second) line.push_back(secondText(row));
        if (input_.multiRefrigerant) line.push_back(row.model().refrigerant() ? row.model().refrigerant()->name() : "");
        for (int g : controlColumns) line.push_back(CellText(p, g));
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const ListColumn& column = columns_[i];
            // Unlike CellText, a failed row shows a dash rather than an empty cell, in technical
            // columns as well.
            std::string text = "-";
            if (IsRefrigerantColumn(column)) {
                text = RefrigerantText(row, column);
            } else if (row.status >= 0) {
                if (column.item != 'P') {
                    text = TechnicalText(row, column.number);
                } else if (const auto value = ValueOf(row, column)) {
                    const int kind = displayKindOf(column.number);
                    text = trimmed(FormatValue(kind, input_.unitSystem, *value));
                }
            }
            line.push_back(text);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The spreadsheet file

std::vector<std::vector<std::string>> SpreadsheetLines(const SelectionList& list, const ListHeader& header) {
    std::vector<std::vector<std::string>> lines;
    const int mode = list.productMode();
    const int u = list.unitSystem();
    const TConditions& c = list.conditions();
    lines.push_back({});
    // A block of empty, user, refrigerant, supply and condition lines comes before the table. The
    // refrigerant line appears only when the list holds a single refrigerant.
    lines.push_back({header.userName, header.programTitle, "", "", header.date});
    lines.push_back({});
    if (!list.multiRefrigerant()) lines.push_back({Translate("strRefrig"), header.refrigerant});
    lines.push_back({Translate("lblSupply"), header.supply});
    lines.push_back({});
    lines.push_back({Translate("strCompOpConds")});
    // Each condition is converted to the display unit system and printed with one decimal and its
    // unit label.
    auto condition = [&](const char* key, int kind, double si) {
        lines.push_back({Translate(key), fmt::format("{:.1f}{}", ConvertToDisplay(kind, u, si), UnitLabel(kind, u))});
    };
    // Heat pump modes 7 and 8 have no evaporating line. Their source line replaces the suction
    // line.
    if (mode < 7) condition("strEvapTemp", 9, c.evapTemp);
    if (mode == 1)
        condition("strAmbtTemp", 9, c.ambientTemp);
    else if (mode == 7 || mode == 8)
        condition("strWaterOut", 9, c.hpWaterOutTemp);
    else
        condition("strCondensTemp", 9, c.condTemp);
    if (mode == 7)
        condition("strBrineInlet", 9, c.hpSourceInTemp);
    else if (mode == 8)
        condition("strAirOn", 9, c.hpSourceInTemp);
    else if (c.useReturnGas)
        condition("strSuctRetTemp", 9, c.returnGasTemp);
    else
        condition("strSuctSuperheat", 41, c.superheat);
    if (mode == 0 || modeIn(mode, 2, 6)) condition("strLiqSubcool", 41, c.subcooling);
    condition(mode == 2 ? "strReqHeatCap" : "strReqCap", 1, c.capacity);
    lines.push_back({});
    for (auto& line : list.TableLines()) lines.push_back(std::move(line));
    return lines;
}

int SpreadsheetListOutput::Write(const SelectionList& list, const ListHeader& header) {
    error_.clear();
    // Returns -1 with the error text kept in error_ when the file cannot be written, and 0
    // otherwise.
    if (!WriteTabSeparated(path_, SpreadsheetLines(list, header), &error_)) return -1;
    return 0;
}

Workbook SpreadsheetWorkbook(const SelectionList& list, const ListHeader& header) {
    const auto lines = SpreadsheetLines(list, header);
    // The table's caption and unit lines close the file: the caption line is the second before
    // the rows.
    const std::size_t captionLine = lines.size() - static_cast<std::size_t>(list.rowCount()) - 2;
    Workbook book;
    book.title = Translate("litCompare");
    book.subject = header.refrigerant;
    book.author = header.userName;
    book.sheets.push_back(WorkbookSheetOfLines(Translate("litCompare"), lines, captionLine, 1));
    return book;
}

int WorkbookListOutput::Write(const SelectionList& list, const ListHeader& header) {
    error_.clear();
    if (!WriteWorkbook(SpreadsheetWorkbook(list, header), path_, &error_)) return -1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The pick by capacity

namespace {

// A candidate of the pick: its model, status and duty value.
struct PickCandidate {
    TCModel* model;
    int status;
    double duty;
};

TCModel* pick(const std::vector<PickCandidate>& candidates, int mode, const TConditions& conditions) {
    if (candidates.empty()) return nullptr;
    if (mode == 4) {
        // In mode 4 the duty is a pressure drop. The choice is the positive drop closest to
        // valveMinDiff without exceeding it, or else the smallest positive drop.
        const double target = conditions.valveMinDiff;
        const PickCandidate* best = nullptr;
        const PickCandidate* smallest = &candidates.front();
        for (const PickCandidate& k : candidates) {
            if (k.status < 0) continue;
            const double drop = k.duty;
            if (drop > 0.0 && drop <= target) {
                if (!best || std::fabs(drop - target) < std::fabs(best->duty - target)) best = &k;
            } else if (!best && drop > 0.0 && (smallest->status < 0 || smallest->duty <= 0.0 || drop < smallest->duty)) {
                smallest = &k;
            }
        }
        // When every candidate failed, the first one is returned.
        return best ? best->model : smallest->model;
    }
    const double target = conditions.capacity;
    // A candidate qualifies above 98 % of the required capacity, and the qualifier closest to it
    // wins. For example, with 10 kW required, 10.5 beats 12 and 9.7 does not qualify. If none
    // qualifies, the largest duty wins.
    const double threshold = 0.98 * target;
    const PickCandidate* best = nullptr;
    const PickCandidate* largest = &candidates.front();
    for (const PickCandidate& k : candidates) {
        if (k.status < 0) continue;
        if (k.duty > threshold) {
            if (!best || std::fabs(k.duty - target) < std::fabs(best->duty - target)) best = &k;
        } else if (!best && k.duty > largest->duty) {
            largest = &k;
        }
    }
    return best ? best->model : largest->model;
}

double dutyOf(const Results& r, int mode) {
    // Modes 2, 7 and 8 use value 11, mode 4 uses value 15, and the rest use value 1, matching the
    // candidates' duty.
    if (mode == 2 || mode == 7 || mode == 8) return r[11];
    if (mode == 4) return r[15];
    return r[1];
}

}  // namespace

TCModel* PickByCapacity(const std::vector<TCModel*>& models, int productMode, const TConditions& conditions) {
    std::vector<PickCandidate> candidates;
    // Uses each model's own current status and duty, not the list's rows.
    for (TCModel* model : models) candidates.push_back({model, model->status(), model->DutyValue(productMode)});
    return pick(candidates, productMode, conditions);
}

TCModel* SelectionList::PickByCapacity() const {
    std::vector<PickCandidate> candidates;
    for (const ListRow& row : rows_) {
        // Only main-refrigerant rows compete, using the ratings of the list's own rows.
        if (!row.mainRefrigerant) continue;
        Results values{};
        for (int k = 0; k < kResultCount; ++k) values[static_cast<std::size_t>(k)] = row.perf->GetValue(k);
        candidates.push_back({&row.model(), row.status, dutyOf(values, input_.productMode)});
    }
    return pick(candidates, input_.productMode, input_.conditions);
}

}  // namespace tavrel
