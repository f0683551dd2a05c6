// The refrigerant-charge window behind its dialog: the current model and its refrigerant with the
// refrigerant's GWP line, the charge typed (kg), its CO2 equivalent with the leak check, and the
// lower-GWP refrigerants of the model's line. The main window remembers the typed charge for the
// session, one per product mode. Plain C++, no Qt: the figures are RefrigerantCharge's.
#pragma once

#include "studies/refrigerant_charge.h"

#include <map>
#include <optional>
#include <string>

namespace tavrel::db {
class TdataStore;
}

namespace tavrel {
class TCModel;
}

namespace tavrel::ui {

struct ChargeOpenInputs {
    std::string model;        // the current model's name; empty when none is chosen
    std::string refrigerant;  // the model's refrigerant (the main window's when no model is chosen)
    std::string lowerGwpHint; // LowerGwpHint of the model's line; empty when there is none
    std::string charge;       // the charge typed before in this product mode, as typed
};

// The inputs for `model` (may be null) with `refrigerant` as the main window's refrigerant.
ChargeOpenInputs ChargeInputsFor(const db::TdataStore& store, const TCModel* model, const std::string& refrigerant,
                                 const std::string& typedCharge);

struct ChargeView {
    std::string model;        // "Model QR021A-405", or that none is chosen
    std::string refrigerant;  // "R404A: GWP AR4 3922, AR5 3943, AR6 4728, Safety class A1"
    std::string charge;       // the field's text
    std::string result;       // the request for a charge, the refusal of a bad one, or the charge's line
    bool refused = false;     // the result is a refusal (drawn as an error)
    std::string hint;         // the lower-GWP hint
};

class ChargeWindowController {
public:
    explicit ChargeWindowController(ChargeOpenInputs inputs) : in_(std::move(inputs)) {}

    // The charge field's text as typed.
    void setCharge(const std::string& text) { in_.charge = text; }
    const std::string& chargeText() const { return in_.charge; }
    // The figures of the charge typed; nothing while the field is empty or refused.
    std::optional<ChargeResult> result() const;
    ChargeView view() const;

private:
    ChargeOpenInputs in_;
};

// The charges typed in the charge window for the session, one per product mode.
class SessionCharges {
public:
    const std::string& of(int productMode) const;
    void set(int productMode, const std::string& text) { typed_[productMode] = text; }

private:
    std::map<int, std::string> typed_;
};

}  // namespace tavrel::ui
