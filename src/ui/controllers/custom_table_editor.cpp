/*
 * Edits the two axes of a custom rating table, the evaporating row and the condensing column. Open
 * copies a table definition into per-axis AxisState values, the Leave* methods apply each edited
 * field when the user leaves it, and Accepted writes the axes back into a copy of the opened
 * table. In regular mode a start, end and increment decide the count and the values through
 * RegularCount and regularValues. In custom mode the count and each cell are typed directly, and
 * start and end follow the first and last counted cells. Refusals come back as translated
 * messages, with English fallbacks when the translation is missing.
 */
#include "ui/controllers/custom_table_editor.h"

#include "core/record_codec.h"
#include "core/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavrel::ui {

namespace {

// Accepts a decimal comma, trims blanks and tabs, and needs the whole rest to parse as a finite
// number no larger than one million in size. " 2,5 " gives 2.5, while "2.5x" or a blank text gives
// nothing.
std::optional<double> number(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == ',') c = '.';
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return v;
}

std::string textOr(const char* key, const char* fallback) {
    std::string t = Translate(key);
    return t.empty() ? fallback : t;
}

}  // namespace

// For example, start −30, end 10 and increment 5 give 8 steps and 9 values. An increment of −5
// gives −8 steps and nothing. Start 0, end 10 and increment 4 give 2.5 steps, which rounds to 2,
// so there are 3 values. Large counts are capped at kMaxTableValues.
std::optional<int> RegularCount(double start, double end, double increment) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(increment) || increment == 0.0) return std::nullopt;
    const double steps = (end - start) / increment;
    if (steps < 0.0 || !std::isfinite(steps)) return std::nullopt;
    const double count = std::nearbyint(steps) + 1.0;
    return static_cast<int>(std::min(count, static_cast<double>(kMaxTableValues)));
}

void CustomTableEditor::Open(const TableDefinition& table, bool regular, int productMode) {
    table_ = table;
    name_ = table.name;
    regular_ = regular;
    productMode_ = productMode;
    // All cells are copied, including those beyond the count, so cells typed earlier survive a
    // smaller count. The increment is taken from the first two values and is 0 with fewer than
    // two.
    auto fill = [](AxisState& s, const std::array<float, kMaxTableValues>& values, int count) {
        s = AxisState{};
        s.count = std::clamp(count, 0, kMaxTableValues);
        for (int i = 0; i < kMaxTableValues; ++i) s.values[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)];
        if (s.count > 0) {
            s.start = s.values[0];
            s.end = s.values[static_cast<std::size_t>(s.count - 1)];
        }
        s.increment = s.count > 1 ? s.values[1] - s.values[0] : 0.0;
    };
    fill(axes_[0], table.evaporating, table.evaporatingCount);
    fill(axes_[1], table.condensing, table.condensingCount);
}

void CustomTableEditor::SetRegular(bool regular) {
    regular_ = regular;
    // Switching to custom mode leaves every value as it is.
    if (!regular_) return;
    // Back to regular: the axes follow their start and increment where those give a grid.
    for (AxisState& s : axes_) {
        // An axis whose start, end and increment give no grid keeps its count and its cells
        // unchanged.
        if (auto n = RegularCount(s.start, s.end, s.increment)) {
            s.count = *n;
            regularValues(s);
        }
    }
}

// Only the first count cells are overwritten, and the end moves to the last grid value. Start −30,
// increment 5 and count 9 give −30, −25, … 10, with end 10.
void CustomTableEditor::regularValues(AxisState& s) {
    for (int i = 0; i < kMaxTableValues; ++i)
        if (i < s.count) s.values[static_cast<std::size_t>(i)] = s.start + i * s.increment;
    if (s.count > 0) s.end = s.start + (s.count - 1) * s.increment;
}

std::string CustomTableEditor::LeaveStart(TableAxis a, const std::string& text) {
    AxisState& s = axes_[index(a)];
    auto v = number(text);
    if (!v) return {};
    // In custom mode the start is only stored; the cells are not recomputed.
    if (!regular_) {
        s.start = *v;
        return {};
    }
    auto n = RegularCount(*v, s.end, s.increment);
    if (!n) {
        // A zero increment gets its own message; any other failure means the sign of the increment
        // is wrong.
        if (s.increment == 0.0) return textOr("strIncZero", "The increment must not be 0.");
        return textOr("strIncSign", "The increment must lead from the start to the end value; change its sign.");
    }
    s.start = *v;
    s.count = *n;
    regularValues(s);
    return {};
}

std::string CustomTableEditor::LeaveIncrement(TableAxis a, const std::string& text) {
    AxisState& s = axes_[index(a)];
    auto v = number(text);
    if (!v) return {};
    if (!regular_) {
        s.increment = *v;
        return {};
    }
    // Zero is checked here because RegularCount refuses it but could not say why.
    if (*v == 0.0) return textOr("strIncZero", "The increment must not be 0.");
    auto n = RegularCount(s.start, s.end, *v);
    if (!n) return textOr("strIncSign", "The increment must lead from the start to the end value; change its sign.");
    s.increment = *v;
    s.count = *n;
    regularValues(s);
    return {};
}

std::string CustomTableEditor::LeaveEnd(TableAxis a, const std::string& text) {
    AxisState& s = axes_[index(a)];
    auto v = number(text);
    if (!v) return {};
    if (!regular_) {
        s.end = *v;
        return {};
    }
    if (s.increment == 0.0) return textOr("strIncZero", "The increment must not be 0.");
    const double steps = (*v - s.start) / s.increment;
    // A negative step count means the increment points away from the typed end.
    if (steps < 0.0) return textOr("strIncSign", "The increment must lead from the start to the end value; change its sign.");
    const double count = std::nearbyint(steps) + 1.0;
    // Past the cap the end is moved onto the last of the kMaxTableValues values. Below it the
    // typed end is kept even off the grid: start 0, increment 4 and end 10 give cells 0, 4 and 8
    // while the end still shows 10.
    if (count > kMaxTableValues) {
        s.count = kMaxTableValues;
        regularValues(s);  // the end follows the 22 values
    } else {
        s.count = static_cast<int>(count);
        const double typed = *v;
        regularValues(s);
        s.end = typed;  // the end stays as typed
    }
    return {};
}

std::string CustomTableEditor::LeaveCount(TableAxis a, const std::string& text) {
    AxisState& s = axes_[index(a)];
    auto v = number(text);
    // The count is only editable in custom mode; regular mode derives it.
    if (!v || regular_) return {};
    s.count = std::clamp(static_cast<int>(std::nearbyint(*v)), 0, kMaxTableValues);
    // The end follows the last counted cell, but the start is not refreshed here.
    if (s.count > 0) s.end = s.values[static_cast<std::size_t>(s.count - 1)];
    return {};
}

void CustomTableEditor::LeaveCell(TableAxis a, int i, const std::string& text) {
    AxisState& s = axes_[index(a)];
    // Any of the cells may be edited, even beyond the count. A text that is not a number leaves
    // the cell as it was but still refreshes start and end.
    if (regular_ || i < 0 || i >= kMaxTableValues) return;
    if (auto v = number(text)) s.values[static_cast<std::size_t>(i)] = *v;
    if (s.count > 0) {
        s.start = s.values[0];
        s.end = s.values[static_cast<std::size_t>(s.count - 1)];
    }
}

std::string CustomTableEditor::EvaporatingCaption() const {
    if (productMode_ == 7) return textOr("strBrine", "Brine");
    if (productMode_ == 8) return textOr("strAir", "Air");
    return Translate("lblEvap");
}

std::string CustomTableEditor::CondensingCaption() const {
    if (productMode_ == 1) return Translate("strAMB");
    if (productMode_ == 7 || productMode_ == 8) return textOr("strWater", "Water");
    return Translate("lblCond");
}

// A name made only of spaces cannot be accepted.
bool CustomTableEditor::CanAccept() const { return name_.find_first_not_of(' ') != std::string::npos; }

std::string CustomTableEditor::AcceptProblem() const {
    if (!CanAccept()) return textOr("strNameNeeded", "Please give the table a name.");
    // The check runs on the name cut to 255 characters, which is exactly what Accepted stores.
    const std::string problem = codec::textProblem(CutToCharacters(name_, 255));
    if (!problem.empty()) return textOr("strNameInvalid", "The name holds a character the table file cannot keep.");
    return {};
}

TableDefinition CustomTableEditor::Accepted() const {
    // Fields the editor does not touch come from the opened table; the cells are narrowed to
    // float, including those beyond the counts.
    TableDefinition t = table_;
    t.name = CutToCharacters(name_, 255);
    t.evaporatingCount = axes_[0].count;
    t.condensingCount = axes_[1].count;
    for (int i = 0; i < kMaxTableValues; ++i) {
        t.evaporating[static_cast<std::size_t>(i)] = static_cast<float>(axes_[0].values[static_cast<std::size_t>(i)]);
        t.condensing[static_cast<std::size_t>(i)] = static_cast<float>(axes_[1].values[static_cast<std::size_t>(i)]);
    }
    return t;
}

}  // namespace tavrel::ui
