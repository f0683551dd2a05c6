#include "engine/circuit_components.h"

#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

const std::array<CircuitPosition, kCircuitPositionCount>& CircuitPositions() {
    static const std::array<CircuitPosition, kCircuitPositionCount> positions{{
        {'Y', "imgOS", "hntOS", "Oil separator"},
        {'P', "imgADK", "hntLiquidFilter", "Filter drier"},
        {'S', "imgSolenoid", "hntSolenoid", "Solenoid valve"},
        {'T', "imgValve", "hntValve", "Expansion valve"},
        {'W', "imgPRE", "hntPRE", "Evaporator pressure regulator"},
        {'U', "imgASD", "hntSuctFilter", "Suction line filter drier"},
        {'Z', "imgAS", "hntAS", "Accumulator"},
        {'X', "", "hntBallValve", "Ball valve"},
    }};
    return positions;
}

bool PositionTakes(char letter, char valveKind) {
    if (letter == valveKind) return true;
    return (letter == 'T' && valveKind == 'E') || (letter == 'E' && valveKind == 'T');
}

TConditions PositionConditions(char letter, TConditions c, double target) {
    c.capacity = target;
    switch (letter) {
        case 'E': case 'T': c.valveSystemDrop = 0.0f; break;
        case 'P': c.valveComponentDrop = 0.07f; break;
        case 'Q': c.valveComponentDrop = 0.35f; break;
        case 'S': c.valveMinDiff = 0.15f; break;
        default: break;
    }
    return c;
}

std::vector<ComponentCandidate> PositionCandidates(char letter, const std::vector<const Tvalve*>& valves,
                                                   const TConditions& conditions, double target) {
    const TConditions c = PositionConditions(letter, conditions, target);
    std::vector<ComponentCandidate> out;
    for (const Tvalve* valve : valves) {
        if (valve == nullptr || !PositionTakes(letter, valve->kind())) continue;
        Tvalve copy = *valve;  // the catalogue's valve keeps its own results
        ComponentCandidate candidate;
        candidate.valve = valve;
        try {
            candidate.status = copy.Calculate(c, copy.ProductModeOf());
        } catch (...) {
            candidate.status = kStatusNoCalculation;
        }
        candidate.results = copy.results();
        out.push_back(candidate);
    }
    const int kind = letter == 'S' ? 15 : 1;
    std::stable_sort(out.begin(), out.end(), [kind](const ComponentCandidate& a, const ComponentCandidate& b) {
        return a.results[static_cast<std::size_t>(kind)] < b.results[static_cast<std::size_t>(kind)];
    });
    return out;
}

bool CandidateServes(char letter, const ComponentCandidate& candidate, double target, double requiredDifferential) {
    if (candidate.valve == nullptr || candidate.status < 0) return false;
    if (letter == 'S') return SolenoidDropServes(candidate.drop(), requiredDifferential);
    return candidate.capacity() > target;
}

std::optional<ComponentCandidate> FirstServing(char letter, const std::vector<ComponentCandidate>& candidates,
                                               double target, double requiredDifferential) {
    for (const ComponentCandidate& c : candidates)
        if (CandidateServes(letter, c, target, requiredDifferential)) return c;
    return std::nullopt;
}

std::vector<const Tvalve*> ValvesOfRefrigerant(const std::vector<const Tvalve*>& valves, int refrigerantNumber) {
    std::vector<const Tvalve*> out;
    if (refrigerantNumber == 0) return out;
    for (const Tvalve* v : valves)
        if (v != nullptr && v->refrigerantId() == refrigerantNumber) out.push_back(v);
    return out;
}

CircuitModel PrepareCircuit(TCModel& model, const TConditions& conditions, int productMode) {
    CircuitModel circuit;
    circuit.conditions = conditions;
    circuit.modelName = model.name();
    TConditions& c = circuit.conditions;
    auto completeAt = [&](TConditions changed, Trefrigerant* refrigerant) {
        // Sizes the components at the changed temperatures when they complete; else the copy stays.
        if (refrigerant != nullptr && Complete(changed, refrigerant) >= 0 && !changed.invalid) c = changed;
    };

    if (auto* hp = dynamic_cast<THeatPump*>(&model)) {
        if (hp->compressor() != nullptr) circuit.modelName = hp->compressorName();
        TConditions own = c;
        own.evapTemp = hp->EvaporatingFromSource(c.hpSourceInTemp);
        own.condTemp = hp->CondensingFromWater(c.hpWaterOutTemp);
        own.superheat = hp->superheat;
        own.subcooling = hp->subcooling;
        own.useReturnGas = false;
        own.liquidAsTemp = false;
        circuit.status = hp->Calculate(own, productMode);
        if (circuit.status >= 0) completeAt(own, hp->compressor() ? hp->compressor()->refrigerant() : nullptr);
    } else {
        circuit.status = model.Calculate(c, productMode);
        // A condensing unit finds its own condensing temperature: its components see that one.
        if (dynamic_cast<Tunit*>(&model) != nullptr && circuit.status >= 0 && model.GetValue(9) > -100.0) {
            TConditions own = c;
            own.condTemp = model.GetValue(9);
            completeAt(own, model.refrigerant());
        }
    }
    const double capacity = model.GetValue(1);
    circuit.target = circuit.status >= 0 && std::isfinite(capacity) && capacity > 0.0 ? capacity : 0.0;
    return circuit;
}

ComponentProposal ProposeFor(const CircuitModel& circuit, const std::vector<const Tvalve*>& valves) {
    ComponentProposal proposal;
    proposal.circuit = circuit;
    if (!(circuit.target > 0.0)) return proposal;
    for (std::size_t i = 0; i < CircuitPositions().size(); ++i) {
        const char letter = CircuitPositions()[i].letter;
        const TConditions c = PositionConditions(letter, circuit.conditions, circuit.target);
        proposal.chosen[i] = FirstServing(letter, PositionCandidates(letter, valves, circuit.conditions, circuit.target),
                                          circuit.target, c.valveMinDiff);
    }
    return proposal;
}

ComponentProposal ProposeComponents(TCModel& model, const TConditions& conditions, int productMode,
                                    const std::vector<const Tvalve*>& valves) {
    return ProposeFor(PrepareCircuit(model, conditions, productMode), ValvesOfRefrigerant(valves, model.refrigerantId()));
}

}  // namespace tavrel
