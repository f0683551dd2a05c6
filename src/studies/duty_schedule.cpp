/*
 * Picks a product for each duty of a schedule the way the single selection does. SelectDuty checks
 * the catalogue and the duty, settles the product mode and its candidates, completes the selection
 * point, and fills a selection list. It then takes the list's capacity pick, or the duty's named
 * model, and grades that pick by margin and rating status. SelectSchedule runs SelectDuty over the
 * duties in order and sums capacity and power input, times quantity, over the rated picks. A
 * progress callback may cancel the run before any duty.
 */
#include "studies/duty_schedule.h"

#include "core/translation.h"
#include "database/data_store.h"
#include "engine/model_catalogue.h"
#include "engine/product_catalogue.h"
#include "engine/valve.h"
#include "refrigerants/trefrigerant.h"
#include "studies/selection_list.h"
#include "studies/selection_point.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tavrel {

namespace {

// Compares byte by byte, ignoring case; the cast to unsigned char keeps std::tolower defined for
// bytes above 127. The size test comes first so that std::equal never reads past the end of b.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The pick is taken by value, so whatever the caller already filled (required, productMode,
// conditions) survives into the returned error pick.
DutyPick badInput(DutyPick pick, std::string reason) {
    pick.state = DutyState::BadInput;
    pick.reason = std::move(reason);
    return pick;
}

// The rating a list row holds, as a rating result.
RatingResult ratingOfRow(const ListRow& row) {
    RatingResult r;
    r.status = row.status;
    r.cause = row.cause;
    // Copies every one of the kResultCount result values out of the row's performance object by
    // index.
    for (int k = 0; k < kResultCount; ++k) r.results[static_cast<std::size_t>(k)] = row.perf->GetValue(k);
    // Speed is kept only for a variable-speed row and loading only for a digital row; other rows
    // report 0, meaning no stated control.
    r.control.speedHz = row.variableSpeed ? row.speed : 0.0f;
    r.control.loadingPercent = row.digital ? row.loading : 0;
    return r;
}

// The circuit components around the pick, rated at the control its row was rated at.
void proposeComponents(DutyPick& pick, const ListRow& row, const ScheduleCatalogue& catalogue) {
    // There is nothing to propose without a product catalogue, or when the pick's rating failed
    // (negative status).
    if (!catalogue.products || pick.rating.status < 0) return;
    ModelCopy copy(row.model());
    // The control is stated on the ModelCopy at the same speed and loading the list row was rated
    // at, so the components are sized for that operating point.
    copy.SetControl(RatingControl::Stated(row.variableSpeed ? row.speed : 0.0, row.digital ? row.loading : 0),
                    pick.conditions, pick.productMode);
    std::vector<const Tvalve*> valves;
    for (const auto& v : catalogue.products->valves()) valves.push_back(v.get());
    const ComponentProposal proposal = ProposeComponents(copy.model(), pick.conditions, pick.productMode, valves);
    // This is set even when no position gets a valve; a position whose chosen entry is null keeps
    // an empty name.
    pick.componentsProposed = true;
    for (std::size_t i = 0; i < proposal.chosen.size(); ++i)
        if (proposal.chosen[i]) pick.components[i] = proposal.chosen[i]->valve->name();
}

}  // namespace

std::string DutyStateWord(DutyState state) {
    switch (state) {
    case DutyState::Met: return "ok";
    case DutyState::Warning: return "warning";
    case DutyState::Undersized: return "undersized";
    case DutyState::NotMet: return "not-met";
    case DutyState::BadInput: return "error";
    // NotSelected falls through to the return after the switch, which also answers any value
    // outside the enum.
    case DutyState::NotSelected: break;
    }
    return "not-selected";
}

std::string DutyStateText(DutyState state) {
    switch (state) {
    case DutyState::Met: return Translate("strDutyMet");
    case DutyState::Warning: return Translate("strDutyWarning");
    case DutyState::Undersized: return Translate("strDutyUndersized");
    case DutyState::NotMet: return Translate("strDutyNotMet");
    case DutyState::BadInput: return Translate("strDutyBadInput");
    case DutyState::NotSelected: break;
    }
    return Translate("strDutyNotSelected");
}

int ProductModeOfDuty(DutyMode mode) {
    switch (mode) {
    case DutyMode::Compressor: return 0;
    case DutyMode::CondensingUnit: return 1;
    case DutyMode::WaterHeatPump: return 7;
    case DutyMode::AirHeatPump: return 8;
    // HeatPump, whose source is not stated, maps to -1; SelectDuty resolves it to 7 or 8 from the
    // candidate lists.
    case DutyMode::HeatPump: break;
    }
    return -1;
}

DutyPick SelectDuty(const Duty& duty, const ScheduleCatalogue& catalogue, int unitSystem, bool components) {
    DutyPick pick;
    pick.required = duty.capacityKw;
    if (!catalogue.store || !catalogue.compressors || !catalogue.products) return badInput(pick, Translate("strNoModels"));
    // The negated comparison rejects NaN as well as zero and negative capacities, and isfinite
    // rejects infinity. As a result, the margin division further down never divides by zero.
    if (!(duty.capacityKw > 0.0) || !std::isfinite(duty.capacityKw)) return badInput(pick, Translate("strDutyNeedsCapacity"));
    const db::RefrigerantEntry* refrigerant = catalogue.store->refrigerantByName(duty.refrigerant);
    if (!refrigerant || !refrigerant->properties || !refrigerant->properties->bound())
        return badInput(pick, Translate("strDutyUnknownRefrigerant") + " '" + duty.refrigerant + "'");
    // A supply of zero or below is treated as supply 1.
    const int supply = duty.supply > 0 ? duty.supply : 1;

    // The mode and its candidates: a heat pump without a stated source takes the source whose
    // heat pumps are listed for the duty.
    int mode = ProductModeOfDuty(duty.mode);
    std::vector<TCModel*> candidates;
    // Both sources are listed. For example, water with three candidates and air with none gives
    // mode 7 and the water list. When both are empty, mode 7 is taken with no candidates, and the
    // duty ends NotMet below.
    if (mode < 0) {
        std::vector<TCModel*> water = SelectionCandidates(*catalogue.compressors, *catalogue.products, 7, refrigerant->number, supply, duty.families);
        std::vector<TCModel*> air = SelectionCandidates(*catalogue.compressors, *catalogue.products, 8, refrigerant->number, supply, duty.families);
        if (!water.empty() && !air.empty()) return badInput(pick, Translate("strDutyBothSources"));
        mode = air.empty() ? 7 : 8;
        candidates = air.empty() ? std::move(water) : std::move(air);
    } else {
        candidates = SelectionCandidates(*catalogue.compressors, *catalogue.products, mode, refrigerant->number, supply, duty.families);
    }
    pick.productMode = mode;

    // The point, as the single selection states it.
    const bool heatPump = mode == 7 || mode == 8;
    // These fields are optionals, so only absence fails; a stated 0 °C counts as given.
    if (mode == 0 && (!duty.evapC || !duty.condC)) return badInput(pick, Translate("strDutyNeedsEvapCond"));
    if (mode == 1 && !duty.evapC) return badInput(pick, Translate("strDutyNeedsEvap"));
    if (heatPump && (!duty.sourceC || !duty.waterOutC)) return badInput(pick, Translate("strDutyNeedsWater"));
    if (duty.superheatK && duty.returnGasC) return badInput(pick, Translate("strDutySuperheatOrReturnGas"));
    StatedConditions stated;
    // A missing evaporating or condensing temperature takes the mode's default.
    stated.evap = duty.evapC ? duty.evapC : DefaultSelectionEvap(mode);
    stated.cond = duty.condC ? duty.condC : DefaultSelectionCond(mode);
    stated.superheat = duty.superheatK;
    stated.returnGas = duty.returnGasC;
    stated.subcooling = duty.subcoolingK;
    TConditions c;
    ApplyStatedConditions(c, stated);
    SelectionPointInput point;
    point.productMode = mode;
    if (mode == 1) point.ambient = duty.ambientC;
    if (heatPump) {
        point.waterOut = duty.waterOutC;
        point.source = duty.sourceC;
    }
    point.capacity = duty.capacityKw;
    // The point is completed into c; the conditions are stored before the problem is checked, so
    // even a bad-input pick shows the point.
    const std::string problem = CompleteSelectionPoint(c, point, *refrigerant);
    pick.conditions = c;
    if (!problem.empty()) return badInput(pick, problem);

    // Candidates are copied before the empty check, so a NotMet pick still carries its (empty)
    // list.
    pick.candidates.assign(candidates.begin(), candidates.end());
    if (candidates.empty()) {
        pick.state = DutyState::NotMet;
        pick.reason = Translate("strDutyNoCandidates");
        return pick;
    }
    SelectionList list;
    list.Fill(SelectionInputFor(candidates, mode, unitSystem, c, refrigerant->number), catalogue.store);
    const TCModel* chosen = list.PickByCapacity();
    std::string overrideNote;
    if (!duty.model.empty()) {
        // The named model is matched case-insensitively among the duty's own candidates. It counts
        // as overridden only when it differs from the list's pick. A name that is not found keeps
        // the list's pick and adds a note to whatever reason follows.
        const auto it = std::find_if(candidates.begin(), candidates.end(), [&](const TCModel* m) { return sameName(m->name(), duty.model); });
        if (it != candidates.end()) {
            pick.overridden = *it != chosen;
            chosen = *it;
        } else {
            overrideNote = Translate("strDutyNotCandidate") + " " + duty.model;
        }
    }
    const int position = list.PositionOf(chosen);
    // A negative position means the chosen model has no row in the list, including when there is
    // no pick at all.
    if (position < 0) {
        pick.state = DutyState::NotMet;
        pick.reason = Translate("strDutyNoCandidates");
        return pick;
    }
    const ListRow& row = list.RowAt(position);
    pick.model = chosen;
    pick.rating = ratingOfRow(row);
    // When the model has no entry or no family, the class letter defaults to 'C'.
    pick.rating.classLetter = chosen->entry() && chosen->entry()->family ? chosen->entry()->family->kind : 'C';
    pick.capacity = pick.rating.DutyValue(mode);
    pick.margin = pick.capacity / pick.required;
    // Appends the override note after "; ", or gives the note alone when the text is empty.
    auto withNote = [&](std::string text) {
        if (overrideNote.empty()) return text;
        return text.empty() ? overrideNote : text + "; " + overrideNote;
    };
    // A failed rating on the list's own pick means no candidate could be rated. An overridden
    // model reports only its row's reason.
    if (pick.rating.status < 0) {
        pick.state = DutyState::NotMet;
        // The rules pick a failed model only when every candidate failed.
        const std::string why = list.RowReason(row);
        pick.reason = withNote(pick.overridden ? why : Translate("strDutyNoneRated") + (why.empty() ? "" : ": " + why));
        return pick;
    }
    // Margins below 0.98 are undersized, and margins from 0.98 up to just under 1 are a warning.
    // For example, 9.7 kW for 10 kW gives 0.97 and is Undersized, while 9.9 kW gives 0.99 and is a
    // Warning. The 1e-9 lets a capacity equal to the requirement, up to rounding, count as met.
    if (pick.margin < 0.98) {
        pick.state = DutyState::Undersized;
        pick.reason = withNote(pick.overridden ? Translate("strDutyTooSmall")
                                               : fmt::format("{} ({:.2f} kW)", Translate("strDutyNoneLargeEnough"), pick.capacity));
    } else if (pick.margin < 1.0 - 1e-9) {
        pick.state = DutyState::Warning;
        pick.reason = withNote(Translate("strDutyWithinTolerance"));
    } else if (pick.rating.status > 0) {
        pick.state = DutyState::Warning;
        pick.reason = withNote(list.RowReason(row).empty() ? pick.rating.StatusMessage() : list.RowReason(row));
    } else {
        // A pick that meets the duty still becomes a Warning when the named model was not a
        // candidate.
        pick.state = overrideNote.empty() ? DutyState::Met : DutyState::Warning;
        pick.reason = overrideNote;
    }
    if (components && mode != 3 && mode != 4 && mode != 5 && mode != 6) proposeComponents(pick, row, catalogue);
    return pick;
}

ScheduleResult SelectSchedule(const ScheduleInput& input) {
    ScheduleResult result;
    const std::size_t total = input.duties.size();
    result.duties.resize(total);
    // Before each duty, the callback gets the number of duties done so far. If it returns false,
    // the remaining picks get only their requirement and keep the NotSelected state. The totals
    // then cover just the duties done.
    for (std::size_t i = 0; i < total; ++i) {
        if (input.progress && !input.progress(i, total)) {
            result.cancelled = true;
            for (std::size_t j = i; j < total; ++j) result.duties[j].required = input.duties[j].capacityKw;
            return result;
        }
        result.duties[i] = SelectDuty(input.duties[i], input.catalogue, input.unitSystem, input.components);
        const DutyPick& p = result.duties[i];
        if (p.model && p.rating.status >= 0) {
            // A quantity below 1 counts as 1.
            const double quantity = std::max(1, input.duties[i].quantity);
            result.installedCapacity += p.capacity * quantity;
            // Rating result index 2 is summed as the electrical power input.
            result.powerInput += p.rating.GetValue(2) * quantity;
        }
    }
    // The final call reports completion; its return value is ignored.
    if (input.progress) input.progress(total, total);
    return result;
}

}  // namespace tavrel
