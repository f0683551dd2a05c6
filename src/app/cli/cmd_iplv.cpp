// tavrel-cli iplv: the part-load efficiency (ESEER, IPLV, Chinese IPLV or custom weights) of an
// air-cooled chiller assembled from catalogue compressors, as the study window computes it.
//   tavrel-cli iplv --example > chiller.json
//   tavrel-cli iplv --input chiller.json --json
#include "command.h"
#include "cmd_rate_products.h"
#include "condition_options.h"

#include "engine/comp.h"
#include "studies/iplv.h"
#include "studies/iplv_json.h"

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using nlohmann::json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

struct IplvOptions {
    std::string input;
    std::string data;
    bool example = false;
};

// Each of the four part-load points is printed with its own weight from r.weights at the same
// index, so r.points and r.weights must both hold at least four entries. The load fraction is
// shown as a percentage through {:g}, so a load of 0.75 prints as "75%". Points flagged
// shortOfCapacity get a trailing note.
void printResult(const tavrel::IplvResult& r) {
    std::cout << r.label << "\n\n";
    std::cout << fmt::format("{:<6} {:>8} {:>8} {:>7} {:>12} {:>9} {:>7}\n", "load", "ambient", "evap", "weight", "capacity kW",
                             "power kW", "EER");
    for (std::size_t i = 0; i < 4; ++i) {
        const tavrel::IplvPoint& p = r.points[i];
        std::cout << fmt::format("{:<6} {:>8.2f} {:>8.2f} {:>7.3f} {:>12.3f} {:>9.3f} {:>7.3f}{}\n",
                                 fmt::format("{:g}%", p.load * 100), p.ambient, p.evaporating, r.weights[i], p.capacity,
                                 p.power, p.eer, p.shortOfCapacity ? "  short of capacity" : "");
    }
    std::cout << '\n';
    // The first cell of each grid row is its caption. Captions are left-aligned to the longest one
    // and the other cells are right-aligned in nine columns, so every row needs at least its
    // caption cell.
    std::size_t captionWidth = 0;
    for (const auto& row : r.grid) captionWidth = std::max(captionWidth, row[0].size());
    for (const auto& row : r.grid) {
        std::string line = fmt::format("{:<{}}", row[0], captionWidth);
        for (std::size_t c = 1; c < row.size(); ++c) line += fmt::format(" {:>9}", row[c]);
        std::cout << line << '\n';
    }
    // Each note starts on a fresh line after a blank line, and the closing newline is printed only
    // when there was at least one note.
    for (const auto& m : r.messages) std::cout << "\nNote: " << m;
    if (!r.messages.empty()) std::cout << '\n';
}

void run(const IplvOptions& o) {
    cli::ConditionOptions where;
    where.data = o.data;
    // This is true both when neither option is given (false == false) and when both are given
    // (true == true), so exactly one of them is required.
    if (o.example == !o.input.empty()) throw CliError("give --input FILE.json or --example");
    // The catalogue is loaded before the example branch because the example input is built from
    // its compressor models.
    auto catalogue = cli::loadCatalogue(where);
    if (o.example) {
        cli::printOrderedJson(tavrel::IplvExampleJson(*catalogue->models));
        return;
    }
    // The whole file is read into memory first so that a parse failure can be reported as a
    // one-line CliError naming the file.
    std::ifstream file(o.input, std::ios::binary);
    if (!file) throw CliError("cannot read " + o.input);
    std::stringstream bytes;
    bytes << file.rdbuf();
    json doc;
    try {
        doc = json::parse(bytes.str());
    } catch (const json::exception& e) {
        throw CliError(o.input + ": not valid JSON (" + e.what() + ")");
    }
    // The compressors in the file are resolved against the catalogue models, and a non-empty error
    // refuses the input before any calculation.
    const tavrel::IplvJsonInput read = tavrel::IplvInputFromJson(doc, *catalogue->models);
    if (!read.error.empty()) throw CliError(o.input + ": " + read.error);
    // Variable-speed compressors run at their nominal speed, modulated ones at full load, as
    // `rate` rates them.
    tavrel::IplvInput input = read.input;
    // Both circuits are adjusted in place on the copied input, and empty slots (null pointers) are
    // skipped.
    for (auto* boxes : {&input.circuitA, &input.circuitB})
        for (tavrel::TComp* comp : *boxes)
            if (comp) cli::applySpeedAndLoading(*comp, "", "", input.conditions);
    const tavrel::IplvResult result = tavrel::CalculateIplv(input);
    // A refusal means nothing was computed and nothing is printed. A negative status comes later,
    // after the result has been shown.
    if (!result.computed()) throw CliError(result.refusal);
    if (cli::globals().json)
        cli::printOrderedJson(tavrel::IplvResultJson(result));
    else
        printResult(result);
    // A calculation that failed at a part-load point is not a result: say so in the exit code.
    if (result.status < 0) throw CliError("the calculation failed: " + result.label);
}

// The options are static because the callback lambda captures nothing and runs after CLI11 has
// parsed into them.
void setupIplv(CLI::App& app) {
    static IplvOptions options;
    auto* cmd = app.add_subcommand("iplv", "Part-load efficiency (ESEER, IPLV) of an air-cooled chiller of catalogue compressors");
    cmd->add_option("--input", options.input, "The chiller as a JSON file (see --example)");
    cmd->add_flag("--example", options.example, "Print a complete input file to start from");
    cmd->add_option("--data", options.data, "Program folder to read the catalogue from (default: TAVREL_DATA)");
    cmd->footer("Temperatures °C, pressure drop kPa, powers kW. A calculation that fails at a part-load point prints its "
                "status text as the result; bad input is a one-line error.");
    cmd->callback([] { run(options); });
}

}  // namespace

TAVREL_CLI_COMMAND(240, setupIplv);
