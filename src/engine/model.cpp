#include "engine/model.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/table.h"
#include "refrigerants/trefrigerant.h"

#include <cmath>
#include <fmt/format.h>

namespace tavrel {

TCModel::TCModel(std::string name, std::uint32_t catalogueId, char classLetter)
    : name_(std::move(name)), catalogueId_(catalogueId), classLetter_(classLetter), catalogueClassLetter_(classLetter) {}

std::unique_ptr<TCModel> TCModel::Clone() const {
    auto copy = std::make_unique<TCModel>(*this);
    copy->speed_ = 0.0f;
    copy->modulationPercent_ = 0;
    return copy;
}

void TCModel::LinkCatalogue(const db::ModelEntry& entry) {
    entry_ = &entry;
    name_ = entry.name;
    catalogueId_ = entry.catalogueId;
    catalogueClassLetter_ = entry.catalogueClass;
    familyNumber_ = entry.familyNumber;
    family_ = entry.family;
    refrigerantId_ = entry.refrigerantNumber;
    refrigerant_ = entry.refrigerant ? entry.refrigerant->properties.get() : nullptr;
    supply_ = entry.supply;
    motorVoltage_ = entry.motorVoltage;
}

void TCModel::setFamily(const db::TFamily* family, int familyNumber) {
    family_ = family;
    familyNumber_ = familyNumber;
}

void TCModel::setStatus(int status) {
    status_ = status;
    results_[0] = status;
}

std::string StatusTextOf(const TCModel& model) {
    return StatusTextOf(model.status(), model.statusCause(), model.classLetter());
}

std::string StatusTextOf(int status, StatusCause cause, char classLetter) {
    // Valves and controls fail for reasons of their own (no data, pressure drop too low or too
    // high, not computable), told by the valve texts.
    if (classLetter == 'V' && status >= -4 && status <= -1) return ValveMessage(-status);
    switch (status == -5 ? cause : StatusCause::None) {
        case StatusCause::BelowEnvelope: return Translate("strError5Envelope");
        case StatusCause::ApprovalEnvelope: return Translate("strError5Approval");
        case StatusCause::DataNotPhysical: return Translate("strError5Data");
        case StatusCause::Property: return Translate("strError5Property");
        case StatusCause::None: break;
    }
    return StatusText(status);
}

void TCModel::StoreStudyResult(int status, int kind, double value) {
    setStatus(status);
    if (kind > 0 && kind < kResultCount) results_[kind] = value;
}

int TCModel::Calculate(TConditions, int) {
    setStatus(kStatusNoCalculation);
    return status_;
}

void TCModel::SetupTableGrid(TTableObject&, int) {}

void TCModel::FillTable(TTableObject& table, TConditions, int, int unitSystem) {
    // The default fill: an empty table on the model's grid. Models add the rows.
    table.Clear();
    if (table.automaticGrid) SetupTableGrid(table, unitSystem);
    table.filled = true;
}

bool TCModel::GetEnvelopeExtent(double&, double&, double&, double&) { return false; }

int TCModel::MatchModulation(TConditions, int) { return 100; }

int TCModel::SupplyVoltage() const {
    return supply_ ? static_cast<int>(std::nearbyint(supply_->voltage)) : 0;
}

double TCModel::GetValue(int kind) const {
    if (kind < 0 || kind >= kResultCount) return 0.0;
    if ((kind == 14 || kind == 25) && refrigerant_ != nullptr) {
        // Only models with an intermediate pressure ask the refrigerant: a call at 0 bar would
        // fail and leave the refrigerant's failure flag set.
        const double pressure = results_[26];
        if (pressure <= 0.0) return 0.0;
        return kind == 14 ? refrigerant_->DewTemperature(pressure) : refrigerant_->BubbleTemperature(pressure);
    }
    if (kind == 14 || kind == 25) return 0.0;
    return results_[kind];
}

double TCModel::DutyValue(int productMode) const {
    if (productMode == 2 || productMode == 7 || productMode == 8) return results_[11];
    if (productMode == 4) return results_[15];
    return results_[1];
}

float TCModel::MatchSpeed(TConditions conditions, int productMode, float step) {
    if (CapacityControlKind() > 100) return 0.0f;
    const double required = conditions.capacity;
    float start = NominalSpeed();
    if (CapacityControlKind() == 1) start /= 60.0f;
    SetSpeed(start);
    float result = start;
    if (Calculate(conditions, productMode) < 0) {
        result = 50.0f;
    } else if (step > 0.0f) {
        // Every loop is bounded by the speed limits 16 and 150 Hz.
        if (DutyValue(productMode) > required) {
            for (float s = start - step; s >= 16.0f; s -= step) {
                SetSpeed(s);
                if (Calculate(conditions, productMode) < 0 || DutyValue(productMode) <= required) break;
                result = s;
            }
        } else {
            for (float s = start + step; s <= 150.0f; s += step) {
                SetSpeed(s);
                if (Calculate(conditions, productMode) < 0) break;
                result = s;
                if (DutyValue(productMode) >= required) break;
            }
        }
    }
    SetSpeed(result);
    Calculate(conditions, productMode);
    return result;
}

void TCModel::DescribeValue(int kind, int unitSystem, std::string& caption, std::string& value,
                            const TConditions& c, int productMode) const {
    caption.clear();
    value.clear();
    auto captionOf = [&](int k) { return ValueCaption(k, unitSystem, productMode, c.advanced, c.useAll); };
    auto withUnit = [&](std::string text, int unitKind) {
        const std::string unit = UnitLabel(unitKind, unitSystem);
        if (!unit.empty()) text += " " + unit;
        return text;
    };
    auto formatted = [&](int k, int system) { return FormatValue(k, system, GetValue(k)); };

    switch (kind) {
    case 0:
        value = name_;
        return;
    case 3: {
        if (productMode == 3 || productMode == 4 || HasNoCurrentData()) return;
        const std::string base = IsVariableSpeed() ? Translate("strInvCurrentAt") : captionOf(3);
        caption = fmt::format("{} {}V, A", base, SupplyVoltage());
        if (GetValue(3) > 0.0) value = formatted(3, unitSystem);
        return;
    }
    case 5:
    case 13:
        return;
    case 6:
        caption = captionOf(6);
        value = formatted(6, 1);
        return;
    case 8:
        if (productMode == 2) return;
        break;
    case 9:
        if (productMode != 1) return;
        break;
    case 10:
        caption = withUnit(captionOf(10), 10);
        return;
    case 2:
        caption = captionOf(2) + " kW";
        value = formatted(2, unitSystem);
        return;
    case 11:
        // The heating capacity keeps its own caption: the capacity's caption would read
        // "Refrigerating Capacity" beside a heat pump's heating capacity.
        caption = withUnit(captionOf(11), 1);
        value = formatted(11, unitSystem);
        return;
    case 12:
        if (HasVapourInjection()) {
            caption = withUnit(Translate("strLiqTempLO"), 9);
            value = formatted(12, unitSystem);
        } else {
            caption = withUnit(captionOf(12), 9);
        }
        return;
    case 15:
        if (productMode < 3 || productMode > 6) return;
        caption = withUnit(captionOf(15), 15);
        if ((productMode == 5 || productMode == 6) && GetValue(15) == 0.0)
            value = "N/A";
        else
            value = formatted(15, unitSystem);
        return;
    default:
        break;
    }
    caption = withUnit(captionOf(kind), kind);
    value = formatted(kind, unitSystem);
}

void SortByValue(std::vector<TCModel*>& models, int kind) {
    // Selection of the minimum from the remaining elements; ties keep the earlier one, so the
    // order of equal models stays the catalogue order.
    for (std::size_t i = 0; i + 1 < models.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < models.size(); ++j) {
            const bool jOk = models[j]->status() >= 0, bestOk = models[best]->status() >= 0;
            if (jOk && !bestOk) {
                best = j;
            } else if (jOk && bestOk && models[j]->GetValue(kind) < models[best]->GetValue(kind)) {
                best = j;
            }
        }
        if (best != i) {
            // Shift rather than swap, so that the remaining elements keep their order.
            TCModel* chosen = models[best];
            models.erase(models.begin() + static_cast<std::ptrdiff_t>(best));
            models.insert(models.begin() + static_cast<std::ptrdiff_t>(i), chosen);
        }
    }
}

void SortByCapacity(std::vector<TCModel*>& models) { SortByValue(models, 1); }

}  // namespace tavrel
