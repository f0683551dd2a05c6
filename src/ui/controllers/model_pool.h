// The engine's model of every catalogue product, and the catalogue query behind the main
// window's candidate list. A product the engine has no model for is listed with a model that
// reports "no calculation".
#pragma once

#include "core/settings.h"
#include "database/data_store.h"
#include "engine/model.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tavrel::ui {

class ModelPool {
public:
    // The catalogue must outlive the pool.
    explicit ModelPool(const db::TdataStore& store);
    ModelPool(const ModelPool&) = delete;
    ModelPool& operator=(const ModelPool&) = delete;

    const db::TdataStore& store() const { return *store_; }
    // The model of a catalogue entry; null for an entry the pool does not know.
    TCModel* modelFor(const db::ModelEntry* entry) const;
    // After the user heat-pump list changed: models for the heat pumps now in the catalogue.
    void rebuildHeatPumps();
    // Puts another model in place of an entry's (not owned; tests rate with models of their own).
    void replace(const db::ModelEntry* entry, TCModel* model) { byEntry_[entry] = model; }

    const ModelCatalogue& compressors() const { return *catalogue_; }
    const ProductCatalogue& products() const { return *products_; }

private:
    TCModel* addPlaceholder(const db::ModelEntry& entry);

    const db::TdataStore* store_;
    std::unique_ptr<ModelCatalogue> catalogue_;
    std::unique_ptr<ProductCatalogue> products_;
    std::vector<std::unique_ptr<TCModel>> placeholders_;
    std::unordered_map<const db::ModelEntry*, TCModel*> byEntry_;
    std::vector<const db::ModelEntry*> heatPumpKeys_;
};

// What the catalogue query admits.
struct CandidateQuery {
    int productMode = 0;
    int refrigerantNumber = 0;
    int supplyCode = 0;
    FamilySet families;               // the family set of the product mode's group
    std::vector<const db::TcustFam*> tickedCustomFamilies;
    int rangeIndex = 0;               // 0 all, 1 LT, 2 MT, 3 LT or MT
    bool network = false;             // product mode 1: network units
    bool erpOnly = false;             // product mode 1: units with an ErP rating only
};

// The application bits of a compressor (1 low, 2 medium temperature): the low two bits of its
// attribute A; without them, a compressor rated at a return gas temperature (rating preset 1)
// serves both.
int ApplicationBits(const db::CompressorEntry& compressor);

// The entries the query admits, in catalogue order.
std::vector<const db::ModelEntry*> QueryEntries(const db::TdataStore& store, const CandidateQuery& query);
// The same as the pool's models.
std::vector<TCModel*> QueryCandidates(const ModelPool& pool, const CandidateQuery& query);

}  // namespace tavrel::ui
