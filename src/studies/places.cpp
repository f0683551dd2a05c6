/*
 * Implements the place accessors over the record's 1-based bins, and the reading, writing and
 * lookup of place lists. Loading runs LoadProgramPlaces, then LoadPlaces, then ParsePlaces, and
 * each step can leave a note when it fails. SavePlaces goes the other way through the same
 * record-file layout and an atomic write. It stores only record(), so custom day and night loads
 * live only in memory.
 */
#include "studies/places.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "database/data_files.h"
#include "database/data_store.h"

#include <algorithm>
#include <cctype>

namespace tavrel {

// Bin n is stored at index n − 1. An out-of-range bin gives 0 and never touches the arrays.
double Tplace::temperature(int bin) const { return valid(bin) ? record_.temperature[bin - 1] : 0.0; }
int Tplace::dayHours(int bin) const { return valid(bin) ? record_.dayHours[bin - 1] : 0; }
int Tplace::nightHours(int bin) const { return valid(bin) ? record_.nightHours[bin - 1] : 0; }

int Tplace::yearHours() const {
    int sum = 0;
    for (int b = 1; b <= kPlaceBins; ++b) sum += totalHours(b);
    return sum;
}

// −1 means "not set" and is also what a bin outside 1 to 12 gives, so a caller cannot tell an
// invalid bin from an unset one.
double Tplace::customDayLoad(int bin) const { return valid(bin) ? dayLoad_[bin - 1] : -1.0; }
double Tplace::customNightPercent(int bin) const { return valid(bin) ? nightPercent_[bin - 1] : -1.0; }

// The value is narrowed to float. A set on an invalid bin is dropped without any sign.
void Tplace::setCustomDayLoad(int bin, double kW) {
    if (valid(bin)) dayLoad_[bin - 1] = static_cast<float>(kW);
}

void Tplace::setCustomNightPercent(int bin, double percent) {
    if (valid(bin)) nightPercent_[bin - 1] = static_cast<float>(percent);
}

void Tplace::resetLoads() {
    dayLoad_.fill(-1.0f);
    nightPercent_.fill(-1.0f);
}

// Scans down from bin 12 and stops at the first bin with hours. Hours only in bins 1 to 7 give 7;
// hours only in bins 2 and 5 give 5. A place with no hours at all still gives 1.
int Tplace::binsInUse() const {
    for (int b = kPlaceBins; b >= 1; --b)
        if (totalHours(b) > 0) return b;
    return 1;
}

std::vector<Tplace> ParsePlaces(const std::vector<std::uint8_t>& bytes, std::string* note) {
    std::string error;
    std::vector<Tplace> out;
    for (auto& r : db::readPlaces(bytes, &error)) out.emplace_back(std::move(r));
    // note is always overwritten, so a message from an earlier call is cleared. Places read before
    // a damaged record are kept.
    if (note) *note = error;
    return out;
}

std::vector<Tplace> LoadPlaces(const std::string& path, std::string* note) {
    auto bytes = db::readWholeFile(path);
    if (!bytes) {
        if (note) *note = path + ": cannot be read";
        return {};
    }
    return ParsePlaces(*bytes, note);
}

std::vector<Tplace> LoadProgramPlaces(std::string* note) {
    auto path = resolveProgramFile(kPlaceFileName);
    if (!path) {
        if (note) *note = std::string(kPlaceFileName) + " is not in the program folder " + programFolder();
        return {};
    }
    return LoadPlaces(*path, note);
}

// Only a FormatError from encoding is caught. When it happens, nothing is written and the file on
// disk stays as it was.
bool SavePlaces(const std::string& path, const std::vector<Tplace>& places, std::string* error) {
    db::RecordFile<db::PlaceRecord> file;
    for (const auto& p : places) file.records.push_back(p.record());
    codec::Bytes bytes;
    try {
        bytes = db::writeFile(db::kPlaceFile, file);
    } catch (const codec::FormatError& e) {
        if (error) *error = e.what();
        return false;
    }
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

const Tplace* FindPlace(const std::vector<Tplace>& places, const std::string& name) {
    // Names match only at equal length with every byte equal after tolower. The cast to unsigned
    // char keeps tolower defined for bytes above 127. With duplicate names, the first in list
    // order wins.
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& p : places)
        if (same(p.name(), name)) return &p;
    return nullptr;
}

}  // namespace tavrel
