/*
 * Builds what a single selection picks from. SelectionCandidates filters the catalogues to the
 * models a product mode lists. ApplyStatedConditions and CompleteSelectionPoint fill a TConditions
 * record and complete it for the refrigerant. SelectionInputFor then packs the candidates and the
 * completed record into a SelectionListInput. The record is written by ApplyStatedConditions and
 * then by CompleteSelectionPoint, and only an empty text from the latter means it may be handed
 * on. The mode number chooses the family letter, the catalogue list and the defaults throughout.
 */
#include "studies/selection_point.h"

#include "database/data_store.h"
#include "engine/heat_pump.h"
#include "engine/product_catalogue.h"
#include "engine/model_catalogue.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/operating_point.h"
#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tavrel {

namespace {

// Lower-cases byte by byte. The cast to unsigned char keeps std::tolower defined for bytes above
// 127, which a plain char may hold as negative values. Multi-byte UTF-8 letters pass through
// unchanged.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Mode 0 and any number outside 1 to 8, negatives included, fall through to 'C'. For example, mode
// 5 gives 'V' and mode 8 gives 'P'.
char FamilyKindOfMode(int mode) {
    if (mode == 1) return 'U';
    if (mode == 2) return 'H';
    if (mode >= 3 && mode <= 6) return 'V';
    if (mode == 7 || mode == 8) return 'P';
    return 'C';
}

// A model passes only when it has an entry with a family whose kind is the mode's letter and whose
// refrigerant id equals refrigerantNumber. A model with no entry or no family is dropped. The
// result keeps the order of the catalogue list that is scanned.
std::vector<TCModel*> SelectionCandidates(const ModelCatalogue& compressors, const ProductCatalogue& products, int mode,
                                          int refrigerantNumber, int supplyCode, const std::vector<std::string>& families) {
    const char letter = FamilyKindOfMode(mode);
    auto admitted = [&](const TCModel& m) {
        const db::ModelEntry* entry = m.entry();
        const db::TFamily* family = entry ? entry->family : nullptr;
        if (!family || family->kind != letter || m.refrigerantId() != refrigerantNumber) return false;
        // A family matches by its name without regard to ASCII case, or by its number written
        // exactly in decimal. For example, "12" matches family number 12 but "012" does not.
        if (!families.empty()) {
            const bool named = std::any_of(families.begin(), families.end(), [&](const std::string& f) {
                return lower(f) == lower(family->name) || f == std::to_string(family->number);
            });
            if (!named) return false;
        }
        return true;
    };
    // A model with no supply record never passes.
    auto supplied = [&](const TCModel& m) { return m.supply() && m.supply()->code == supplyCode; };
    std::vector<TCModel*> out;
    // Modes 0 and 2 both scan the compressor list, and only the family letter ('C' or 'H')
    // separates them. The final else branch takes modes 7 and 8, and also any mode below 0 or
    // above 8.
    if (mode == 0 || mode == 2) {
        for (const auto& c : compressors.compressors())
            if (admitted(*c) && supplied(*c)) out.push_back(c.get());
    } else if (mode == 1) {
        for (const auto& u : products.condensingUnits())
            if (admitted(*u) && supplied(*u)) out.push_back(u.get());
    } else if (mode >= 3 && mode <= 6) {
        for (const auto& v : products.valves())
            if (admitted(*v) && v->ProductModeOf() == mode) out.push_back(v.get());
    } else {
        // The comparison keeps sourceKind 'W' for mode 7 and every other source kind for any other
        // mode reaching this branch. Valves above skip the supply test and instead must report
        // their own mode through ProductModeOf.
        for (const auto& h : products.heatPumps())
            if (admitted(*h) && supplied(*h) && (h->sourceKind == 'W') == (mode == 7)) out.push_back(h.get());
    }
    return out;
}

// Only values that are given are written, and each one sets the flag that picks which of two
// inputs the record uses. Values not given leave both the value and its flag as they were.
void ApplyStatedConditions(TConditions& c, const StatedConditions& s) {
    if (s.evap) {
        c.evapTemp = *s.evap;
        c.evapAsPressure = 0;
    }
    if (s.cond) {
        c.condTemp = *s.cond;
        c.condAsPressure = 0;
    }
    // This runs after cond, so when both are given the pressure wins: condAsPressure ends at 1,
    // though condTemp still holds the stated temperature. In the same way, returnGas overrides
    // superheat and liquid overrides subcooling.
    if (s.dischargePressure) {
        c.condPressure = *s.dischargePressure;
        c.condAsPressure = 1;
    }
    if (s.superheat) {
        c.superheat = *s.superheat;
        c.useReturnGas = false;
    }
    if (s.returnGas) {
        c.returnGasTemp = *s.returnGas;
        c.useReturnGas = true;
    }
    if (s.subcooling) {
        // One stated subcooling sets both the subcooling and compSubcooling fields.
        c.subcooling = c.compSubcooling = *s.subcooling;
        c.liquidAsTemp = false;
    }
    if (s.liquid) {
        c.liquidTemp = *s.liquid;
        c.liquidAsTemp = true;
    }
    if (s.gasCoolerOutlet) c.gasCoolerOutletTemp = *s.gasCoolerOutlet;
    // Any other ratingPoint, 0 included, leaves the record's rating point unchanged.
    if (s.ratingPoint == 'D' || s.ratingPoint == 'M') c.ratingPoint = s.ratingPoint;
}

std::optional<double> DefaultSelectionEvap(int mode) {
    if (mode == 7 || mode == 8) return -10.0;
    return std::nullopt;
}

std::optional<double> DefaultSelectionCond(int mode) {
    if (mode == 1 || mode == 7 || mode == 8) return 30.0;
    return std::nullopt;
}

// Works in this order: product-side values, the capacity test, the property-data test, Complete,
// CheckOperatingPoint with Complete's result, and finally the record's invalid flag. The first
// failure's text is returned. Ambient is written only in mode 1, and the heat-pump temperatures
// are narrowed to float.
std::string CompleteSelectionPoint(TConditions& c, const SelectionPointInput& in, const db::RefrigerantEntry& refrigerant) {
    const int mode = in.productMode;
    if (mode == 1) c.ambientTemp = in.ambient.value_or(kDefaultSelectionAmbient);
    if (mode == 7 || mode == 8) {
        if (!in.waterOut || !in.source) return "heat pumps need a water outlet and a source temperature";
        c.hpWaterOutTemp = static_cast<float>(*in.waterOut);
        c.hpSourceInTemp = static_cast<float>(*in.source);
    }
    c.capacity = in.capacity;
    // The negated comparison also refuses NaN, and isfinite refuses infinity. So 0, -3, NaN and
    // +inf all give this text.
    if (!(c.capacity > 0.0) || !std::isfinite(c.capacity)) return "a capacity must be above 0 kW";
    if (!refrigerant.properties) return "refrigerant '" + refrigerant.name + "' has no property data";
    const int completed = Complete(c, refrigerant.properties.get());
    // A point the refrigerant cannot be rated at: the cause, as the window gives it.
    const PointProblem problem = CheckOperatingPoint(c, refrigerant.properties.get(), completed, mode, 1);
    if (problem.invalid()) return problem.text;
    // Even when CheckOperatingPoint finds no problem, Complete may have marked the record invalid.
    if (c.invalid) return "the conditions cannot be completed for " + refrigerant.name;
    return {};
}

// The candidates are taken by value and moved into the input, so a caller passing std::move avoids
// a copy. capacityMode is always set to true.
SelectionListInput SelectionInputFor(std::vector<TCModel*> candidates, int productMode, int unitSystem,
                                     const TConditions& conditions, int refrigerantNumber) {
    SelectionListInput input;
    input.models = std::move(candidates);
    input.productMode = productMode;
    input.unitSystem = unitSystem;
    input.conditions = conditions;
    input.capacityMode = true;
    input.mainRefrigerant = refrigerantNumber;
    return input;
}

}  // namespace tavrel
