// Tvalve: expansion valves, solenoid valves, regulators and other line components. They are sized,
// not rated: the capacity (or, for solenoid valves, the pressure drop at the required capacity)
// follows from the nominal value and the correction table of the valve's range (TverdObj, rows
// TverdRow). The range's kind letter chooses the sizing method and the product mode in which its
// valves are listed.
#pragma once

#include "database/data_store.h"
#include "engine/model.h"

#include <string>
#include <vector>

namespace tavrel {

using db::TverdObj;
using db::TverdRow;

// Statuses of the valve sizing.
namespace valve_status {
inline constexpr int kNoCorrection = -1;  // no correction value, no nominal value or no pressure difference
inline constexpr int kOversized = -2;     // solenoid drop below 0.05 bar; regulator component drop below 0.07 bar
inline constexpr int kUndersized = -3;    // solenoid drop above 0.75 bar; regulator component drop above 0.1401 bar
}  // namespace valve_status

// The pressure drop of a solenoid valve at its nominal capacity, bar: its sizing gives this drop
// when the required capacity is the nominal capacity corrected for the conditions.
inline constexpr double kSolenoidNominalDrop = 0.15;

// Whether a solenoid valve serves a required differential pressure: its pressure drop at the
// required capacity is above 0 and does not exceed it.
inline bool SolenoidDropServes(double drop, double requiredDifferential) {
    return drop > 0.0 && drop <= requiredDifferential;
}

// The correction factor of a range at evaporating temperature e and liquid (or condensing)
// temperature l, interpolated bilinearly between the rows (5 K apart from the range's start
// liquid temperature) and columns (5 K apart from its start evaporating temperature). 0 where the
// table gives no value: outside the table, on a value not above 0, or beyond the last row or column.
double CorrectionAt(const TverdObj& range, double e, double l);
// The correction factor from the first row only: 1 from 4 °C up, interpolated along the row
// below that, 0 below the start evaporating temperature or beyond the last column.
double CorrectionAtEvaporating(const TverdObj& range, double e);

// The product mode in which valves of a range kind are listed: 'S' 4; 'P' and 'Q' 5; 'E' and
// 'T' 3; any other 6.
int ProductModeOfKind(char kind);

// The valve grid of a range (values in the unit system given: °F for Imperial, else °C):
// evaporating columns over the range's columns, condensing rows from the start liquid temperature
// plus the subcooling over its rows.
void ValveGrid(const TverdObj& range, double subcooling, int unitSystem, std::vector<double>& evaporating,
               std::vector<double>& condensing);

class Tvalve : public TCModel {
public:
    Tvalve(std::string name, std::uint32_t catalogueId);
    std::unique_ptr<TCModel> Clone() const override { return std::make_unique<Tvalve>(*this); }

    // Identity, refrigerant and values of a catalogue valve.
    void LinkValve(const db::ValveEntry& entry);
    void SetValues(float nominal, float second) {
        nominal_ = nominal;
        second_ = second;
    }
    void SetRange(const TverdObj* range) { range_ = range; }

    const std::string& secondText() const { return secondText_; }
    float nominal() const { return nominal_; }
    float second() const { return second_; }
    const TverdObj* range() const { return range_; }
    char kind() const { return range_ ? range_->kind : ' '; }

    int ProductModeOf() const { return ProductModeOfKind(kind()); }
    // The required capacity x as a percentage of the valve capacity (0 when that is 0).
    double LoadRatio(double x) const;
    // A solenoid valve's capacity at a pressure drop (bar) at completed conditions: the
    // required capacity at which its sizing gives that drop; 0 when it cannot be sized there
    // or is no solenoid valve. Leaves the valve rated at the conditions.
    double SolenoidCapacityAtDrop(const TConditions& conditions, double drop);

    // ---- TCModel ----
    int Calculate(TConditions conditions, int productMode) override;
    void FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) override;

private:
    int size(const TConditions& c);
    int sizeExpansion(const TConditions& c);

    std::string secondText_;
    float nominal_ = 0.0f;
    float second_ = 0.0f;
    const TverdObj* range_ = nullptr;
};

}  // namespace tavrel
