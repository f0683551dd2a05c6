// Tunit: a condensing unit, a compressor mounted with an air-cooled condenser and its fan. It is
// rated at an ambient (air-on) temperature: the condensing temperature is where the heat the
// compressor rejects equals what the condenser passes to the air, UA × (condensing − ambient).
// The unit adds its fan power and applies the useful-superheat rule of the whole unit.
#pragma once

#include "engine/model.h"

#include <memory>
#include <string>

namespace tavrel {

class TComp;

namespace db {
struct UnitEntry;
}

// Statuses of the unit balance.
namespace unit_status {
inline constexpr int kNoCondenser = -11;          // no condenser coefficient (|UA| < 0.001)
inline constexpr int kNoBalance = -12;            // the balance did not converge
inline constexpr int kAboveMaxPressure = -18;     // balanced condensing above the maximum condensing pressure
}  // namespace unit_status

class Tunit : public TCModel {
public:
    Tunit(std::string name, std::uint32_t catalogueId);

    // Identity, values and compressor of a catalogue unit.
    void LinkUnit(const db::UnitEntry& entry, TComp* compressor);
    void SetCompressor(TComp* compressor);
    // Condenser coefficient UA (kW/K), fan power (W) and maximum condensing pressure (bar, 0 none).
    void SetUnitValues(double condenserUA, double fanPower, double maxCondensingPressure);

    // A copy with a copy of the compressor of its own.
    std::unique_ptr<TCModel> Clone() const override;

    TComp* compressor() const { return compressor_; }
    const std::string& compressorName() const { return compressorName_; }
    std::uint16_t compressorId() const { return compressorId_; }
    double condenserUA() const { return condenserUA_; }
    double fanPower() const { return fanPower_; }
    double maxCondensingPressure() const { return maxCondensingPressure_; }
    bool networkVariant() const { return networkVariant_; }
    void setNetworkVariant(bool flag) { networkVariant_ = flag; }
    bool certifiedFlag() const { return certified_; }
    void setCertifiedFlag(bool flag) { certified_ = flag; }
    // The ErP rating kind: 0 none, 1 low temperature, 2 medium temperature, 3 both.
    int kindCode() const { return kindCode_; }
    void setKindCode(int code) { kindCode_ = code; }

    // ---- TCModel ----
    bool IsPreliminary() const override;
    bool HasVapourInjection() const override;
    bool HasNoCurrentData() const override;
    bool IsModulated() const override;
    bool IsVariableSpeed() const override;
    // The compressor's, so that speed matching knows the unit of its speeds.
    int CapacityControlKind() const override;
    bool IsCertified() const override;
    // Balance from max(ambient + 5, 30) °C, without a minimum.
    int Calculate(TConditions conditions, int productMode) override;
    void SetupTableGrid(TTableObject& table, int unitSystem) override;
    void FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) override;
    void DescribeValue(int kind, int unitSystem, std::string& caption, std::string& value,
                       const TConditions& conditions, int productMode) const override;
    bool GetEnvelopeExtent(double& minCond, double& maxCond, double& maxEvap, double& minEvap) override;
    float NominalSpeed() const override;
    int SupplyVoltage() const override;

    // Balance from max(ambient + 5, minCondensing) with the condensing temperature held at no
    // less than minCondensing (seasonal studies).
    int CalculateWithMinimum(TConditions conditions, double minCondensing);
    // Balance from a given start temperature, without a minimum (tables).
    int CalculateFrom(TConditions conditions, double startCondensing);

    // The number of compressor ratings of the last balance (for tests and benchmarks).
    int lastRatings() const { return lastRatings_; }

private:
    int balance(const TConditions& caller, double start, bool hasMinimum, double minimum);
    // The condensing temperature the condenser asks for at a heat rejection (mean temperature
    // for a mid-point rating).
    double condenserTemperature(double ambient, double heatRejection, bool midPoint) const;

    TComp* compressor_ = nullptr;
    std::shared_ptr<TComp> ownCompressor_;  // a copy's compressor
    std::string compressorName_;
    std::uint16_t compressorId_ = 0;
    double condenserUA_ = 0.0;
    double fanPower_ = 0.0;
    double maxCondensingPressure_ = 0.0;
    bool networkVariant_ = false;
    bool certified_ = false;
    int kindCode_ = 0;
    int lastRatings_ = 0;
};

}  // namespace tavrel
