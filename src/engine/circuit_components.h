// The circuit components around a compressor, condensing unit or heat pump: the eight positions
// of the refrigeration circuit (expansion valve, solenoid valve, filter driers, regulators and
// the others), the valves of the catalogue that can fill each one, rated for the model's capacity,
// and the automatic proposal of the first suitable valve per position. The catalogue's valves are
// never rated themselves: every rating is done on a copy, so the main window's valves keep their
// results.
#pragma once

#include "core/conditions.h"
#include "engine/model.h"
#include "engine/valve.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

inline constexpr int kCircuitPositionCount = 8;

// One position of the circuit: its component letter (the kind letter of the valve ranges that
// fill it), the picture on the diagram and the translation key and English text of its hint.
struct CircuitPosition {
    char letter;
    const char* picture;
    const char* hintKey;
    const char* hint;
};
const std::array<CircuitPosition, kCircuitPositionCount>& CircuitPositions();

// Whether valves of a range kind fill the position of a letter: the expansion position takes
// thermostatic ('T') and electronic ('E') valves alike.
bool PositionTakes(char letter, char valveKind);

// The conditions the candidates of a position are rated at: a copy whose required capacity is
// the target, with the letter's own settings (expansion valves: no system pressure drop; liquid
// filter driers 0.07 bar and hot-gas components 0.35 bar of component pressure drop; solenoid
// valves 0.15 bar of required differential pressure).
TConditions PositionConditions(char letter, TConditions conditions, double target);

// A catalogue valve with the results of its rating for a position (the valve itself is not
// changed by that rating).
struct ComponentCandidate {
    const Tvalve* valve = nullptr;
    int status = 0;
    Results results{};
    double capacity() const { return results[1]; }
    double drop() const { return results[15]; }  // value kind 15: pressure drop or difference
};

// The candidates of a position: every valve of `valves` that fills it, rated on a copy at the
// position's conditions, sorted (stably, so equal values keep catalogue order) by pressure drop
// for solenoid valves and by capacity for every other letter.
std::vector<ComponentCandidate> PositionCandidates(char letter, const std::vector<const Tvalve*>& valves,
                                                   const TConditions& conditions, double target);

// Whether a candidate serves a position: it rated without error and, for a solenoid valve, its
// pressure drop stays within the required differential pressure (the main window's own rule),
// for every other letter its capacity is strictly above the target.
bool CandidateServes(char letter, const ComponentCandidate& candidate, double target, double requiredDifferential);

// The first candidate in sorted order that serves; nothing when none does.
std::optional<ComponentCandidate> FirstServing(char letter, const std::vector<ComponentCandidate>& candidates,
                                               double target, double requiredDifferential);

// The catalogue valves of a refrigerant number, in catalogue order (none for number 0).
std::vector<const Tvalve*> ValvesOfRefrigerant(const std::vector<const Tvalve*>& valves, int refrigerantNumber);

// The model rated for its circuit: the conditions its components are sized at and its capacity.
struct CircuitModel {
    TConditions conditions;   // the copy the components are sized at
    double target = 0.0;      // the model's cooling capacity, kW; 0 when it has none
    int status = 0;           // the model's status at these conditions
    std::string modelName;    // the name shown: a heat pump's compressor, else the model's own
};

// Rates the model at a copy of the (completed) conditions in its product mode. A heat pump is
// rated at its own evaporating and condensing temperatures, superheat and subcooling, and a
// condensing unit's components at the condensing temperature it balances at. A failed rating
// gives no capacity.
CircuitModel PrepareCircuit(TCModel& model, const TConditions& conditions, int productMode);

// The automatic proposal: for every position the first serving valve (none while the target is
// not above 0).
struct ComponentProposal {
    CircuitModel circuit;
    std::array<std::optional<ComponentCandidate>, kCircuitPositionCount> chosen;
};
ComponentProposal ProposeComponents(TCModel& model, const TConditions& conditions, int productMode,
                                    const std::vector<const Tvalve*>& valves);
// The same for a model already prepared.
ComponentProposal ProposeFor(const CircuitModel& circuit, const std::vector<const Tvalve*>& valves);

}  // namespace tavrel
