// THeatPump: a compressor with an evaporator on a source (brine, water or outdoor air) and a
// condenser heating water, rated at a water outlet and a source inlet temperature. Two
// temperature-difference (TD) lines, each limited to a band, turn those into evaporating and
// condensing temperatures; air-source units are de-rated for defrosting; the pump or fan power is
// added. Heat pumps are the user's own and live in the user's heat-pump file.
#pragma once

#include "core/record_codec.h"
#include "engine/model.h"

#include <memory>
#include <string>

namespace tavrel {

class TComp;

namespace db {
struct HeatPumpEntry;
struct HeatPumpFileRead;
class TdataStore;
}  // namespace db

// One TD line: TD(T) = slope · T + offset, limited to [minimum, maximum].
struct TdLine {
    double slope = 0.0;
    double offset = 0.0;
    double minimum = 5.0;
    double maximum = 15.0;

    double Unlimited(double t) const { return slope * t + offset; }
    double At(double t) const;
    // Where the line reaches a limit: (limit − offset) ÷ slope, or −999.9 (lower) / +999.9
    // (upper) for a flat line.
    double BreakPoint(double limit, bool lower) const;
};

class THeatPump : public TCModel {
public:
    THeatPump(std::string name, std::uint32_t catalogueId);

    // Identity, values and compressor of a heat pump of the user's file.
    void LinkHeatPump(const db::HeatPumpEntry& entry, TComp* compressor);
    // Writes the heat pump's values into its file record (for saving the file).
    void StoreTo(db::HeatPumpEntry& entry) const;
    void SetCompressor(TComp* compressor);

    // A copy with a copy of the compressor of its own.
    std::unique_ptr<TCModel> Clone() const override;

    TComp* compressor() const { return compressor_; }
    const std::string& compressorName() const { return compressorName_; }
    std::uint32_t compressorId() const { return compressorId_; }

    // 'W' water or brine source; any other letter an air source.
    char sourceKind = 'A';
    double auxiliaryPower = 0.0;  // kW
    TdLine evaporator{0.0, 0.0, 5.0, 15.0};
    TdLine condenser{0.0, 0.0, 5.0, 15.0};
    double defrostCapacityReduction = 0.0;  // %
    double defrostPowerReduction = 0.0;     // %
    double defrostEvaporatingLimit = 0.0;   // °C: de-rating at and below
    double defrostSourceLimit = 0.0;        // °C: de-rating at and above
    double cyclingCoefficient = 0.0;        // kept with the heat pump; not used in the rating
    double superheat = 10.0;                // K
    double subcooling = 0.0;                // K

    double EvaporatingFromSource(double source) const;
    double CondensingFromWater(double water) const;
    double SourceFromEvaporating(double evaporating) const;
    double WaterFromCondensing(double condensing) const;
    // 0 when some envelope of the compressor accepts the point at water and source temperature,
    // else the largest test code (at least 1 for a point inside but over an envelope's limit).
    int CheckEnvelopesAt(double water, double source) const;

    // ---- TCModel ----
    bool IsModulated() const override;
    bool IsVariableSpeed() const override;
    // The compressor's, so that speed matching knows the unit of its speeds.
    int CapacityControlKind() const override;
    float NominalSpeed() const override;
    int Calculate(TConditions conditions, int productMode) override;
    void SetupTableGrid(TTableObject& table, int unitSystem) override;
    void FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) override;

private:
    TComp* compressor_ = nullptr;
    std::shared_ptr<TComp> ownCompressor_;  // a copy's compressor
    std::string compressorName_;
    std::uint32_t compressorId_ = 0;
};

// Statuses of a heat-pump rating.
namespace heat_pump_status {
inline constexpr int kNoCompressor = -1;
}

// What reading a heat-pump file found (records, the damaged ones named, a cut-short tail);
// database/data_store.h defines it.
using HeatPumpFileReport = db::HeatPumpFileRead;

// Reads the user's heat pumps into the catalogue's list, record by record: a damaged record or
// a partial record at the end (a file cut short while it was written) is left out and named;
// the others are read. A missing file leaves the list empty. Throws codec::FormatError when the
// file exists but cannot be read (the list is then left as it was).
HeatPumpFileReport LoadHeatPumpFile(db::TdataStore& store, const std::string& path);
HeatPumpFileReport LoadHeatPumpBytes(db::TdataStore& store, codec::ByteView bytes);

}  // namespace tavrel
