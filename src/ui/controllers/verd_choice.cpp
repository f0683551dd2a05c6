#include "ui/controllers/verd_choice.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrel::ui {

namespace {

std::string captionWithUnit(int kind, int unitSystem, int productMode) {
    std::string caption = ValueCaption(kind, unitSystem, productMode, false, false);
    const std::string unit = UnitLabel(kind, unitSystem);
    return unit.empty() ? caption : caption + ", " + unit;
}

}  // namespace

VerdChoiceController::VerdChoiceController(VerdChoiceInputs inputs) : in_(std::move(inputs)) {
    for (const ComponentCandidate& c : in_.candidates) {
        const std::string f = familyOf(c);
        if (std::find(families_.begin(), families_.end(), f) == families_.end()) families_.push_back(f);
    }
    ticks_.assign(families_.size(), true);
    rebuild(in_.current, false);
}

std::string VerdChoiceController::familyOf(const ComponentCandidate& c) const {
    return c.valve && c.valve->family() ? c.valve->family()->name : std::string();
}

std::string VerdChoiceController::heading() const {
    const int u = in_.unitSystem;
    return Translate("strReqCap") + " " + FormatValue(1, u, in_.target) + " " + UnitLabel(1, u);
}

void VerdChoiceController::rebuild(const Tvalve* keep, bool keepNone) {
    const int u = in_.unitSystem;
    rows_.clear();
    VerdChoiceRow head;
    head.cells.push_back(Translate("strModel"));
    if (in_.valveKind == 3) {
        head.cells.push_back(Translate("strOrifice"));
        head.cells.push_back(captionWithUnit(1, u, 3));
    } else if (in_.valveKind == 4) {
        head.cells.push_back(captionWithUnit(15, u, 4));
    } else {
        head.cells.push_back(captionWithUnit(1, u, in_.valveKind));
    }
    head.cells.push_back(Translate("strLoadRatio"));
    rows_.push_back(head);
    VerdChoiceRow none;
    none.cells.push_back(Translate("strNone"));
    none.cells.resize(head.cells.size());
    rows_.push_back(none);

    for (const ComponentCandidate& c : in_.candidates) {
        const auto f = std::find(families_.begin(), families_.end(), familyOf(c));
        if (!ticks_[static_cast<std::size_t>(f - families_.begin())]) continue;
        VerdChoiceRow row;
        row.valve = c.valve;
        row.tone = ToneOfStatus(c.status);
        row.cells.push_back(c.valve->name());
        const bool works = c.status >= 0;
        if (in_.valveKind == 3) row.cells.push_back(c.valve->secondText());
        if (in_.valveKind == 4)
            row.cells.push_back(works ? FormatValue(15, u, c.drop()) : std::string());
        else
            row.cells.push_back(works ? FormatValue(1, u, c.capacity()) : std::string());
        // The required capacity as a share of the valve's capacity.
        row.cells.push_back(works && c.capacity() > 0.0 ? fmt::format("{:.0f}", in_.target / c.capacity() * 100.0)
                                                         : std::string());
        rows_.push_back(row);
    }

    selected_ = keepNone ? 1 : rowOf(keep);
    if (selected_ < 0) {
        selected_ = 1;
        for (int r = 2; r < static_cast<int>(rows_.size()); ++r) {
            const ComponentCandidate* c = candidateOf(rows_[static_cast<std::size_t>(r)].valve);
            if (c && CandidateServes(in_.letter, *c, in_.target, in_.requiredDifferential)) {
                selected_ = r;
                break;
            }
        }
    }
}

int VerdChoiceController::rowOf(const Tvalve* valve) const {
    if (valve == nullptr) return -1;
    for (std::size_t r = 2; r < rows_.size(); ++r)
        if (rows_[r].valve == valve) return static_cast<int>(r);
    return -1;
}

const ComponentCandidate* VerdChoiceController::candidateOf(const Tvalve* valve) const {
    for (const ComponentCandidate& c : in_.candidates)
        if (c.valve == valve && valve != nullptr) return &c;
    return nullptr;
}

void VerdChoiceController::onFamilyTicked(int index, bool ticked) {
    if (index < 0 || index >= static_cast<int>(ticks_.size()) || ticks_[static_cast<std::size_t>(index)] == ticked) return;
    const Tvalve* keep = chosen();
    ticks_[static_cast<std::size_t>(index)] = ticked;
    // "None" chosen by the user stays chosen.
    rebuild(keep, selected_ == 1);
}

void VerdChoiceController::selectRow(int row) {
    if (row >= 1 && row < static_cast<int>(rows_.size())) selected_ = row;
}

const Tvalve* VerdChoiceController::chosen() const {
    return selected_ >= 2 && selected_ < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(selected_)].valve
                                                                        : nullptr;
}

}  // namespace tavrel::ui
