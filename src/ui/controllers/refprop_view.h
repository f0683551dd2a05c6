// The refrigerant properties view behind its dialog: the inputs gathered from the main window's
// conditions and current model, and the rows of the high (condensing or gas-cooler) side and
// the low (evaporating) side, always in SI units. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"

#include <string>
#include <vector>

namespace tavrel {
class TCModel;
class Trefrigerant;
}  // namespace tavrel

namespace tavrel::ui {

// What the view is filled from (SI: °C, K, bar absolute).
struct RefPropInputs {
    Trefrigerant* refrigerant = nullptr;
    bool midPoint = false;     // a blend with glide rated at its mid point
    bool liquidGiven = false;  // tLiq is the liquid temperature (else the gas-cooler outlet temperature)
    double tLiq = 0.0;
    double subcooling = 0.0;
    double superheat = 0.0;
    double pHigh = 0.0;
    double pLow = 0.0;
    int completeResult = 0;    // what completing the conditions returned
};

// The inputs at the main window's operating point: the conditions completed for the
// refrigerant; the high side at the condensing pressure, or for a condensing unit (mode 1)
// whose last calculation succeeded at its condensing temperature result; the liquid temperature
// of a vapour-injection compressor's successful calculation (modes 0 to 2), else the gas-cooler
// outlet temperature. `model` may be null.
RefPropInputs GatherRefPropInputs(TConditions conditions, Trefrigerant* refrigerant, int productMode, const TCModel* model);

// One row: the component names of its caption, value and unit labels, the caption, the value
// written "%15.5f" ("--" when the property could not be computed), the unit and whether shown.
struct RefPropRow {
    std::string name;  // caption label, e.g. "lblCondTempH"; the value label is "val" + name without "lbl"
    std::string caption;
    double value = 0.0;
    bool ok = true;
    std::string text;
    std::string unit;
    bool visible = true;
};

struct RefPropView {
    std::string title;       // "frmRefPropDlg"
    std::string refrigerant; // the refrigerant's name
    bool transcritical = false;
    std::vector<RefPropRow> high, low;
    // "GWP AR4 3922  AR5 3943  AR6 4728  Safety class A1" and "Practical limit 0.52 kg/m3" of the
    // refrigerant; empty for a refrigerant without such data.
    std::string environment, practicalLimit;
    // The row of that caption name, or null.
    const RefPropRow* row(const std::string& name) const;
};

// The rows for the inputs.
RefPropView FillRefPropView(const RefPropInputs& inputs);

// Component names of the rows, in the order shown.
//   high: lblCondTempH, lblPressH, lblDewH, lblBubH, lblVapEnthH, lblVapVolH, lblLiqTempH, lblLiqEnthH
//   low:  lblEvapTempL, lblPressL, lblBubL, lblDewL, lblVapTempL, lblVapVolL, lblVapEnthL
// A caption is the text of its component name when the language has it, else the English
// default of the window; the dew-point, bubble-point, pressure and transcritical captions use
// their own keys.

// The value label's component name of a row ("lblDewH" -> "valDewH").
std::string RefPropValueName(const std::string& rowName);
// The unit label's component name of a row ("lblDewH" -> "untDewH").
std::string RefPropUnitName(const std::string& rowName);

}  // namespace tavrel::ui
