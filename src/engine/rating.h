// One rating of a product: the operating conditions, the product mode and the capacity control go
// in; the status, the results and the control actually used come out, and nothing else counts.
// The rating runs on a private copy of the model, so the catalogue model is never changed and no
// speed, modulation or result another window left on it is ever read.
#pragma once

#include "core/conditions.h"
#include "engine/model.h"

#include <memory>
#include <string>

namespace tavrel {

class TTableObject;

// How a rating runs a product's capacity control. A speed applies to variable-speed products, a
// loading to modulated ones; a product without that kind of control ignores it.
struct RatingControl {
    enum class Kind {
        FullLoad,  // the nominal speed (50 Hz when the data has none), 100 % loading
        Stated,    // the speed and loading given (0: the full-load value)
        Matched,   // the speed or loading that meets a capacity, by the matching rules of the models
    };
    Kind kind = Kind::FullLoad;
    double speedHz = 0.0;    // Stated: Hz
    int loadingPercent = 0;  // Stated: %
    double capacity = 0.0;   // Matched: kW, compared with the duty value of the product mode
    float speedStep = 1.0f;  // Matched: step of the speed search, Hz

    static RatingControl FullLoad() { return {}; }
    static RatingControl AtSpeed(double hz) { return {Kind::Stated, hz, 0, 0.0, 1.0f}; }
    static RatingControl AtLoading(int percent) { return {Kind::Stated, 0.0, percent, 0.0, 1.0f}; }
    static RatingControl Stated(double hz, int percent) { return {Kind::Stated, hz, percent, 0.0, 1.0f}; }
    static RatingControl Matched(double capacity, float speedStep = 1.0f) {
        return {Kind::Matched, 0.0, 0, capacity, speedStep};
    }
};

// The control a rating ran at: the speed of a variable-speed product and the loading of a
// modulated one (0 where the product has no such control).
struct AppliedControl {
    float speedHz = 0.0f;
    int loadingPercent = 0;
    bool operator==(const AppliedControl&) const = default;
};

struct RatingInput {
    TConditions conditions;  // completed for the model's refrigerant
    int productMode = 0;
    RatingControl control;
};

struct RatingResult {
    int status = kStatusNoCalculation;
    StatusCause cause = StatusCause::None;  // the cause of status -5
    char classLetter = 'C';                 // of the rated model: a valve's failures have texts of their own
    Results results{};                      // by value kind; 14 and 25 derived from entry 26
    AppliedControl control;
    double GetValue(int kind) const { return kind >= 0 && kind < kResultCount ? results[static_cast<std::size_t>(kind)] : 0.0; }
    // The capacity a required capacity is compared with, by product mode.
    double DutyValue(int productMode) const;
    // The message of the status (the cause of -5 told apart).
    std::string StatusMessage() const { return StatusTextOf(status, cause, classLetter); }
};

// The full-load speed of a model in Hz: its nominal speed (rpm data divided by 60), or 50 Hz when
// the data has none; 0 for a product that does not run at variable speed.
float FullLoadSpeed(const TCModel& model);

// Rates a model once on a private copy. The same input always gives the same result.
RatingResult Rate(const TCModel& model, const RatingInput& input);

// A private copy of a model for rating it at many points (a table, a study over a season): set
// the control once, then rate the copy as often as needed. The catalogue model stays untouched.
class ModelCopy {
public:
    explicit ModelCopy(const TCModel& model);
    // Sets the control on the copy (a matched control is matched at the input's conditions) and
    // gives the control set.
    AppliedControl SetControl(const RatingControl& control, const TConditions& conditions, int productMode);
    // Sets the control and rates the copy at the input.
    RatingResult Rate(const RatingInput& input);
    // Rates the copy at other conditions with the control already set.
    RatingResult RateAt(const TConditions& conditions, int productMode);
    // The control set on the copy.
    AppliedControl control() const;
    // The copy, for the operations that read a model's last rating (captions, tables).
    TCModel& model() { return *copy_; }
    const TCModel& model() const { return *copy_; }

private:
    RatingResult resultOfCopy() const;
    std::unique_ptr<TCModel> copy_;
};

// Fills a performance table of a model with every cell rated at one control (a matched control is
// matched once, at the input's conditions) on a private copy; gives the control used.
AppliedControl FillRatedTable(const TCModel& model, TTableObject& table, const RatingInput& input, int unitSystem);

}  // namespace tavrel
