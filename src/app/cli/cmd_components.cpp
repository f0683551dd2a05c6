// tavrel-cli components: the valves and line components proposed around one compressor,
// condensing unit or heat pump, the first suitable valve of the range for each of the eight
// positions of the circuit.
//   tavrel-cli components --model QR021A-405 --evap -10 --cond 45 --superheat 10
//   tavrel-cli components --model "Air/water 10 kW" --water-out 35 --source 2 --json
#include "command.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "core/translation.h"
#include "core/units.h"
#include "engine/circuit_components.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <fmt/format.h>

#include <iostream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

struct ComponentsOptions {
    cli::ConditionOptions conditions;
    cli::ProductRateOptions products;
    std::string model, speed, loading, units;
};

std::string captionOf(const tavrel::CircuitPosition& p) {
    const std::string text = tavrel::Translate(p.hintKey);
    return text.empty() ? std::string(p.hint) : text;
}

void run(const ComponentsOptions& o) {
    if (o.model.empty()) throw CliError("--model is required");
    if (!o.products.capacity.empty()) throw CliError("--capacity does not apply: the model's capacity is the target");
    const int unitSystem = cli::unitSystemNamed(o.units);
    auto set = cli::loadProducts(o.conditions);
    tavrel::TCModel* model = cli::findModel(*set, o.model, o.conditions);
    if (model == nullptr) throw CliError("unknown model '" + o.model + "'");
    if (cli::productKindOf(*model) == "valve") throw CliError("'" + o.model + "' is a valve: give a compressor, condensing unit or heat pump");
    const int productMode = cli::productModeFor(*model, o.conditions);
    tavrel::TConditions c = cli::productConditions(*model, o.conditions, o.products, productMode);
    cli::applySpeedAndLoading(*model, o.speed, o.loading, c);
    const int completed = tavrel::Complete(c, model->refrigerant());
    if (c.invalid)
        throw CliError(fmt::format("the conditions cannot be completed for {} (code {})", model->refrigerant()->name(), completed));

    std::vector<const tavrel::Tvalve*> valves;
    for (const auto& v : set->products->valves()) valves.push_back(v.get());
    const tavrel::ComponentProposal p = tavrel::ProposeComponents(*model, c, productMode, valves);

    const auto& positions = tavrel::CircuitPositions();
    if (cli::globals().json) {
        json doc;
        doc["model"] = model->name();
        doc["kind"] = cli::productKindOf(*model);
        doc["productMode"] = productMode;
        doc["refrigerant"] = model->refrigerant() ? model->refrigerant()->name() : "";
        doc["status"] = p.circuit.status;
        doc["capacity"] = p.circuit.target;
        json list = json::array();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            json e;
            e["letter"] = std::string(1, positions[i].letter);
            e["caption"] = captionOf(positions[i]);
            const auto& chosen = p.chosen[i];
            e["model"] = chosen ? json(chosen->valve->name()) : json(nullptr);
            if (chosen) {
                e["capacity"] = chosen->capacity();
                e["pressureDrop"] = chosen->drop();
                e["loadRatio"] = chosen->capacity() > 0 ? p.circuit.target / chosen->capacity() * 100.0 : 0.0;
            }
            list.push_back(e);
        }
        doc["positions"] = list;
        cli::printOrderedJson(doc);
        return;
    }
    std::cout << "Model        " << model->name();
    if (p.circuit.modelName != model->name()) std::cout << " (" << p.circuit.modelName << ")";
    std::cout << '\n';
    std::cout << "Capacity     " << tavrel::FormatValue(1, unitSystem, p.circuit.target) << ' '
              << tavrel::UnitLabel(1, unitSystem) << (p.circuit.target > 0 ? "" : "  (no capacity: nothing proposed)") << '\n';
    std::size_t width = 8;
    for (const auto& pos : positions) width = std::max(width, captionOf(pos).size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& chosen = p.chosen[i];
        std::string values;
        if (chosen)
            values = positions[i].letter == 'S'
                         ? fmt::format("{} {}", tavrel::FormatValue(15, unitSystem, chosen->drop()), tavrel::UnitLabel(15, unitSystem))
                         : fmt::format("{} {}", tavrel::FormatValue(1, unitSystem, chosen->capacity()), tavrel::UnitLabel(1, unitSystem));
        std::cout << fmt::format("{}  {:<{}}  {:<12}  {}\n", positions[i].letter, captionOf(positions[i]), width,
                                 chosen ? chosen->valve->name() : std::string("-"), values);
    }
}

void setupComponents(CLI::App& app) {
    static ComponentsOptions options;
    auto* cmd = app.add_subcommand("components", "Propose the valves and line components of the circuit around a compressor, condensing unit or heat pump");
    cmd->add_option("--model", options.model, "Model name (compressor, condensing unit or heat pump)");
    cli::addConditionOptions(*cmd, options.conditions);
    cli::addProductRateOptions(*cmd, options.products);
    cmd->add_option("--speed", options.speed, "Speed of variable-speed models, Hz (default: the data's nominal speed)");
    cmd->add_option("--loading", options.loading, "Modulation of modulated models, % (default 100)");
    cmd->add_option("--units", options.units, "Units of the values shown: si, imperial or kcal (default si)");
    cmd->footer("Condition values are °C, K and bar absolute whatever --units says.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(215, setupComponents);
