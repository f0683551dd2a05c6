/*
 * Builds the charge dialog's opening inputs from the current model, then turns the controller's
 * inputs into the dialog's texts. ChargeInputsFor runs at opening, setCharge afterwards changes
 * only the typed charge, and view calls result, so the refusal flag always matches the latest
 * text.
 */
#include "ui/controllers/charge_window.h"

#include "core/translation.h"
#include "database/data_store.h"
#include "engine/model.h"
#include "refrigerants/trefrigerant.h"
#include "studies/lower_gwp.h"

namespace tavrel::ui {

ChargeOpenInputs ChargeInputsFor(const db::TdataStore& store, const TCModel* model, const std::string& refrigerant,
                                 const std::string& typedCharge) {
    ChargeOpenInputs in;
    in.refrigerant = refrigerant;
    in.charge = typedCharge;
    // With no model, the main window's refrigerant and the typed charge stand, and the model name
    // and hint stay empty.
    if (model == nullptr) return in;
    in.model = model->name();
    // The catalogue entry's refrigerant wins over the model's own, and only an entry with a
    // refrigerant yields a lower-GWP hint; when neither is set, the main window's refrigerant is
    // kept.
    if (const db::ModelEntry* entry = model->entry(); entry != nullptr && entry->refrigerant != nullptr) {
        in.refrigerant = entry->refrigerant->name;
        in.lowerGwpHint = LowerGwpHint(LowerGwpRefrigerants(store, *entry));
    } else if (model->refrigerant() != nullptr) {
        in.refrigerant = model->refrigerant()->name();
    }
    return in;
}

std::optional<ChargeResult> ChargeWindowController::result() const {
    const auto charge = ReadCharge(in_.charge);
    // An unreadable text gives nothing, and so does a charge that RefrigerantCharge does not
    // accept.
    if (!charge) return std::nullopt;
    ChargeResult r = RefrigerantCharge(in_.refrigerant, *charge);
    if (!r.ok()) return std::nullopt;
    return r;
}

ChargeView ChargeWindowController::view() const {
    ChargeView v;
    v.model = in_.model.empty() ? Translate("strChargeNoModel") : Translate("lblChargeModel") + " " + in_.model;
    v.refrigerant = RefrigerantGwpLine(in_.refrigerant);
    // When RefrigerantGwpLine has no line for this refrigerant, the label and the bare name are
    // shown instead.
    if (v.refrigerant.empty()) v.refrigerant = Translate("lblChargeRefrig") + " " + in_.refrigerant;
    v.charge = in_.charge;
    v.result = ChargeFieldText(in_.refrigerant, in_.charge);
    // Refused only when the text holds something besides spaces and tabs and still yields no
    // result, so an empty or blank field is never drawn as an error.
    v.refused = !in_.charge.empty() && in_.charge.find_first_not_of(" \t") != std::string::npos && !result();
    v.hint = in_.lowerGwpHint;
    return v;
}

const std::string& SessionCharges::of(int productMode) const {
    // A mode with no typed charge gets this static empty string, so the returned reference stays
    // valid after the call.
    static const std::string none;
    const auto it = typed_.find(productMode);
    return it == typed_.end() ? none : it->second;
}

}  // namespace tavrel::ui
