// tavrel-cli sepr: the seasonal energy performance ratio of a condensing unit, rated at the ErP
// points, or computed from declared capacities and COPs at the four nominal ambients.
//   tavrel-cli sepr --model UC-QR021A-405
//   tavrel-cli sepr --level mt --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6 --json
#include "cmd_rate_products.h"
#include "command.h"
#include "declared_points.h"

#include "core/translation.h"
#include "engine/sepr.h"
#include "engine/unit.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <iostream>
#include <sstream>

namespace {

using nlohmann::json;
using tavrel::SeprOutcome;
using tavrel::Tsepr;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// Fields bound to the sepr options. Empty strings mean not given, and --data is used only when a
// unit is evaluated.
struct SeprOptions {
    std::string model, level, points, data;
    bool variable = false;
};

// Evaluated units report five points, A to E. Declared points use only the first four.
const char* const kPointNames[] = {"A", "B", "C", "D", "E"};

std::string lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// --level: true for low temperature.
bool lowTemperatureOf(const std::string& level) {
    // Matching ignores case, so "LT", "Low", "mt" and "Medium" are accepted. Any other text,
    // including an empty one, throws.
    const std::string l = lower(level);
    if (l == "lt" || l == "low") return true;
    if (l == "mt" || l == "medium") return false;
    throw CliError("--level: '" + level + "' is not lt or mt");
}

// The common start of both outputs. printSepr reads "level" and "evaporatingTemperature" back from
// it.
json levelJson(bool low) {
    json j;
    j["level"] = low ? "lt" : "mt";
    j["evaporatingTemperature"] = tavrel::SeprLevelOf(low).evaporating;
    return j;
}

json binsJson(const SeprOutcome& out) {
    json bins = json::array();
    for (const auto& b : out.bins)
        bins.push_back({{"temperature", b.temperature}, {"hours", b.hours}, {"load", b.load}, {"cop", b.cop},
                        {"demand", b.demand}, {"electricity", b.electricity}});
    return bins;
}

// The SEPR object of an evaluated unit.
json evaluationJson(const Tsepr& s, bool low) {
    json doc = levelJson(low);
    doc["model"] = s.unit ? s.unit->name() : "";
    doc["status"] = s.status;
    doc["statusText"] = tavrel::StatusText(s.status);
    doc["sepr"] = s.result;
    doc["smallUnit"] = s.smallUnit;
    doc["variableCapacity"] = s.variableCapacity;
    doc["degradation"] = s.degradation;
    doc["annualDemand"] = s.outcome().annualDemand;
    doc["annualElectricity"] = s.annualElectricity;
    json points = json::array();
    for (std::size_t i = 0; i < 5; ++i) {
        json p;
        p["point"] = kPointNames[i];
        p["nominalAmbient"] = s.nominalAmbients[i];
        p["ratedAmbient"] = s.ratedAmbients[i];
        p["capacity"] = s.capacity[i];
        p["power"] = s.power[i];
        p["cop"] = s.cop[i];
        if (i < 4 && s.outcome().ok) {
            p["load"] = s.outcome().load[i];
            p["capacityRatio"] = s.outcome().capacityRatio[i];
            p["partLoadCop"] = s.outcome().partLoadCop[i];
        }
        points.push_back(p);
    }
    doc["points"] = points;
    doc["bins"] = binsJson(s.outcome());
    return doc;
}

// The SEPR object of declared points A to D.
json declaredJson(const std::array<double, 4>& capacity, const std::array<double, 4>& cop, bool low, bool variable) {
    // Fixed-capacity units use a degradation of 0.25 and variable ones 0. ComputeSepr must succeed
    // before the small-unit test, so even a small unit needs points it can compute.
    const tavrel::SeprLevel& level = tavrel::SeprLevelOf(low);
    const double degradation = variable ? 0.0 : 0.25;
    const SeprOutcome out = tavrel::ComputeSepr(capacity, cop, low, degradation);
    if (!out.ok) throw CliError("--points: the SEPR cannot be computed from these points");
    // A capacity at A below the level's small-unit limit makes the result the COP at A, with zero
    // annual figures and no bins. For example, with A=10:1.8 and a limit above 10, "sepr" is 1.8.
    const bool small = capacity[0] < level.smallUnit;
    json doc = levelJson(low);
    doc["sepr"] = small ? cop[0] : out.sepr;
    doc["smallUnit"] = small;
    doc["variableCapacity"] = variable;
    doc["degradation"] = degradation;
    doc["annualDemand"] = small ? 0.0 : out.annualDemand;
    doc["annualElectricity"] = small ? 0.0 : out.annualElectricity;
    json points = json::array();
    // Power is derived as capacity over COP, so A=10:1.8 gives 5.56 kW. The nominal ambients
    // follow the --points help (32, 25, 15, 5 °C). With no "ratedAmbient" key, that column prints
    // "-".
    for (std::size_t i = 0; i < 4; ++i)
        points.push_back({{"point", kPointNames[i]}, {"nominalAmbient", std::array<double, 4>{32, 25, 15, 5}[i]},
                          {"capacity", capacity[i]}, {"power", capacity[i] / cop[i]}, {"cop", cop[i]},
                          {"load", out.load[i]}, {"capacityRatio", out.capacityRatio[i]},
                          {"partLoadCop", out.partLoadCop[i]}});
    doc["points"] = points;
    doc["bins"] = small ? json::array() : binsJson(out);
    return doc;
}

// --points A=CAP:COP,B=CAP:COP,C=CAP:COP,D=CAP:COP.
void parsePoints(const std::string& text, std::array<double, 4>& capacity, std::array<double, 4>& cop) {
    // The parsed points are copied in order A to D into the caller's arrays.
    const auto given = cli::parseDeclaredPoints(text, 4, 4);
    for (std::size_t i = 0; i < 4; ++i) {
        capacity[i] = given[i]->capacity;
        cop[i] = given[i]->cop;
    }
}

void printSepr(const json& doc) {
    // Works only from the JSON document, so the text and JSON outputs always show the same
    // numbers.
    const bool low = doc["level"] == "lt";
    if (doc.contains("model") && !doc["model"].get<std::string>().empty())
        std::cout << "Unit         " << doc["model"].get<std::string>() << '\n';
    std::cout << fmt::format("Level        {} temperature (evaporating {:g} °C)\n", low ? "low" : "medium",
                             doc["evaporatingTemperature"].get<double>());
    // Only evaluated units carry "status". A negative status replaces the SEPR lines with the
    // status and its text.
    if (doc.contains("status") && doc["status"].get<int>() < 0) {
        std::cout << "Status       " << doc["status"].get<int>() << "  " << doc["statusText"].get<std::string>() << '\n';
    } else if (doc["smallUnit"].get<bool>()) {
        std::cout << fmt::format("COP at A     {:.3f}  (a small unit is rated by its COP at point A)\n", doc["sepr"].get<double>());
    } else {
        std::cout << fmt::format("SEPR         {:.3f}\n", doc["sepr"].get<double>());
        std::cout << fmt::format("Annual       demand {:.0f} kWh, electricity {:.0f} kWh\n", doc["annualDemand"].get<double>(),
                                 doc["annualElectricity"].get<double>());
    }
    std::cout << fmt::format("Degradation  {:g}{}\n\n", doc["degradation"].get<double>(),
                             doc["variableCapacity"].get<bool>() ? " (variable capacity)" : "");
    std::cout << fmt::format("{:<5} {:>8} {:>8} {:>11} {:>9} {:>6} {:>8} {:>6}\n", "point", "ambient", "rated", "capacity kW",
                             "power kW", "COP", "load kW", "COP'");
    for (const auto& p : doc["points"]) {
        auto number = [&](const char* key, int decimals) {
            return p.contains(key) ? fmt::format("{:.{}f}", p[key].get<double>(), decimals) : std::string("-");
        };
        std::cout << fmt::format("{:<5} {:>8} {:>8} {:>11} {:>9} {:>6} {:>8} {:>6}\n", p["point"].get<std::string>(),
                                 number("nominalAmbient", 0), number("ratedAmbient", 0), number("capacity", 2),
                                 number("power", 2), number("cop", 2), number("load", 2), number("partLoadCop", 2));
    }
    // An empty bin list, as for a small declared unit, ends the output after the point table.
    if (doc["bins"].empty()) return;
    std::cout << fmt::format("\n{:>4} {:>9} {:>8} {:>6} {:>10} {:>12}\n", "Tj", "hours", "load kW", "COP", "demand kWh",
                             "electr. kWh");
    for (const auto& b : doc["bins"])
        std::cout << fmt::format("{:>4} {:>9.3f} {:>8.3f} {:>6.3f} {:>10.1f} {:>12.1f}\n", b["temperature"].get<int>(),
                                 b["hours"].get<double>(), b["load"].get<double>(), b["cop"].get<double>(),
                                 b["demand"].get<double>(), b["electricity"].get<double>());
}

void output(const json& doc) {
    if (cli::globals().json)
        cli::printJson(doc);
    else
        printSepr(doc);
}

void run(const SeprOptions& o) {
    // Declared points and a unit are exclusive. Declared points need an explicit --level because
    // there is no unit to take it from.
    if (!o.points.empty()) {
        if (!o.model.empty()) throw CliError("give --model or --points, not both");
        if (o.level.empty()) throw CliError("--points needs --level lt or mt");
        std::array<double, 4> capacity{}, cop{};
        parsePoints(o.points, capacity, cop);
        output(declaredJson(capacity, cop, lowTemperatureOf(o.level), o.variable));
        return;
    }
    if (o.model.empty()) throw CliError("give --model, or --level and --points");
    // --variable is refused with a unit, so its degradation comes from the unit's own data.
    if (o.variable) throw CliError("--variable applies to declared --points; a unit's own data says whether it is variable");

    cli::ConditionOptions conditions;
    conditions.data = o.data;
    auto set = cli::loadProducts(conditions);
    tavrel::TCModel* model = set->products->productByName(o.model);
    auto* unit = dynamic_cast<tavrel::Tunit*>(model);
    // When the name is not a condensing unit, the error tells a known product or compressor of
    // another kind apart from an unknown name.
    if (unit == nullptr) {
        if (model != nullptr || set->catalogue->models->compressorByName(o.model) != nullptr)
            throw CliError("'" + o.model + "' is not a condensing unit");
        throw CliError("unknown condensing unit '" + o.model + "'");
    }
    std::vector<bool> levels;
    if (!o.level.empty()) {
        levels.push_back(lowTemperatureOf(o.level));
    } else {
        // Without --level the unit's kind code chooses the levels: 1 low, 2 medium, 3 both,
        // anything else an error.
        switch (unit->kindCode()) {
            case 1: levels = {true}; break;
            case 2: levels = {false}; break;
            case 3: levels = {true, false}; break;
            default: throw CliError("'" + o.model + "' has no ErP rating: give --level lt or mt");
        }
    }
    tavrel::TConditions ignored;
    // Called with empty speed and loading texts before evaluation. The conditions it writes are
    // not used.
    cli::applySpeedAndLoading(*unit, "", "", ignored);
    std::vector<json> evaluations;
    for (bool low : levels) {
        Tsepr sepr;
        sepr.Evaluate(*unit, low);
        evaluations.push_back(evaluationJson(sepr, low));
    }
    // One level prints its document as is. Two levels are wrapped under "levels" with the model
    // name in JSON, and printed one after another, separated by a blank line, as text.
    if (evaluations.size() == 1) {
        output(evaluations.front());
        return;
    }
    if (cli::globals().json) {
        json doc;
        doc["model"] = unit->name();
        doc["levels"] = evaluations;
        cli::printJson(doc);
        return;
    }
    for (std::size_t i = 0; i < evaluations.size(); ++i) {
        if (i > 0) std::cout << '\n';
        printSepr(evaluations[i]);
    }
}

void setupSepr(CLI::App& app) {
    static SeprOptions options;
    auto* cmd = app.add_subcommand("sepr", "Seasonal energy performance ratio (SEPR) of a condensing unit");
    cmd->add_option("--model", options.model, "Condensing unit (its ErP rating kind chooses the levels)");
    cmd->add_option("--level", options.level, "Temperature level: lt (evaporating -35 °C) or mt (-10 °C)");
    cmd->add_option("--points", options.points,
                    "Declared points instead of a unit: A=CAP:COP,B=CAP:COP,C=CAP:COP,D=CAP:COP "
                    "(capacity kW and COP at 32, 25, 15 and 5 °C ambient)");
    cmd->add_flag("--variable", options.variable, "The declared unit has variable capacity (no degradation)");
    cmd->add_option("--data", options.data, "Program folder to read the catalogue from (default: TAVREL_DATA)");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(230, setupSepr);
