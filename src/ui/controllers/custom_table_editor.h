// TfrmCustabDLG behind the widget: the custom-table editor. Two axes (evaporating values in a
// row, condensing values in a column), each either regular (start, end, increment; the values
// follow) or custom (a count and the cells as typed). Plain C++, no Qt.
#pragma once

#include "engine/table.h"

#include <array>
#include <optional>
#include <string>

namespace tavrel::ui {

enum class TableAxis { Evaporating, Condensing };

// One axis as the editor shows it.
struct AxisState {
    double start = 0, end = 0, increment = 0;
    int count = 0;
    std::array<double, kMaxTableValues> values{};  // kept for every cell, also beyond the count
};

// Regular mode: the count for a start, end and increment: round((end − start) ÷ increment) + 1
// with halves to even, at most 22. Nothing when the increment is 0, not finite, or its sign
// does not lead from start to end.
std::optional<int> RegularCount(double start, double end, double increment);

class CustomTableEditor {
public:
    // Opens on a table: regular mode (a new table) or custom mode (an existing one). The product
    // mode chooses the axis captions.
    void Open(const TableDefinition& table, bool regular, int productMode);

    bool regular() const { return regular_; }
    void SetRegular(bool regular);
    const AxisState& axis(TableAxis a) const { return axes_[index(a)]; }
    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // Leaving an edit with its text. Text that is not a number is ignored (the previous value
    // stays). An increment of 0, or one whose sign does not lead from start to end, is refused
    // with a message and the previous value stays. Each returns the message, empty when none.
    std::string LeaveStart(TableAxis a, const std::string& text);
    std::string LeaveEnd(TableAxis a, const std::string& text);
    std::string LeaveIncrement(TableAxis a, const std::string& text);
    // Custom mode: the count (at most 22) and the cells (index from 0).
    std::string LeaveCount(TableAxis a, const std::string& text);
    void LeaveCell(TableAxis a, int index, const std::string& text);

    // The captions of the grids: evaporating "lblEvap" ("Brine" in mode 7, "Air" in mode 8),
    // condensing "lblCond" ("strAMB" in mode 1, "Water" in modes 7 and 8).
    std::string EvaporatingCaption() const;
    std::string CondensingCaption() const;

    // OK is possible with a name.
    bool CanAccept() const;
    // Why OK cannot store the table (empty name, a name the file cannot hold); empty when it can.
    std::string AcceptProblem() const;
    // The table with the edited values (call when AcceptProblem() is empty); the SI values of the
    // table are refreshed.
    TableDefinition Accepted() const;

private:
    static std::size_t index(TableAxis a) { return a == TableAxis::Evaporating ? 0 : 1; }
    void regularValues(AxisState& s);

    TableDefinition table_;
    std::array<AxisState, 2> axes_{};
    std::string name_;
    bool regular_ = true;
    int productMode_ = 0;
};

}  // namespace tavrel::ui
