// tavrel-cli season and running-cost: a compressor, condensing unit, network or pack through a
// year of temperature bins at a climate place; the running cost of the design case (option A)
// and of an alternative (option B).
//   tavrel-cli season --model QR021A-405 --refrigerant R404A --evap -10 --superheat 10 --capacity 4 --place London
//   tavrel-cli running-cost --model QR021A-405 --refrigerant R404A --evap -10 --superheat 10 --capacity 4 --b-min-cond 10 --json
// With --charge, --leakage, --lifetime, --recovery and --emission-factor each option also gets
// its TEWI (its own refrigerant and annual energy).
#include "command.h"
#include "season_case.h"
#include "tewi_options.h"

#include "engine/unit.h"

#include <fmt/format.h>

#include <iostream>

namespace {

using nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// Reads the season case, raises its minimum condensing temperature where the product needs it,
// calculates, and builds one JSON document that both output forms print.
void runSeason(const cli::SeasonOptions& o) {
    cli::SeasonCase sc = cli::readSeasonCase(o);
    // The study runs at the product's own lowest condensing temperature where that is higher, and
    // says so beside its figures, as the running cost does.
    const double asked = sc.input.minCondensing;
    // For example, asking 10 °C for a product whose lowest is 15 °C runs at 15 °C and produces a
    // note; an ask above the product's lowest is kept unchanged.
    sc.input.minCondensing = tavrel::MinimumCondensingFor(*sc.input.product, asked);
    const std::string note = sc.input.minCondensing != asked ? tavrel::MinimumCondensingNote(sc.input.minCondensing) : "";
    const tavrel::SeasonalResult r = tavrel::CalculateSeasonal(sc.input);
    // The text output is printed from this same document, so the text and --json show the same
    // figures.
    ordered_json doc = cli::seasonalJson(sc.input, r, sc.prices.dayPrice, sc.prices.nightPrice, note);
    if (cli::globals().json)
        cli::printOrderedJson(doc);
    else
        cli::printSeasonal(doc);
}

// Holds one option's overrides as text; an empty string means that figure is not changed.
struct OptionOptions {
    std::string minCond, evap, subcool, model;
};

bool anyGiven(const OptionOptions& o) {
    return !o.minCond.empty() || !o.evap.empty() || !o.subcool.empty() || !o.model.empty();
}

// Only the fields that were given are set in the changes. The prefix names the option in errors,
// for example "--b-evap".
tavrel::RunningCostChanges changesOf(const cli::SeasonCase& sc, const OptionOptions& o, const cli::SeasonOptions& so,
                                     const std::string& prefix) {
    tavrel::RunningCostChanges ch;
    if (!o.minCond.empty()) ch.minCondensing = cli::parseNumber(o.minCond, prefix + "min-cond");
    if (!o.evap.empty()) ch.evaporating = cli::parseNumber(o.evap, prefix + "evap");
    if (!o.subcool.empty()) ch.subcooling = cli::parseNumber(o.subcool, prefix + "subcool");
    if (!o.model.empty()) {
        if (sc.input.kind == tavrel::SeasonalKind::Network) throw CliError(prefix + "model: a network keeps its units");
        ch.product = cli::seasonModelNamed(sc, o.model, so.conditions);
        // The new product must match the design product on whether it is a Tunit: a Tunit design
        // with a plain compressor, or the reverse, is refused.
        if ((dynamic_cast<tavrel::Tunit*>(ch.product) == nullptr) != (dynamic_cast<tavrel::Tunit*>(sc.input.product) == nullptr))
            throw CliError(prefix + "model: '" + o.model + "' is not the same kind of product");
    }
    return ch;
}

struct RunningOptions {
    cli::SeasonOptions season;
    OptionOptions a, b;
    cli::TewiOptions tewi;
};

void runRunningCost(const RunningOptions& o) {
    cli::SeasonCase sc = cli::readSeasonCase(o.season);
    tavrel::RunningCostInput in;
    in.design = sc.input;
    in.dayPrice = sc.prices.dayPrice;
    in.nightPrice = sc.prices.nightPrice;
    // Option B is compared whenever any A or B override is given, even if only A's are set.
    in.compare = anyGiven(o.b) || anyGiven(o.a);
    in.optionA = changesOf(sc, o.a, o.season, "--a-");
    in.optionB = changesOf(sc, o.b, o.season, "--b-");
    // TEWI is added only when some TEWI option is given. Its input is checked once here, and each
    // option gets its own refrigerant and energy later.
    if (cli::anyTewiOption(o.tewi)) {
        tavrel::TewiInput t = cli::readTewiInput(o.tewi);
        // The same check as each option's, on the design product's refrigerant: one message up front.
        t.refrigerant = tavrel::TewiRefrigerantOf(in.design.product);
        const std::string refused = tavrel::CheckTewiInput(t);
        if (!refused.empty()) throw CliError(refused);
        in.tewi = t;
    }
    // The window's check, with its message.
    if (std::string bad = tavrel::RunningCostCheckInput(in); !bad.empty()) throw CliError(bad);
    const tavrel::RunningCostResult r = tavrel::CalculateRunningCost(in);

    ordered_json doc;
    doc["place"] = sc.input.place->name();
    doc["dayPrice"] = in.dayPrice;
    doc["nightPrice"] = in.nightPrice;
    doc["compared"] = r.compared;
    // Option A is always shown; option B only when the result was compared.
    doc["optionA"] = cli::seasonalJson(r.a.input, r.a.seasonal, in.dayPrice, in.nightPrice, r.a.minCondNote);
    if (r.compared) doc["optionB"] = cli::seasonalJson(r.b.input, r.b.seasonal, in.dayPrice, in.nightPrice, r.b.minCondNote);
    // Skips any option that is not in the document. It rebuilds the TEWI input with that option's
    // refrigerant and annual energy, so the shown inputs match its figures; a failed TEWI gives
    // its error in their place.
    auto addTewi = [&](const char* key, const tavrel::RunningCostOption& option) {
        if (!in.tewi || !doc.contains(key)) return;
        if (option.tewi) {
            tavrel::TewiInput t = *in.tewi;
            t.refrigerant = tavrel::TewiRefrigerantOf(option.input.product);
            t.annualEnergy = option.seasonal.energy();
            doc[key]["tewi"] = cli::tewiJson(t, *option.tewi);
        } else if (!option.tewiError.empty()) {
            doc[key]["tewiError"] = option.tewiError;
        }
    };
    addTewi("optionA", r.a);
    addTewi("optionB", r.b);
    if (cli::globals().json) {
        cli::printOrderedJson(doc);
        return;
    }
    // Each option is printed from the JSON document, so its TEWI or TEWI error appears just as in
    // --json.
    auto printOption = [&](const char* title, const char* key) {
        std::cout << title << '\n';
        cli::printSeasonal(doc[key]);
        if (doc[key].contains("tewi")) cli::printTewi(doc[key]["tewi"]);
        if (doc[key].contains("tewiError")) std::cout << "TEWI         " << doc[key]["tewiError"].get<std::string>() << '\n';
    };
    printOption("Option A", "optionA");
    if (!r.compared) return;
    std::cout << '\n';
    printOption("Option B", "optionB");
    // The B − A line appears only when both options succeeded, with explicit signs: for example
    // +350 kWh means B uses more.
    if (r.a.ok() && r.b.ok())
        std::cout << fmt::format("\nB - A        {:+.0f} kWh, cost {:+.2f}\n", r.b.seasonal.energy() - r.a.seasonal.energy(),
                                 r.b.cost - r.a.cost);
}

// Only option B gets a --b-model option, so option A's model stays empty and changesOf never swaps
// A's product.
void addOptionOptions(CLI::App* cmd, OptionOptions& o, const std::string& letter) {
    const std::string p = "--" + letter + "-";
    const std::string name = letter == "a" ? "option A" : "option B";
    cmd->add_option(p + "min-cond", o.minCond,
                    name + ": minimum condensing temperature, °C, -30 to 60 (floating head pressure; raised to the "
                           "product's own lowest, which the result then gives)");
    cmd->add_option(p + "evap", o.evap, name + ": evaporating temperature, °C, -60 to 30");
    cmd->add_option(p + "subcool", o.subcool, name + ": subcooling, K, 0 to 50");
    if (letter == "b") cmd->add_option(p + "model", o.model, name + ": the same model in another refrigerant");
}

void setupSeason(CLI::App& app) {
    static cli::SeasonOptions options;
    auto* cmd = app.add_subcommand("season", "Seasonal efficiency of a compressor, condensing unit, network or pack at a climate place");
    cli::addSeasonOptions(*cmd, options);
    cmd->callback([] { runSeason(options); });
}

void setupRunningCost(CLI::App& app) {
    // The options are static so the capture-free callback can read them after parsing.
    static RunningOptions options;
    auto* cmd = app.add_subcommand("running-cost",
                                   "Annual energy and running cost at a climate place; option B overrides compare an alternative");
    cli::addSeasonOptions(*cmd, options.season);
    addOptionOptions(cmd, options.a, "a");
    addOptionOptions(cmd, options.b, "b");
    cli::addTewiOptions(*cmd, options.tewi);
    cmd->callback([] { runRunningCost(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(240, setupSeason);
TAVREL_CLI_COMMAND(241, setupRunningCost);
