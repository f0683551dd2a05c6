// What the single selection builds before it picks: the candidates of a product mode and the
// operating point they are rated at. The selection command and the duty schedule share these, so
// that a duty's pick is the one the single selection gives for the same inputs. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"
#include "engine/model.h"
#include "studies/selection_list.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

class ModelCatalogue;
class ProductCatalogue;
namespace db {
struct RefrigerantEntry;
}

// The family kind of a product mode's models ('C' compressors, 'U' condensing units, 'H'
// heat-pump compressors, 'V' valves, 'P' heat pumps).
char FamilyKindOfMode(int productMode);

// The models of one refrigerant a mode lists, in catalogue order: of the families named (by name
// without regard to case, or by number; all when none) and, outside the valve modes, of the
// supply. Modes 7 and 8: heat pumps of a water (or brine) source and of an air source.
std::vector<TCModel*> SelectionCandidates(const ModelCatalogue& compressors, const ProductCatalogue& products,
                                          int productMode, int refrigerantNumber, int supplyCode,
                                          const std::vector<std::string>& families);

// The values of a point as the user states them: what is not given keeps the record's value.
struct StatedConditions {
    std::optional<double> evap, cond, dischargePressure;  // °C, °C, bar absolute
    std::optional<double> superheat, returnGas;          // K, °C: one of them
    std::optional<double> subcooling, liquid;            // K, °C: one of them
    std::optional<double> gasCoolerOutlet;               // °C
    char ratingPoint = 0;                                 // 'D' dew, 'M' mid; 0: as the record
};
// Writes the stated values into the record (a temperature input replaces a pressure input, a
// return gas temperature the superheat, a liquid temperature the subcooling, and back).
void ApplyStatedConditions(TConditions& c, const StatedConditions& stated);

// The single selection's defaults of a product mode where the user gives none: heat pumps are
// rated with an evaporating temperature of -10 °C, units and heat pumps with a condensing
// temperature of 30 °C (each product then balances at its own), units at an ambient of 32 °C.
std::optional<double> DefaultSelectionEvap(int productMode);
std::optional<double> DefaultSelectionCond(int productMode);
inline constexpr double kDefaultSelectionAmbient = 32.0;

// The product side of a selection point.
struct SelectionPointInput {
    int productMode = 0;
    std::optional<double> ambient;            // condensing units, °C (default 32 °C)
    std::optional<double> waterOut, source;   // heat pumps, °C: both required
    double capacity = 0.0;                    // required, kW
};

// Sets the product side of the point and completes it for the refrigerant. Empty when the point
// can be rated; else why not, in words.
std::string CompleteSelectionPoint(TConditions& c, const SelectionPointInput& input, const db::RefrigerantEntry& refrigerant);

// The list the single selection fills to pick from: the candidates matched to the required
// capacity at the completed point.
SelectionListInput SelectionInputFor(std::vector<TCModel*> candidates, int productMode, int unitSystem,
                                     const TConditions& conditions, int refrigerantNumber);

}  // namespace tavrel
