#include "engine/model_catalogue.h"

#include "database/refrigerant_binding.h"

#include "refrigerants/trefrigerant.h"

#include <algorithm>
#include <cctype>

namespace tavrel {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

db::RefrigerantBinder MakeRefrigerantBinder() { return db::bindTrefrigerant; }

db::TdataStore::Options EngineLoadOptions() {
    db::TdataStore::Options options;
    options.bindRefrigerant = MakeRefrigerantBinder();
    return options;
}

ModelCatalogue::ModelCatalogue(const db::TdataStore& store) : store_(&store) {
    data_.resize(store.crates.size());
    for (std::size_t i = 0; i < store.crates.size(); ++i)
        if (store.crates[i]) data_[i] = std::make_unique<TCompData>(*store.crates[i]);

    auto dataOf = [&](const db::TcrateObj* crate) -> const TCompData* {
        if (crate == nullptr) return nullptr;
        const std::size_t number = crate->record.number;
        return number < data_.size() ? data_[number].get() : nullptr;
    };
    for (const auto& entry : store.compressors) {
        auto comp = std::make_unique<TComp>(entry->name, entry->catalogueId);
        comp->LinkCatalogue(*entry);
        comp->SetData(dataOf(entry->data[0]), dataOf(entry->data[1]), dataOf(entry->data[2]));
        comp->SetMultipliers(entry->record.capacityFactor, entry->record.powerFactor, entry->record.currentFactor);
        compressors_.push_back(std::move(comp));
        entries_.push_back(entry.get());
    }
}

const db::CompressorEntry* ModelCatalogue::entryOf(const TComp& compressor) const {
    for (std::size_t i = 0; i < compressors_.size(); ++i)
        if (compressors_[i].get() == &compressor) return entries_[i];
    return nullptr;
}

TComp* ModelCatalogue::compressorByName(std::string_view name, std::string_view refrigerant, int supplyCode) const {
    for (std::size_t i = 0; i < compressors_.size(); ++i) {
        const db::CompressorEntry& e = *entries_[i];
        if (!sameText(e.name, name)) continue;
        if (!refrigerant.empty() && (e.refrigerant == nullptr || !sameText(e.refrigerant->name, refrigerant)))
            continue;
        if (supplyCode != 0 && (e.supply == nullptr || e.supply->code != supplyCode)) continue;
        return compressors_[i].get();
    }
    return nullptr;
}

std::vector<TComp*> ModelCatalogue::compressorsOfFamily(std::string_view family) const {
    std::vector<TComp*> found;
    for (std::size_t i = 0; i < compressors_.size(); ++i) {
        const db::TFamily* f = entries_[i]->family;
        if (f != nullptr && sameText(f->name, family)) found.push_back(compressors_[i].get());
    }
    return found;
}

const TCompData* ModelCatalogue::data(int number) const {
    return number >= 0 && static_cast<std::size_t>(number) < data_.size() ? data_[static_cast<std::size_t>(number)].get()
                                                                          : nullptr;
}

}  // namespace tavrel
