// Seasonal efficiency of a heat pump at a climate place: space heating by a straight load line
// and domestic hot water (DHW) share the heat pump's run time bin by bin; whatever the heat pump
// cannot cover is direct electric heating. All values SI: °C, K, kW, kWh.
#pragma once

#include "core/conditions.h"
#include "core/workbook.h"
#include "studies/load_rating.h"

#include <string>
#include <vector>

namespace tavrel {

class THeatPump;
class Tplace;

enum class HpOutletControl { Constant, Compensated };

struct HpSeasonInput {
    // Rated on the study's own copy, never changed: a fixed-speed heat pump at full load, a
    // variable-speed one in each bin at the speed that meets the bin's load. Not owned.
    const THeatPump* heatPump = nullptr;
    const Tplace* place = nullptr;     // not owned
    double demand = 10.0;              // building heat load, kW, at `atAmbient`
    double atAmbient = -5.0;           // ambient of that load
    double maxAmbient = 17.0;          // no heating at or above this ambient
    double indoor = 20.0;              // indoor temperature
    HpOutletControl control = HpOutletControl::Constant;
    double heatWater = 55.0;           // heating outlet (at the design ambient when compensated)
    double designAmbient = 0.0;        // design ambient of the compensation
    double minFlow = 35.0;             // lowest compensated outlet
    double reduction = 1.0;            // compensated outlet drop per K of ambient
    double dhwLoad = 1.0;              // DHW load, kW
    double dhwOutlet = 60.0;           // DHW outlet temperature
    double brineReturn = 0.0;          // source temperature of brine/water heat pumps
    double dayPrice = 0.0;             // electricity per kWh by day
    double nightPrice = 0.0;           // by night
    double directPrice = 0.0;          // per kWh of direct electric heating
};

// One side (heating or DHW) of a bin.
struct HpSeasonPart {
    int status = 0;          // of the heat pump's rating; 0 when not rated
    double condensing = 0;   // °C
    double load = 0;         // kW
    double capacity = 0;     // kW
    double speed = 0;        // Hz, the compressor speed of a variable-speed heat pump; 0 otherwise
    double power = 0;        // kW, fan included
    double runHours = 0;     // h
    double runPercent = 0;   // % of the bin
    double delivered = 0;    // capacity x run time, kWh
    double input = 0;        // kWh to the heat pump
    double direct = 0;       // kWh of direct heating
    double totalInput = 0;   // input + direct, kWh
};

struct HpSeasonBin {
    int bin = 0;             // 1..11
    double ambient = 0;      // °C
    double hours = 0;        // day + night
    double dayHours = 0;
    double source = 0;       // source inlet temperature, °C
    double evaporating = 0;  // °C
    double outlet = 0;       // heating outlet temperature, °C
    HpSeasonPart heating;
    HpSeasonPart dhw;
    double totalRunPercent = 0;
    double cost = 0;         // electricity of the bin at the prices
};

struct HpSeasonTotals {
    double hours = 0;         // hours of the bins in use (all of them, heating load or not)
    double heatingHours = 0;  // hours of the bins with a heating load
    double heatingDelivered = 0, heatingInput = 0, heatingDirect = 0, heatingTotalInput = 0;
    double dhwDelivered = 0, dhwInput = 0, dhwDirect = 0, dhwTotalInput = 0;
    double heatDemand = 0;    // kWh, heating + DHW
    double electricity = 0;   // kWh, heating + DHW, direct included
    double cost = 0;
};

namespace hp_season_status {
inline constexpr int kOk = 0;
inline constexpr int kNoHeatPump = -1;
inline constexpr int kNoPlace = -2;
inline constexpr int kBadInput = -3;
}  // namespace hp_season_status

struct HpSeasonResult {
    int status = hp_season_status::kOk;
    std::string error;
    int productMode = 0;      // 7 brine/water, 8 air
    std::vector<HpSeasonBin> bins;  // the bins in use
    HpSeasonTotals totals;
    double scop = 0;          // heat delivered / electricity, direct heating on both sides
    bool variableSpeed = false;     // the heat pump ran at a speed matched bin by bin
    std::vector<UnmetRating> unmet; // the bins and sides the heat pump could not be rated at
};

// The bins a heat-pump season runs: 1 to k, k the highest bin from 11 downward with hours, at
// least 1; the twelfth bin is left out.
int HpSeasonBinsInUse(const Tplace& place);

// How a note names one side of a bin: "Bin 3 (-7.0 °C), Heating".
std::string HpSeasonBinName(const HpSeasonBin& bin, const char* sideKey);

// Heating outlet temperature at an ambient.
double HpSeasonOutlet(const HpSeasonInput& in, double ambient);
// Heating load at an ambient by the load line; 0 at or above the maximum ambient.
double HpSeasonLoad(const HpSeasonInput& in, double ambient);

// How a bin's run time is shared, from the loads and the heat pump's ratings (status < 0: the
// heat pump cannot run there). Fills the run, input and direct figures of both parts; `hours`
// of 0 gives zeros throughout.
void HpSeasonShareBin(double hours, HpSeasonPart& heating, HpSeasonPart& dhw);

// The speed matching of a variable-speed heat pump goes in steps of this many Hz.
inline constexpr float kHpSeasonSpeedStep = 1.0f;

HpSeasonResult CalculateHpSeason(const HpSeasonInput& in);

}  // namespace tavrel

namespace tavrel {

// What heads the spreadsheet of a season besides the figures.
struct HpSeasonSheetHeader {
    std::string title;        // the application title
    std::string version;      // the program's version
    std::string date;         // today, as "d mmmm yyyy"
    std::string refrigerant;
    std::string model;
    std::string supply;       // the supply description
    double superheat = 0;     // K
    double subcooling = 0;    // K
};

// The season as tab-separated text for a spreadsheet: the header lines, then the table rows, each
// its caption and one value per bin in use and, for the hours and the energy rows, a total. The
// hours total, as the table's, covers every bin in use.
std::string HpSeasonSheetText(const HpSeasonSheetHeader& header, const HpSeasonInput& in, const HpSeasonResult& r);
// The same lines as a workbook: the header lines above the frozen bin and temperature lines,
// every figure a number with the decimals the text shows.
Workbook HpSeasonWorkbook(const HpSeasonSheetHeader& header, const HpSeasonInput& in, const HpSeasonResult& r);

}  // namespace tavrel
