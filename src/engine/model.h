// TCModel: the performance model of one product (compressor, condensing unit, heat pump, valve).
// Every list, table, comparison, report and study talks to a product only through it. After each
// Calculate the model holds its status and a results vector indexed by value kind (SI values).
#pragma once

#include "core/conditions.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavrel {

class Trefrigerant;
class TTableObject;

namespace db {
struct ModelEntry;
struct TFamily;
struct TSupply;
}  // namespace db

inline constexpr int kResultCount = 29;
using Results = std::array<double, kResultCount>;

// Status of a model that has no calculation of its own, and of a calculation that could not run.
inline constexpr int kStatusNoCalculation = -17;

// What lies behind status -5, which several causes share: the envelope check (the point lies
// below the envelope's lower boundary, or only in envelopes that need the maker's approval), a
// result of the performance data that is not physical (no capacity, no mass flow, no efficiency),
// or a refrigerant property that could not be computed.
enum class StatusCause { None, BelowEnvelope, ApprovalEnvelope, DataNotPhysical, Property };

// Root of the model family.
class TKobject {
public:
    virtual ~TKobject() = default;
};

class TCModel : public TKobject {
public:
    TCModel(std::string name, std::uint32_t catalogueId, char classLetter);

    // A private copy to rate on, with the model's links and data and no speed or modulation set
    // (as the catalogue built it). Every model kind gives a copy of its own kind.
    virtual std::unique_ptr<TCModel> Clone() const;

    // Takes identity, family, refrigerant, supply and attributes from a catalogue record.
    void LinkCatalogue(const db::ModelEntry& entry);

    // ---- the twenty operations, in slot order ----
    virtual bool IsPreliminary() const { return false; }
    virtual bool HasVapourInjection() const { return false; }
    virtual bool HasNoCurrentData() const { return false; }
    virtual bool IsModulated() const { return false; }
    virtual bool IsVariableSpeed() const { return false; }
    // 0 none; 1..99 variable speed (1: speeds in rpm); 101 continuous modulation; 102 data sets.
    virtual int CapacityControlKind() const { return 0; }
    virtual bool IsCertified() const { return false; }
    virtual bool IsTranscritical() const { return false; }
    // Rates the model at a copy of the conditions; fills the results and returns the status.
    virtual int Calculate(TConditions conditions, int productMode);
    virtual void SetupTableGrid(TTableObject& table, int unitSystem);
    virtual void FillTable(TTableObject& table, TConditions conditions, int productMode, int unitSystem);
    // Caption (value caption and unit label) and value text of one value kind.
    virtual void DescribeValue(int kind, int unitSystem, std::string& caption, std::string& value,
                               const TConditions& conditions, int productMode) const;
    virtual bool GetEnvelopeExtent(double& minCond, double& maxCond, double& maxEvap, double& minEvap);
    // The lowest speed that meets the required capacity (conditions.capacity).
    virtual float MatchSpeed(TConditions conditions, int productMode, float step);
    virtual int MatchModulation(TConditions conditions, int productMode);
    virtual void SetSpeed(float speed) { speed_ = speed; }
    virtual float NominalSpeed() const { return 0.0f; }
    virtual void SetModulation(int percent) { modulationPercent_ = percent; }
    virtual int FullLoadPercent() const { return 100; }
    virtual int SupplyVoltage() const;

    // ---- results ----
    // Entry `kind` of the results; kinds 14 and 25 are the dew and bubble temperatures of the
    // refrigerant at the intermediate pressure (entry 26).
    double GetValue(int kind) const;
    // The capacity a required capacity is compared with, by product mode.
    double DutyValue(int productMode) const;
    int status() const { return status_; }
    // The cause of status -5 (None for every other status).
    StatusCause statusCause() const { return status_ == -5 ? statusCause_ : StatusCause::None; }
    const Results& results() const { return results_; }
    // Stores what a study found for the model: its status and one entry of the results (the
    // seasonal studies write their efficiency into entry 23).
    void StoreStudyResult(int status, int kind, double value);

    // ---- identity and links ----
    const std::string& name() const { return name_; }
    std::uint32_t catalogueId() const { return catalogueId_; }
    char classLetter() const { return classLetter_; }
    char catalogueClassLetter() const { return catalogueClassLetter_; }
    int familyNumber() const { return familyNumber_; }
    int refrigerantId() const { return refrigerantId_; }
    float speed() const { return speed_; }
    int modulationPercent() const { return modulationPercent_; }
    Trefrigerant* refrigerant() const { return refrigerant_; }
    const db::TSupply* supply() const { return supply_; }
    const db::TFamily* family() const { return family_; }
    const db::ModelEntry* entry() const { return entry_; }

    void setRefrigerant(Trefrigerant* refrigerant) { refrigerant_ = refrigerant; }
    void setSupply(const db::TSupply* supply) { supply_ = supply; }
    void setFamily(const db::TFamily* family, int familyNumber);
    void setMotorVoltage(float volts) { motorVoltage_ = volts; }
    float motorVoltage() const { return motorVoltage_; }

protected:
    // Stores a status in the model and in the low half of results entry 0.
    void setStatus(int status);
    // Notes the cause of a status -5 the calculation is about to return (the first noted counts
    // until the next calculation clears it).
    void noteCause(StatusCause cause) {
        if (statusCause_ == StatusCause::None) statusCause_ = cause;
    }
    void clearCause() { statusCause_ = StatusCause::None; }
    Results& mutableResults() { return results_; }

    std::int32_t status_ = 0;
    StatusCause statusCause_ = StatusCause::None;
    Results results_{};
    std::string name_;
    std::uint32_t catalogueId_;
    char classLetter_;
    char catalogueClassLetter_;
    std::int32_t familyNumber_ = 0;
    std::int32_t refrigerantId_ = 0;
    float motorVoltage_ = 0.0f;
    const db::ModelEntry* entry_ = nullptr;
    const db::TFamily* family_ = nullptr;
    Trefrigerant* refrigerant_ = nullptr;
    const db::TSupply* supply_ = nullptr;
    std::int32_t modulationPercent_ = 0;
    float speed_ = 0.0f;
};

// The message of a model's status: that of its status code (StatusText), except that status -5
// says which of its causes holds, and that the failures -1 to -4 of a valve (class letter 'V')
// take the valve texts.
std::string StatusTextOf(const TCModel& model);
std::string StatusTextOf(int status, StatusCause cause, char classLetter = 'C');

// Sorts models ascending by a value kind: successful models (status >= 0) first, failed ones at
// the end; equal values keep their catalogue order.
void SortByValue(std::vector<TCModel*>& models, int kind);
void SortByCapacity(std::vector<TCModel*>& models);

// A snapshot of one model's results, for holding several rating points side by side.
class TperfObject : public TKobject {
public:
    explicit TperfObject(TCModel& model) : model_(&model) { Refresh(); }
    // A rating of the model taken elsewhere (on a copy of it).
    TperfObject(TCModel& model, const Results& values) : model_(&model), values_(values) {}
    void Refresh() { values_ = model_->results(); }
    double GetValue(int kind) const { return kind >= 0 && kind < kResultCount ? values_[kind] : 0.0; }
    TCModel& model() const { return *model_; }

private:
    TCModel* model_;
    Results values_{};
};

}  // namespace tavrel
