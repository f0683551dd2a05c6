// tavrel-cli pack: the suggested compressor pack for a required capacity.
//   tavrel-cli pack --capacity 30 --compressors 2 --models 2 --refrigerant R404A --evap -10 --cond 40
//   tavrel-cli pack --capacity 120 --compressors 5 --models 3 --min-capacity 15 --preset en-mt --json
// The candidates are the compressors the main window lists for the refrigerant (R404A when not
// given) and supply (that of the refrigerant's first compressor when not given), rated at the
// conditions; capacities are kW.
#include "command.h"
#include "condition_options.h"

#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/pack.h"

#include <fmt/format.h>

#include <iostream>

namespace {

using json = nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// All options are text. minCapacity is optional, and the refrigerant defaults inside run.
struct PackOptions {
    cli::ConditionOptions conditions;
    std::string capacity, compressors, models, minCapacity;
};

// The value is checked for a fraction by converting it to int and back, then bounded to 1..999.
// For example, "2.5" becomes 2, which is not equal to 2.5, so it is rejected.
int wholeNumber(const std::string& text, const std::string& option) {
    const double v = cli::parseNumber(text, option);
    if (v != static_cast<double>(static_cast<int>(v)) || v < 1 || v > 999)
        throw CliError(option + ": '" + text + "' is not a whole number from 1 to 999");
    return static_cast<int>(v);
}

void run(PackOptions& o) {
    // The default is written into the options themselves, which is why run takes them by non-const
    // reference.
    if (o.conditions.refrigerant.empty()) o.conditions.refrigerant = "R404A";
    const int productMode = cli::productModeOf(o.conditions);
    // Only product modes 0 and 2 can make a pack. The mode is read once and passed to every later
    // call.
    if (productMode != 0 && productMode != 2) throw CliError("--mode: packs are made of compressors (mode 0 or 2)");
    const double required = cli::parseNumber(o.capacity, "--capacity");
    const int compressors = wholeNumber(o.compressors, "--compressors");
    const int models = wholeNumber(o.models, "--models");
    const double minCapacity = o.minCapacity.empty() ? 0.0 : cli::parseNumber(o.minCapacity, "--min-capacity");
    // All numbers are parsed before these checks, so a malformed option is reported before a range
    // problem.
    if (!(required > 0.0)) throw CliError("--capacity: the required capacity must be above 0 kW");
    // Each model needs at least one compressor: for example, 2 compressors with 3 models is
    // refused.
    if (compressors < models) throw CliError("--compressors: at least as many compressors as --models are needed");
    // Any refusal by CanSuggestPack, once the earlier checks have passed, is reported as a minimum
    // capacity above the requirement.
    if (!tavrel::CanSuggestPack(required, compressors, models, minCapacity))
        throw CliError("--min-capacity: the minimum capacity must not exceed the required capacity");

    std::unique_ptr<cli::LoadedCatalogue> catalogue = cli::loadCatalogue(o.conditions);
    tavrel::db::RefrigerantEntry& refrigerant = cli::refrigerantNamed(*catalogue, o.conditions.refrigerant);
    if (!refrigerant.properties) throw CliError("refrigerant '" + refrigerant.name + "' has no properties");
    // The candidates are the models listed for this refrigerant name, supply and mode. With none,
    // nothing can be rated.
    const std::vector<tavrel::TCModel*> listed =
        tavrel::PackModelsOf(*catalogue->models, refrigerant.name, cli::supplyCodeOf(o.conditions), productMode);
    if (listed.empty()) throw CliError("no compressor is listed for " + refrigerant.name + " and that supply");

    // The conditions are completed before rating, so invalid conditions stop the command before
    // any compressor is rated.
    tavrel::TConditions c = cli::readConditions(o.conditions, cli::presetContextFor(refrigerant, productMode));
    tavrel::Complete(c, refrigerant.properties.get());
    if (c.invalid) throw CliError("the conditions cannot be completed for " + refrigerant.name);

    const std::vector<tavrel::PackCandidate> candidates = tavrel::RatePackCandidates(listed, c, productMode);
    tavrel::PackSuggestionInput in;
    // The capacities are pushed in candidate order, so s.counts[i] is the count of candidates[i].
    // The loop at 381 relies on this.
    for (const auto& k : candidates) in.capacities.push_back(k.capacity);
    in.required = required;
    in.compressors = compressors;
    in.models = models;
    in.minCapacity = minCapacity;
    const tavrel::PackSuggestion s = tavrel::SuggestPack(in);
    std::vector<tavrel::PackLine> lines;
    // Only candidates the suggestion actually uses (count above 0) become pack lines.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (s.counts[i] > 0) lines.push_back({candidates[i], s.counts[i]});
    const tavrel::PackReport report = tavrel::BuildPackReport(lines, required, c, productMode, refrigerant.name, true);

    if (cli::globals().json) {
        json doc;
        doc["refrigerant"] = refrigerant.name;
        doc["productMode"] = productMode;
        doc["required"] = required;
        doc["compressors"] = compressors;
        doc["models"] = models;
        doc["minCapacity"] = minCapacity;
        // This is the number of rated candidates, not the number used in the pack.
        doc["candidates"] = candidates.size();
        // Every candidate as rated: full load, nominal speed.
        json rated = json::array();
        for (const auto& k : candidates) rated.push_back({{"model", k.name}, {"capacity", k.capacity}, {"power", k.power}});
        doc["rated"] = rated;
        doc["status"] = s.status;
        json members = json::array();
        for (const auto& row : report.rows) {
            json m;
            m["model"] = row.model;
            m["count"] = row.count;
            m["capacity"] = row.capacity;
            m["power"] = row.power;
            members.push_back(m);
        }
        doc["members"] = members;
        doc["totalCapacity"] = report.totalCapacity;
        doc["totalPower"] = report.totalPower;
        doc["cop"] = report.cop;
        doc["mixedTypes"] = report.mixedTypes;
        doc["conditions"] = cli::conditionsJson(c);
        cli::printOrderedJson(doc);
        return;
    }
    std::cout << fmt::format("Pack of {} compressors, {} model(s), for {:.2f} kW ({}; {} candidates)\n", compressors, models,
                             required, refrigerant.name, candidates.size());
    std::cout << fmt::format("Conditions   evaporating {:.1f} °C, condensing {:.1f} °C, superheat {:.1f} K, subcooling {:.1f} K\n",
                             c.evapTemp, c.condTemp, c.superheat, c.subcooling);
    // An empty report still prints the header and conditions before saying why there is no pack.
    if (report.rows.empty()) {
        std::cout << "No pack: too few candidates at or above the minimum capacity\n";
        return;
    }
    std::cout << fmt::format("{:>5}  {:<20} {:>10} {:>10} {:>12} {:>12}\n", "Count", "Model", "kW", "Power kW", "Total kW",
                             "Total power");
    for (const auto& row : report.rows)
        std::cout << fmt::format("{:>5}  {:<20} {:>10.2f} {:>10.2f} {:>12.2f} {:>12.2f}\n", row.count, row.model, row.capacity,
                                 row.power, row.totalCapacity, row.totalPower);
    // The total row's count comes from the report rather than from --compressors.
    std::cout << fmt::format("{:>5}  {:<20} {:>10} {:>10} {:>12.2f} {:>12.2f}\n", report.compressors, "Total", "", "",
                             report.totalCapacity, report.totalPower);
    if (report.mixedTypes) std::cout << "WARNING - mixed compressor types\n";
}

void setupPack(CLI::App& app) {
    // The options are static because the callback captures nothing, and run also writes the
    // default refrigerant into them.
    static PackOptions options;
    auto* cmd = app.add_subcommand("pack", "Suggested compressor pack for a required capacity");
    cmd->add_option("--capacity", options.capacity, "Required capacity, kW")->required();
    cmd->add_option("--compressors", options.compressors, "Number of compressors")->required();
    cmd->add_option("--models", options.models, "Number of different models")->required();
    cmd->add_option("--min-capacity", options.minCapacity, "Minimum compressor capacity for two or three models, kW");
    cli::addConditionOptions(*cmd, options.conditions);
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(246, setupPack);
