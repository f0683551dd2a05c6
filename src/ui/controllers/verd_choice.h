// The range dialog of a circuit position ("Component Selection"): the required capacity, the
// families of the candidates with their ticks, and a grid of "None" and the candidates of the
// ticked families, one of which is chosen. Plain C++, no Qt.
#pragma once

#include "engine/circuit_components.h"
#include "ui/controllers/table_view.h"

#include <string>
#include <vector>

namespace tavrel::ui {

struct VerdChoiceInputs {
    char letter = 'T';                          // the position's component letter
    std::vector<ComponentCandidate> candidates;  // sorted as the position sorts them
    const Tvalve* current = nullptr;            // the position's choice, if any
    double requiredDifferential = 0.15;         // bar
    double target = 0.0;                        // kW
    int valveKind = 3;                          // product mode of the first candidate's valve
    int unitSystem = 1;
};

struct VerdChoiceRow {
    std::vector<std::string> cells;
    const Tvalve* valve = nullptr;  // null for the heading and the "None" row
    CellTone tone = CellTone::Normal;
};

class VerdChoiceController {
public:
    explicit VerdChoiceController(VerdChoiceInputs inputs);

    // lblCappy: "Required Capacity 12.34 kW".
    std::string heading() const;
    // boxFamily: the families of the candidates, each once, in candidate order.
    const std::vector<std::string>& families() const { return families_; }
    bool familyTicked(int index) const { return ticks_.at(static_cast<std::size_t>(index)); }
    // Row 0 the headings, row 1 "None", then the listed candidates.
    const std::vector<VerdChoiceRow>& rows() const { return rows_; }
    int selectedRow() const { return selected_; }

    void onFamilyTicked(int index, bool ticked);
    void selectRow(int row);
    // The valve of the selected row; null for "None".
    const Tvalve* chosen() const;
    // The candidate of a valve as rated for the position (null when not a candidate).
    const ComponentCandidate* candidateOf(const Tvalve* valve) const;

private:
    void rebuild(const Tvalve* keep, bool keepNone);
    int rowOf(const Tvalve* valve) const;
    std::string familyOf(const ComponentCandidate& c) const;

    VerdChoiceInputs in_;
    std::vector<std::string> families_;
    std::vector<bool> ticks_;
    std::vector<VerdChoiceRow> rows_;
    int selected_ = 1;
};

}  // namespace tavrel::ui
