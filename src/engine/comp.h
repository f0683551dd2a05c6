// TComp: the compressor model. Rates a compressor at a copy of the operating conditions from its
// polynomial or efficiency-model data and the refrigerant's properties, corrects the result from
// the data's rating suction gas and subcooling to the requested ones, scales it for speed or
// modulation, rates vapour-injection compressors through their economiser balance and checks
// every point against the operating envelopes.
#pragma once

#include "engine/envelope.h"
#include "engine/model.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

namespace db {
struct CrateRecord;
struct EnvelopeData;
struct TcrateObj;
struct TCapControlObject;
struct TenvObj;
}  // namespace db

// Builds the envelope object of one catalogue envelope: a TVSenvelope for variable-speed data,
// else a Tenvelope, with the envelope's flags set and its points added in file order.
std::unique_ptr<Tenvelope> BuildEnvelope(const db::EnvelopeData& data);

// The engine's side of one compressor performance record: the record as the catalogue keeps it
// (not owned) and the envelope objects built on its points.
class TCompData {
public:
    explicit TCompData(const db::TcrateObj& crate);
    TCompData(const TCompData&) = delete;
    TCompData& operator=(const TCompData&) = delete;

    const db::TcrateObj& crate() const { return *crate_; }
    const db::CrateRecord& record() const;
    const db::TCapControlObject* capControl() const;
    // The envelope of slot 1..6 and its type record; null where the slot is empty.
    Tenvelope* envelope(int slot) const;
    const db::TenvObj* envelopeType(int slot) const;
    // The extended (limited-superheat) envelope: its polygon, and whether its condensing values
    // are discharge pressures. Empty when the record has none.
    const std::vector<TenvPoint>& extendedPoints() const { return extended_; }
    bool extendedIsPressure() const { return extendedPressure_; }

private:
    const db::TcrateObj* crate_;
    std::array<std::unique_ptr<Tenvelope>, 6> envelopes_;
    std::array<const db::TenvObj*, 6> types_{};
    std::vector<TenvPoint> extended_;
    bool extendedPressure_ = false;
};

// The suction-gas correction factor of volumetric efficiency between a rating suction gas
// temperature tRef and an actual one tAct, for correction coefficient c and volumetric
// efficiency eta. `converged` (when given) is cleared when the correction could not be solved;
// the factor is then 1.
double VolEffCorrection(double tAct, double tRef, double c, double eta, bool* converged = nullptr);

class TComp : public TCModel {
public:
    TComp(std::string name, std::uint32_t catalogueId);
    // A copy shares the performance data; its digital envelopes are built again when it rates.
    TComp(const TComp& other);
    TComp& operator=(const TComp&) = delete;
    ~TComp() override;

    std::unique_ptr<TCModel> Clone() const override;

    // Links the performance data, the lower modulation step (second set) and the 33 % step (third).
    void SetData(const TCompData* data, const TCompData* second = nullptr, const TCompData* third = nullptr);
    // Capacity, power and current multipliers of the catalogue record; a value that is not a
    // positive number counts as not given (1).
    void SetMultipliers(double capacity, double power, double current);
    const TCompData* data(int index = 0) const { return index >= 0 && index < 3 ? data_[static_cast<std::size_t>(index)] : nullptr; }
    double capacityFactor() const { return capacityFactor_; }
    double powerFactor() const { return powerFactor_; }
    double currentFactor() const { return currentFactor_; }

    // ---- TCModel ----
    bool IsPreliminary() const override;
    bool HasVapourInjection() const override;
    bool HasNoCurrentData() const override;
    bool IsModulated() const override;
    bool IsVariableSpeed() const override;
    int CapacityControlKind() const override;
    bool IsCertified() const override;
    bool IsTranscritical() const override;
    int Calculate(TConditions conditions, int productMode) override;
    // The default grid from the envelopes, and every cell rated (transcritical cells at their
    // optimum discharge pressure).
    void SetupTableGrid(TTableObject& table, int unitSystem) override;
    void FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem) override;
    bool GetEnvelopeExtent(double& minCond, double& maxCond, double& maxEvap, double& minEvap) override;
    int MatchModulation(TConditions conditions, int productMode) override;
    float NominalSpeed() const override;
    int SupplyVoltage() const override;

    // The rating with an explicit useful-superheat ratio.
    int CalculateWithRatio(TConditions conditions, double ratio);
    // The smallest and largest condensing value (discharge pressure for transcritical
    // compressors) of the envelopes at an evaporating temperature; false when none gives one.
    bool PressureLimitsAtEvaporating(double evaporatingTemperature, double& minOut, double& maxOut);
    // The discharge pressure of the best COP of a transcritical CO2 compressor.
    int OptimumDischargePressure(TConditions conditions, double& pressureOut);

    // The envelope check of a point as the rating makes it (speed and modulation as set): 0 or a
    // positive envelope status, or the negative status of the check or of the states before it.
    int EnvelopeStatus(TConditions conditions);
    // The operating point as the envelope check sees it: the evaporating and condensing
    // temperatures in the basis the envelopes are read in. False when the point has no states.
    bool EnvelopePointOf(TConditions conditions, double& evaporating, double& condensing);

    // The digital envelope of slot 1..6 of a modulated compressor and its type record (null
    // before the first rating at a modulation percent, or where the slot is empty).
    Tenvelope* DigitalEnvelope(int slot) const;
    const db::TenvObj* DigitalEnvelopeType(int slot) const;

    // Kept for the studies and tables that read them; every calculation sets them to 0.
    std::array<float, 4> auxiliaryTemperatures{};

private:
    struct Rating;
    friend struct Rating;

    // The rating of one point after the superheat check, by capacity-control kind and injection.
    int rate(const TConditions& c, double ratio);
    // The core rating with one data set (the rating preparation, polynomial, correction).
    int coreRating(const TConditions& c, const TCompData* set, double ratio);
    int digitalModulation(const TConditions& c, double ratio);
    // The two data sets and the fraction between them at the modulation percent, with the
    // digital envelopes built; -25 below the lowest data set.
    int digitalSets(const TCompData*& lowerSet, const TCompData*& upperSet, double& t);
    int midPointIteration(const TConditions& c, double ratio);
    // Builds the digital envelopes at a percent between two data sets.
    void buildDigitalEnvelopes(int percent, const TCompData* upper, const TCompData* lower, double t);
    // One rating of a data set as MatchModulation needs it: the product mode's preparation,
    // ratio 1, the set's own envelopes. Returns the status and leaves the set's results.
    int rateDataSet(const TConditions& conditions, int productMode, const TCompData* set, int percent);
    // Prepares the copy of the conditions for a product mode and gives the ratio.
    double prepare(TConditions& c, int productMode) const;
    void finishProductMode(int productMode);
    // Status post-processing, zeroed results of a failure, displacement, speed, modulation.
    void finishRating(int status);

    std::array<const TCompData*, 3> data_{};
    double capacityFactor_ = 1.0;
    double powerFactor_ = 1.0;
    double currentFactor_ = 1.0;
    std::array<std::unique_ptr<TDigitalEnvelope>, 6> digital_;
    std::array<const db::TenvObj*, 6> digitalTypes_{};
};

}  // namespace tavrel
