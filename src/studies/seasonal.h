// Seasonal efficiency of a refrigeration product at a climate place: the product runs through
// every bin of the place at a day load and a reduced night load, cycling to meet the load, with
// the condensing temperature following the outdoor temperature down to a minimum. Gives the
// annual energy by day and by night, the heat rejection and the seasonal efficiency (cooling
// energy over electrical energy).
#pragma once

#include "core/conditions.h"
#include "studies/places.h"

#include <string>
#include <vector>

namespace tavrel {

class TCModel;
class Tunit;

// Status of a product whose capacity is below the load in at least one bin.
inline constexpr int kStatusCapacityTooLow = 4;
// The ranges of the typed inputs (see SeasonalCheckInput).
inline constexpr double kSeasonalMaxLoad = 100000.0;  // kW
inline constexpr double kSeasonalMinCondLow = -30.0, kSeasonalMinCondHigh = 60.0;  // °C
// The results entry the seasonal studies write the seasonal efficiency into.
inline constexpr int kSeasonalEfficiencyKind = 23;

enum class SeasonalKind {
    Single,   // one compressor or condensing unit
    Network,  // a master condensing unit plus `count` slave units
    Pack,     // `count` equal compressors
};

struct SeasonalInput {
    SeasonalKind kind = SeasonalKind::Single;
    TCModel* product = nullptr;  // compressor or condensing unit; the network's master; the pack's compressor
    Tunit* slave = nullptr;      // network: the slave unit model
    int count = 1;               // network: number of slaves; pack: number of compressors
    const Tplace* place = nullptr;
    // Conditions of the case: `capacity` is the day load (a network's `totalNetCapacity`),
    // `nightLoadPercent` the night load in % of the day load.
    TConditions conditions;
    double aboveAmbient = 5.0;    // condensing temperature above the bin temperature, K
    double minCondensing = 20.0;  // °C
    bool customLoads = false;     // the place's custom loads where set
    int binsInUse = 0;            // 0: the place's own
    double designLoad = 0.0;      // pack: the day load, kW
    // The loading a modulated or digital product runs at, %, 1 to 100 (a single product only; a
    // pack's compressors and a network's units run at full load). A variable-speed single
    // compressor runs in each bin at the speed that meets the day load; in a pack at its nominal
    // speed.
    int loadingPercent = 100;
};

// One period (day or night) of one bin.
struct SeasonalPeriod {
    double hours = 0, load = 0, runHours = 0;  // h, kW, h
    double cooling = 0, energy = 0, heatRejection = 0;  // kWh
    bool capacityTooLow = false;
};

struct SeasonalBin {
    int bin = 0;
    double temperature = 0;  // °C
    double condensing = 0;   // condensing temperature used, °C
    int status = 0;          // of the product's rating in this bin
    bool rated = false;      // the product was rated (the bin has hours)
    double capacity = 0, power = 0, heatRejection = 0;  // kW
    double speed = 0;        // Hz, the speed a variable-speed compressor ran at; 0 otherwise
    SeasonalPeriod day, night;
};

struct SeasonalResult {
    int status = 0;  // the product's: negative error, 4 capacity too low, else the rating's warning
    double seasonalEfficiency = 0;
    double dayEnergy = 0, nightEnergy = 0;  // kWh
    double heatRejection = 0;               // kWh; none for a network
    double cooling = 0;                     // kWh
    std::vector<SeasonalBin> bins;
    bool variableSpeed = false;  // the speed of each bin is in its `speed`
    int loadingPercent = 0;      // the loading a modulated product ran at; 0 for any other
    double energy() const { return dayEnergy + nightEnergy; }
};

// Runs the product through the bins in use, on private copies of the product and the slave at the
// input's control (whatever speed or loading another window left on them), and stores its status
// and its seasonal efficiency (results entry 23) into the product (a network's master, a pack's
// compressor). No product or no place gives results of 0 and status -17; a loading outside 1 to
// 100 % gives status -17 as well.
SeasonalResult CalculateSeasonal(const SeasonalInput& input);

// The minimum condensing temperature a study uses with a product: the one asked, raised to the
// product's own lowest condensing temperature when its envelopes give a higher one.
double MinimumCondensingFor(TCModel& product, double asked);

// What a study shows beside its figures when the minimum condensing temperature it used (°C) is
// not the one asked for: "Minimum condensing raised to the model's own lowest: 15.0 °C".
std::string MinimumCondensingNote(double used);

// The one check of the typed inputs of a seasonal study (and of the running cost built on it) that
// the window and the command line share: the message of the first value outside its range (a day
// load above 0 and at most 100000 kW, a night load of 0 … 100 %, 0 … 50 K above ambient, a
// minimum condensing temperature of −30 … 60 °C, a loading of 1 … 100 %, a pack or network of
// 1 … 100, a climate place), as the user reads it; empty when every value can be used.
std::string SeasonalCheckInput(const SeasonalInput& input);

}  // namespace tavrel
