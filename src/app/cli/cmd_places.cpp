// tavrel-cli places: the climate places of the program folder; `places synthesize` makes the
// catalogue's places file from climate normals.
//   tavrel-cli places --json
//   tavrel-cli places synthesize data/climate/normals.json -o data/catalogue/places.json
#include "command.h"

#include "core/folders.h"
#include "core/ini_file.h"
#include "studies/climate_sources.h"
#include "studies/places.h"

#include <fmt/format.h>

#include <iostream>

namespace {

using nlohmann::ordered_json;
using tavrel::cli::CliError;
namespace cli = tavrel::cli;

// data chooses where the list is read from. normals and output are used only by the synthesize
// subcommand.
struct PlacesOptions {
    std::string data;
    std::string normals, output;
};

// With --data, the places file must be found in that folder or the command fails. Otherwise the
// program's own places are loaded. Any load note goes to standard error so that JSON on standard
// output stays parseable.
void list(const PlacesOptions& o) {
    std::string note;
    std::vector<tavrel::Tplace> places;
    if (!o.data.empty()) {
        auto path = tavrel::resolveFileIn(o.data, tavrel::kPlaceFileName);
        if (!path) throw CliError(std::string(tavrel::kPlaceFileName) + " is not in " + o.data);
        places = tavrel::LoadPlaces(*path, &note);
    } else {
        places = tavrel::LoadProgramPlaces(&note);
    }
    if (!note.empty()) std::cerr << "note: " << note << '\n';
    if (cli::globals().json) {
        ordered_json doc = ordered_json::array();
        for (const auto& p : places) {
            ordered_json bins = ordered_json::array();
            // Bins are numbered from 1 up to binsInUse inclusive.
            for (int b = 1; b <= p.binsInUse(); ++b)
                bins.push_back({{"temperature", p.temperature(b)}, {"dayHours", p.dayHours(b)}, {"nightHours", p.nightHours(b)}});
            doc.push_back({{"name", p.name()}, {"bins", bins}});
        }
        std::cout << doc.dump(2) << '\n';
        return;
    }
    for (const auto& p : places) {
        std::cout << fmt::format("{:<29}  {:>5} h ", p.name(), p.yearHours());
        for (int b = 1; b <= p.binsInUse(); ++b)
            std::cout << fmt::format(" {:g}:{}/{}", p.temperature(b), p.dayHours(b), p.nightHours(b));
        std::cout << '\n';
    }
}

// Every synthesized place is checked before anything is written, and the first place with a
// problem stops the command with nothing written.
void synthesize(const PlacesOptions& o) {
    tavrel::ClimateNormalsFile normals;
    std::string error;
    if (!tavrel::ReadClimateNormals(o.normals, normals, error)) throw CliError(error);
    const auto places = tavrel::PlacesFromNormals(normals);
    for (const auto& p : places) {
        const std::string problem = tavrel::PlaceProblems(p);
        if (!problem.empty()) throw CliError("place '" + p.name + "': " + problem);
    }
    const std::string text = tavrel::PlacesJsonText(places);
    // An empty output path or "-" sends the text to standard output.
    if (o.output.empty() || o.output == "-") {
        std::cout << text;
        return;
    }
    // The file is written atomically, and the count goes to standard error so it never mixes with
    // places text.
    if (!tavrel::writeFileAtomically(o.output, text, &error)) throw CliError(o.output + ": " + error);
    std::cerr << fmt::format("{} places written to {}\n", places.size(), o.output);
}

void setupPlaces(CLI::App& app) {
    static PlacesOptions options;
    auto* cmd = app.add_subcommand("places", "List the climate places (name, bins with day and night hours)");
    cmd->add_option("--data", options.data, "Program folder to read the places from (default: TAVREL_DATA)");
    auto* s = cmd->add_subcommand("synthesize", "Make the catalogue's places file from monthly climate normals");
    s->add_option("normals", options.normals, "The climate normals file (data/climate/normals.json)")->required();
    s->add_option("-o,--output", options.output, "The places file to write (default: standard output)");
    s->callback([] { synthesize(options); });
    // The list is printed only when no subcommand was used, so `places synthesize` does not also
    // list the places.
    cmd->callback([cmd] {
        if (cmd->get_subcommands().empty()) list(options);
    });
}

}  // namespace

TAVREL_CLI_COMMAND(245, setupPlaces);
