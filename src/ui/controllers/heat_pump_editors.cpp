/*
 * Controllers for three heat-pump windows, which reach their dialogs only through
 * HeatPumpEditorServices. HPAdminController lists the store's heat pumps of one source kind and
 * adds, copies, edits or deletes them; it runs the editor through the services before a new entry
 * enters the store. HeatFileController edits a working copy of one heat pump's form and keeps its
 * family list matched to the source kind. It also turns presses and drags on the two TD charts
 * into one-decimal field values. HPSelCompController filters the store's compressors and keeps the
 * chosen compressor chosen while it passes the filters.
 */
#include "ui/controllers/heat_pump_editors.h"

#include "core/translation.h"
#include "userproducts/heat_pump_list.h"

#include <algorithm>
#include <map>

namespace tavrel::ui {

namespace up = userproducts;

namespace {

// The translation of key, or the fallback when the translation comes back empty.
std::string textOr(std::string_view key, const char* fallback) {
    std::string t = Translate(key);
    return t.empty() ? std::string(fallback) : t;
}

// A family whose range is exactly 10 fits neither source kind, so neither list offers it.
bool inSourceRange(const db::TFamily& f, bool ground) { return ground ? f.range() < 10 : f.range() > 10; }

}  // namespace

// ---- TfrmHPselcomp ----------------------------------------------------------------------------

HPSelCompController::HPSelCompController(const db::TdataStore& store, const db::CompressorEntry* current)
    : store_(store), current_(current) {
    // Only families of kind 'C' or 'H' become family filters; familyItems and SetFamily both index
    // this list.
    for (const auto& f : store.families)
        if (f->kind == 'C' || f->kind == 'H') families_.push_back(f.get());
    // No row is chosen yet, so Refill chooses the compressor passed in if it passes the filters.
    Refill();
}

std::vector<std::string> HPSelCompController::supplyItems() const {
    // Index 0 of each filter list is "All"; item i (i > 0) names entry i - 1 of the store's list,
    // the same mapping that Refill uses.
    std::vector<std::string> items{textOr("strAll", "All")};
    for (const auto& s : store_.supplies) items.push_back(s->name);
    return items;
}

std::vector<std::string> HPSelCompController::refrigerantItems() const {
    std::vector<std::string> items{textOr("strAll", "All")};
    for (const auto& r : store_.refrigerants) items.push_back(r->name);
    return items;
}

std::vector<std::string> HPSelCompController::familyItems() const {
    std::vector<std::string> items{textOr("strAll", "All")};
    for (const auto* f : families_) items.push_back(f->name);
    return items;
}

// Each filter setter refills the rows at once; an index of 0, or one past the list, turns that
// filter off.
void HPSelCompController::SetSupply(int index) {
    supply_ = index;
    Refill();
}
void HPSelCompController::SetRefrigerant(int index) {
    refrigerant_ = index;
    Refill();
}
void HPSelCompController::SetFamily(int index) {
    family_ = index;
    Refill();
}
void HPSelCompController::SetMatch(const std::string& text) {
    match_ = text;
    Refill();
}

void HPSelCompController::Refill() {
    // The row chosen before the refill is chosen again if it is still listed; with no row chosen,
    // the compressor the dialog was opened with is used.
    const db::CompressorEntry* keep = chosen() ? chosen() : current_;
    // Maps a filter index to the address of its list entry, which is then compared as an untyped
    // pointer with the compressor's supply or refrigerant; index 2 gives list[1], and 0 or a
    // too-large index gives null, meaning no filter.
    auto nth = [](const auto& list, int index) -> const void* {
        return index > 0 && index <= static_cast<int>(list.size()) ? static_cast<const void*>(&*list[index - 1]) : nullptr;
    };
    const void* supply = nth(store_.supplies, supply_);
    const void* refrigerant = nth(store_.refrigerants, refrigerant_);
    const db::TFamily* family = family_ > 0 && family_ <= static_cast<int>(families_.size()) ? families_[family_ - 1] : nullptr;
    rows_.clear();
    for (const auto& c : store_.compressors) {
        // A compressor without a family is never listed, whatever the filters.
        if (!c->family) continue;
        if (supply && static_cast<const void*>(c->supply) != supply) continue;
        if (refrigerant && static_cast<const void*>(c->refrigerant) != refrigerant) continue;
        if (family && c->family != family) continue;
        // A plain substring search, so "ab" does not match "AB".
        if (!match_.empty() && c->name.find(match_) == std::string::npos) continue;
        rows_.push_back(c.get());
    }
    auto it = std::find(rows_.begin(), rows_.end(), keep);
    // If the filters hide the chosen compressor, no row is chosen; the next refill then falls back
    // to the compressor the dialog was opened with.
    chosen_ = it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

std::vector<std::string> HPSelCompController::Cells(int row) const {
    // A row out of range gives no cells; a missing supply, refrigerant or family gives an empty
    // cell.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const db::CompressorEntry& c = *rows_[static_cast<std::size_t>(row)];
    return {c.name, c.supply ? c.supply->name : std::string(), c.refrigerant ? c.refrigerant->name : std::string(),
            c.family ? c.family->name : std::string()};
}

// Any row outside the list clears the choice.
void HPSelCompController::Choose(int row) { chosen_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

const db::CompressorEntry* HPSelCompController::chosen() const {
    return chosen_ >= 0 && chosen_ < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(chosen_)] : nullptr;
}

// ---- TfrmHeatFile -----------------------------------------------------------------------------

HeatFileController::HeatFileController(db::TdataStore& store, db::HeatPumpEntry& heatPump, HeatPumpEditorServices& services)
    : store_(store), heatPump_(heatPump), services_(services), opened_(up::FormOf(heatPump)), form_(opened_) {
    // form_ is built from opened_, which is declared before it; opened_ keeps the heat pump as it
    // was opened and is passed to ApplyForm next to the edited form_. RefillFamilies may replace a
    // family number that this source kind does not offer.
    RefillFamilies();
}

// The same seventeen names as FieldPointer's map, in one fixed order.
const std::vector<std::string>& HeatFileController::FieldNames() {
    static const std::vector<std::string> names = {"edName", "edFan",   "edSuper",   "edsubcool", "edA",      "edB",
                                                   "edMaxTD", "edMinTD", "edC",       "edD",       "edMaxCond", "edMinCond",
                                                   "edCapRed", "edPowRed", "edBelow", "edAbove",   "edCycle"};
    return names;
}

// Maps a component name to a string member of HeatPumpForm through member pointers; any other name
// gives null.
std::string* HeatFileController::FieldPointer(const std::string& name) {
    static const std::map<std::string, std::string up::HeatPumpForm::*> fields = {
        {"edName", &up::HeatPumpForm::name},
        {"edFan", &up::HeatPumpForm::auxiliaryPower},
        {"edSuper", &up::HeatPumpForm::superheat},
        {"edsubcool", &up::HeatPumpForm::subcooling},
        {"edA", &up::HeatPumpForm::evapA},
        {"edB", &up::HeatPumpForm::evapB},
        {"edMaxTD", &up::HeatPumpForm::evapMax},
        {"edMinTD", &up::HeatPumpForm::evapMin},
        {"edC", &up::HeatPumpForm::condC},
        {"edD", &up::HeatPumpForm::condD},
        {"edMaxCond", &up::HeatPumpForm::condMax},
        {"edMinCond", &up::HeatPumpForm::condMin},
        {"edCapRed", &up::HeatPumpForm::capacityReduction},
        {"edPowRed", &up::HeatPumpForm::powerReduction},
        {"edBelow", &up::HeatPumpForm::evaporatingLimit},
        {"edAbove", &up::HeatPumpForm::sourceLimit},
        {"edCycle", &up::HeatPumpForm::cycling},
    };
    auto it = fields.find(name);
    // The address inside form_, so a write through it changes only the working copy.
    return it == fields.end() ? nullptr : &(form_.*(it->second));
}

const std::string& HeatFileController::Field(const std::string& name) const {
    static const std::string none;
    // Reuses the non-const lookup through const_cast and only reads through the result; an unknown
    // name gives a reference to a static empty string.
    const std::string* f = const_cast<HeatFileController*>(this)->FieldPointer(name);
    return f ? *f : none;
}

void HeatFileController::SetField(const std::string& name, const std::string& text) {
    // Unknown names are ignored.
    if (std::string* f = FieldPointer(name)) *f = text;
}

void HeatFileController::SetGround(bool ground) {
    // Only a real change of source refills the families, which can move the family choice to the
    // first family of the new kind.
    if (form_.ground == ground) return;
    form_.ground = ground;
    RefillFamilies();
}

// Caption A belongs to the upper reference temperature (edA, the evaporator chart's high handle)
// and caption B to the lower one (edB).
std::string HeatFileController::PointCaptionA() const { return form_.ground ? "0 °C" : "+7 °C"; }
std::string HeatFileController::PointCaptionB() const { return form_.ground ? "-5 °C" : "-7 °C"; }
std::string HeatFileController::PowerCaption() const {
    return form_.ground ? textOr("strPumpPower", "Pump Power kW") : textOr("strFanPower", "Fan Power kW");
}

void HeatFileController::RefillFamilies() {
    families_.clear();
    for (const auto& f : store_.families)
        if (f->kind == 'P' && inSourceRange(*f, form_.ground)) families_.push_back(f.get());
    // The heat pump's own family stays chosen when it is offered, else the first.
    if (familyIndex() < 0) form_.familyNumber = families_.empty() ? -1 : families_.front()->number;
}

int HeatFileController::familyIndex() const {
    // -1 when the form's family number is not among the offered families; CanAccept then refuses.
    for (std::size_t i = 0; i < families_.size(); ++i)
        if (families_[i]->number == form_.familyNumber) return static_cast<int>(i);
    return -1;
}

void HeatFileController::ChooseFamily(int index) {
    // An index out of range leaves the family unchanged.
    if (index >= 0 && index < static_cast<int>(families_.size())) form_.familyNumber = families_[static_cast<std::size_t>(index)]->number;
}

std::string HeatFileController::CompressorText() const {
    return form_.compressor ? form_.compressor->name : textOr("strNoCompressorChosen", "No compressor chosen");
}
std::string HeatFileController::RefrigerantText() const {
    return form_.compressor && form_.compressor->refrigerant ? form_.compressor->refrigerant->name : std::string();
}
std::string HeatFileController::SupplyText() const {
    return form_.compressor && form_.compressor->supply ? form_.compressor->supply->name : std::string();
}

void HeatFileController::ChooseCompressor() {
    // Cancelling (nullopt) and choosing no row (null) both keep the current compressor; only a
    // different compressor that is not null replaces it.
    auto picked = services_.chooseCompressor(store_, form_.compressor);
    if (picked && *picked && *picked != form_.compressor) form_.compressor = *picked;
}

bool HeatFileController::CanAccept() const {
    // Only these three are checked here; the numeric fields are checked inside Accept.
    return form_.compressor != nullptr && familyIndex() >= 0 && !form_.name.empty();
}

bool HeatFileController::Accept() {
    if (!CanAccept()) return false;
    // Whatever error ApplyForm returns, its content is not shown: the one not-numbers message
    // appears and Accept returns false.
    if (auto error = up::ApplyForm(store_, opened_, form_, heatPump_)) {
        services_.showMessage(textOr("strHPNotNumbers", up::kNotNumbersMessage));
        return false;
    }
    return true;
}

// ---- the charts ----

TdChartInput HeatFileController::ChartInput(TdChartKind kind) const {
    // The evaporator chart reads edB as low and edA as high; the condenser chart reads edD and
    // edC.
    const bool evaporator = kind == TdChartKind::Evaporator;
    const auto low = up::ParseNumber(evaporator ? form_.evapB : form_.condD);
    const auto high = up::ParseNumber(evaporator ? form_.evapA : form_.condC);
    const auto minimum = up::ParseNumber(evaporator ? form_.evapMin : form_.condMin);
    const auto maximum = up::ParseNumber(evaporator ? form_.evapMax : form_.condMax);
    TdChartInput in;
    in.kind = kind;
    in.ground = form_.ground;
    in.low = low.value_or(0);
    in.high = high.value_or(0);
    in.minimum = minimum.value_or(0);
    in.maximum = maximum.value_or(0);
    // When a field does not parse, its value is 0 and its flag is false.
    in.lowValid = low.has_value();
    in.highValid = high.has_value();
    in.minimumValid = minimum.has_value();
    in.maximumValid = maximum.has_value();
    return in;
}

TdChartPicture HeatFileController::Chart(TdChartKind kind, int width, int height) const {
    // The picture is rebuilt from the fields on every call. While a handle of this chart is
    // dragged, only that handle's y moves to dragY_; the field itself changes on Release.
    TdChartPicture p = TdChartGeometry(kind, form_.ground, width, height).Picture(ChartInput(kind));
    if (drag_ && drag_->kind == kind) p.blobs[drag_->handle].y = dragY_;
    return p;
}

bool HeatFileController::Press(TdChartKind kind, int width, int height, double x, double y) {
    const TdChartPicture p = Chart(kind, width, height);
    // Handles are tested in the order low, high, minimum, maximum, so where they overlap the
    // earlier one wins.
    for (int h = 0; h < 4; ++h)
        if (p.blobs[h].Hit(x, y)) {
            // The size is kept so that Drag and Release map pixels with the same geometry as the
            // press did.
            drag_ = Drag_{kind, static_cast<TdHandle>(h), width, height};
            // The drag starts from the handle's own y, not the pointer's, so the handle does not
            // jump when pressed.
            dragY_ = p.blobs[h].y;
            return true;
        }
    return false;
}

bool HeatFileController::Drag(double y) {
    if (!drag_) return false;
    // The plot area is rebuilt for the size recorded at the press, and y is held between its top
    // and bottom pixels.
    const TdChartPicture p = TdChartGeometry(drag_->kind, form_.ground, drag_->width, drag_->height).Picture(ChartInput(drag_->kind));
    dragY_ = std::clamp(y, p.top, p.bottom);
    return true;
}

std::optional<std::pair<TdChartKind, TdHandle>> HeatFileController::dragging() const {
    if (!drag_) return std::nullopt;
    return std::make_pair(drag_->kind, drag_->handle);
}

std::string HeatFileController::HandleField(TdChartKind kind, TdHandle handle) const {
    const bool evaporator = kind == TdChartKind::Evaporator;
    switch (handle) {
        case kHandleLow: return evaporator ? "edB" : "edD";
        case kHandleHigh: return evaporator ? "edA" : "edC";
        case kHandleMinimum: return evaporator ? "edMinTD" : "edMinCond";
        case kHandleMaximum: return evaporator ? "edMaxTD" : "edMaxCond";
    }
    // Reached only for a value outside the enum; SetField ignores the empty name.
    return {};
}

void HeatFileController::Release(double y) {
    if (!drag_) return;
    const Drag_ d = *drag_;
    // The drag ends before the value is written, so Chart then draws the handle from the new field
    // value.
    drag_.reset();
    // Rebuilt for the size at the press. TdAt turns the pixel where the pointer is let go into a
    // TD, and the clamp below holds it between 0 and the smaller of dragLimit and tdMax: with a
    // limit of 15 and a tdMax of 12, anything higher gives 12.
    const TdChartGeometry geometry(d.kind, form_.ground, d.width, d.height);
    // The handle cannot leave the chart, wherever the pointer is let go.
    double td = std::clamp(geometry.TdAt(y), 0.0, std::min(geometry.dragLimit(), geometry.tdMax()));
    const bool evaporator = d.kind == TdChartKind::Evaporator;
    // A maximum is not set below the minimum field, a minimum not above the maximum field.
    if (d.handle == kHandleMaximum) {
        // The band rule comes after that limit: with edMinTD "5", a maximum dropped at 3 K is
        // written as 5.0. A bound field that does not parse sets no bound.
        if (auto minimum = up::ParseNumber(evaporator ? form_.evapMin : form_.condMin)) td = std::max(td, *minimum);
    } else if (d.handle == kHandleMinimum) {
        if (auto maximum = up::ParseNumber(evaporator ? form_.evapMax : form_.condMax)) td = std::min(td, *maximum);
    }
    // OneDecimal formats the TD for the field that belongs to the handle, e.g. edMaxCond for the
    // condenser's maximum.
    SetField(HandleField(d.kind, d.handle), up::OneDecimal(td));
}

bool HeatFileController::OverHandle(TdChartKind kind, int width, int height, double x, double y) const {
    const TdChartPicture p = Chart(kind, width, height);
    // Goes through Chart, so during a drag the moved handle is tested at its dragged position.
    return std::any_of(p.blobs.begin(), p.blobs.end(), [&](const Tblob& b) { return b.Hit(x, y); });
}

// ---- TfrmHPAdmin ------------------------------------------------------------------------------

HPAdminController::HPAdminController(db::TdataStore& store, HeatPumpEditorServices& services) : store_(store), services_(services) {
    // ground_ starts true, so this opens on the ground list with its first heat pump chosen.
    Rebuild(nullptr);
}

void HPAdminController::OpenWithHeatPump(const db::HeatPumpEntry* heatPump) {
    // Without a heat pump, the ground list is shown.
    ground_ = heatPump ? up::IsGroundSource(*heatPump) : true;
    Rebuild(heatPump);
}

void HPAdminController::OpenWithCompressor(const db::CompressorEntry* compressor) {
    // compressor_ is kept for AddNew, and the list switches to ground.
    compressor_ = compressor;
    ground_ = true;
    Rebuild(nullptr);
}

void HPAdminController::SetGround(bool ground) {
    if (ground == ground_) return;
    // A change of source rebuilds the list with its first row chosen.
    ground_ = ground;
    Rebuild(nullptr);
}

void HPAdminController::Rebuild(const db::HeatPumpEntry* choose) {
    rows_.clear();
    for (const auto& h : store_.heatPumps)
        if (up::IsGroundSource(*h) == ground_) rows_.push_back(h.get());
    auto it = std::find(rows_.begin(), rows_.end(), choose);
    // choose is chosen when it is listed; otherwise the first row, or -1 for an empty list.
    chosen_ = it != rows_.end() ? static_cast<int>(it - rows_.begin()) : rows_.empty() ? -1 : 0;
}

void HPAdminController::Choose(int row) { chosen_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

db::HeatPumpEntry* HPAdminController::chosen() const {
    return chosen_ >= 0 && chosen_ < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(chosen_)] : nullptr;
}

void HPAdminController::AddEdited(std::unique_ptr<db::HeatPumpEntry> heatPump) {
    // The editor works on the heat pump before the store holds it, so cancelling leaves the store
    // as it was.
    if (!services_.editHeatPump(store_, *heatPump)) return;  // cancelled: the new heat pump is dropped
    db::HeatPumpEntry& added = up::AddHeatPump(store_, std::move(heatPump));
    // Nothing here resets changed_; after any add, edit or delete succeeds it stays true.
    changed_ = true;
    // The list shows the new heat pump's source kind (the editor may have changed it).
    ground_ = up::IsGroundSource(added);
    Rebuild(&added);
}

void HPAdminController::AddNew() {
    // A new heat pump of the list's current source kind, using the compressor given at opening
    // (which may be null).
    auto heatPump = up::NewHeatPump(ground_, compressor_);
    heatPump->name = textOr("strNewHeatPump", up::kNewHeatPumpName);
    AddEdited(std::move(heatPump));
}

void HPAdminController::CreateCopy() {
    db::HeatPumpEntry* original = chosen();
    if (!original) return;
    auto copy = up::CopyOfHeatPump(*original);
    // With the fallback text, "HP 1" becomes "HP 1 (Copy)".
    copy->name = original->name + " (" + textOr("strCopyOf", "Copy") + ")";
    AddEdited(std::move(copy));
}

void HPAdminController::Edit() {
    db::HeatPumpEntry* h = chosen();
    // A cancelled edit changes neither changed_ nor the list.
    if (!h || !services_.editHeatPump(store_, *h)) return;
    changed_ = true;
    // The editor may have changed the source kind, so the list follows it with h still chosen.
    ground_ = up::IsGroundSource(*h);
    Rebuild(h);
}

void HPAdminController::Delete() {
    db::HeatPumpEntry* h = chosen();
    if (!h) return;
    if (!services_.confirm(textOr("btnDelete", "Delete") + " " + h->name + "?")) return;
    // The row is kept before the rebuild resets the choice; h is not used after the deletion.
    const int row = chosen_;
    up::DeleteHeatPump(store_, h);
    changed_ = true;
    Rebuild(nullptr);
    // Keeps the row position (zero-based): deleting row 1 of 5 chooses the heat pump that followed
    // it, and deleting row 4 chooses min(4, 3) = 3, the new last row.
    if (!rows_.empty()) chosen_ = std::min(row, static_cast<int>(rows_.size()) - 1);
}

}  // namespace tavrel::ui
