/*
 * Keeps a private copy of the operating conditions for the advanced conditions window and edits it
 * one quantity at a time. Each Open call fills the copy, picks the refrigerant, decides whether
 * the cycle is transcritical, builds the item list and selects its first item; the two editable
 * openings also work out the line pressure drops. Each edit clamps the typed display value,
 * converts it to SI and writes it into the field the selected quantity maps to. It then recomputes
 * the pressure drops (for line losses) and the subcooling. viewState() turns the copy into named
 * control states and diagram flags, and ReturnedConditions() hands the copy back only after
 * Accept.
 */
#include "ui/controllers/advanced_conditions.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/model.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavrel::ui {

namespace {

// Unit kind codes passed to UnitLabel, ConvertToDisplay and ConvertFromDisplay; kindOf gives each
// quantity either the temperature code or the difference code.
constexpr int kTemperature = 9;
constexpr int kPressure = 21;
constexpr int kDifference = 41;
// Lower display limit for the temperature kinds only; difference kinds are floored at 0 instead.
constexpr double kTemperatureFloor = -1000.0;
// Upper display limit for every kind, applied before conversion.
constexpr double kEditCeiling = 10000.0;

bool isLine(AdvQuantity q) { return q == AdvQuantity::SuctionLine || q == AdvQuantity::DischargeLine; }

// One stem serves both the number label and the picture of a quantity. The empty stem is reached
// only by a value outside the listed enumerators.
const char* labelStem(AdvQuantity q) {
    switch (q) {
    case AdvQuantity::SuctionLine: return "SuctLoss";
    case AdvQuantity::DischargeLine: return "DiscLoss";
    case AdvQuantity::Liquid: return "Liquid";
    case AdvQuantity::UsefulSuperheat: return "Superht";
    case AdvQuantity::ReturnGas: return "SGR";
    case AdvQuantity::LiquidLineRise: return "LiqTR";
    }
    return "";
}

// The full list in enum order, so viewState can also set the visibility of quantities missing from
// items_.
constexpr AdvQuantity kAllQuantities[] = {AdvQuantity::SuctionLine, AdvQuantity::DischargeLine, AdvQuantity::Liquid,
                                          AdvQuantity::UsefulSuperheat, AdvQuantity::ReturnGas, AdvQuantity::LiquidLineRise};

}  // namespace

// For example, SuctionLine gives "numSuctLoss" here and "imgSuctLoss" below.
std::string AdvLabelName(AdvQuantity q) { return std::string("num") + labelStem(q); }
std::string AdvPictureName(AdvQuantity q) { return std::string("img") + labelStem(q); }

// ---- openings --------------------------------------------------------------------------------

void AdvancedConditions::OpenWithModel(TCModel& model, const TConditions& conditions, int unitSystem) {
    record_ = conditions;
    model_ = &model;
    refrigerant_ = model.refrigerant();
    unitSystem_ = unitSystem;
    injectionView_ = false;
    // Heat gain, the liquid line rise item, can be toggled only for models with vapour injection.
    heatGainAvailable_ = model.HasVapourInjection();
    Prepare();
}

void AdvancedConditions::OpenWithRefrigerant(Trefrigerant& refrigerant, const TConditions& conditions, int unitSystem) {
    record_ = conditions;
    // Without a model, the economiser temperatures are never shown.
    model_ = nullptr;
    refrigerant_ = &refrigerant;
    unitSystem_ = unitSystem;
    injectionView_ = false;
    heatGainAvailable_ = false;
    Prepare();
}

void AdvancedConditions::OpenInjectionView(TCModel& model, Trefrigerant* refrigerant, int unitSystem, const TConditions& conditions) {
    record_ = conditions;
    // Unlike the editable openings, this one resets the copy's derived values and does not call
    // Prepare. The drops stay at zero, and every user action is refused while injectionView_ is
    // set.
    ResetDerived(record_);
    model_ = &model;
    refrigerant_ = refrigerant ? refrigerant : model.refrigerant();
    unitSystem_ = unitSystem;
    // When neither a refrigerant nor the model's refrigerant is available, the cycle is treated as
    // having no glide ('N').
    glideLetter_ = refrigerant_ ? refrigerant_->glideLetter() : 'N';
    injectionView_ = true;
    heatGainAvailable_ = false;
    // Showing heat gain lists the LiquidLineRise item and shows the economiser labels.
    heatGainShown_ = true;
    transcritical_ = false;
    accepted_ = false;
    suctionDrop_ = dischargeDrop_ = 0.0;
    rebuildItems();
    selected_ = 0;
}

void AdvancedConditions::Prepare() {
    glideLetter_ = refrigerant_ ? refrigerant_->glideLetter() : 'N';
    // Transcritical must be settled before recomputeDrops, which skips the discharge drop above
    // the critical point, and before rebuildItems, which then leaves out the discharge line item.
    transcritical_ = refrigerant_ != nullptr && IsTranscritical(record_, *refrigerant_);
    // Each editable opening starts with heat gain hidden, whatever the previous opening showed.
    heatGainShown_ = false;
    accepted_ = false;
    suctionDrop_ = dischargeDrop_ = 0.0;
    recomputeDrops();
    rebuildItems();
    selected_ = 0;
}

// The item order is fixed, so indices shift when items are dropped. Transcritical with heat gain,
// for example, gives SuctionLine, Liquid, UsefulSuperheat, ReturnGas, LiquidLineRise, with Liquid
// at index 1 instead of 2.
void AdvancedConditions::rebuildItems() {
    items_.clear();
    items_.push_back(AdvQuantity::SuctionLine);
    if (!transcritical_) items_.push_back(AdvQuantity::DischargeLine);
    items_.push_back(AdvQuantity::Liquid);
    items_.push_back(AdvQuantity::UsefulSuperheat);
    items_.push_back(AdvQuantity::ReturnGas);
    if (heatGainShown_) items_.push_back(AdvQuantity::LiquidLineRise);
}

// ---- items -----------------------------------------------------------------------------------

int AdvancedConditions::indexOf(AdvQuantity q) const {
    auto it = std::find(items_.begin(), items_.end(), q);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

std::optional<AdvQuantity> AdvancedConditions::selectedQuantity() const {
    // Gives nullopt when the list is empty or selected_ lies outside it.
    if (selected_ < 0 || selected_ >= itemCount()) return std::nullopt;
    return items_[static_cast<std::size_t>(selected_)];
}

void AdvancedConditions::SelectItem(int index) {
    // An index of -1 from indexOf is refused here, so selecting DischargeLine in a transcritical
    // cycle changes nothing.
    if (injectionView_ || index < 0 || index >= itemCount()) return;
    selected_ = index;
}

void AdvancedConditions::SelectQuantity(AdvQuantity q) { SelectItem(indexOf(q)); }

void AdvancedConditions::TabNext() {
    if (injectionView_ || items_.empty()) return;
    // With 5 items, index 4 wraps to 0.
    selected_ = (selected_ + 1) % itemCount();
}

void AdvancedConditions::ToggleHeatGain() {
    if (injectionView_ || !heatGainAvailable_) return;
    // The selected quantity is kept across the rebuild. If it was LiquidLineRise and heat gain is
    // now hidden, indexOf gives -1 and the selection falls back to the first item.
    const std::optional<AdvQuantity> kept = selectedQuantity();
    heatGainShown_ = !heatGainShown_;
    rebuildItems();
    const int index = kept ? indexOf(*kept) : -1;
    selected_ = index >= 0 ? index : 0;
}

// ---- quantities ------------------------------------------------------------------------------

double* AdvancedConditions::field(AdvQuantity q) {
    switch (q) {
    case AdvQuantity::SuctionLine: return &record_.suctionLineDrop;
    case AdvQuantity::DischargeLine: return &record_.dischargeLineDrop;
    // Above the critical point, the liquid item edits the gas-cooler outlet temperature instead of
    // the liquid temperature.
    case AdvQuantity::Liquid: return transcritical_ ? &record_.gasCoolerOutletTemp : &record_.liquidTemp;
    case AdvQuantity::UsefulSuperheat: return &record_.usefulSuperheat;
    case AdvQuantity::ReturnGas: return &record_.returnGasTemp;
    case AdvQuantity::LiquidLineRise: return &record_.liquidLineRise;
    }
    return nullptr;
}

// The const_cast only lets the const path reuse field() for a read; nothing is written through it.
double AdvancedConditions::fieldValue(AdvQuantity q) const { return *const_cast<AdvancedConditions*>(this)->field(q); }

int AdvancedConditions::kindOf(AdvQuantity q) const {
    // Only Liquid and ReturnGas are temperatures; every other quantity is a difference with a
    // floor of 0.
    return q == AdvQuantity::Liquid || q == AdvQuantity::ReturnGas ? kTemperature : kDifference;
}

double AdvancedConditions::lowerLimit(AdvQuantity q) const { return kindOf(q) == kTemperature ? kTemperatureFloor : 0.0; }

std::string AdvancedConditions::caption(AdvQuantity q) const {
    const char* key = "";
    switch (q) {
    case AdvQuantity::SuctionLine: key = "strSuctionLinePD"; break;
    case AdvQuantity::DischargeLine: key = "strDischargeLinePD"; break;
    case AdvQuantity::Liquid: key = transcritical_ ? "lblCoolGas" : "strLiquidTemp"; break;
    case AdvQuantity::UsefulSuperheat: key = "strUsefulSH"; break;
    case AdvQuantity::ReturnGas: key = "lblSuctGasRet"; break;
    case AdvQuantity::LiquidLineRise: key = "strLLTR"; break;
    }
    // The translated caption followed by the unit label of the quantity's kind in the current unit
    // system.
    return Translate(key) + " " + UnitLabel(kindOf(q), unitSystem_);
}

// ---- editing ---------------------------------------------------------------------------------

void AdvancedConditions::OnEditText(const std::string& text) {
    std::string s = text;
    // Commas are accepted as the decimal separator, and blanks on both sides are skipped. " 3,5 "
    // reads as 3.5, while "", "3.5x" or "abc" are ignored.
    std::replace(s.begin(), s.end(), ',', '.');
    const char* begin = s.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '\0') return;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Rejects text where strtod read nothing or left characters after the number. Non-finite
    // results such as "inf" are rejected later in OnEdit.
    if (end == begin || !end || *end != '\0') return;
    OnEdit(value);
}

void AdvancedConditions::OnEdit(double displayValue) {
    const std::optional<AdvQuantity> q = selectedQuantity();
    if (injectionView_ || !q || !std::isfinite(displayValue)) return;
    // Clamps in display units before converting to SI. A superheat of -5 becomes 0, and 20000
    // becomes 10000.
    const double shown = std::min(std::max(displayValue, lowerLimit(*q)), kEditCeiling);
    const double si = ConvertFromDisplay(kindOf(*q), unitSystem_, shown);
    if (!std::isfinite(si)) return;
    *field(*q) = si;
    // Only the two line losses change the pressure drops. The subcooling is recomputed after every
    // edit because the liquid item feeds it.
    if (isLine(*q)) recomputeDrops();
    recomputeSubcooling();
}

void AdvancedConditions::recomputeDrops() {
    if (!refrigerant_) return;
    Trefrigerant& r = *refrigerant_;
    // A failed property call keeps the drop shown before.
    auto difference = [&r](double high, double low, double& out) {
        const double a = r.DewPressure(high);
        if (r.lastFailed()) return;
        const double b = r.DewPressure(low);
        if (r.lastFailed() || !std::isfinite(a - b)) return;
        out = a - b;
    };
    // A loss that is zero or negative gives a zero drop without any property call.
    if (record_.suctionLineDrop > 0.0)
        difference(record_.evapTemp, record_.evapTemp - record_.suctionLineDrop, suctionDrop_);
    else
        suctionDrop_ = 0.0;
    if (record_.dischargeLineDrop > 0.0 && !transcritical_)
        difference(record_.condTemp + record_.dischargeLineDrop, record_.condTemp, dischargeDrop_);
    else
        dischargeDrop_ = 0.0;
}

void AdvancedConditions::recomputeSubcooling() {
    // Above the critical point the liquid item is the gas-cooler outlet and there is no bubble
    // line to count a subcooling from: the record keeps the subcooling it came with.
    if (!refrigerant_ || transcritical_) return;
    Trefrigerant& r = *refrigerant_;
    // Without glide ('N'), the bubble point is the condensing temperature itself. With glide, the
    // bubble temperature is read at the mean pressure when UsesMidPoint holds, or at the dew
    // pressure otherwise.
    double bubble = record_.condTemp;
    if (glideLetter_ != 'N') {
        const double p = UsesMidPoint(record_, r) ? r.MeanPressure(record_.condTemp) : r.DewPressure(record_.condTemp);
        if (r.lastFailed()) return;
        bubble = r.BubbleTemperature(p);
        if (r.lastFailed()) return;
    }
    // For example, a bubble point of 40 with a liquid at 35 gives a subcooling of 5; a liquid at
    // 42 gives -2, which editRed shows in red. A failed property call leaves the old subcooling
    // unchanged.
    const double subcooling = bubble - record_.liquidTemp;
    if (std::isfinite(subcooling)) record_.subcooling = subcooling;
}

bool AdvancedConditions::editRed() const {
    return !injectionView_ && !transcritical_ && selectedQuantity() == AdvQuantity::Liquid && record_.subcooling < 0.0;
}

std::optional<TConditions> AdvancedConditions::ReturnedConditions() const {
    // Cancel, and any state before Accept, gives nothing, even though the copy may have been
    // edited.
    if (!accepted_) return std::nullopt;
    return record_;
}

// ---- view ------------------------------------------------------------------------------------

std::string AdvancedConditions::withUnit(int kind, double si) const {
    const double shown = ConvertToDisplay(kind, unitSystem_, si);
    // A value that does not convert to a finite number shows "--" instead of digits. Otherwise one
    // decimal is shown, so 3.14 is printed as "3.1", followed by the unit label.
    if (!std::isfinite(shown)) return "-- " + UnitLabel(kind, unitSystem_);
    return fmt::format("{:.1f} {}", shown, UnitLabel(kind, unitSystem_));
}

std::string AdvancedConditions::labelText(AdvQuantity q) const {
    switch (q) {
    case AdvQuantity::SuctionLine: return withUnit(kDifference, record_.suctionLineDrop);
    case AdvQuantity::DischargeLine: return withUnit(kDifference, record_.dischargeLineDrop);
    case AdvQuantity::Liquid:
        // The "LI " prefix appears only while heat gain is shown.
        return (heatGainShown_ ? "LI " : "") +
               withUnit(kTemperature, transcritical_ ? record_.gasCoolerOutletTemp : record_.liquidTemp);
    case AdvQuantity::UsefulSuperheat:
        // The injection view shows the record's superheat instead of the useful superheat.
        return withUnit(kDifference, injectionView_ ? record_.superheat : record_.usefulSuperheat);
    case AdvQuantity::ReturnGas: return withUnit(kTemperature, record_.returnGasTemp);
    case AdvQuantity::LiquidLineRise: return withUnit(kDifference, record_.liquidLineRise);
    }
    return {};
}

std::string AdvancedConditions::pressureDropText() const {
    const std::optional<AdvQuantity> q = selectedQuantity();
    // Any selection other than DischargeLine, including no selection, shows the suction drop.
    const double drop = q == AdvQuantity::DischargeLine ? dischargeDrop_ : suctionDrop_;
    if (unitSystem_ == kUnitsImperial)
        return fmt::format("({:.1f} psi)", ConvertToDisplay(kPressure, unitSystem_, drop));
    // The drop, in bar, is shown as whole mbar: 0.0234 bar gives 23 mbar. The comparison with 0.0
    // turns a rounded -0 into a plain 0.
    const double mbar = std::nearbyint(drop * 1000.0);
    return fmt::format("({} mbar)", static_cast<long long>(mbar == 0.0 ? 0.0 : mbar));
}

AdvancedViewState AdvancedConditions::viewState() const {
    AdvancedViewState v;
    auto& c = v.controls;
    const bool editable = !injectionView_;
    // Nothing counts as selected in the injection view, so the combo index is -1 and no marker or
    // magenta line is drawn.
    const std::optional<AdvQuantity> selected = editable ? selectedQuantity() : std::nullopt;

    Control& combo = c["mixCombo"];
    combo.visible = editable;
    std::vector<std::string> items;
    for (AdvQuantity q : items_) items.push_back(caption(q));
    combo.items = items;
    combo.index = editable ? selected_ : -1;

    Control& edit = c["mixEdit"];
    edit.visible = editable;
    edit.red = editRed();
    edit.decimals = 1;
    edit.step = 0.1;
    edit.maximum = kEditCeiling;
    // The edit's minimum and value are set only when a quantity is selected.
    if (selected) {
        edit.minimum = lowerLimit(*selected);
        edit.value = ConvertToDisplay(kindOf(*selected), unitSystem_, fieldValue(*selected));
    }
    c["imgSelected"].visible = selected.has_value();
    if (selected) c["imgSelected"].text = AdvPictureName(*selected);

    Control& drop = c["lblPressDrop"];
    drop.visible = selected && isLine(*selected);
    // The text is filled even while the label is hidden.
    drop.text = pressureDropText();

    Control& heatGain = c["btnEviDiagram"];
    heatGain.visible = editable;
    heatGain.enabled = heatGainAvailable_;
    heatGain.text = Translate(heatGainShown_ ? "strHideLLTR" : "strShowLLTR");
    c["btnCancel"].visible = editable;
    c["lblVapourInj"].visible = heatGainShown_;
    if (refrigerant_) c["lblRefrig"].text = refrigerant_->DisplayName(record_.ratingPoint);

    for (AdvQuantity q : kAllQuantities) {
        bool shown = indexOf(q) >= 0;
        // The injection view shows only Liquid, UsefulSuperheat and ReturnGas, even though
        // LiquidLineRise is in its item list.
        if (injectionView_) shown = q == AdvQuantity::Liquid || q == AdvQuantity::UsefulSuperheat || q == AdvQuantity::ReturnGas;
        Control& label = c[AdvLabelName(q)];
        label.visible = shown;
        label.text = labelText(q);
        label.bold = selected == q;
        c[AdvPictureName(q)].visible = shown;
    }
    c["imgLiquid"].hint = Translate(transcritical_ ? "lblCoolGas" : "lblLTLItit");
    c["numEvap"].text = withUnit(kTemperature, record_.evapTemp);
    // Above the critical point the condensing value is shown as a pressure, not a temperature.
    c["numCond"].text = transcritical_ ? withUnit(kPressure, record_.condPressure) : withUnit(kTemperature, record_.condTemp);
    c["imgCond"].hint = Translate(transcritical_ ? "strDiscPress" : "strCondensTemp");

    // The economiser temperatures need a model, because they are read from its values.
    const bool economiser = heatGainShown_ && model_ != nullptr;
    for (const char* name : {"numVO", "numLO", "numLX"}) c[name].visible = economiser;
    if (economiser) {
        // When the record's injectionKind is 0, 5.0 is used in place of the record's injection
        // superheat.
        const double injectionSuperheat = record_.injectionKind != 0 ? record_.injectionSuperheat : 5.0;
        const double leaving = model_->GetValue(12);
        c["numVO"].text = "VO " + withUnit(kTemperature, model_->GetValue(14) + injectionSuperheat);
        c["numLO"].text = "LO " + withUnit(kTemperature, leaving);
        // In the injection view LX equals LO; otherwise LX is LO plus the liquid line rise.
        c["numLX"].text = "LX " + withUnit(kTemperature, injectionView_ ? leaving : leaving + record_.liquidLineRise);
    }

    AdvDiagramView& d = v.diagram;
    // The economiser picture takes precedence over the transcritical one whenever heat gain is
    // shown.
    d.picture = heatGainShown_ ? AdvDiagram::Economiser : transcritical_ ? AdvDiagram::Transcritical : AdvDiagram::Plain;
    d.dischargeBend = !transcritical_ && record_.dischargeLineDrop > 0.0;
    d.suctionSlant = record_.suctionLineDrop > 0.0;
    d.liquidLeft = record_.subcooling > 0.0;
    // The magenta line marks only a selected line loss; the marker follows any selected quantity.
    if (selected && isLine(*selected)) d.magentaLine = selected;
    d.marker = selected;
    return v;
}

}  // namespace tavrel::ui
