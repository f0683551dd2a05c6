// The one-click standard operating conditions: EN 12900 / AHRI 540 compressor ratings,
// EN 13215 condensing units, the heat-pump compressor points, the transcritical CO2 points,
// the EN 14511 heat-pump test points, the certified rating and the valve nominal rating.
// Pure functions over the conditions record; the main window's buttons call them.
#pragma once

#include "core/conditions.h"

#include <string>
#include <string_view>

namespace tavrel {

enum class PresetButton {
    LT = 1, MT = 2, HT = 3,            // btnLT, btnMT, btnHT
    HP1, HP2, HP3, HP4,                // btnHP1 .. btnHP4 (heat pumps, modes 7 and 8)
    Certified,                         // btnCert
    ValveNominal,                      // btnNomCapCond
    R744Default,                       // the conditions set when R744 is chosen for compressors
};

// What a preset depends on besides the record.
struct PresetRequest {
    PresetButton button = PresetButton::MT;
    int productMode = 0;               // 0..8
    bool en = true;                    // EN chosen (radISO), else AHRI (radARI)
    int refrigerantCode = 0;           // catalogue number: 10 is R744
    std::string refrigerantName;       // for the valve nominal conditions
    // Certified rating only: the compressor's application code and whether the current point
    // is transcritical (R744).
    int applicationCode = 1;
    bool transcritical = false;
};

// Applies the preset to the record. Returns false where the preset does not act in that
// product mode (the record is then unchanged).
bool ApplyPreset(const PresetRequest& request, TConditions& c);

// The rating base type of the LT/MT/HT buttons in product modes 0 and 3 to 6.
int RatingBaseType(int tag, int productMode, int refrigerantCode);

// Valve nominal conditions by refrigerant: the same table the reports show.
struct ValveNominalConditions {
    double evapTemp = 4.0, condTemp = 38.0;  // °C
    double subcooling = 1.0;                 // K
    double systemDrop = 0.0;                 // bar
    double minDifferential = 0.15;           // bar
    double componentDrop = 0.07;             // bar
};
ValveNominalConditions ValveNominalConditionsFor(std::string_view refrigerantName, int refrigerantCode);

// The hint of a preset button: its language key and the English text used without one.
struct PresetHint {
    const char* key;
    const char* text;
};
PresetHint PresetHintFor(PresetButton button, int productMode, bool en, int refrigerantCode);

}  // namespace tavrel
