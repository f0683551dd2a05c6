// Fuzz target: the whole catalogue load with one file replaced by arbitrary bytes (the first
// byte chooses the file), then every look-up and the dump; or the user heat-pump file.
#include "../tests/database/catalogue_fixture.h"
#include "database/catalogue_dump.h"
#include "database/data_store.h"
#include "fuzz_catalogue_files.h"

#include <cstdint>
#include <cstdlib>

using namespace tavrel;

namespace {

const db::MemorySource& base() {
    static const db::MemorySource source = [] {
        db::testing::CatalogueFixture f;
        f.withSpeedData = true;
        db::CapControlRecord c;
        c.crate = 1;
        c.kind = 1;
        f.speedData.records = {c};
        return f.source();
    }();
    return source;
}

void touchEverything(const db::TdataStore& store) {
    std::vector<const db::ModelEntry*> models;
    for (const auto& m : store.compressors) models.push_back(m.get());
    for (const auto& m : store.condensingUnits) models.push_back(m.get());
    for (const auto& m : store.networkUnits) models.push_back(m.get());
    for (const auto& m : store.valves) models.push_back(m.get());
    for (const auto& m : store.heatPumps) models.push_back(m.get());
    for (const auto* m : models) {
        (void)store.motorCodesOf(*m);
        (void)store.technicalData(*m, true);
        (void)store.accessories(*m, false);
        (void)store.drawingsOf(*m);
        (void)db::dumpModel(store, *m).dump();
    }
    (void)db::dumpCatalogue(store, {}).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto& names = fuzzing::catalogueFileNames();
    std::size_t choice = data[0] % (names.size() + 1);
    codec::ByteView rest(data + 1, size - 1);
    if (choice < names.size()) {
        db::MemorySource source = base();
        source.put(names[choice], codec::Bytes(rest.begin(), rest.end()));
        db::TdataStore store;
        store.load(source);
        touchEverything(store);
    } else {
        static db::TdataStore store = [] {
            db::TdataStore s;
            s.load(base());
            return s;
        }();
        // Damaged records are left out one by one; the others are listed.
        const db::HeatPumpFileRead read = store.LoadHeatPumps(rest);
        if (read.listed != store.heatPumps.size() || read.listed + read.unlinked + read.damaged.size() < read.records) std::abort();
        auto bytes = store.HeatPumpFileBytes();
        store.LoadHeatPumps(bytes);  // what was written reads back
        if (store.HeatPumpFileBytes() != bytes) std::abort();
        touchEverything(store);
    }
    return 0;
}
