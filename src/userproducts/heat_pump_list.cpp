/*
 * Creates, copies, adds, finds and removes the catalogue's user heat pumps, and ties a heat pump
 * to a compressor and a family. New heat pumps and copies are built outside the list; AddHeatPump
 * gives them an id from NextHeatPumpId and takes ownership. The compressor and family setters
 * write both the entry's fields and the matching fields of its record.
 */
#include "userproducts/heat_pump_list.h"

#include "core/translation.h"

#include <algorithm>
#include <set>

namespace tavrel::userproducts {

namespace {
constexpr std::uint32_t kLargestId = 0xFFFF;  // the file keeps ids in 16 bits
}

std::unique_ptr<db::HeatPumpEntry> NewHeatPump(bool ground, const db::CompressorEntry* compressor) {
    auto h = std::make_unique<db::HeatPumpEntry>();
    h->classLetter = 'P';
    h->catalogueClass = 'C';
    h->name = kNewHeatPumpName;
    db::HeatPumpRecord& r = h->record;
    r.name = h->name;
    r.classLetter = 'C';
    r.sourceKind = ground ? 'W' : 'A';
    // A new heat pump starts on TDs of 5 K, shown in its fields as they are used; the condenser
    // band sets no lower limit of its own, so that a smaller TD typed is the one rated.
    r.e2 = 5;
    r.eMin = 5;
    r.eMax = 15;
    r.c2 = 5;
    r.cMin = 0;
    r.cMax = 15;
    r.superheat = 10;
    r.subcooling = 0;
    SetHeatPumpCompressor(*h, compressor);
    return h;
}

std::unique_ptr<db::HeatPumpEntry> CopyOfHeatPump(const db::HeatPumpEntry& original) {
    auto h = std::make_unique<db::HeatPumpEntry>(original);
    // The copy keeps the original's compressor and family; only the name and the ids change, and
    // AddHeatPump sets the ids again.
    h->name = original.name + kCopySuffix;
    h->record.name = h->name;
    h->catalogueId = 0;
    h->record.number = 0;
    return h;
}

void SetHeatPumpCompressor(db::HeatPumpEntry& h, const db::CompressorEntry* compressor) {
    h.compressor = compressor;
    // Null clears name, refrigerant and supply, but leaves the record's compressor id, motor
    // voltage and motor codes as they were.
    if (!compressor) {
        h.compressorName.clear();
        h.refrigerant = nullptr;
        h.refrigerantNumber = 0;
        h.supply = nullptr;
        return;
    }
    h.compressorName = compressor->name;
    h.record.compressorId = static_cast<std::uint16_t>(compressor->catalogueId);
    h.refrigerantNumber = compressor->refrigerantNumber;
    h.refrigerant = compressor->refrigerant;
    h.supply = compressor->supply;
    h.motorVoltage = compressor->motorVoltage;
    h.motorCodes = compressor->motorCodes;
    h.record.motorCodes = compressor->motorCodes;
}

void SetHeatPumpFamily(const db::TdataStore& store, db::HeatPumpEntry& h, int familyNumber) {
    h.familyNumber = familyNumber;
    // A family number of -1 stays -1 in the record after the 16-bit cast.
    h.record.family = static_cast<std::int16_t>(familyNumber);
    h.family = store.familyByNumber(familyNumber, 'P');
}

std::uint32_t NextHeatPumpId(const db::TdataStore& store) {
    std::set<std::uint32_t> taken;
    for (const auto& h : store.heatPumps) taken.insert(h->catalogueId);
    for (const auto& f : store.userFamilies) {
        if (f->kind != 'P') continue;
        for (int n : f->pendingMembers)
            if (n >= 0) taken.insert(static_cast<std::uint32_t>(n));
    }
    // Example: ids {0, 1, 5} give 6; with 0xFFFF taken and {0, 1, 2} also taken, the scan gives 3.
    // When every lower id is taken, the scan stops at 0xFFFF and returns it.
    if (taken.empty()) return 0;
    if (*taken.rbegin() < kLargestId) return *taken.rbegin() + 1;
    std::uint32_t id = 0;
    while (taken.count(id) && id < kLargestId) ++id;
    return id;
}

db::HeatPumpEntry& AddHeatPump(db::TdataStore& store, std::unique_ptr<db::HeatPumpEntry> h) {
    h->catalogueId = NextHeatPumpId(store);
    h->record.number = static_cast<std::uint16_t>(h->catalogueId);
    // Entries are held through unique_ptr, so the returned reference stays valid when later pushes
    // grow the vector, until the entry is deleted.
    store.heatPumps.push_back(std::move(h));
    return *store.heatPumps.back();
}

bool DeleteHeatPump(db::TdataStore& store, const db::HeatPumpEntry* h) {
    const int index = IndexOfHeatPump(store, h);
    if (index < 0) return false;
    // A family that listed the heat pump no longer does: it must not come to name another one.
    for (auto& f : store.userFamilies) {
        auto& members = f->members;
        members.erase(std::remove(members.begin(), members.end(), static_cast<const db::ModelEntry*>(h)), members.end());
    }
    store.heatPumps.erase(store.heatPumps.begin() + index);
    return true;
}

int IndexOfHeatPump(const db::TdataStore& store, const db::HeatPumpEntry* h) {
    // Matches by pointer identity, so a copy with equal contents is not found.
    for (std::size_t i = 0; i < store.heatPumps.size(); ++i)
        if (store.heatPumps[i].get() == h) return static_cast<int>(i);
    return -1;
}

}  // namespace tavrel::userproducts
