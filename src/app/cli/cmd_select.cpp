// tavrel-cli select: every candidate of a product mode side by side, as the Selection List tab
// shows them, with the model the main window picks for the required capacity marked.
//   tavrel-cli select --mode 0 --refrigerant R404A --capacity 8 --preset en-mt
//   tavrel-cli select --mode 0 --refrigerant R404A --capacity 8 --evap -10 --cond 40 --columns 1,2,4 --sort 4 --json
// Condition values are °C, K and bar; --units chooses how results are shown.
#include "command.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "core/duty.h"
#include "core/units.h"
#include "engine/comp.h"
#include "engine/heat_pump.h"
#include "engine/unit.h"
#include "engine/valve.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/operating_point.h"
#include "refrigerants/trefrigerant.h"
#include "studies/selection_list.h"
#include "studies/selection_point.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::ListColumn;
using tavrel::TCModel;
using tavrel::TConditions;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;
namespace db = tavrel::db;

struct SelectOptions {
    cli::ConditionOptions conditions;
    cli::ProductRateOptions products;
    std::string capacity, columns, sort, refrigerants, units;
    std::vector<std::string> families;  // --family, once per family
};

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        if (first != std::string::npos) out.push_back(item.substr(first, last - first + 1));
    }
    return out;
}

int productModeOption(const std::string& text) {
    if (text.empty()) return 0;
    const double mode = cli::parseNumber(text, "--mode");
    if (mode != std::floor(mode) || mode < 0 || mode > 8) throw CliError("--mode: '" + text + "' is not a product mode (0 to 8)");
    return static_cast<int>(mode);
}

// --columns: value kinds ("1,2,4") or technical headings ("M1", "E11").
std::vector<ListColumn> columnsOption(const std::string& text) {
    std::vector<ListColumn> out;
    for (const std::string& item : splitList(text)) {
        ListColumn column;
        std::string number = item;
        if (item == "S" || item == "s") {  // the refrigerant's safety class
            out.push_back({'S', 0});
            continue;
        }
        if (!item.empty() && std::isalpha(static_cast<unsigned char>(item.front()))) {
            column.item = static_cast<char>(std::toupper(static_cast<unsigned char>(item.front())));
            number = item.substr(1);
            if (column.item != 'M' && column.item != 'E' && column.item != 'G')
                throw CliError("--columns: '" + item + "' is not a value kind, M<heading>, E<heading>, G<basis> or S");
        }
        const double n = cli::parseNumber(number, "--columns");
        if (n != std::floor(n) || n < 0 || n > 65535) throw CliError("--columns: '" + item + "' is not a column");
        column.number = static_cast<int>(n);
        if (column.item == 'G' && column.number > 2) throw CliError("--columns: '" + item + "' is not a GWP basis (G0 AR4, G1 AR5, G2 AR6)");
        if (column.item == 'P' && !tavrel::IsListValueKind(column.number)) throw CliError("--columns: " + item + " is not a value kind a column shows");
        out.push_back(column);
    }
    if (out.empty()) throw CliError("--columns: no column given");
    if (out.size() > static_cast<std::size_t>(tavrel::kMaxListColumns)) throw CliError("--columns: at most 50 columns");
    return out;
}

// Takes the options by value so the mode's default temperatures can be written into this copy of
// o.conditions without changing the caller's options. It first checks that product options fit the
// mode: --ambient only with mode 1, and --water-out and --source only with, and then required by,
// modes 7 and 8.
TConditions selectionConditions(SelectOptions o, const db::RefrigerantEntry& refrigerant, int mode) {
    const cli::ProductRateOptions& p = o.products;
    auto given = [](const std::string& s) { return !s.empty(); };
    if (mode != 1 && given(p.ambient)) throw CliError("--ambient applies to condensing units (--mode 1) only");
    if (mode != 7 && mode != 8 && (given(p.waterOut) || given(p.source)))
        throw CliError("--water-out and --source apply to heat pumps (--mode 7 and 8) only");
    if ((mode == 7 || mode == 8) && (!given(p.waterOut) || !given(p.source))) throw CliError("heat pumps need --water-out and --source");
    // The mode's defaults where neither a value nor a pressure is given (the same as the schedule's).
    if (!given(o.conditions.evap))
        if (const auto evap = tavrel::DefaultSelectionEvap(mode)) o.conditions.evap = tavrel::DutyNumberText(*evap);
    if (!given(o.conditions.cond) && !given(o.conditions.dischargePressure))
        if (const auto cond = tavrel::DefaultSelectionCond(mode)) o.conditions.cond = tavrel::DutyNumberText(*cond);
    // The presets know compressors (0) and heat-pump compressors (2).
    o.conditions.mode = mode == 2 ? "2" : "";
    cli::PresetContext context = cli::presetContextFor(refrigerant, mode);
    TConditions c = cli::readConditions(o.conditions, context);
    // The selection point carries only what the product mode needs: ambient when given, water and
    // source temperatures for modes 7 and 8, and always the required capacity.
    tavrel::SelectionPointInput point;
    point.productMode = mode;
    if (given(p.ambient)) point.ambient = cli::parseNumber(p.ambient, "--ambient");
    if (mode == 7 || mode == 8) {
        point.waterOut = cli::parseNumber(p.waterOut, "--water-out");
        point.source = cli::parseNumber(p.source, "--source");
    }
    point.capacity = cli::parseNumber(o.capacity, "--capacity");
    // Written as !(capacity > 0) so that a NaN fails too, together with zero, negatives and
    // infinities.
    if (!(point.capacity > 0.0) || !std::isfinite(point.capacity)) throw CliError("--capacity: a capacity must be above 0 kW");
    // A non-empty text from CompleteSelectionPoint is reported as the error. Only when it is empty
    // are the conditions returned.
    const std::string problem = tavrel::CompleteSelectionPoint(c, point, refrigerant);
    if (!problem.empty()) throw CliError(problem);
    return c;
}

// Checks the mode, --refrigerant and --capacity, then the unit system, all before the products are
// loaded. Bad input therefore fails without reading the catalogue.
void run(const SelectOptions& o) {
    const int mode = productModeOption(o.conditions.mode);
    if (o.conditions.refrigerant.empty()) throw CliError("--refrigerant is required");
    if (o.capacity.empty()) throw CliError("--capacity is required");
    const int unitSystem = cli::unitSystemNamed(o.units);
    auto set = cli::loadProducts(o.conditions);
    const db::RefrigerantEntry& refrigerant = cli::refrigerantNamed(*set->catalogue, o.conditions.refrigerant);
    // Without --supply the supply code is 1; otherwise supplyCodeOf reads it from the condition
    // options.
    const int supplyCode = o.conditions.supply.empty() ? 1 : cli::supplyCodeOf(o.conditions);
    const std::vector<std::string>& families = o.families;
    const TConditions c = selectionConditions(o, refrigerant, mode);

    // The main refrigerant's candidates, each matched to the required capacity and rated as the
    // main window rates them (by the list, each on a copy).
    tavrel::SelectionListInput input = tavrel::SelectionInputFor(
        tavrel::SelectionCandidates(*set->catalogue->models, *set->products, mode, refrigerant.number, supplyCode, families),
        mode, unitSystem, c, refrigerant.number);
    // Further refrigerants are refused for valve modes 3 to 6 and whenever R744 is involved, as
    // the main or as another refrigerant. A name equal to the main refrigerant is skipped, so
    // "--refrigerant R404A --refrigerants R404A" leaves others empty and multiRefrigerant false.
    if (!o.refrigerants.empty()) {
        if (mode >= 3 && mode <= 6) throw CliError("--refrigerants: valves are listed for one refrigerant");
        if (refrigerant.isCarbonDioxide()) throw CliError("--refrigerants: R744 is listed alone");
        std::vector<int> others;
        for (const std::string& name : splitList(o.refrigerants)) {
            const db::RefrigerantEntry& other = cli::refrigerantNamed(*set->catalogue, name);
            if (other.isCarbonDioxide()) throw CliError("--refrigerants: R744 is listed alone");
            if (other.number != refrigerant.number) others.push_back(other.number);
        }
        // The other refrigerants in catalogue order, as the refrigerant dialog lists them.
        for (const auto& r : set->catalogue->store.refrigerants) {
            // Walking the catalogue and testing membership adds each refrigerant's candidates
            // once, even when a name is repeated in --refrigerants.
            if (std::find(others.begin(), others.end(), r->number) == others.end()) continue;
            const auto models = tavrel::SelectionCandidates(*set->catalogue->models, *set->products, mode, r->number, supplyCode, families);
            input.models.insert(input.models.end(), models.begin(), models.end());
        }
        input.multiRefrigerant = !others.empty();
    }
    // Without --columns SetColumns is not called and the list keeps its own columns. With it, they
    // are set before Fill.
    tavrel::SelectionList list;
    if (!o.columns.empty()) list.SetColumns(columnsOption(o.columns));
    list.Fill(input, &set->catalogue->store);
    // The pick is taken before sorting and kept as a model pointer, not a row index. Sorting can
    // then reorder rows and Mark, the JSON and the text output still find it by address.
    TCModel* picked = list.PickByCapacity();
    // "S" sorts by safety class, and "G0" to "G2" (either case) by the GWP basis. Anything else
    // must be a whole list value kind. "G3" falls through to parseNumber and is rejected there.
    if (o.sort == "S" || o.sort == "s") {
        list.Sort(tavrel::SortKey{false, tavrel::FixedColumn::Model, ListColumn{'S', 0}});
    } else if (o.sort.size() == 2 && (o.sort[0] == 'G' || o.sort[0] == 'g') && o.sort[1] >= '0' && o.sort[1] <= '2') {
        list.Sort(tavrel::SortKey{false, tavrel::FixedColumn::Model, ListColumn{'G', o.sort[1] - '0'}});
    } else if (!o.sort.empty()) {
        const double kind = cli::parseNumber(o.sort, "--sort");
        if (kind != std::floor(kind) || !tavrel::IsListValueKind(static_cast<int>(kind)))
            throw CliError("--sort: '" + o.sort + "' is not a value kind");
        list.SortByKind(static_cast<int>(kind));
    }
    list.Mark(picked);

    // Value columns follow the fixed columns in the list's numbering. Column g therefore maps to
    // columns()[g - first].
    const int first = static_cast<int>(list.fixedColumns().size());
    if (cli::globals().json) {
        json doc;
        doc["productMode"] = mode;
        doc["refrigerant"] = refrigerant.name;
        doc["capacity"] = c.capacity;
        doc["conditions"] = cli::conditionsJson(c);
        json columns = json::array();
        for (int g = first; g < list.columnCount(); ++g) {
            const ListColumn& column = list.columns()[static_cast<std::size_t>(g - first)];
            columns.push_back({{"item", std::string(1, column.item)}, {"number", column.number}, {"caption", list.Heading(g)}, {"unit", list.UnitOf(g)}});
        }
        doc["columns"] = columns;
        doc["sortCaption"] = list.SortCaption();
        json rows = json::array();
        // The keys "marked", "speed" and "loading" appear only when they apply. Results take every
        // one of the kResultCount values from the row's performance.
        for (int p = 0; p < list.rowCount(); ++p) {
            const tavrel::ListRow& row = list.RowAt(p);
            const TCModel& m = row.model();
            json r;
            r["model"] = m.name();
            r["refrigerant"] = m.refrigerant() ? m.refrigerant()->name() : "";
            r["status"] = row.status;
            if (&m == picked) r["marked"] = true;
            if (row.variableSpeed) r["speed"] = row.speed;
            if (row.digital) r["loading"] = row.loading;
            tavrel::Results values{};
            for (int k = 0; k < tavrel::kResultCount; ++k) values[static_cast<std::size_t>(k)] = row.perf->GetValue(k);
            r["results"] = cli::resultsJson(m, values, unitSystem, mode, c);
            json cells = json::array();
            for (int g = first; g < list.columnCount(); ++g) cells.push_back(list.CellText(p, g));
            r["cells"] = cells;
            rows.push_back(r);
        }
        doc["rows"] = rows;
        cli::printOrderedJson(doc);
        return;
    }
    // Aligned text: the list as the clipboard holds it, the picked model marked with '*'.
    const auto lines = list.TableLines();
    // Each column's width is the longest cell at that index over every line, header lines
    // included. Lines of different lengths simply extend the width vector.
    std::vector<std::size_t> widths;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], line[i].size());
        }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // The first two table lines are taken as headings, so row p is line p + 2. Only lines from
        // there on can carry the '*'.
        const bool markedLine = l >= 2 && &list.RowAt(static_cast<int>(l - 2)).model() == picked;
        std::string text = markedLine ? "* " : "  ";
        for (std::size_t i = 0; i < lines[l].size(); ++i)
            text += i == 0 ? fmt::format("{:<{}}", lines[l][i], widths[i]) : fmt::format("  {:>{}}", lines[l][i], widths[i]);
        std::cout << text << '\n';
    }
    // With no rows the heading lines are still printed, followed by this message.
    if (list.rowCount() == 0) std::cout << "No models available\n";
}

void setupSelect(CLI::App& app) {
    // Static because CLI11 writes parsed values into these fields after setup returns, and the
    // callback reads them from there.
    static SelectOptions options;
    auto* cmd = app.add_subcommand("select", "List every candidate side by side as the Selection List shows them, the pick for the capacity marked");
    cli::addConditionOptions(*cmd, options.conditions);
    // The product options of rate, except its --capacity (the required capacity is ours).
    cmd->add_option("--ambient", options.products.ambient, "Ambient (air-on) temperature of condensing units, °C (default 32 °C)");
    cmd->add_option("--water-out", options.products.waterOut, "Water outlet temperature of heat pumps, °C");
    cmd->add_option("--source", options.products.source, "Source inlet temperature of heat pumps (brine or air on), °C");
    cmd->add_option("--capacity", options.capacity, "Required capacity, kW");
    cmd->add_option("--family", options.families, "A family to list, by name or number; give it once per family (default: every family of the mode)");
    cmd->add_option("--columns", options.columns, "Value columns: value kinds, M<heading>, E<heading>, G<basis> (the refrigerant's GWP: G0 AR4, G1 AR5, G2 AR6), S (its safety class), comma-separated (default: the mode's)");
    cmd->add_option("--sort", options.sort, "Sort by this value kind, G<basis> (the refrigerant's GWP) or S (its safety class) (default: the mode's sort column)");
    cmd->add_option("--refrigerants", options.refrigerants, "Further refrigerants to list, comma-separated");
    cmd->add_option("--units", options.units, "Units of the shown results: si, imperial or kcal (default si)");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(45, setupSelect);
