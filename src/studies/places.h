// Climate places: a location's year as up to twelve outdoor-temperature bins, each with its
// hours by day and by night, read from "daynight.dat" in the program folder. The seasonal
// studies of refrigeration products and of heat pumps use the same places and the same rule for
// the bins in use.
#pragma once

#include "database/records.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel {

inline constexpr int kPlaceBins = 12;
inline constexpr const char* kPlaceFileName = "daynight.dat";

// One climate place: the file record plus a custom day load (kW) and night load (% of the day
// load) per bin, −1 while not set. Bins are numbered 1 to 12; outside that range every accessor
// gives 0 hours and −1 loads.
class Tplace {
public:
    Tplace() { resetLoads(); }
    explicit Tplace(db::PlaceRecord record) : record_(std::move(record)) { resetLoads(); }

    const std::string& name() const { return record_.name; }
    const db::PlaceRecord& record() const { return record_; }
    double temperature(int bin) const;
    int dayHours(int bin) const;
    int nightHours(int bin) const;
    int totalHours(int bin) const { return dayHours(bin) + nightHours(bin); }
    // Sum of the day and night hours of every bin.
    int yearHours() const;

    double customDayLoad(int bin) const;
    double customNightPercent(int bin) const;
    void setCustomDayLoad(int bin, double kW);
    void setCustomNightPercent(int bin, double percent);
    // Every custom load back to "not set".
    void resetLoads();

    // The bins a study runs: bins 1 to k, k being the highest bin with hours (at least 1).
    int binsInUse() const;

private:
    static bool valid(int bin) { return bin >= 1 && bin <= kPlaceBins; }
    db::PlaceRecord record_;
    std::array<float, kPlaceBins> dayLoad_{};
    std::array<float, kPlaceBins> nightPercent_{};
};

// The places of a place file's bytes, in file order. Reading stops at the first damaged record
// (a name longer than 29 characters, hours out of range, a temperature that is not a number); a
// trailing part of a record is ignored. `note` tells what was left out, empty when nothing was.
std::vector<Tplace> ParsePlaces(const std::vector<std::uint8_t>& bytes, std::string* note = nullptr);
// The places of a file; a missing or unreadable file gives none and says why in `note`.
std::vector<Tplace> LoadPlaces(const std::string& path, std::string* note = nullptr);
// The places of the program folder's place file.
std::vector<Tplace> LoadProgramPlaces(std::string* note = nullptr);
// Writes places atomically through the same record layout; false with `error` when that fails.
bool SavePlaces(const std::string& path, const std::vector<Tplace>& places, std::string* error = nullptr);

// The place of a name, compared without regard to case; null when none has it.
const Tplace* FindPlace(const std::vector<Tplace>& places, const std::string& name);

}  // namespace tavrel
