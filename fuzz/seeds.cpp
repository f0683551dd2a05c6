// fuzz-seeds FOLDER: writes a starting corpus for every fuzz target, made by the writer, into
// FOLDER/<target>/ (one file per seed).
#include "../tests/database/catalogue_fixture.h"
#include "fuzz_catalogue_files.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

using namespace tavrel;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& folder, const std::string& target, const std::string& name, const codec::Bytes& bytes) {
    fs::create_directories(folder / target);
    std::ofstream(folder / target / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    static_cast<std::streamsize>(bytes.size()));
}

codec::Bytes heatPumpFile() {
    db::HeatPumpRecord ground;
    ground.name = "Ground";
    ground.compressorId = 101;
    ground.family = 70;
    db::HeatPumpRecord air = ground;
    air.number = 1;
    air.name = "Air";
    air.sourceKind = 'A';
    air.family = 72;
    db::HeatPumpHeader header;
    header.date = 45000.0f;
    return db::writeFile(db::kHeatPumpFile, db::RecordFile<db::HeatPumpRecord>{db::heatPumpHeaderLayout().encode(header), {ground, air}});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz-seeds FOLDER\n";
        return 2;
    }
    fs::path out = argv[1];
    db::testing::CatalogueFixture fixture;
    fixture.withSpeedData = true;
    db::CapControlRecord speed;
    speed.crate = 1;
    speed.kind = 2;
    fixture.speedData.records = {speed};
    auto source = fixture.source();

    // One target per file kind: the fixture's file, and the file with only its first record.
    const std::map<std::string, std::string> fileTargets = {
        {"fuzz_header", "header5.ZPT"},         {"fuzz_envtype", "envtype5.ZPT"},      {"fuzz_headings", "header25.ZPT"},
        {"fuzz_motor_codes", "motcod5.ZPT"},    {"fuzz_compressors", "comp5.ZPT"},     {"fuzz_units", "cond5.ZPT"},
        {"fuzz_comp_tech", "comptech5.ZPT"},    {"fuzz_unit_tech", "condtech5.ZPT"},   {"fuzz_accessories", "access5.ZPT"},
        {"fuzz_crates", "CRATE5.ZPT"},          {"fuzz_envelope_points", "ENVDATA5.ZPT"}, {"fuzz_speed_data", "rpmData.ZPT"},
        {"fuzz_drawings", "draw6.ZPT"},         {"fuzz_valve_rows", "verdkorr5.ZPT"},  {"fuzz_valves", "verdmod.ZPT"},
        {"fuzz_valve_tech", "verdtech.ZPT"}};
    for (const auto& [target, file] : fileTargets) {
        auto bytes = *source.read(file);
        put(out, target, "whole", bytes);
    }
    put(out, "fuzz_heat_pump_file", "two", heatPumpFile());

    db::CustomTableRecord table;
    table.name = "Condensing units, °C";
    table.productMode = 1;
    table.evaporatingCount = 9;
    table.condensingCount = 4;
    for (int i = 0; i < 9; ++i) table.evaporating[static_cast<std::size_t>(i)] = -20.0f + 5.0f * static_cast<float>(i);
    for (int i = 0; i < 4; ++i) table.condensing[static_cast<std::size_t>(i)] = 27.0f + 5.0f * static_cast<float>(i);
    db::CustomTableRecord imperial = table;
    imperial.name = "Compressors, °F";
    imperial.productMode = 0;
    imperial.unitSystem = 2;
    put(out, "fuzz_custom_tables", "two", db::writeFile(db::kCustomTableFile, db::RecordFile<db::CustomTableRecord>{{}, {table, imperial}}));
    put(out, "fuzz_custom_table_store", "two", db::writeFile(db::kCustomTableFile, db::RecordFile<db::CustomTableRecord>{{}, {table, imperial}}));

    db::PlaceRecord place;
    place.name = "Athens";
    for (int i = 0; i < 9; ++i) {
        place.temperature[static_cast<std::size_t>(i)] = 5.0f * static_cast<float>(i);
        place.dayHours[static_cast<std::size_t>(i)] = 100 * i;
        place.nightHours[static_cast<std::size_t>(i)] = 50 * i;
    }
    put(out, "fuzz_places", "one", db::writeFile(db::kPlaceFile, db::RecordFile<db::PlaceRecord>{{}, {place}}));
    {
        auto two = db::writeFile(db::kPlaceFile, db::RecordFile<db::PlaceRecord>{{}, {place, place}});
        put(out, "fuzz_place_list", "two", two);
        two.resize(two.size() - 40);
        put(out, "fuzz_place_list", "cut", two);
    }

    // The catalogue target: a choice byte, then the file it replaces.
    const auto& names = fuzzing::catalogueFileNames();
    for (std::size_t k = 0; k < names.size(); ++k) {
        codec::Bytes seed{static_cast<std::uint8_t>(k)};
        auto bytes = *source.read(names[k]);
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        put(out, "fuzz_catalogue", "file" + std::to_string(k), seed);
    }
    codec::Bytes hp{static_cast<std::uint8_t>(names.size())};
    auto hpBytes = heatPumpFile();
    hp.insert(hp.end(), hpBytes.begin(), hpBytes.end());
    put(out, "fuzz_catalogue", "heatpumps", hp);

    std::string settings =
        "[DEFAULTS]\r\nmode=0\r\n[FAMILIES]\r\nnumFam=3\r\nfam0=My scrolls\r\nkind0=C\r\ncat0=1\r\nnumfam0=1\r\nF0M0=101\r\n"
        "fam1=My units\r\nkind1=U\r\ncat1=12\r\nnumfam1=1\r\nF1M0=301\r\nfam2=My heat pumps\r\nkind2=P\r\nnumfam2=2\r\nF2M0=0\r\nF2M1=1\r\n";
    put(out, "fuzz_user_families", "three", codec::Bytes(settings.begin(), settings.end()));
    std::cout << "seeds written to " << out.string() << '\n';
    return 0;
}
