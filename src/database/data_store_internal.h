// What the catalogue's own files share: making a product entry on its compressor.
#pragma once

#include "database/data_store.h"

#include <cstdint>
#include <memory>

namespace tavrel::db::detail {

// A product built on a compressor (a condensing unit or a heat pump) takes its identity from its
// own record and its refrigerant, supply and motor voltage from the compressor.
template <class Entry, class Record>
inline std::unique_ptr<Entry> entryOnCompressor(const Record& r, char classLetter, std::uint32_t id, const CompressorEntry& comp) {
    auto e = std::make_unique<Entry>();
    e->record = r;
    e->classLetter = classLetter;
    e->catalogueClass = r.classLetter;
    e->catalogueId = id;
    e->name = r.name;
    e->compressor = &comp;
    e->compressorName = comp.name;
    e->refrigerantNumber = comp.refrigerantNumber;
    e->refrigerant = comp.refrigerant;
    e->supply = comp.supply;
    e->motorVoltage = comp.motorVoltage;
    e->familyNumber = r.family;
    e->motorCodes = r.motorCodes;
    return e;
}

}  // namespace tavrel::db::detail
