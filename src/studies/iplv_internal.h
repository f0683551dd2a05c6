// What the parts of the chiller calculation share: the working state of one calculation, the
// condenser balance of a set of compressors and the arrangements' calculations.
#pragma once

#include "studies/iplv.h"

#include <string>
#include <vector>

namespace tavrel::iplv_detail {

// Statuses of the balance of a set of compressors on one condenser.
inline constexpr int kNoCondenser = -11;
inline constexpr int kNoBalance = -12;
inline constexpr int kFault = -17;

inline constexpr double kKelvin = 273.15;
inline constexpr double kRatingExponent = 0.266667;  // condenser rating against fan power
inline constexpr double kFanExponent = 3.75;         // fan power against condenser rating
inline constexpr double kAirFlowExponent = 1.25;     // air flow against rating

// The working state of one calculation.
struct Work {
    Work(const IplvInput& in, IplvResult& out);

    const IplvInput& in;
    IplvResult& out;
    TConditions c;                      // the working copy of the record
    std::array<double, 4> evaporating{};
    double fullLoadDifference = 0;      // condensing minus ambient at full load
    double evapPressure100 = 0;         // dew pressure at the full-load evaporating temperature
    Trefrigerant* refrigerant = nullptr;

    // Remembers the first negative status as the calculation's.
    void fail(int status);
    bool failed() const { return out.status < 0; }
    void log(std::string line) { out.log.push_back(std::move(line)); }
    void message(const std::string& text);
    // The condensing-temperature floor at an ambient temperature.
    double floorAt(double ambient) const;
    // Sets the record to a point's ambient and evaporating temperatures.
    void atPoint(int point);
    double dewPressure(double t) const;
    // The pressure ratio text of a condensing temperature over the full-load evaporating pressure.
    std::string pressureRatio(double condensing) const;
    void set(int row, int column, std::string text);
};

// A number with a fixed count of decimals; empty when it is not a number.
std::string Cell(double value, int decimals = 2);
// "%.3f".
std::string F3(double value);

// The result of a balance of running compressors on one condenser.
struct Balance {
    int status = 0;
    double capacity = 0;
    double power = 0;        // compressors and fans, kW
    double fan = 0;          // fan power, kW
    double condensing = 0;
    double rating = 0;       // kW/K (the effective rating where the floor applies)
    double current = 0;
    double compressorPower() const { return power - fan; }
    double cop() const { return power != 0 ? capacity / power : 0.0; }
};

// Balances running compressors on a condenser of rating R (kW/K) and fan power F (kW) at an
// ambient temperature; `twoCircuits` asks the floor to apply only above ambient and `logLines`
// writes the two-circuit balance lines.
Balance BalanceSet(Work& w, const std::vector<TComp*>& running, double rating, double fan, double ambient,
                   bool twoCircuits, bool logLines);

// The balance of one capacity step with the air-flow strategy: stepped fans, or the fan power
// reduced in twentieths while the total power falls or the COP rises. `count` of `total`
// compressors run; `announce` is the text after "With n" in the log.
Balance StepBalance(Work& w, const std::vector<TComp*>& running, int count, int total, double fullRating,
                    double fullFan, double ambient, bool twoCircuits, const std::string& announce);

void CalculateSingle(Work& w, TComp& compressor);
void CalculateOneCircuit(Work& w, const std::vector<TComp*>& compressors);
void CalculateTwoCircuits(Work& w, const std::vector<TComp*>& a, const std::vector<TComp*>& b);

// The row captions and column headers of the result table.
void SetupGrid(Work& w);

}  // namespace tavrel::iplv_detail
