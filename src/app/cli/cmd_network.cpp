// tavrel-cli network: every network of condensing units (a master and one to three slaves of the
// catalogue's network sets) that meets a total capacity, listed as the network window lists it.
//   tavrel-cli network --capacity 60 --kind units --steps 4 --evap 0 --superheat 10 --ambient 25
//   tavrel-cli network --capacity 60 --kind steps --steps 6 --base-load 10 --refrigerant R449A --json
#include "cmd_rate_products.h"
#include "command.h"

#include "core/translation.h"
#include "engine/unit.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"
#include "studies/network.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <iostream>

namespace {

using nlohmann::ordered_json;
using tavrel::NetworkKind;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// Every option is kept as text so that an empty string means "not given". Only kind and range have
// defaults.
struct NetworkOptions {
    cli::ConditionOptions conditions;
    std::string capacity, kind = "steps", steps, units, baseLoad, ambient, range = "all";
};

bool given(const std::string& s) { return !s.empty(); }

// Each char goes through unsigned char before std::tolower, because passing tolower a negative
// char value is undefined.
std::string lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The match is case-insensitive, so "Units" and "UNITS" both select NetworkKind::Units.
NetworkKind kindNamed(const std::string& text) {
    const std::string k = lower(text);
    if (k == "steps") return NetworkKind::Steps;
    if (k == "units") return NetworkKind::Units;
    if (k == "modulated") return NetworkKind::Modulated;
    throw CliError("--kind: '" + text + "' is not steps, units or modulated");
}

// The values are bits: lt is 1, mt is 2 and both is 3 (1|2), which is the same encoding rangeName
// decodes. all is 0.
int rangeNamed(const std::string& text) {
    const std::string r = lower(text);
    if (r == "all") return 0;
    if (r == "lt") return 1;
    if (r == "mt") return 2;
    if (r == "both") return 3;
    throw CliError("--range: '" + text + "' is not all, lt, mt or both");
}

// The text is parsed as a number and rejected if it has a fraction or lies outside lo..hi. With lo
// 2 and hi 8, "2.5" fails the floor test and "9" fails the bound.
int wholeIn(const std::string& text, const std::string& option, int lo, int hi) {
    const double v = cli::parseNumber(text, option);
    if (v != std::floor(v) || v < lo || v > hi) throw CliError(fmt::format("{}: {} is not a whole number from {} to {}", option, text, lo, hi));
    return static_cast<int>(v);
}

// Only the low two bits are read, and a value with neither bit set gives an empty name.
const char* rangeName(int bits) {
    switch (bits & 3) {
        case 1: return "LT";
        case 2: return "MT";
        case 3: return "LT+MT";
        default: return "";
    }
}

// marked is true only for the row at the search's chosen index.
ordered_json rowJson(const tavrel::TnetPack& p, bool marked) {
    ordered_json j;
    j["master"] = p.masterName;
    j["masterCapacity"] = p.masterCapacity;
    j["masterStep"] = p.masterStep;
    j["slave"] = p.slaveName;
    j["slaveCapacity"] = p.slaveCapacity;
    j["slaves"] = p.slaves;
    j["total"] = p.total;
    j["steps"] = p.steps;
    j["range"] = rangeName(p.rangeBits);
    j["outsideBaseLoad"] = p.outsideBaseLoad;
    j["marked"] = marked;
    return j;
}

void run(const NetworkOptions& o) {
    if (!given(o.capacity)) throw CliError("--capacity is required");
    const double required = cli::parseNumber(o.capacity, "--capacity");
    // The test is written as a negation, so a NaN also fails, as does anything above 100000.
    if (!(required > 0 && required <= 100000)) throw CliError("--capacity: a capacity must be above 0 kW");
    const NetworkKind kind = kindNamed(o.kind);
    tavrel::NetworkSearchInput in;
    in.kind = kind;
    in.required = required;
    // The two options are mutually exclusive for every kind, and this is checked before the
    // kind-specific rules.
    if (given(o.steps) && given(o.units)) throw CliError("give --steps or --units, not both");
    if (kind == NetworkKind::Steps) {
        if (given(o.units)) throw CliError("--units applies to --kind units");
        // A steps network takes 2 to 8 steps and defaults to 2.
        in.steps = given(o.steps) ? wholeIn(o.steps, "--steps", 2, 8) : 2;
    } else if (kind == NetworkKind::Units) {
        // A units network also accepts its count through --steps, and the error names whichever
        // option was used. The default is 4 units, and the allowed range is 2 to 4.
        const std::string& count = given(o.units) ? o.units : o.steps;
        in.units = given(count) ? wholeIn(count, given(o.units) ? "--units" : "--steps", 2, 4) : 4;
    } else if (given(o.steps) || given(o.units)) {
        throw CliError("a modulated network takes one to three slaves: no --steps or --units");
    }
    // A base load is optional, but when one is given it must not be negative.
    if (given(o.baseLoad)) {
        in.baseLoad = cli::parseNumber(o.baseLoad, "--base-load");
        if (in.baseLoad < 0) throw CliError("--base-load: a load cannot be below 0 kW");
    }
    in.rangeIndex = rangeNamed(o.range);

    cli::ConditionOptions co = o.conditions;
    // Condensing units work out their own condensing temperature, so --cond and a discharge
    // pressure are rejected. cond is then set to 30 before the products and the conditions are
    // read.
    if (given(co.cond) || given(co.dischargePressure)) throw CliError("condensing units find their own condensing temperature: give --ambient");
    co.cond = "30";
    auto set = cli::loadProducts(co);
    // Without network sets there is nothing to search, so this fails before a refrigerant is
    // picked.
    const auto& sets = set->products->networkSets();
    if (sets.empty()) throw CliError("the catalogue has no network units");
    const tavrel::db::RefrigerantEntry* refrigerant = nullptr;
    if (given(co.refrigerant)) {
        refrigerant = &cli::refrigerantNamed(*set->catalogue, co.refrigerant);
    } else {
        // With no --refrigerant, the first catalogue refrigerant whose number matches the first
        // network set's refrigerant is used. The null test keeps the earliest match.
        for (const auto& r : set->catalogue->store.refrigerants)
            if (refrigerant == nullptr && r->number == sets.front().set->refrigerantNumber) refrigerant = r.get();
        if (refrigerant == nullptr) throw CliError("give --refrigerant");
    }
    // Complete needs bound property data, so a refrigerant without it is refused here.
    if (!refrigerant->properties || !refrigerant->properties->bound())
        throw CliError(refrigerant->name + " has no usable properties");
    // The supply defaults to code 1 when not given.
    const int supply = given(co.supply) ? cli::supplyCodeOf(co) : 1;
    tavrel::TConditions c = cli::readConditions(co, cli::presetContextFor(*refrigerant, 1));
    // The ambient comes from this command's own option and defaults to 32 °C.
    c.ambientTemp = given(o.ambient) ? cli::parseNumber(o.ambient, "--ambient") : 32.0;
    // Complete fills in the derived parts of the conditions and sets invalid when it cannot.
    tavrel::Complete(c, refrigerant->properties.get());
    if (c.invalid) throw CliError("the conditions cannot be completed for " + refrigerant->name);
    in.sets = &sets;
    in.refrigerantNumber = refrigerant->number;
    in.supplyCode = supply;
    in.conditions = c;
    // The result carries the sets searched, the rows, the chosen row index (negative when none),
    // and whether no master step met the base load.
    const auto r = tavrel::SearchNetworks(in);

    const char* kindName = kind == NetworkKind::Steps ? "steps" : kind == NetworkKind::Units ? "units" : "modulated";
    if (cli::globals().json) {
        ordered_json doc;
        doc["capacity"] = required;
        doc["kind"] = kindName;
        // Only the count that belongs to the kind is emitted, and the range is echoed as given,
        // lowercased.
        if (kind == NetworkKind::Steps) doc["steps"] = in.steps;
        if (kind == NetworkKind::Units) doc["units"] = in.units;
        doc["baseLoad"] = in.baseLoad;
        doc["refrigerant"] = refrigerant->name;
        doc["supply"] = supply;
        doc["range"] = lower(o.range);
        doc["sets"] = r.sets.size();
        doc["outsideBaseLoad"] = r.outsideBaseLoad;
        doc["conditions"] = cli::conditionsJson(c);
        ordered_json rows = ordered_json::array();
        for (std::size_t i = 0; i < r.rows.size(); ++i) rows.push_back(rowJson(r.rows[i], static_cast<int>(i) == r.chosen));
        doc["rows"] = rows;
        if (r.chosen >= 0) {
            const auto& p = r.rows[static_cast<std::size_t>(r.chosen)];
            // A chosen row whose master or slave unit is missing gets an empty name rather than a
            // dereference of null.
            doc["chosen"] = {{"masterUnit", p.masterUnit() ? p.masterUnit()->name() : ""},
                             {"slaveUnit", p.slaveUnit() ? p.slaveUnit()->name() : ""},
                             {"slaves", p.slaves}, {"total", p.total}};
        }
        cli::printOrderedJson(doc);
        return;
    }
    // The header adds "(n)" after the kind for steps and units networks, and nothing for a
    // modulated one.
    std::cout << fmt::format("Network      {:.2f} kW by {}{}, {} at evaporating {:.1f} °C, ambient {:.1f} °C\n", required, kindName,
                             kind == NetworkKind::Steps   ? fmt::format(" ({})", in.steps)
                             : kind == NetworkKind::Units ? fmt::format(" ({})", in.units)
                                                          : std::string(),
                             refrigerant->name, c.evapTemp, c.ambientTemp);
    if (in.baseLoad > 0) std::cout << fmt::format("Base load    {:.2f} kW\n", in.baseLoad);
    // Having no sets for the refrigerant and supply is reported apart from having sets but no
    // network that meets the capacity.
    if (r.sets.empty()) {
        std::cout << "No network sets for " << refrigerant->name << " and supply " << supply << "\n";
        return;
    }
    if (r.rows.empty()) {
        std::cout << "No network meets the required capacity\n";
        return;
    }
    // The rows are still listed when the base load is missed; they are the nearest networks.
    if (r.outsideBaseLoad) std::cout << "No master step meets the base load: the nearest networks are listed\n";
    std::cout << fmt::format("\n  {:<14} {:>9} {:>9}  {:<14} {:>9} {:>3} {:>9} {:>9} {:<6}\n", "master", "kW", "step kW", "slave", "kW",
                             "qty", "total kW", "steps", "range");
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const auto& p = r.rows[i];
        // '>' marks the chosen row, and a row with 0 steps prints as "modulated".
        std::cout << fmt::format("{} {:<14} {:>9.2f} {:>9.2f}  {:<14} {:>9.2f} {:>3} {:>9.2f} {:>9} {:<6}\n",
                                 static_cast<int>(i) == r.chosen ? '>' : ' ', p.masterName, p.masterCapacity, p.masterStep,
                                 p.slaveName, p.slaveCapacity, p.slaves, p.total,
                                 p.steps == 0 ? std::string("modulated") : std::to_string(p.steps), rangeName(p.rangeBits));
    }
}

void setupNetwork(CLI::App& app) {
    // The options are held in a shared_ptr that the callback captures, which keeps them alive
    // until the command runs.
    auto options = std::make_shared<NetworkOptions>();
    auto* cmd = app.add_subcommand("network", "Networks of condensing units that meet a total capacity");
    cmd->add_option("--capacity", options->capacity, "Total required capacity, kW")->required();
    cmd->add_option("--kind", options->kind, "steps, units or modulated (default steps)");
    cmd->add_option("--steps", options->steps, "Capacity steps, 2 to 8 (steps; default 2), or units, 2 to 4 (units; default 4)");
    cmd->add_option("--units", options->units, "Number of units of a units network, 2 to 4");
    cmd->add_option("--base-load", options->baseLoad, "Base load carried by the master's first step, kW");
    cmd->add_option("--range", options->range, "Application range: all, lt, mt or both (default all)");
    cmd->add_option("--ambient", options->ambient, "Ambient (air-on) temperature, °C (default 32 °C)");
    cli::addConditionOptions(*cmd, options->conditions);
    cmd->callback([options] { run(*options); });
}

}  // namespace

TAVREL_CLI_COMMAND(243, setupNetwork);
