#include "engine/rating.h"

#include "engine/table.h"

#include <cmath>

namespace tavrel {

namespace {

bool variableSpeed(const TCModel& m) { return m.IsVariableSpeed(); }
bool modulated(const TCModel& m) { return m.IsModulated(); }

}  // namespace

double RatingResult::DutyValue(int productMode) const {
    if (productMode == 2 || productMode == 7 || productMode == 8) return results[11];
    if (productMode == 4) return results[15];
    return results[1];
}

float FullLoadSpeed(const TCModel& model) {
    if (!variableSpeed(model)) return 0.0f;
    float speed = model.NominalSpeed();
    if (model.CapacityControlKind() == 1) speed /= 60.0f;
    return std::isfinite(speed) && speed > 0.0f ? speed : 50.0f;
}

RatingResult Rate(const TCModel& model, const RatingInput& input) { return ModelCopy(model).Rate(input); }

ModelCopy::ModelCopy(const TCModel& model) : copy_(model.Clone()) {}

AppliedControl ModelCopy::SetControl(const RatingControl& control, const TConditions& conditions, int productMode) {
    TCModel& m = *copy_;
    const bool speed = variableSpeed(m), modulation = modulated(m);
    // Full load first: the start of a match, and what a stated 0 means.
    m.SetSpeed(speed ? FullLoadSpeed(m) : 0.0f);
    m.SetModulation(modulation ? 100 : 0);
    switch (control.kind) {
    case RatingControl::Kind::FullLoad:
        break;
    case RatingControl::Kind::Stated:
        if (speed && std::isfinite(control.speedHz) && control.speedHz > 0.0) m.SetSpeed(static_cast<float>(control.speedHz));
        if (modulation && control.loadingPercent > 0) m.SetModulation(control.loadingPercent);
        break;
    case RatingControl::Kind::Matched: {
        TConditions c = conditions;
        c.capacity = control.capacity;
        if (speed) m.MatchSpeed(c, productMode, control.speedStep);
        if (modulation) m.SetModulation(m.MatchModulation(c, productMode));
        break;
    }
    }
    return this->control();
}

AppliedControl ModelCopy::control() const {
    AppliedControl used;
    if (variableSpeed(*copy_)) used.speedHz = copy_->speed();
    if (modulated(*copy_)) used.loadingPercent = copy_->modulationPercent();
    return used;
}

RatingResult ModelCopy::Rate(const RatingInput& input) {
    SetControl(input.control, input.conditions, input.productMode);
    return RateAt(input.conditions, input.productMode);
}

RatingResult ModelCopy::RateAt(const TConditions& conditions, int productMode) {
    copy_->Calculate(conditions, productMode);
    return resultOfCopy();
}

RatingResult ModelCopy::resultOfCopy() const {
    RatingResult r;
    r.status = copy_->status();
    r.cause = copy_->statusCause();
    r.classLetter = copy_->classLetter();
    r.results = copy_->results();
    r.results[14] = copy_->GetValue(14);
    r.results[25] = copy_->GetValue(25);
    r.control = control();
    return r;
}

AppliedControl FillRatedTable(const TCModel& model, TTableObject& table, const RatingInput& input, int unitSystem) {
    ModelCopy copy(model);
    const AppliedControl used = copy.SetControl(input.control, input.conditions, input.productMode);
    copy.model().FillTable(table, input.conditions, input.productMode, unitSystem);
    return used;
}

}  // namespace tavrel
