// tavrel-cli tewi: total equivalent warming impact of a system over its life.
//   tavrel-cli tewi --refrigerant R404A --charge 25 --leakage 10 --lifetime 15 --recovery 0.75
//                   --energy 40000 --emission-factor 0.4 [--gwp-basis AR4]
#include "command.h"
#include "condition_options.h"
#include "tewi_options.h"

namespace {

using tavrel::cli::CliError;

struct Options {
    tavrel::cli::TewiOptions tewi;
    std::string refrigerant, energy;
};

void setupTewi(CLI::App& app) {
    static Options o;
    auto* cmd = app.add_subcommand("tewi", "Total equivalent warming impact (TEWI): direct and indirect, kg CO2e");
    cmd->add_option("--refrigerant", o.refrigerant, "Refrigerant (its GWP on the chosen basis)")->required();
    cmd->add_option("--energy", o.energy, "Annual electrical energy, kWh")->required();
    tavrel::cli::addTewiOptions(*cmd, o.tewi);
    cmd->callback([] {
        tavrel::TewiInput in = tavrel::cli::readTewiInput(o.tewi);
        in.refrigerant = o.refrigerant;
        in.annualEnergy = tavrel::cli::parseNumber(o.energy, "--energy");
        const std::string refused = tavrel::CheckTewiInput(in);
        if (!refused.empty()) throw CliError(refused);
        const nlohmann::ordered_json doc = tavrel::cli::tewiJson(in, tavrel::CalculateTewi(in));
        if (tavrel::cli::globals().json) tavrel::cli::printOrderedJson(doc);
        else tavrel::cli::printTewi(doc);
    });
}

}  // namespace

TAVREL_CLI_COMMAND(242, setupTewi);
