// The selection of a whole duty schedule: every duty gets the product the single selection picks
// for its inputs (the same candidates, the same point, the same pick), with its rating, its margin
// over the requirement, its status and the circuit components proposed around it. A duty's pick
// can be overridden by another candidate of its own list. Plain C++, no Qt: the schedule window
// and `tavrel-cli schedule` fill the input and show the result.
#pragma once

#include "core/conditions.h"
#include "core/duty.h"
#include "engine/circuit_components.h"
#include "engine/rating.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tavrel {

class ModelCatalogue;
class ProductCatalogue;
class TCModel;
namespace db {
class TdataStore;
}

// What came of a duty.
enum class DutyState {
    Met,         // the pick meets the requirement
    Warning,     // it meets it within the pick's 2 % tolerance, or its rating carries a warning
    Undersized,  // no model is large enough: the largest is picked
    NotMet,      // no model is listed, or none can be rated at the point
    BadInput,    // the duty cannot be selected as it stands (unknown refrigerant, missing value, ...)
    NotSelected, // the selection was cancelled before this duty
};
// The word of a state in the command's output: "ok", "warning", "undersized", "not-met", "error",
// "not-selected"; and its text for the user, translated.
std::string DutyStateWord(DutyState state);
std::string DutyStateText(DutyState state);

struct DutyPick {
    int productMode = -1;         // the single selection's mode: 0, 1, 7 or 8; -1 before it is known
    TConditions conditions;       // the completed point the candidates were rated at
    std::vector<const TCModel*> candidates;  // the duty's list, in catalogue order
    const TCModel* model = nullptr;          // the pick (or the override); null when none
    bool overridden = false;      // the model is the duty's own choice
    RatingResult rating;          // the pick's rating, matched to the requirement
    double required = 0.0;        // kW
    double capacity = 0.0;        // the pick's duty value (cooling, or heating for heat pumps), kW
    double margin = 0.0;          // capacity ÷ required
    DutyState state = DutyState::NotSelected;
    std::string reason;           // why not met, or the warning; empty when met
    // The circuit components proposed around the pick (modes 0, 1, 7 and 8, a rated pick); the
    // valve's name per position, empty where none serves.
    bool componentsProposed = false;
    std::array<std::string, kCircuitPositionCount> components;
};

// The catalogue a schedule is selected from.
struct ScheduleCatalogue {
    const db::TdataStore* store = nullptr;
    const ModelCatalogue* compressors = nullptr;
    const ProductCatalogue* products = nullptr;
};

struct ScheduleInput {
    std::vector<Duty> duties;
    ScheduleCatalogue catalogue;
    int unitSystem = 1;
    bool components = true;  // propose the circuit components of each pick
    // Called before each duty and once at the end with the number of duties done and the total;
    // returning false cancels the rest (their state stays NotSelected).
    std::function<bool(std::size_t done, std::size_t total)> progress;
};

struct ScheduleResult {
    std::vector<DutyPick> duties;  // one per duty, in schedule order
    bool cancelled = false;
    // Totals over the duties with a rated pick, each times its quantity: installed capacity and
    // electrical power input, kW.
    double installedCapacity = 0.0;
    double powerInput = 0.0;
};

// Selects one duty.
DutyPick SelectDuty(const Duty& duty, const ScheduleCatalogue& catalogue, int unitSystem, bool components = true);
// Selects every duty in turn, reporting progress; a cancelled selection keeps the duties done.
ScheduleResult SelectSchedule(const ScheduleInput& input);

// The single selection's product mode of a duty mode (a heat pump of either source: -1).
int ProductModeOfDuty(DutyMode mode);

}  // namespace tavrel
