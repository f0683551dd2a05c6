// Fuzz target: the place list the seasonal studies read, which keeps the whole records before
// the first damaged one and ignores a trailing part of a record.
#include "studies/places.h"

#include "database/data_files.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string note;
    const auto places = tavrel::ParsePlaces(bytes, &note);
    if (places.size() > size / 174) std::abort();
    // Whatever was kept writes through the layout and reads back as it was.
    std::vector<tavrel::db::PlaceRecord> records;
    for (const auto& p : places) {
        if (p.binsInUse() < 1 || p.binsInUse() > tavrel::kPlaceBins) std::abort();
        records.push_back(p.record());
    }
    const auto again = tavrel::db::writeFile(tavrel::db::kPlaceFile, tavrel::db::RecordFile<tavrel::db::PlaceRecord>{{}, records});
    std::string second;
    const auto back = tavrel::ParsePlaces(again, &second);
    if (!second.empty() || back.size() != places.size()) std::abort();
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i].name() != places[i].name() || back[i].record().dayHours != places[i].record().dayHours ||
            back[i].record().nightHours != places[i].record().nightHours)
            std::abort();
    // A clean file of whole records says nothing; anything left out is reported.
    if (places.size() * 174 != size && note.empty()) std::abort();
    return 0;
}
