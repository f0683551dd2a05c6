// The engine's models over a loaded product catalogue: one TComp per catalogued compressor with
// its performance data and envelope objects, and the binding of the catalogue's refrigerants to
// the property engine.
#pragma once

#include "database/data_store.h"
#include "engine/comp.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tavrel {

// The refrigerant binder to load a catalogue with: one Trefrigerant per catalogue refrigerant,
// shared by every model rated with it.
db::RefrigerantBinder MakeRefrigerantBinder();
// Load options with that binder.
db::TdataStore::Options EngineLoadOptions();

class ModelCatalogue {
public:
    // Builds the models of a loaded catalogue. The catalogue must outlive this object.
    explicit ModelCatalogue(const db::TdataStore& store);
    ModelCatalogue(const ModelCatalogue&) = delete;
    ModelCatalogue& operator=(const ModelCatalogue&) = delete;

    const db::TdataStore& store() const { return *store_; }
    // The compressors in catalogue order.
    const std::vector<std::unique_ptr<TComp>>& compressors() const { return compressors_; }
    // The catalogue entry a compressor was built from; null for a compressor not of this catalogue.
    const db::CompressorEntry* entryOf(const TComp& compressor) const;
    // The first compressor of this name (without regard to case), optionally only for a
    // refrigerant (name, without regard to case) and a supply code; null when none.
    TComp* compressorByName(std::string_view name, std::string_view refrigerant = {}, int supplyCode = 0) const;
    // Every compressor of a family (name without regard to case), in catalogue order.
    std::vector<TComp*> compressorsOfFamily(std::string_view family) const;
    // The engine data of a performance record number; null where there is none.
    const TCompData* data(int number) const;

private:
    const db::TdataStore* store_;
    std::vector<std::unique_ptr<TCompData>> data_;  // by performance record number
    std::vector<std::unique_ptr<TComp>> compressors_;
    std::vector<const db::CompressorEntry*> entries_;
};

}  // namespace tavrel
