#include "engine/product_catalogue.h"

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

ProductCatalogue::ProductCatalogue(const db::TdataStore& store, const ModelCatalogue& compressors)
    : store_(&store), compressors_(&compressors) {
    auto makeUnit = [&](const db::UnitEntry& entry) {
        auto unit = std::make_unique<Tunit>(entry.name, entry.catalogueId);
        unit->LinkUnit(entry, compressorOf(entry.compressor));
        return unit;
    };
    for (const auto& entry : store.condensingUnits) units_.push_back(makeUnit(*entry));
    for (const auto& entry : store.networkUnits) networkUnits_.push_back(makeUnit(*entry));
    for (const auto& set : store.networkSets) {
        NetworkSet s;
        s.set = set.get();
        for (std::size_t i = 0; i < 4; ++i) {
            const db::UnitEntry* member = set->units[i];
            if (member == nullptr) continue;
            for (std::size_t k = 0; k < store.networkUnits.size(); ++k)
                if (store.networkUnits[k].get() == member) s.units[i] = networkUnits_[k].get();
        }
        sets_.push_back(s);
    }
    for (const auto& entry : store.valves) {
        auto valve = std::make_unique<Tvalve>(entry->name, entry->catalogueId);
        valve->LinkValve(*entry);
        valves_.push_back(std::move(valve));
    }
    RebuildHeatPumps();
}

void ProductCatalogue::RebuildHeatPumps() {
    heatPumps_.clear();
    for (const auto& entry : store_->heatPumps) {
        auto hp = std::make_unique<THeatPump>(entry->name, entry->catalogueId);
        hp->LinkHeatPump(*entry, compressorOf(entry->compressor));
        heatPumps_.push_back(std::move(hp));
    }
}

void ProductCatalogue::StoreHeatPumps(db::TdataStore& store) const {
    const std::size_t n = std::min(store.heatPumps.size(), heatPumps_.size());
    for (std::size_t i = 0; i < n; ++i) heatPumps_[i]->StoreTo(*store.heatPumps[i]);
}

TComp* ProductCatalogue::compressorOf(const db::CompressorEntry* entry) const {
    if (entry == nullptr) return nullptr;
    for (const auto& comp : compressors_->compressors())
        if (compressors_->entryOf(*comp) == entry) return comp.get();
    return nullptr;
}

TCModel* ProductCatalogue::productByName(std::string_view name) const {
    for (const auto& u : units_)
        if (sameText(u->name(), name)) return u.get();
    for (const auto& u : networkUnits_)
        if (sameText(u->name(), name)) return u.get();
    for (const auto& h : heatPumps_)
        if (sameText(h->name(), name)) return h.get();
    for (const auto& v : valves_)
        if (sameText(v->name(), name)) return v.get();
    return nullptr;
}

}  // namespace tavrel
