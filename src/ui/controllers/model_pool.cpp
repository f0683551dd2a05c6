#include "ui/controllers/model_pool.h"

namespace tavrel::ui {

namespace {

bool inSet(const FamilySet& set, int number) {
    return number >= 0 && number < static_cast<int>(set.size()) && set.test(static_cast<std::size_t>(number));
}

bool familyAdmits(const db::ModelEntry& entry, char letter, const FamilySet& set) {
    return entry.family && entry.family->kind == letter && inSet(set, entry.family->number);
}

bool inTickedCustom(const db::ModelEntry& entry, const std::vector<const db::TcustFam*>& families, char letter) {
    for (const db::TcustFam* family : families)
        if (family && family->kind == letter && family->hasMember(&entry)) return true;
    return false;
}

int supplyCodeOf(const db::ModelEntry& entry) { return entry.supply ? entry.supply->code : 0; }

}  // namespace

ModelPool::ModelPool(const db::TdataStore& store)
    : store_(&store), catalogue_(std::make_unique<ModelCatalogue>(store)),
      products_(std::make_unique<ProductCatalogue>(store, *catalogue_)) {
    for (const auto& compressor : catalogue_->compressors())
        if (const db::CompressorEntry* entry = catalogue_->entryOf(*compressor)) byEntry_[entry] = compressor.get();
    for (const auto& unit : products_->condensingUnits())
        if (unit->entry()) byEntry_[unit->entry()] = unit.get();
    for (const auto& unit : products_->networkUnits())
        if (unit->entry()) byEntry_[unit->entry()] = unit.get();
    for (const auto& valve : products_->valves())
        if (valve->entry()) byEntry_[valve->entry()] = valve.get();
    // Anything the engine has no model for is listed with one that reports "no calculation".
    for (const auto& unit : store.condensingUnits)
        if (!byEntry_.count(unit.get())) addPlaceholder(*unit);
    for (const auto& unit : store.networkUnits)
        if (!byEntry_.count(unit.get())) addPlaceholder(*unit);
    for (const auto& valve : store.valves)
        if (!byEntry_.count(valve.get())) addPlaceholder(*valve);
    for (const auto& heatPump : products_->heatPumps()) {
        if (!heatPump->entry()) continue;
        byEntry_[heatPump->entry()] = heatPump.get();
        heatPumpKeys_.push_back(heatPump->entry());
    }
}

TCModel* ModelPool::addPlaceholder(const db::ModelEntry& entry) {
    auto model = std::make_unique<TCModel>(entry.name, entry.catalogueId, entry.classLetter);
    model->LinkCatalogue(entry);
    TCModel* raw = model.get();
    placeholders_.push_back(std::move(model));
    byEntry_[&entry] = raw;
    return raw;
}

void ModelPool::rebuildHeatPumps() {
    // The old heat-pump entries may be gone: their keys are only compared, never read.
    for (const db::ModelEntry* key : heatPumpKeys_) byEntry_.erase(key);
    heatPumpKeys_.clear();
    products_->RebuildHeatPumps();
    for (const auto& heatPump : products_->heatPumps()) {
        if (!heatPump->entry()) continue;
        byEntry_[heatPump->entry()] = heatPump.get();
        heatPumpKeys_.push_back(heatPump->entry());
    }
}

TCModel* ModelPool::modelFor(const db::ModelEntry* entry) const {
    auto it = byEntry_.find(entry);
    return it == byEntry_.end() ? nullptr : it->second;
}

int ApplicationBits(const db::CompressorEntry& compressor) {
    const int bits = compressor.record.attributeA & 3;
    if (bits != 0) return bits;
    return compressor.ratingPreset == 1 ? 3 : 0;
}

std::vector<const db::ModelEntry*> QueryEntries(const db::TdataStore& store, const CandidateQuery& q) {
    std::vector<const db::ModelEntry*> out;
    const int mode = q.productMode;
    if (mode == 0 || mode == 2) {
        const char letter = mode == 0 ? 'C' : 'H';
        for (const auto& c : store.compressors) {
            if (c->refrigerantNumber != q.refrigerantNumber || supplyCodeOf(*c) != q.supplyCode) continue;
            if (mode == 0 && q.rangeIndex != 0 && (ApplicationBits(*c) & q.rangeIndex) == 0) continue;
            if (familyAdmits(*c, letter, q.families) || (mode == 0 && inTickedCustom(*c, q.tickedCustomFamilies, 'C')))
                out.push_back(c.get());
        }
    } else if (mode == 1) {
        const auto& units = q.network ? store.networkUnits : store.condensingUnits;
        for (const auto& u : units) {
            const int kind = u->record.erpKind;
            bool admitted;
            if (kind < 1) {
                const int bits = u->compressor ? ApplicationBits(*u->compressor) : 0;
                admitted = !q.erpOnly && (q.rangeIndex == 0 || (q.rangeIndex & bits) != 0);
            } else {
                admitted = q.rangeIndex == 0 || q.rangeIndex == kind || kind == 3;
            }
            if (!admitted || u->refrigerantNumber != q.refrigerantNumber) continue;
            const int supply = u->compressor ? supplyCodeOf(*u->compressor) : supplyCodeOf(*u);
            if (supply != q.supplyCode) continue;
            if (familyAdmits(*u, 'U', q.families)) out.push_back(u.get());
        }
    } else if (mode >= 3 && mode <= 6) {
        for (const auto& v : store.valves)
            if (v->refrigerantNumber == q.refrigerantNumber && familyAdmits(*v, 'V', q.families)) out.push_back(v.get());
    } else if (mode == 7 || mode == 8) {
        for (const auto& h : store.heatPumps) {
            const int supply = h->supply ? h->supply->code : h->compressor ? supplyCodeOf(*h->compressor) : 0;
            if (h->refrigerantNumber == q.refrigerantNumber && supply == q.supplyCode && familyAdmits(*h, 'P', q.families))
                out.push_back(h.get());
        }
    }
    return out;
}

std::vector<TCModel*> QueryCandidates(const ModelPool& pool, const CandidateQuery& query) {
    std::vector<TCModel*> out;
    for (const db::ModelEntry* entry : QueryEntries(pool.store(), query))
        if (TCModel* model = pool.modelFor(entry)) out.push_back(model);
    return out;
}

}  // namespace tavrel::ui
