// tavrel-cli table: the performance table of one model over its automatic grid or a given one.
//   tavrel-cli table --model QR021A-405 --preset en-mt
//   tavrel-cli table --model UC-QR021A-405 --grid evap:-30:0:5,ambient:25:45:5 --json
//   tavrel-cli table --model "Air/water 10 kW" --kind 4
// Rows are condensing temperatures (gas-cooler outlet temperatures of transcritical compressors),
// ambient temperatures of condensing units or water outlet temperatures of heat pumps; columns are
// evaporating temperatures, or source temperatures of heat pumps. Grid values are °C.
#include "cmd_rate_products.h"
#include "command.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/rating.h"
#include "engine/table.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace {

using nlohmann::json;
using tavrel::TCModel;
using tavrel::TConditions;
using tavrel::TTableObject;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

struct TableOptions {
    cli::ConditionOptions conditions;
    std::string model, grid, units, kind, speed, loading;
};

std::string lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The names of a model's axes: rows, columns.
std::pair<std::string, std::string> axesOf(const TCModel& model) {
    const std::string kind = cli::productKindOf(model);
    if (kind == "condensingUnit") return {"ambient", "evap"};
    if (kind == "heatPump") return {"water", "source"};
    return {"cond", "evap"};
}

// One axis of --grid: name:start:end:step, values from start to end (°C).
struct Axis {
    std::string name;
    std::vector<double> values;
};

Axis parseAxis(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    if (parts.size() != 4) throw CliError("--grid: '" + text + "' is not name:start:end:step");
    Axis axis;
    axis.name = lower(parts[0]);
    const double start = cli::parseNumber(parts[1], "--grid " + parts[0] + " start");
    const double end = cli::parseNumber(parts[2], "--grid " + parts[0] + " end");
    const double step = cli::parseNumber(parts[3], "--grid " + parts[0] + " step");
    if (!(step > 0.0)) throw CliError("--grid: the step of " + parts[0] + " must be above 0");
    if (end < start) throw CliError("--grid: the end of " + parts[0] + " lies below its start");
    const double count = std::floor((end - start) / step + 1e-9) + 1.0;
    if (count > tavrel::kMaxTableValues)
        throw CliError(fmt::format("--grid: {} has {} values; a table has at most {}", parts[0], count, tavrel::kMaxTableValues));
    for (int i = 0; i < static_cast<int>(count); ++i) axis.values.push_back(start + i * step);
    return axis;
}

// A table definition from --grid for a model's axes.
tavrel::TableDefinition gridDefinition(const std::string& grid, const TCModel& model) {
    const auto [rowAxis, columnAxis] = axesOf(model);
    std::vector<std::string> items;
    std::stringstream in(grid);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    if (items.size() != 2)
        throw CliError("--grid: give two axes, " + columnAxis + ":start:end:step," + rowAxis + ":start:end:step");
    std::vector<double> rows, columns;
    bool haveRows = false, haveColumns = false;
    for (const std::string& item : items) {
        Axis axis = parseAxis(item);
        if (axis.name == columnAxis && !haveColumns) {
            columns = axis.values;
            haveColumns = true;
        } else if (axis.name == rowAxis && !haveRows) {
            rows = axis.values;
            haveRows = true;
        } else {
            throw CliError("--grid: '" + axis.name + "' is not an axis of this table (its axes are " + columnAxis + " and " +
                           rowAxis + ")");
        }
    }
    tavrel::TableDefinition d;
    d.name = "Command line";
    d.unitSystem = tavrel::kUnitsSI;
    TTableObject t(d, false);
    t.SetValues(columns, rows);
    return t.definition;
}

// The value kind a table shows by default: capacity, heating capacity for heat pumps, the
// pressure drop for solenoid valves.
int defaultKind(const TCModel& model, int productMode) {
    if (cli::productKindOf(model) == "heatPump") return 11;
    if (productMode == 4) return 15;
    return 1;
}

// Why a model gives no table, as the table view says it.
std::string noTableText(int productMode, const TConditions& c, const TTableObject& table) {
    if (!table.reasonKey.empty()) return tavrel::Translate(table.reasonKey);
    if (productMode <= 1 && (c.advanced || !c.useAll)) return tavrel::Translate("strCantCalc");
    if (productMode == 0) return tavrel::Translate("strCantShow");
    if (productMode == 3 || productMode == 4) return "No table available";
    return tavrel::Translate("strCantShowCU");
}

json tableJson(const TCModel& model, const TTableObject& table, const TConditions& c, int productMode, int unitSystem,
               const tavrel::AppliedControl& control) {
    const auto [rowAxis, columnAxis] = axesOf(model);
    json doc;
    doc["model"] = model.name();
    doc["kind"] = cli::productKindOf(model);
    doc["productMode"] = productMode;
    doc["refrigerant"] = model.refrigerant() ? model.refrigerant()->name() : "";
    doc["control"] = cli::controlJson(model, control);
    doc["conditions"] = cli::conditionsJson(c);
    json grid;
    grid["automatic"] = table.automaticGrid;
    grid["unitSystem"] = table.definition.unitSystem;
    json rows = json::array(), columns = json::array(), rowsC = json::array(), columnsC = json::array();
    for (int i = 0; i < table.condensingCount(); ++i) {
        rows.push_back(table.definition.condensing[static_cast<std::size_t>(i)]);
        rowsC.push_back(table.CondensingSI(i + 1));
    }
    for (int j = 0; j < table.evaporatingCount(); ++j) {
        columns.push_back(table.definition.evaporating[static_cast<std::size_t>(j)]);
        columnsC.push_back(table.EvaporatingSI(j + 1));
    }
    grid["rows"] = {{"axis", rowAxis}, {"values", rows}, {"valuesC", rowsC}};
    grid["columns"] = {{"axis", columnAxis}, {"values", columns}, {"valuesC", columnsC}};
    doc["grid"] = grid;
    json cells = json::array();
    for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i)
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            const tavrel::TableCell& cell = *table.Cell(i, j);
            json entry;
            entry[columnAxis] = table.EvaporatingSI(j);
            entry[rowAxis] = table.rows[static_cast<std::size_t>(i - 1)].valueC;
            entry["status"] = cell.status;
            entry["statusText"] = tavrel::StatusText(cell.status);
            entry["results"] = cli::resultsJson(model, cell.results, unitSystem, productMode, c);
            cells.push_back(entry);
        }
    doc["cells"] = cells;
    return doc;
}

void printTable(const TCModel& model, const TTableObject& table, const TConditions& c, int productMode, int unitSystem,
                int kind, const tavrel::AppliedControl& control) {
    const auto [rowAxis, columnAxis] = axesOf(model);
    std::string caption = tavrel::ValueCaption(kind, unitSystem, productMode, c.advanced, c.useAll);
    const std::string unit = tavrel::UnitLabel(kind, unitSystem);
    std::cout << "Model        " << model.name() << " (" << cli::productKindOf(model) << ")\n";
    std::cout << "Refrigerant  " << (model.refrigerant() ? model.refrigerant()->DisplayName(c.ratingPoint) : "-") << '\n';
    if (model.IsVariableSpeed()) std::cout << fmt::format("Speed        {:g} Hz\n", control.speedHz);
    if (model.IsModulated()) std::cout << fmt::format("Loading      {} %\n", control.loadingPercent);
    std::cout << "Value        " << (caption.empty() ? "kind " + std::to_string(kind) : caption)
              << (unit.empty() ? "" : " " + unit) << "  (value kind " << kind << ")\n";
    const std::string temperature = tavrel::UnitLabel(9, unitSystem);
    std::cout << "Rows         " << rowAxis << ", columns " << columnAxis << " (" << temperature << ")\n\n";

    const int width = 8;
    std::string line = fmt::format("{:>{}}", rowAxis + "\\" + columnAxis, width);
    for (int j = 1; j <= table.evaporatingCount(); ++j)
        line += fmt::format(" {:>{}}", tavrel::FormatValue(9, unitSystem, table.EvaporatingSI(j)), width);
    std::cout << line << '\n';
    for (int i = 1; i <= static_cast<int>(table.rows.size()); ++i) {
        line = fmt::format("{:>{}}", tavrel::FormatValue(9, unitSystem, table.rows[static_cast<std::size_t>(i - 1)].valueC), width);
        for (int j = 1; j <= table.evaporatingCount(); ++j) {
            const double value = table.CellValue(i, j, kind);
            std::string text = "-";
            if (table.CellStatus(i, j) >= 0 && !(kind == 3 && value == 0.0)) text = tavrel::FormatValue(kind, unitSystem, value);
            line += fmt::format(" {:>{}}", text, width);
        }
        std::cout << line << '\n';
    }
}

void run(const TableOptions& o) {
    if (o.model.empty()) throw CliError("--model is required");
    const int unitSystem = cli::unitSystemNamed(o.units);
    auto set = cli::loadProducts(o.conditions);
    TCModel* model = cli::findModel(*set, o.model, o.conditions);
    if (model == nullptr)
        throw CliError("unknown model '" + o.model + "'" + (set->heatPumpNote.empty() ? "" : " (" + set->heatPumpNote + ")"));
    const int productMode = cli::productModeFor(*model, o.conditions);
    if (cli::productKindOf(*model) != "compressor" && !o.conditions.mode.empty())
        throw CliError("--mode applies to compressors only");

    // The grid gives the temperatures of every cell: the record only needs start values.
    cli::ConditionOptions conditions = o.conditions;
    if (conditions.evap.empty()) conditions.evap = "-10";
    if (conditions.cond.empty() && conditions.dischargePressure.empty()) conditions.cond = "40";
    const tavrel::db::RefrigerantEntry* refrigerant = model->entry() ? model->entry()->refrigerant : nullptr;
    if (refrigerant == nullptr || model->refrigerant() == nullptr || !model->refrigerant()->bound())
        throw CliError("model '" + model->name() + "' has no usable refrigerant");
    TConditions c = cli::readConditions(conditions, cli::presetContextFor(*refrigerant, productMode));
    const tavrel::RatingControl control = cli::controlFromOptions(*model, o.speed, o.loading, c);
    tavrel::Complete(c, model->refrigerant());
    if (c.invalid) throw CliError("the conditions cannot be completed for " + model->refrigerant()->name());

    int kind = defaultKind(*model, productMode);
    if (!o.kind.empty()) {
        const double k = cli::parseNumber(o.kind, "--kind");
        if (k != std::floor(k) || k < 1 || k >= tavrel::kResultCount) throw CliError("--kind: '" + o.kind + "' is not a value kind 1..28");
        kind = static_cast<int>(k);
    }

    TTableObject table = o.grid.empty() ? TTableObject::CreateEmpty(true) : TTableObject(gridDefinition(o.grid, *model), false);
    // Every cell is rated at the one control, on a copy of the model.
    const tavrel::AppliedControl used = tavrel::FillRatedTable(*model, table, {c, productMode, control}, unitSystem);
    if (!table.filled) throw CliError(model->name() + ": " + noTableText(productMode, c, table));

    if (cli::globals().json)
        cli::printJson(tableJson(*model, table, c, productMode, unitSystem, used));
    else
        printTable(*model, table, c, productMode, unitSystem, kind, used);
}

void setupTable(CLI::App& app) {
    static TableOptions options;
    auto* cmd = app.add_subcommand("table", "Performance table of a compressor, condensing unit, heat pump or valve");
    cmd->add_option("--model", options.model, "Model name");
    cli::addConditionOptions(*cmd, options.conditions);
    cmd->add_option("--grid", options.grid,
                    "Grid instead of the model's own: evap:start:end:step,cond:start:end:step (°C; units: "
                    "evap and ambient, heat pumps: source and water)");
    cmd->add_option("--kind", options.kind, "Value kind the text table shows (default: capacity)");
    cmd->add_option("--speed", options.speed, "Speed of variable-speed models, Hz (default: the data's nominal speed)");
    cmd->add_option("--loading", options.loading, "Modulation of modulated models, % (default 100)");
    cmd->add_option("--units", options.units, "Units of the values shown: si, imperial or kcal (default si)");
    cmd->footer("Grid and condition values are °C, K and bar absolute whatever --units says.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(220, setupTable);
