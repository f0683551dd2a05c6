// The engine's condensing units, heat pumps and valves over a loaded product catalogue: one Tunit
// per catalogued unit (network units included) on its compressor, one Tvalve per valve, and one
// THeatPump per heat pump of the user's heat-pump file, with the network sets of the network units.
#pragma once

#include "database/data_store.h"
#include "engine/heat_pump.h"
#include "engine/model_catalogue.h"
#include "engine/unit.h"
#include "engine/valve.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace tavrel {

// A set of network-unit variants sharing a base name: the "NO", "NLO", "N" and "NL" units.
struct NetworkSet {
    const db::TnetObj* set = nullptr;
    std::array<Tunit*, 4> units{};
};

class ProductCatalogue {
public:
    // Builds the models of a loaded catalogue; both must outlive this object.
    ProductCatalogue(const db::TdataStore& store, const ModelCatalogue& compressors);
    ProductCatalogue(const ProductCatalogue&) = delete;
    ProductCatalogue& operator=(const ProductCatalogue&) = delete;

    const std::vector<std::unique_ptr<Tunit>>& condensingUnits() const { return units_; }
    const std::vector<std::unique_ptr<Tunit>>& networkUnits() const { return networkUnits_; }
    const std::vector<NetworkSet>& networkSets() const { return sets_; }
    const std::vector<std::unique_ptr<Tvalve>>& valves() const { return valves_; }
    const std::vector<std::unique_ptr<THeatPump>>& heatPumps() const { return heatPumps_; }

    // Rebuilds the heat pumps after the catalogue's heat-pump list changed (a file was read).
    void RebuildHeatPumps();
    // Writes the heat pumps' values back into the catalogue's list, in the same order (before
    // the file is saved).
    void StoreHeatPumps(db::TdataStore& store) const;

    // The engine compressor of a catalogue compressor; null when there is none.
    TComp* compressorOf(const db::CompressorEntry* entry) const;
    // A unit (condensing or network), heat pump or valve by name, without regard to case, in
    // that order; null when none has the name.
    TCModel* productByName(std::string_view name) const;

private:
    const db::TdataStore* store_;
    const ModelCatalogue* compressors_;
    std::vector<std::unique_ptr<Tunit>> units_;
    std::vector<std::unique_ptr<Tunit>> networkUnits_;
    std::vector<NetworkSet> sets_;
    std::vector<std::unique_ptr<Tvalve>> valves_;
    std::vector<std::unique_ptr<THeatPump>> heatPumps_;
};

}  // namespace tavrel
